/*
 * Presents the filtered vacation rows as a flat Qt table model. setRows swaps in the row list and
 * the positions to show under a model reset. rowAt maps a view row through the positions to a row.
 * data derives each cell's text, alignment, status dot and action buttons from that row when the
 * cell is asked for. Header sections also report, through a custom role, whether their column
 * sorts.
 */
#include "app/admin/vacations/vacation_table_model.h"

#include "app/admin/common/admin_table.h"
#include "app/core/vocabulary/vacation_vocabulary.h"
#include "toolkit/theme/icons.h"

#include <QColor>

namespace quorvel::app::admin {

namespace glyphs = toolkit::glyphs;

VacationTableModel::VacationTableModel(QObject *parent)
    : QAbstractTableModel(parent) {}

void VacationTableModel::setRows(QList<VacationRow> rows, QList<qsizetype> positions) {
    // A reset announces that both lists changed at once; views drop every index they held.
    beginResetModel();
    m_rows = std::move(rows);
    m_positions = std::move(positions);
    endResetModel();
}

int VacationTableModel::rowCount(const QModelIndex &parent) const {
    // Only the root has children, so the model is a flat table with one row per position.
    return parent.isValid() ? 0 : int(m_positions.size());
}

int VacationTableModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : kVacationColumnCount;
}

QVariant VacationTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and out-of-range sections get an empty QVariant for every role.
    if (orientation != Qt::Horizontal || section < 0 || section >= kVacationColumnCount)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return vacationColumnHeader(section);
    case roles::Sortable:
        return vacationColumnSortable(section);
    case Qt::TextAlignmentRole:
        // The days header is right-aligned like its cells.
        if (section == kVacationDaysColumn)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant VacationTableModel::data(const QModelIndex &index, int role) const {
    // Rows at or past the positions count get no data, and neither does an invalid index.
    if (!index.isValid() || index.row() >= m_positions.size())
        return {};
    const VacationRow &row = rowAt(index.row());
    switch (index.column()) {
    case kVacationRequesterColumn:
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return row.requester;
        return {};
    case kVacationPeriodColumn:
        // Formatted on demand from the stored request.
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return vacationPeriodText(row.request);
        return {};
    case kVacationDaysColumn:
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return QString::number(row.workdays);
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case kVacationTypeColumn:
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return row.typeLabel;
        return {};
    case kVacationStatusColumn:
        switch (role) {
        case roles::CellKind:
            return int(CellKind::Dot);
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return row.statusLabel;
        case roles::Accent:
            // The colour comes from the stored status form, not its label.
            return QColor::fromRgba(vacationStatusColor(row.request.status));
        case roles::DotDiameter:
            return kStatusDotDiameter;
        default:
            return {};
        }
    case kVacationActionsColumn:
        // Two icon buttons in RowButton order: edit first, then details.
        return iconButtonCellData(role, {{glyphs::edit, QStringLiteral("Antrag bearbeiten")},
                                         {glyphs::info, QStringLiteral("Details")}});
    default:
        return {};
    }
}

} // namespace quorvel::app::admin
