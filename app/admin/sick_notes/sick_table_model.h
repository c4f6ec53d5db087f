#pragma once

#include "app/admin/sick_notes/sick_admin_rules.h"

#include <QAbstractTableModel>
#include <QList>

namespace quorvel::app::admin {

// The rows of the sick-note table: the filtered notes, replaced as a whole
// (a model reset) on every redraw. Cells are derived when they are shown.
class SickTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SickTableModel(QObject *parent = nullptr);

    void setRows(QList<SickRow> rows);
    const QList<SickRow> &rows() const { return m_rows; }
    const SickRow &rowAt(int row) const { return m_rows.at(row); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The buttons of "Aktionen", in order; "Attest" has one button when the
    // note has a certificate.
    enum RowButton { EditButton = 0, DetailsButton = 1 };

private:
    QList<SickRow> m_rows;
};

} // namespace quorvel::app::admin
