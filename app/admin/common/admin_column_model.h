#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

#include <functional>

namespace quorvel::app::admin {

// One column of a kit table: its header, whether a header tap sorts by it,
// and what its cells answer (the kit's roles, admin_table.h) for the record
// at a position of the page's loaded records.
struct AdminColumn {
    QString header;
    bool sortable = true;
    std::function<QVariant(qsizetype position, int role)> cell;
    // A right-aligned column (numbers) has its header end where its cells end.
    bool trailing = false;
};

// Columns 0 .. count - 1 whose headers, sortability and cells come from
// functions of the column.
QList<AdminColumn>
adminColumns(int count, const std::function<QString(int column)> &header,
             const std::function<bool(int column)> &sortable,
             const std::function<QVariant(qsizetype position, int column, int role)> &cell);

// The model of a kit table, driven by column descriptors. Its rows are
// positions into the records the page holds for the load, in the order
// shown: a redraw hands it new positions (a model reset), never copies.
class AdminColumnModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit AdminColumnModel(QList<AdminColumn> columns, QObject *parent = nullptr);

    void setPositions(QList<qsizetype> positions);
    const QList<qsizetype> &positions() const { return m_positions; }
    qsizetype positionAt(int row) const { return m_positions.at(row); }
    const AdminColumn &column(int column) const { return m_columns.at(column); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<AdminColumn> m_columns;
    QList<qsizetype> m_positions;
};

// The same over one list of records that the page keeps for the load:
// the shown records by row.
template <typename Record> class AdminRecordModel : public AdminColumnModel {
public:
    AdminRecordModel(const QList<Record> &records, QList<AdminColumn> columns, QObject *parent = nullptr)
        : AdminColumnModel(std::move(columns), parent)
        , m_records(&records) {}

    const Record &recordAt(int row) const { return m_records->at(positionAt(row)); }
    QList<Record> shownRecords() const {
        QList<Record> shown;
        shown.reserve(positions().size());
        for (const qsizetype position : positions())
            shown.append(m_records->at(position));
        return shown;
    }

private:
    const QList<Record> *m_records;
};

} // namespace quorvel::app::admin
