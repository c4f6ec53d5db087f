#pragma once

#include "app/admin/common/list_load.h"
#include "app/core/cache/cached_resource.h"
#include "app/operations/services/service_admin_rules.h"
#include "app/operations/services/service_admin_services.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

namespace quorvel::app::services {

// The catalogue as stored and the names read from it.
struct ServiceCatalogNames {
    ServiceCatalogData received;
    ServiceTypeNames names;
};

// What a filter reads, built once per load off the UI thread: every entry
// and the accounts joined to them, and one key per entry (instant, status,
// amount, technician, lower-cased task id and serial in one text), newest
// first, so a month is one run of the keys.
struct ServiceIndexSpan {
    qint64 from = 0; // ms since the epoch, inclusive
    qint64 to = 0;   // inclusive
};
struct ServiceIndex {
    struct Key {
        qint64 created = 0;
        double amount = 0;
        qint32 entry = 0;      // into entries
        qint32 technician = 0; // into the technician lists
        qint32 textStart = 0;  // into folded: the task id, then the serial
        qint32 taskLength = 0;
        qint32 serialLength = 0;
        ServiceStatusKey status = ServiceStatusKey::Other;
        bool hasAmount = false;
    };
    QList<ServiceEntry> entries;
    AccountsById accounts;
    std::vector<Key> keys; // newest first; among equals in server order
    QString folded;
    QList<QString> technicianTexts; // lower-cased, for the search
    QList<QString> technicianNames; // as the cards show them
    QList<QString> technicianIds;
    // The keys of the entries created in this span only; none: of all.
    std::optional<ServiceIndexSpan> covers;
};
ServiceIndex buildServiceIndex(QList<ServiceEntry> entries, AccountsById accounts,
                               std::optional<ServiceIndexSpan> only);

// The state of the service management page, Widgets-free: every entry of
// the last load, the accounts and catalogue names joined to them, the three
// filters and what passes them, grouped by technician. Every change emits
// changed(), on which the page redraws.
//
// Filtering reads the index of the load, so a keystroke or a chip tap costs
// one pass over plain values of the month and the grouping of what passed;
// a query that extends the previous one passes over the previous matches.
class ServiceAdminState : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    ServiceAdminState(ServiceAdminServices services, Clock clock, QObject *parent = nullptr);
    ~ServiceAdminState() override;

    // The first display: the current month, then a load (not awaited).
    void start();

    // Loads are numbered: only the newest started load applies its data and
    // ends the loading state. A failure keeps what was loaded before.
    QCoro::Task<> loadServiceAdminData();
    // The catalogue's names: the copy, else the backend (then stored). Never
    // fails: without a catalogue the tiles show the raw codes.
    QCoro::Task<> loadServiceTypeNames();

    bool isLoading() const { return m_load.isLoading(); }
    const QList<ServiceEntry> &entries() const { return m_index.entries; }
    // What passes the filters, in server order (built when first asked for).
    const QList<ServiceEntry> &filtered() const;
    qsizetype filteredCount() const { return qsizetype(m_passing.size()); }
    // The cards in their order: entries as positions in entries().
    const QList<TechnicianCard> &cards() const { return m_cards; }
    // The same cards with copies of their entries (built when first asked for).
    const QList<TechnicianServiceGroup> &groups() const;
    const AccountsById &accounts() const { return m_index.accounts; }
    const ServiceTypeNames &typeNames() const { return m_typeNames; }
    QString typeName(const QString &type) const { return serviceTypeName(m_typeNames, type); }
    const ServiceFilters &filters() const { return m_filters; }
    QDateTime monthStart() const;
    QDateTime monthEnd() const;
    // The month drop-down's choices, from the clock at each call.
    QList<QDateTime> monthChoices() const;
    // Counts the changes of the grouped list, so views rebuild only then.
    quint64 generation() const { return m_generation; }

    void setSearch(const QString &text);
    // The selected chip clears the filter, any other selects its key.
    void tapStatusChip(const QString &key);
    void setServiceMonth(const QDateTime &month, bool apply = true);
    // The drop-down's choice: the month, a redraw, then the filters.
    void chooseMonth(const QDateTime &month);
    // All statuses, no search, the current month; filters applied once.
    void resetServiceFilters();
    void applyServiceFilters();

Q_SIGNALS:
    void changed();
    // The newest load failed: "Ladefehler: " and the error.
    void loadFailed(const QString &message);
    // The search text changed by a reset (the page clears its field).
    void searchReset();

private:
    // The filters the passing keys were made with.
    struct Applied {
        QString query;
        std::optional<ServiceStatusKey> status;
        qint64 monthStart = 0;
        qint64 monthEnd = 0;
    };
    QCoro::Task<std::optional<ServiceIndex>> fetchIndex();
    void applyLoaded(ServiceIndex index);
    // A large load shows its month first; the keys of all months follow
    // from the thread pool and replace the month's without a redraw.
    QCoro::Task<> completeIndex(quint64 serial);
    std::vector<qint32> passingKeys(const Applied &filters, const std::vector<qint32> *previous) const;
    void buildCards();

    ServiceAdminServices m_services;
    Clock m_clock;
    CachedResource<ServiceCatalogNames> m_catalog;
    quint64 m_catalogShows = 0;
    admin::ListLoadSequence m_load;
    ServiceIndex m_index;
    quint64 m_indexSerial = 0;
    std::vector<qint32> m_passing; // into the keys, newest first
    std::optional<Applied> m_applied;
    QList<TechnicianCard> m_cards;
    mutable QList<ServiceEntry> m_filtered;
    mutable bool m_filteredBuilt = true;
    mutable QList<TechnicianServiceGroup> m_groups;
    mutable bool m_groupsBuilt = true;
    ServiceTypeNames m_typeNames;
    ServiceFilters m_filters;
    MonthRange m_month;
    mutable QList<QDateTime> m_choices;
    mutable qint64 m_choicesFrom = 1; // the month of m_choices, in ms
    mutable qint64 m_choicesUntil = 0;
    quint64 m_generation = 0;
};

} // namespace quorvel::app::services
