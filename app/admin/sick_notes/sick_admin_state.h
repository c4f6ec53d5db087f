#pragma once

#include "app/admin/common/admin_rules.h"
#include "app/admin/common/list_load.h"
#include "app/admin/common/narrowing_search.h"
#include "app/admin/sick_notes/sick_admin_rules.h"
#include "app/admin/sick_notes/sick_index.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>

#include <qcoro/qcorotask.h>

#include <functional>

namespace quorvel::app::admin {

// What one load of the sick-note page brings: the notes and the accounts
// that name their owners.
struct SickAdminData {
    QList<SickNote> notes;
    QList<Account> accounts;
};

// The state of the sick-note page, Widgets-free: the loaded notes with
// their index (made once per load, off the UI thread) and their positions in
// sort order, the filters, the sort and the loading flag. Chips come from all
// notes; the summary and the rows from the filtered ones, as positions.
// Every change emits changed().
class SickAdminState : public QObject {
    Q_OBJECT
public:
    using FetchData = std::function<QCoro::Task<SickAdminData>()>;
    // Milliseconds since the epoch, asked once per filtering pass and summary.
    using Now = std::function<qint64()>;
    using IndexPass = std::function<void(SickIndex &)>;

    SickAdminState(FetchData fetch, Now now, QObject *parent = nullptr);

    // A pass over each new index, run with it off the UI thread before the
    // load applies (the page measures its cells there). It must read only
    // the index and what it owns.
    void setIndexPass(IndexPass pass) { m_indexPass = std::move(pass); }

    // Reloads; also the refresh action and the reload after a saved dialog.
    QCoro::Task<> loadSickAdminData();
    // Runs the pass again over the loaded index, off the UI thread, and
    // emits changed(); a load that applies meanwhile wins.
    QCoro::Task<> repeatIndexPass();

    // The notes as loaded (the table's records) and their index.
    const QList<SickNote> &loaded() const { return m_index.notes; }
    const SickIndex &index() const { return m_index; }
    // Positions into loaded() in sort order, and the notes so (copies).
    const QList<qsizetype> &order() const { return m_order; }
    QList<SickNote> notes() const;
    const QHash<QString, Account> &accountsById() const { return m_index.accountsById; }
    bool isLoading() const { return m_load.isLoading(); }
    const SickFilters &filters() const { return m_filters; }
    SortState sort() const { return m_sort; }
    // Counts the loads that applied, so views keep what they derive from
    // all notes (chips, column widths) until the next one.
    quint64 generation() const { return m_generation; }

    // Positions into loaded() that pass the filters, in sort order.
    QList<qsizetype> filteredPositions() const;
    SickSummary summary(const QList<qsizetype> &filtered) const {
        return sickSummary(m_index, filtered, m_now());
    }
    const QStringList &yearChips() const { return m_index.yearChips; }
    const QStringList &statusChips() const { return m_index.statusChips; }

    void setSearch(const QString &search);
    void tapYearChip(const QString &year);
    void tapStatusChip(const QString &status);
    void toggleCurrentOnly();
    void toggleWithCertificateOnly();
    void tapHeader(int column);

Q_SIGNALS:
    void changed();
    // A load failed: "Fehler: " and the error's text, for the snack bar.
    void loadFailed(const QString &message);

private:
    static QCoro::Task<SickIndex> fetchIndexed(FetchData fetch, IndexPass pass);
    void applyIndex(SickIndex index);
    // What the filters but the search narrow to changed.
    void candidatesChanged() { ++m_candidates; }

    FetchData m_fetch;
    Now m_now;
    IndexPass m_indexPass;
    ListLoadSequence m_load;
    SickIndex m_index;
    QList<qsizetype> m_order;
    SickFilters m_filters;
    SortState m_sort{kSickPeriodColumn, false};
    quint64 m_generation = 0;
    // The current test reads the clock, so while it is on every pass has
    // candidates of its own.
    mutable quint64 m_candidates = 0;
    mutable NarrowingSearch m_search;
};

} // namespace quorvel::app::admin
