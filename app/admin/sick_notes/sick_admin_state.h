#pragma once

#include "app/admin/common/admin_rules.h"
#include "app/admin/common/list_load.h"
#include "app/admin/sick_notes/sick_admin_rules.h"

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

// The state of the sick-note page, Widgets-free: the loaded notes (as rows
// with what every redraw needs) in sort order, the accounts by id, the
// filters, the sort and the loading flag. Every change emits changed().
class SickAdminState : public QObject {
    Q_OBJECT
public:
    using FetchData = std::function<QCoro::Task<SickAdminData>()>;
    // Milliseconds since the epoch, asked once per filtering pass and summary.
    using Now = std::function<qint64()>;

    SickAdminState(FetchData fetch, Now now, QObject *parent = nullptr);

    // Reloads; also the refresh action and the reload after a saved dialog.
    QCoro::Task<> loadSickAdminData();

    const QList<SickRow> &rows() const { return m_rows; }
    const QHash<QString, Account> &accountsById() const { return m_accountsById; }
    bool isLoading() const { return m_load.isLoading(); }
    const SickFilters &filters() const { return m_filters; }
    SortState sort() const { return m_sort; }
    // Counts the loads that applied, so views keep what they derive from
    // all rows (chips, column widths) until the next one.
    quint64 generation() const { return m_generation; }

    QList<SickRow> filtered() const {
        return filteredSickRows(m_rows, m_filters, QDateTime::fromMSecsSinceEpoch(m_now()));
    }
    SickSummary summary(const QList<SickRow> &filtered) const { return sickSummary(filtered, m_now()); }
    QStringList yearChips() const { return sickYearChips(m_rows); }
    QStringList statusChips() const { return sickStatusChips(m_rows); }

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
    void apply(SickAdminData data);

    FetchData m_fetch;
    Now m_now;
    ListLoadSequence m_load;
    QList<SickRow> m_rows;
    QHash<QString, Account> m_accountsById;
    SickFilters m_filters;
    SortState m_sort{kSickPeriodColumn, false};
    quint64 m_generation = 0;
};

} // namespace quorvel::app::admin
