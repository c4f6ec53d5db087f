#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace quorvel::app::admin {

// Which column orders a list page and in which direction. Pages start
// descending, so the newest date comes first.
struct SortState {
    int column = 0;
    bool ascending = false;

    friend bool operator==(const SortState &, const SortState &) = default;
};

// A tap on a column header: the sorted column flips its direction, another
// sortable column sorts ascending, a column that cannot sort changes nothing.
SortState sortAfterHeaderTap(SortState current, int tappedColumn, bool tappedColumnSortable);

// Natural comparisons, each -1, 0 or 1. Texts compare by UTF-16 code units,
// case-sensitive; instants by their milliseconds since the epoch.
int compareTexts(const QString &a, const QString &b);
int compareIntegers(qint64 a, qint64 b);
int compareFlags(bool a, bool b); // false before true
int compareInstants(const QDateTime &a, const QDateTime &b);
// A comparator's result: the natural comparison when ascending, else negated.
inline int directed(int natural, bool ascending) {
    return ascending ? natural : -natural;
}

// The query of a search field: none when the text holds only blanks (no
// filter), otherwise the whole text lower-cased with its blanks kept.
std::optional<QString> searchQuery(const QString &search);
// True when one of the texts, lower-cased, contains the query.
bool anyTextMatches(const QStringList &texts, const QString &query);

// The year chips: the distinct years of the dates as decimal text, sorted
// descending as texts. Invalid dates give no year.
QStringList yearChipValues(const QList<QDate> &dates);
// A year filter passes a record when one of its dates lies in that year;
// no selection passes everything.
bool yearMatches(const std::optional<QString> &selectedYear, const QList<QDate> &dates);

// A tap on a single-choice chip: the selected chip clears the filter, any
// other selects its value.
std::optional<QString> choiceAfterChipTap(const std::optional<QString> &current, const QString &tapped);

// A period is current when now lies within it, both ends included, compared
// as instants (no rounding to days).
bool isCurrentPeriod(const QDateTime &start, const QDateTime &end, const QDateTime &now);
// The same on milliseconds since the epoch, for rows that keep them.
inline bool isCurrentPeriod(qint64 startMs, qint64 endMs, qint64 nowMs) {
    return nowMs >= startMs && nowMs <= endMs;
}

// The integer a user typed: optional sign and decimal digits, surrounding
// white space ignored; no value for anything else, the empty text included.
std::optional<qint64> parseIntegerText(QStringView text);

// Whether a field that takes only digits accepts the text as typed (ASCII
// digits only; maxLength < 0 means no limit). The empty text is accepted.
bool acceptsDigitInput(QStringView text, int maxLength = -1);

} // namespace quorvel::app::admin
