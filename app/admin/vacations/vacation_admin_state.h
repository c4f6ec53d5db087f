#pragma once

#include "app/admin/common/admin_rules.h"
#include "app/admin/common/list_load.h"
#include "app/admin/vacations/vacation_admin_rules.h"
#include "app/admin/vacations/vacation_services.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

namespace quorvel::app::admin {

// The state of the vacation page, Widgets-free: the loaded requests as rows
// with their sort order (each with its requester and working days, derived once per
// load), the filters, the sort and the loading flag. Chips come from all
// rows; the summary and the table from the filtered ones, derived on each
// redraw with the `now` of that redraw. Every change emits changed().
class VacationAdminState : public QObject {
    Q_OBJECT
public:
    // Each load waits this long before it asks the backend.
    static constexpr int kLoadDelayMs = 50;

    explicit VacationAdminState(VacationServices services, QObject *parent = nullptr);

    // Reloads; also the refresh action and the reload after a saved dialog.
    QCoro::Task<> loadVacationAdminData();

    // The rows as loaded; they never change until the next load, so a table
    // model shares them. sortOrder() holds their positions in sort order.
    const QList<VacationRow> &rows() const { return m_rows; }
    const QList<qsizetype> &sortOrder() const { return m_order; }
    // The rows in sort order (copies).
    QList<VacationRow> sortedRows() const;
    bool isLoading() const { return m_load.isLoading(); }
    const VacationFilters &filters() const { return m_filters; }
    SortState sort() const { return m_sort; }
    // Counts the loads that applied their rows.
    quint64 generation() const { return m_generation; }

    // Positions into rows(), in sort order.
    QList<qsizetype> filtered(const QDateTime &now) const {
        return filteredVacations(m_rows, m_order, m_filters, now);
    }
    const QStringList &yearChips() const { return m_yearChips; }
    const QStringList &statusChips() const { return m_statusChips; }
    const QStringList &typeChips() const { return m_typeChips; }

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
    void applyRows(QList<VacationRow> rows);

    VacationServices m_services;
    ListLoadSequence m_load;
    QList<VacationRow> m_rows;
    QList<qsizetype> m_order;
    QStringList m_yearChips;
    QStringList m_statusChips;
    QStringList m_typeChips;
    VacationFilters m_filters;
    SortState m_sort{kVacationDefaultSortColumn, false};
    quint64 m_generation = 0;
};

} // namespace quorvel::app::admin
