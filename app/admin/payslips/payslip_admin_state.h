#pragma once

#include "app/admin/common/admin_rules.h"
#include "app/admin/common/list_load.h"
#include "app/admin/payslips/payslip_admin_rules.h"
#include "app/admin/payslips/payslip_services.h"

#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quorvel::app::admin {

// The state of the payslip page, Widgets-free: the loaded payslips in sort
// order with the accounts that name them, the filters, the sort, the loading
// flag, the payslip being downloaded and the notice's skip flag. Every
// change emits changed().
class PayslipAdminState : public QObject {
    Q_OBJECT
public:
    explicit PayslipAdminState(PayslipServices services, QObject *parent = nullptr);

    // The payslips and the accounts, fetched together; also the refresh
    // action and the reload after an upload. A failure emits loadFailed
    // ("Fehler: ...") and keeps the rows.
    QCoro::Task<> loadPayslipAdminData();
    QCoro::Task<> loadConfidentialSkip();

    const QList<Payslip> &payslips() const { return m_payslips; }
    const AccountsById &accountsById() const { return m_accountsById; }
    // The loaded accounts in the order of the list, one per id (the later
    // one of an id wins), for the upload dialog's choice.
    const QList<Account> &accounts() const { return m_accounts; }
    bool isLoading() const { return m_load.isLoading(); }
    const PayslipFilters &filters() const { return m_filters; }
    SortState sort() const { return m_sort; }

    QList<Payslip> filtered() const { return filteredPayslips(m_payslips, m_filters, m_accountsById); }
    QStringList yearChips() const { return payslipYearChips(m_payslips); }

    void setSearch(const QString &search);
    void tapYearChip(const QString &year);
    void tapHeader(int column);

    // One download at a time: set while a payslip's PDF is being fetched.
    const std::optional<QString> &downloadingId() const { return m_downloadingId; }
    // False when a download runs already; otherwise marks the payslip.
    bool beginDownload(const QString &payslipId);
    void endDownload();

    bool skipConfidential() const { return m_skipConfidential; }
    void setSkipConfidential(bool skip);

Q_SIGNALS:
    void changed();
    void loadFailed(const QString &message);

private:
    struct Loaded {
        QList<Payslip> payslips;
        QList<Account> accounts;
    };
    static QCoro::Task<Loaded> fetchBoth(PayslipServices services);
    void apply(Loaded loaded);
    void resort();

    PayslipServices m_services;
    ListLoadSequence m_load;
    QList<Payslip> m_payslips;
    QList<Account> m_accounts;
    AccountsById m_accountsById;
    PayslipFilters m_filters;
    SortState m_sort{kPayslipDefaultSortColumn, false};
    std::optional<QString> m_downloadingId;
    bool m_skipConfidential = false;
};

} // namespace quorvel::app::admin
