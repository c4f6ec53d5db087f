#pragma once

#include "app/admin/common/admin_rules.h"
#include "app/admin/common/list_load.h"
#include "app/admin/payslips/payslip_admin_rules.h"
#include "app/admin/payslips/payslip_index.h"
#include "app/admin/payslips/payslip_services.h"

#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace quorvel::app::admin {

// The state of the payslip page, Widgets-free: the loaded payslips with
// their index (made once per load, off the UI thread) and their positions in
// sort order, the accounts that name them, the filters, the sort, the loading
// flag, the payslip being downloaded and the notice's skip flag. Every
// change emits changed().
class PayslipAdminState : public QObject {
    Q_OBJECT
public:
    explicit PayslipAdminState(PayslipServices services, QObject *parent = nullptr);

    // A pass over each new index, run with it off the UI thread before the
    // load applies (the page measures its cells there). It must read only
    // the index and what it owns.
    void setIndexPass(std::function<void(PayslipIndex &)> pass) { m_indexPass = std::move(pass); }

    // The payslips and the accounts, fetched together; also the refresh
    // action and the reload after an upload. A failure emits loadFailed
    // ("Fehler: ...") and keeps the rows.
    QCoro::Task<> loadPayslipAdminData();
    QCoro::Task<> loadConfidentialSkip();
    // Runs the pass again over the loaded index, off the UI thread, and
    // emits changed(); a load that applies meanwhile wins.
    QCoro::Task<> repeatIndexPass();

    // The payslips as loaded; index() holds what the page derives from them.
    const QList<Payslip> &payslips() const { return m_index.payslips; }
    const PayslipIndex &index() const { return m_index; }
    const AccountsById &accountsById() const { return m_index.accounts; }
    // The loaded accounts in the order of the list, one per id (the later
    // one of an id wins), for the upload dialog's choice.
    const QList<Account> &accounts() const { return m_accounts; }
    bool isLoading() const { return m_load.isLoading(); }
    const PayslipFilters &filters() const { return m_filters; }
    SortState sort() const { return m_sort; }
    // Counts the loads that applied their payslips.
    quint64 generation() const { return m_generation; }

    // Positions into payslips() that pass the filters, in sort order.
    QList<qsizetype> filtered() const;
    const QStringList &yearChips() const { return m_index.yearChips; }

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
    struct Prepared {
        PayslipIndex index;
        QList<Account> accounts;
    };
    static QCoro::Task<Loaded> fetchBoth(PayslipServices services);
    static QCoro::Task<Prepared> fetchPrepared(PayslipServices services,
                                               std::function<void(PayslipIndex &)> pass);
    void apply(Prepared prepared);

    PayslipServices m_services;
    std::function<void(PayslipIndex &)> m_indexPass;
    ListLoadSequence m_load;
    PayslipIndex m_index;
    QList<qsizetype> m_order;
    QList<Account> m_accounts;
    quint64 m_generation = 0;
    PayslipFilters m_filters;
    SortState m_sort{kPayslipDefaultSortColumn, false};
    std::optional<QString> m_downloadingId;
    bool m_skipConfidential = false;
};

} // namespace quorvel::app::admin
