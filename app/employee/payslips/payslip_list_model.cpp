/*
 * Presents a list of EmployeePayslip values as a flat Qt list model, one row per payslip, with a
 * title, a formatted net amount, the id and accessibility texts per row.
 */
#include "app/employee/payslips/payslip_list_model.h"

#include "app/core/vocabulary/euro_format.h"

namespace quorvel::app {

void PayslipListModel::setPayslips(QList<EmployeePayslip> payslips) {
    // The whole list is swapped inside one reset, so attached views drop every old row and index
    // at once.
    beginResetModel();
    m_payslips = std::move(payslips);
    endResetModel();
}

int PayslipListModel::rowCount(const QModelIndex &parent) const {
    // A valid parent means a child level, which this flat list does not have.
    return parent.isValid() ? 0 : int(m_payslips.size());
}

QVariant PayslipListModel::data(const QModelIndex &index, int role) const {
    // Rejects indexes from other models, out-of-range rows and child indexes before at() is
    // reached.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const EmployeePayslip &payslip = m_payslips.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
        return payslipMonthTitle(payslip.date);
    case AmountRole:
        return QString(u"Netto: " % formatEuro(payslip.netAmount));
    case IdRole:
        return payslip.id;
    case Qt::AccessibleTextRole:
        // Screen readers get title and amount in one phrase, for example "März 2025, Netto:
        // 1.234,56 €".
        return QString(payslipMonthTitle(payslip.date) % u", Netto: " % formatEuro(payslip.netAmount));
    case Qt::AccessibleDescriptionRole:
        return QStringLiteral("PDF öffnen");
    default:
        return {};
    }
}

QHash<int, QByteArray> PayslipListModel::roleNames() const {
    // The base role names are kept and the three custom roles are added under the names title,
    // amount and payslipId.
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(TitleRole, "title");
    names.insert(AmountRole, "amount");
    names.insert(IdRole, "payslipId");
    return names;
}

} // namespace quorvel::app
