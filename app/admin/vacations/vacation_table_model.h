#pragma once

#include "app/admin/vacations/vacation_admin_rules.h"

#include <QAbstractTableModel>
#include <QList>

namespace quorvel::app::admin {

// The rows of the vacation table: the loaded rows (shared, not copied) and
// the positions of the filtered ones, replaced as a whole (a model reset) on
// every redraw. Cells are derived when they are shown.
class VacationTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit VacationTableModel(QObject *parent = nullptr);

    void setRows(QList<VacationRow> rows, QList<qsizetype> positions);
    const VacationRow &rowAt(int row) const { return m_rows.at(m_positions.at(row)); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The row buttons of "Aktionen", in order.
    enum RowButton { EditButton = 0, DetailsButton = 1 };

private:
    QList<VacationRow> m_rows;
    QList<qsizetype> m_positions;
};

} // namespace quorvel::app::admin
