/*
 * Backs the admin tables with a Qt table model whose columns are descriptors holding a header, a
 * sortable flag, an alignment flag and a cell function. Its rows are only positions into records
 * the page owns. setPositions swaps the whole row list under a model reset, and data() passes the
 * row's position to the column's cell function. adminColumns builds descriptors for a fixed column
 * count from three per-column functions.
 */
#include "app/admin/common/admin_column_model.h"

#include "app/admin/common/admin_table.h"

namespace quorvel::app::admin {

QList<AdminColumn>
adminColumns(int count, const std::function<QString(int column)> &header,
             const std::function<bool(int column)> &sortable,
             const std::function<QVariant(qsizetype position, int column, int role)> &cell) {
    QList<AdminColumn> columns;
    for (int column = 0; column < count; ++column)
        columns.append({header(column), sortable(column), [cell, column](qsizetype position, int role) {
                            return cell(position, column, role);
                        }});
    return columns;
}

AdminColumnModel::AdminColumnModel(QList<AdminColumn> columns, QObject *parent)
    : QAbstractTableModel(parent)
    , m_columns(std::move(columns)) {}

void AdminColumnModel::setPositions(QList<qsizetype> positions) {
    // A reset rather than row inserts or moves, because new positions may reorder, drop or add
    // rows in any way.
    beginResetModel();
    m_positions = std::move(positions);
    endResetModel();
}

int AdminColumnModel::rowCount(const QModelIndex &parent) const {
    // A flat table: any valid parent has no children.
    return parent.isValid() ? 0 : int(m_positions.size());
}

int AdminColumnModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant AdminColumnModel::data(const QModelIndex &index, int role) const {
    // Rejects indexes from another model or out of range and any child index, before at() is used
    // on either list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const AdminColumn &column = m_columns.at(index.column());
    // A column without a cell function shows nothing.
    return column.cell ? column.cell(m_positions.at(index.row()), role) : QVariant();
}

QVariant AdminColumnModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return m_columns.at(section).header;
    case roles::Sortable:
        return m_columns.at(section).sortable;
    case Qt::TextAlignmentRole:
        // A trailing column's header is right-aligned to match its cells; other headers keep the
        // view's default.
        if (m_columns.at(section).trailing)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

} // namespace quorvel::app::admin
