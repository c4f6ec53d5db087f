#pragma once

#include "app/admin/common/admin_rules.h"
#include "app/admin/sick_notes/sick_admin_rules.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace quorvel::app::admin {

// What the sick-note page derives once per load, off the UI thread: the
// notes as loaded and the accounts by id, with, per note, keys into the
// distinct texts it shows (owner, local first and last day, status), its
// days and the ranks it sorts by. A keystroke, a chip or a header tap then
// compares integers and looks into texts made here.
struct SickIndex {
    QList<SickNote> notes;
    QHash<QString, Account> accountsById; // a later account with the same id wins

    // Per note, at its position.
    std::vector<int> ownerKey;  // into owners
    std::vector<int> statusKey; // into upperStatus and statusLabels: one per status text as given
    std::vector<int> firstKey;  // into dayDates
    std::vector<int> lastKey;
    std::vector<int> days;
    std::vector<qint64> startMs; // what the current test and the summary read, side by side
    std::vector<qint64> endMs;
    std::vector<char> certificate; // hasCertificate
    // Ranks of the sortable columns (equal keys share one) and their counts.
    std::array<std::vector<int>, 4> ranks; // by column: owner, period, days, status
    std::array<int, 4> rankCounts{};

    // The distinct texts. What the search looks in is lower-cased once here.
    QStringList owners;
    QStringList foldedOwners;
    QStringList upperStatus; // by status key
    QStringList statusLabels;
    QStringList foldedLabels;
    QList<QDate> dayDates;
    QStringList longDays;  // dd.MM.yyyy, as the search sees them
    QStringList shortDays; // dd.MM.yy, as the table shows them

    // From all notes: the years of first and last days, descending; the
    // upper-cased statuses, ascending by code units.
    QStringList yearChips;
    QStringList statusChips;

    // The widest cell of each column over all notes, when the page
    // measured them in the same pass (see SickAdminState::setIndexPass).
    std::optional<std::array<qreal, kSickColumnCount>> cellWidths;

    qsizetype size() const { return notes.size(); }
    const QString &ownerOf(qsizetype position) const { return owners.at(ownerKey[std::size_t(position)]); }
    const QString &upperStatusOf(qsizetype position) const {
        return upperStatus.at(statusKey[std::size_t(position)]);
    }
    const QString &statusLabelOf(qsizetype position) const {
        return statusLabels.at(statusKey[std::size_t(position)]);
    }
    QDate firstOf(qsizetype position) const { return dayDates.at(firstKey[std::size_t(position)]); }
    QDate lastOf(qsizetype position) const { return dayDates.at(lastKey[std::size_t(position)]); }
    int daysOf(qsizetype position) const { return days[std::size_t(position)]; }
    bool hasCertificateAt(qsizetype position) const { return certificate[std::size_t(position)] != 0; }
    bool isCurrentAt(qsizetype position, qint64 now) const {
        return isCurrentPeriod(startMs[std::size_t(position)], endMs[std::size_t(position)], now);
    }
    // "dd.MM.yy - dd.MM.yy" of the table.
    QString periodTextOf(qsizetype position) const;
};

SickIndex sickIndex(QList<SickNote> notes, const QList<Account> &accounts);

// The comparator over positions: the natural comparison by the column
// (owner name; start, then end; days; the upper-cased status value; start
// for any other column), negated when descending.
int compareSickNotes(const SickIndex &index, qsizetype a, qsizetype b, int column, bool ascending);
// `order` (positions) sorted by the comparator, stably: ties keep their
// order in `order`.
void sortSickPositions(const SickIndex &index, QList<qsizetype> &order, int column, bool ascending);

// Whether a note's search texts (owner name, first and last day as
// dd.MM.yyyy, status label) hold the already lower-cased query: decided
// once per distinct text.
class SickSearch {
public:
    SickSearch(const SickIndex &index, const QString &query);
    bool operator()(qsizetype position) const {
        const std::size_t at = std::size_t(position);
        return m_owners[std::size_t(m_index->ownerKey[at])] || m_days[std::size_t(m_index->firstKey[at])] ||
               m_days[std::size_t(m_index->lastKey[at])] || m_labels[std::size_t(m_index->statusKey[at])];
    }

private:
    const SickIndex *m_index;
    std::vector<char> m_owners;
    std::vector<char> m_days;
    std::vector<char> m_labels;
};

// The positions of `order` that pass the year, status, current and
// certificate filters (not the search), order kept; `now` in milliseconds
// since the epoch, one for the whole pass.
QList<qsizetype> sickNotesPassingChips(const SickIndex &index, const QList<qsizetype> &order,
                                       const SickFilters &filters, qint64 now);
// Those that also pass the search.
QList<qsizetype> filteredSickPositions(const SickIndex &index, const QList<qsizetype> &order,
                                       const SickFilters &filters, qint64 now);
// The summary over the positions, with one `now` for the whole pass.
SickSummary sickSummary(const SickIndex &index, const QList<qsizetype> &positions, qint64 now);

} // namespace quorvel::app::admin
