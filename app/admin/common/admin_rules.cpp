/*
 * Pure rules behind the admin list pages: how header and chip taps change the sort or a filter,
 * three-way comparisons for sorting rows, search and year filtering, whether a period holds now,
 * and parsing digit fields. None of them keeps state, so the pages call them in any order and pass
 * in the current values.
 */
#include "app/admin/common/admin_rules.h"

#include <QSet>

#include <algorithm>

namespace quorvel::app::admin {

// Worked cases from {column 2, descending}: tapping 2 gives {2, ascending}, tapping 5 gives {5,
// ascending}, and tapping a column that cannot sort returns {2, descending} unchanged.
SortState sortAfterHeaderTap(SortState current, int tappedColumn, bool tappedColumnSortable) {
    if (!tappedColumnSortable)
        return current;
    if (tappedColumn == current.column)
        return {current.column, !current.ascending};
    return {tappedColumn, true};
}

namespace {
// QString::compare may return any negative or positive number, so this reduces it to -1, 0 or 1.
int sign(qint64 value) {
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}
} // namespace

int compareTexts(const QString &a, const QString &b) {
    // Compared by UTF-16 code units, so "B" sorts before "a".
    return sign(QString::compare(a, b, Qt::CaseSensitive));
}

int compareIntegers(qint64 a, qint64 b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

int compareFlags(bool a, bool b) {
    // false maps to 0 and true to 1, so false comes first in ascending order.
    return compareIntegers(a ? 1 : 0, b ? 1 : 0);
}

int compareInstants(const QDateTime &a, const QDateTime &b) {
    return compareIntegers(a.toMSecsSinceEpoch(), b.toMSecsSinceEpoch());
}

std::optional<QString> searchQuery(const QString &search) {
    // Only the blank test trims; the returned query keeps its spaces, so " ab" matches only texts
    // that contain a space followed by "ab".
    if (search.trimmed().isEmpty())
        return std::nullopt;
    return search.toLower();
}

bool anyTextMatches(const QStringList &texts, const QString &query) {
    return std::any_of(texts.begin(), texts.end(),
                       [&query](const QString &text) { return text.toLower().contains(query); });
}

QStringList yearChipValues(const QList<QDate> &dates) {
    // The set drops repeated years while the list keeps them in the order they were first met,
    // before the sort below.
    QSet<QString> seen;
    QStringList years;
    for (const QDate &date : dates) {
        if (!date.isValid())
            continue;
        const QString year = QString::number(date.year());
        if (seen.contains(year))
            continue;
        seen.insert(year);
        years.append(year);
    }
    // Descending by text order, so for four-digit years the newest comes first, e.g. "2024" before
    // "2023".
    std::sort(years.begin(), years.end(),
              [](const QString &a, const QString &b) { return compareTexts(a, b) > 0; });
    return years;
}

bool yearMatches(const std::optional<QString> &selectedYear, const QList<QDate> &dates) {
    if (!selectedYear)
        return true;
    return std::any_of(dates.begin(), dates.end(), [&selectedYear](const QDate &date) {
        return date.isValid() && QString::number(date.year()) == *selectedYear;
    });
}

std::optional<QString> choiceAfterChipTap(const std::optional<QString> &current, const QString &tapped) {
    // Tapping the chip that is already selected clears the filter.
    if (current == tapped)
        return std::nullopt;
    return tapped;
}

bool isCurrentPeriod(const QDateTime &start, const QDateTime &end, const QDateTime &now) {
    return isCurrentPeriod(start.toMSecsSinceEpoch(), end.toMSecsSinceEpoch(), now.toMSecsSinceEpoch());
}

std::optional<qint64> parseIntegerText(QStringView text) {
    const QStringView trimmed = text.trimmed();
    // Only one leading sign is removed before the digit check, so "+-5" leaves "-5" and is
    // refused.
    const QStringView digits =
        trimmed.startsWith(u'+') || trimmed.startsWith(u'-') ? trimmed.sliced(1) : trimmed;
    if (digits.isEmpty() || !acceptsDigitInput(digits))
        return std::nullopt;
    bool ok = false;
    // The signed, trimmed text is converted; ok is false when the value does not fit in 64 bits,
    // which gives no value.
    const qint64 value = trimmed.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

bool acceptsDigitInput(QStringView text, int maxLength) {
    // The length limit is checked first, so a text that is too long is refused even if it holds
    // only digits.
    if (maxLength >= 0 && text.size() > maxLength)
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace quorvel::app::admin
