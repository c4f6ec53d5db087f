#pragma once

#include "app/admin/common/admin_rules.h"
#include "app/admin/common/list_load.h"
#include "app/admin/common/narrowing_search.h"
#include "app/admin/vacations/vacation_index.h"
#include "app/admin/vacations/vacation_services.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>

namespace quorvel::app::admin {

// The state of the vacation page, Widgets-free: the loaded requests with
// their index (each one's requester, texts and working days, made once per
// load, off the UI thread) and their positions in sort order, the filters,
// the sort and the loading flag. Chips come from all requests; the summary
// and the table from the filtered ones, as positions, with the `now` of each
// redraw. Every change emits changed().
class VacationAdminState : public QObject {
    Q_OBJECT
public:
    using IndexPass = std::function<void(VacationIndex &)>;

    // Each load waits this long before it asks the backend.
    static constexpr int kLoadDelayMs = 50;

    explicit VacationAdminState(VacationServices services, QObject *parent = nullptr);

    // A pass over each new index, run with it off the UI thread before the
    // load applies (the page measures its cells there). It must read only
    // the index and what it owns.
    void setIndexPass(IndexPass pass) { m_indexPass = std::move(pass); }

    // Reloads; also the refresh action and the reload after a saved dialog.
    QCoro::Task<> loadVacationAdminData();
    // Runs the pass again over the loaded index, off the UI thread, and
    // emits changed(); a load that applies meanwhile wins.
    QCoro::Task<> repeatIndexPass();

    // The requests as loaded (the table's records) and their index; they
    // never change until the next load. sortOrder() holds their positions
    // in sort order.
    const QList<VacationRequest> &requests() const { return m_index.requests; }
    const VacationIndex &index() const { return m_index; }
    const QList<qsizetype> &sortOrder() const { return m_order; }
    bool isLoading() const { return m_load.isLoading(); }
    const VacationFilters &filters() const { return m_filters; }
    SortState sort() const { return m_sort; }
    // Counts the loads that applied their requests.
    quint64 generation() const { return m_generation; }

    // Positions into requests() that pass the filters, in sort order; a
    // query that holds the last one looks only at the last matches.
    QList<qsizetype> filtered(const QDateTime &now) const;
    const QStringList &yearChips() const { return m_index.yearChips; }
    const QStringList &statusChips() const { return m_index.statusChips; }
    const QStringList &typeChips() const { return m_index.typeChips; }

    void setSearch(const QString &search);
    void tapYearChip(const QString &year);
    void tapStatusChip(const QString &status);
    void tapTypeChip(const QString &type);
    void toggleCurrentOnly();
    void toggleOpenOnly();
    void tapHeader(int column);

Q_SIGNALS:
    void changed();
    // A load failed: the snack bar's text ("Fehler beim Laden der Urlaubsdaten: ...").
    void loadFailed(const QString &message);

private:
    static QCoro::Task<VacationIndex> fetchIndexed(VacationServices services, IndexPass pass);
    void applyIndex(VacationIndex index);
    // What the filters but the search narrow to changed.
    void candidatesChanged() { ++m_candidates; }

    VacationServices m_services;
    IndexPass m_indexPass;
    ListLoadSequence m_load;
    VacationIndex m_index;
    QList<qsizetype> m_order;
    VacationFilters m_filters;
    SortState m_sort{kVacationDefaultSortColumn, false};
    quint64 m_generation = 0;
    // "Aktuell" narrows by the redraw's now: another now is another scope.
    mutable quint64 m_candidates = 0;
    mutable qint64 m_candidatesNowMs = 0;
    mutable NarrowingSearch m_search;
};

} // namespace quorvel::app::admin
