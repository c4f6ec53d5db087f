#pragma once

#include "app/admin/payslips/payslip_admin_rules.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QList>

#include <optional>

namespace quorvel::app::admin {

// The rows of the payslip table: the filtered payslips, replaced as a whole
// on every redraw, with the names of the loaded accounts, the payslip being
// downloaded and the moment that decides "Neu".
class PayslipTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit PayslipTableModel(QObject *parent = nullptr);

    void setRows(QList<Payslip> payslips, AccountsById accounts, std::optional<QString> downloadingId,
                 QDateTime now);
    const QList<Payslip> &payslips() const { return m_payslips; }
    const Payslip &payslipAt(int row) const { return m_payslips.at(row); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The one row button of "Aktionen".
    enum RowButton { OpenButton = 0 };

private:
    QList<Payslip> m_payslips;
    AccountsById m_accounts;
    std::optional<QString> m_downloadingId;
    QDateTime m_now;
};

} // namespace quorvel::app::admin
