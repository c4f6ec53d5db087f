#pragma once

#include "app/employee/payslips/employee_payslip.h"

#include <QAbstractListModel>

namespace quorvel::app {

// The shown payslips, one row each, for the list of cards.
class PayslipListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        TitleRole = Qt::UserRole + 1, // "März 2025"
        AmountRole,                   // "Netto: 1.234,56 €"
        IdRole,
    };

    using QAbstractListModel::QAbstractListModel;

    // Replaces every row (a reset: the view lays out only what it shows).
    void setPayslips(QList<EmployeePayslip> payslips);
    const EmployeePayslip &payslipAt(int row) const { return m_payslips.at(row); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<EmployeePayslip> m_payslips;
};

} // namespace quorvel::app
