#pragma once

#include "app/admin/vacations/vacation_admin_rules.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace quorvel::app::admin {

// The widths the cells need, per distinct text, when the page measured
// them with the index (see VacationAdminState::setIndexPass).
struct VacationCellWidths {
    std::vector<qreal> requesters; // by requester key
    std::vector<qreal> types;      // by type key
    std::vector<qreal> statuses;   // by status key, the dot and its gap included
    std::vector<qreal> workdays;   // by workdays key
    qreal period = 0;              // every period has the same digits' shape
    bool measured = false;
};

// One request's keys into the distinct texts of its load (requester, type,
// status, local days, working days), its instants, working days and years.
struct VacationKeys {
    qint64 startMs = 0;
    qint64 endMs = 0;
    int workdays = 0;
    int requesterKey = 0; // into requesters
    int typeKey = 0;      // into typeLabels
    int statusKey = 0;    // into statusLabels
    int startDayKey = 0;  // into days
    int endDayKey = 0;
    int workdaysKey = 0; // into workdayTexts
    int startYear = 0;   // local
    int endYear = 0;
    bool open = false; // isOpenVacation
};

// What the vacation page derives once per load, off the UI thread: the
// requests as loaded with, per request, keys into the distinct texts it
// shows (requester, type, status, local days, working days), its instants,
// working days and years, and the ranks a header tap sorts by (equal keys
// share a rank). A keystroke, a chip or a header tap then compares integers
// and looks into the few distinct texts, never formats or folds one.
struct VacationIndex {
    QList<VacationRequest> requests;
    // Per request, at its position: what the filters, the summary and the
    // column widths read for every shown request, side by side, so those
    // passes touch one cache line per request.
    std::vector<VacationKeys> keys;
    // The distinct texts, with their folded forms for the search.
    QStringList requesters;
    QStringList foldedRequesters;
    QStringList typeLabels;
    QStringList foldedTypeLabels;
    QStringList typeUpper; // the chip value
    QStringList statusLabels;
    QStringList foldedStatusLabels;
    QStringList statusUpper;  // the chip value
    QStringList statusStored; // the stored form, for the colour
    QStringList days;         // dd.MM.yy
    QStringList workdayTexts;
    // Per request, the rank it sorts by in each sortable column, and in the
    // last one by its start (any other column).
    static constexpr int kSortKeys = kVacationStatusColumn + 2;
    std::array<std::vector<int>, kSortKeys> ranks;
    std::array<int, kSortKeys> rankCounts{};
    // Chip values from all requests.
    QStringList yearChips;
    QStringList statusChips;
    QStringList typeChips;
    VacationCellWidths cellWidths;

    qsizetype size() const { return requests.size(); }
    const QString &requesterOf(qsizetype at) const {
        return requesters.at(keys[std::size_t(at)].requesterKey);
    }
    const QString &typeLabelOf(qsizetype at) const { return typeLabels.at(keys[std::size_t(at)].typeKey); }
    const QString &typeKeyOf(qsizetype at) const { return typeUpper.at(keys[std::size_t(at)].typeKey); }
    const QString &statusLabelOf(qsizetype at) const {
        return statusLabels.at(keys[std::size_t(at)].statusKey);
    }
    const QString &statusKeyOf(qsizetype at) const { return statusUpper.at(keys[std::size_t(at)].statusKey); }
    bool isOpen(qsizetype at) const { return keys[std::size_t(at)].open; }
    int workdaysOf(qsizetype at) const { return keys[std::size_t(at)].workdays; }
    // "dd.MM.yy - dd.MM.yy", as vacationPeriodText.
    QString periodTextOf(qsizetype at) const;
};

VacationIndex vacationIndex(QList<VacationRequest> requests, const AccountsById &accounts);

// The natural comparison of the requests at two positions by a column (any
// other than 1 to 4 compares the starts), and the comparator: negated when
// descending.
int compareVacationsNatural(const VacationIndex &index, qsizetype a, qsizetype b, int column);
int compareVacations(const VacationIndex &index, qsizetype a, qsizetype b, int column, bool ascending);
// The positions of all requests in sort order; ties keep the load's order.
QList<qsizetype> vacationSortOrder(const VacationIndex &index, int column, bool ascending);
// The requests put in that order.
void sortVacations(QList<VacationRequest> &requests, const AccountsById &accounts, int column,
                   bool ascending);

// The positions of `order` that pass the chip filters (year, status, type,
// "Aktuell", "Offen"), order kept; one `now` for the whole pass.
QList<qsizetype> vacationsPassingChips(const VacationIndex &index, const QList<qsizetype> &order,
                                       const VacationFilters &filters, const QDateTime &now);
// Whether a request holds the query (from searchQuery) in one of its search
// texts: decided once per distinct text.
class VacationSearch {
public:
    VacationSearch(const VacationIndex &index, const QString &query);
    bool operator()(qsizetype position) const;

private:
    const VacationIndex *m_index;
    QString m_query;
    bool m_acrossTexts = false;
    std::vector<char> m_requesters;
    std::vector<char> m_types;
    std::vector<char> m_statuses;
    std::vector<char> m_days;
    std::vector<char> m_workdays;
};
// The positions that pass every active filter, order kept; with `order`,
// only those positions are looked at, in that order.
QList<qsizetype> filteredVacations(const VacationIndex &index, const VacationFilters &filters,
                                   const QDateTime &now);
QList<qsizetype> filteredVacations(const VacationIndex &index, const QList<qsizetype> &order,
                                   const VacationFilters &filters, const QDateTime &now);

VacationSummary vacationSummary(const VacationIndex &index, const QList<qsizetype> &positions,
                                const QDateTime &now);

} // namespace quorvel::app::admin
