/*
 * Pure functions that turn calendar entries, accounts, dates and widths into the labels, colours,
 * sizes and lists the calendar page shows, with no widget code. Type matching is case-insensitive
 * throughout, and German locale formatting supplies the day names.
 */
#include "app/operations/calendar/calendar_view_rules.h"

#include "app/core/vocabulary/account_text.h"
#include "app/operations/calendar/bae_planning.h"
#include "app/operations/calendar/calendar_rules.h"

#include <QHash>
#include <QLocale>

#include <algorithm>

namespace quorvel::app {

namespace {
constexpr quint32 kTeal = 0x009688;
constexpr quint32 kOrange = 0xFF9800;
constexpr quint32 kRed = 0xF44336;
constexpr quint32 kBlue = 0x2196F3;
constexpr quint32 kGrey = 0x9E9E9E;

// Fixes German day names in dayPanelTitle whatever the system locale is.
QLocale german() {
    return QLocale(QLocale::German, QLocale::Germany);
}
} // namespace

// Matching on the upper-cased type makes "sick" and "Sick" both give "Krank"; a fallback such as
// "OVERTIME" becomes "Overtime".
QString entryTypeLabel(const QString &type) {
    const QString upper = type.toUpper();
    if (upper == u"BAE")
        return QStringLiteral("BAE Planung");
    if (upper == u"OVERRIDE" || upper == u"BAE_OVERRIDE")
        return QStringLiteral("BAE Override");
    if (upper == u"SICK")
        return QStringLiteral("Krank");
    if (upper == u"HOLIDAY")
        return QStringLiteral("Urlaub");
    const QString lower = type.toLower();
    return lower.isEmpty() ? lower : lower.left(1).toUpper() + lower.mid(1);
}

// Uses the same matching as entryTypeLabel, so a chip's label and dot always name the same type.
// Every unmatched type shares the kGrey fallback.
quint32 entryTypeColor(const QString &type) {
    const QString upper = type.toUpper();
    if (upper == u"BAE")
        return kTeal;
    if (upper == u"OVERRIDE" || upper == u"BAE_OVERRIDE")
        return kOrange;
    if (upper == u"SICK")
        return kRed;
    if (upper == u"HOLIDAY")
        return kBlue;
    return kGrey;
}

std::optional<DayCellTint> dayCellTint(const QList<CalendarEntry> &entries, quint32 primary, bool dark) {
    if (entries.isEmpty())
        return std::nullopt;
    // Tint strength follows the entry count clamped to 1..4. Three entries give 0.12 + 2 × 0.08 =
    // 0.28 in light mode and 0.08 + 2 × 0.06 = 0.20 in dark mode; six entries stop at 0.36 and
    // 0.26.
    const int level = int(std::clamp<qsizetype>(entries.size(), 1, 4));
    const QString first = entries.first().type.toUpper();
    // Types are compared upper-cased, so "bae" and "BAE" still count as one type.
    const bool oneType = std::all_of(entries.begin(), entries.end(), [&first](const CalendarEntry &entry) {
        return entry.type.toUpper() == first;
    });
    const double opacity = dark ? 0.08 + (level - 1) * 0.06 : 0.12 + (level - 1) * 0.08;
    return DayCellTint{oneType ? entryTypeColor(first) : primary, opacity};
}

QString calendarInitials(const QString &name) {
    // Splits only on the space character and takes the first two words: "  anna maria lang" gives
    // "AM", and a single word "bo" gives "BO".
    const QStringList words = name.trimmed().split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QStringLiteral("?");
    if (words.size() == 1)
        return words.first().left(2).toUpper();
    return (words.at(0).left(1) + words.at(1).left(1)).toUpper();
}

quint32 calendarAvatarColor(const QString &name) {
    static constexpr quint32 colors[] = {0x009688, 0x3F51B5, 0xFF9800, 0x4CAF50, 0x2196F3, 0xE91E63};
    quint64 sum = 0;
    // Sums the UTF-16 code units, so the same name always gets the same colour. "Ab" sums to 65 +
    // 98 = 163, and 163 % 6 = 1 picks the second entry.
    for (const QChar c : name)
        sum += c.unicode();
    return colors[sum % 6];
}

bool isMultiDayEntry(const CalendarEntry &entry) {
    return entry.end.localDate() > entry.start.localDate();
}

QString entryTimeText(const CalendarEntry &entry) {
    const QLocale locale = german();
    const QDateTime start = entry.start.toLocalDateTime();
    const QDateTime end = entry.end.toLocalDateTime();
    // Uses the same local-date test as isMultiDayEntry. Otherwise only the times are shown, joined
    // by a plain hyphen instead of the en dash.
    if (end.date() > start.date())
        return locale.toString(start.date(), QStringLiteral("dd.MM.yy")) + QStringLiteral(" \u2013 ") +
               locale.toString(end.date(), QStringLiteral("dd.MM.yy"));
    return locale.toString(start.time(), QStringLiteral("HH:mm")) + QStringLiteral(" - ") +
           locale.toString(end.time(), QStringLiteral("HH:mm"));
}

std::optional<qint64> entryBaeValue(const CalendarEntry &entry) {
    if (!isBaeType(entry.type))
        return std::nullopt;
    // A stored value wins over any value in the title; a title without a value gives none.
    if (entry.bae)
        return entry.bae;
    const std::optional<BaeAssignment> assignment = parseBaeTitle(entry.title);
    return assignment ? assignment->value : std::nullopt;
}

QList<TechnicianBae> technicianBaeList(const QList<CalendarEntry> &dayEntries,
                                       const QList<Account> &accounts) {
    QList<TechnicianBae> rows;
    QHash<QString, qsizetype> rowOf;
    // Returns the row for a name, appending one with 0 the first time. rowOf keeps each name's
    // index, so every name gets exactly one row, and technicians with the same full name share a
    // row.
    const auto rowFor = [&](const QString &name) -> TechnicianBae & {
        const auto it = rowOf.constFind(name);
        if (it != rowOf.constEnd())
            return rows[*it];
        rowOf.insert(name, rows.size());
        rows.append({name, 0});
        return rows.last();
    };
    for (const Account &account : accounts) {
        if (isTechnicianAccount(account))
            rowFor(accountFullName(account));
    }
    for (const CalendarEntry &entry : dayEntries) {
        if (!isBaeType(entry.type))
            continue;
        const std::optional<BaeAssignment> assignment = parseBaeTitle(entry.title);
        if (!assignment)
            continue;
        // The value comes from the entry, else from the title, else 0. An entry with an unparsable
        // title is skipped and adds no row.
        rowFor(assignment->name).value = entry.bae.value_or(assignment->value.value_or(0));
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const TechnicianBae &a, const TechnicianBae &b) { return a.value > b.value; });
    return rows;
}

QString entryCountText(qsizetype count) {
    return QString::number(count) + (count == 1 ? QStringLiteral(" Termin") : QStringLiteral(" Termine"));
}

QString emptyDayText(bool filtersActive) {
    return filtersActive ? QStringLiteral("Keine Termine \u2013 Filter aktiv?")
                         : QStringLiteral("Keine Termine");
}

QString dayPanelTitle(QDate day) {
    return german().toString(day, QStringLiteral("dddd, dd.MM.yyyy"));
}

// Takes 32 % of the body, kept within 340..520. A 1200 px body gives 384; a 980 px body gives 313,
// which is raised to 340.
int calendarDayPanelWidth(int bodyWidth) {
    return std::clamp(int(0.32 * bodyWidth), 340, 520);
}

// Takes 45 % of the panel, kept within 180..320. A height of 600 gives 270; a height of 300 gives
// 135, which is raised to 180.
int calendarBaeListMaxHeight(int panelHeight) {
    return std::clamp(int(0.45 * panelHeight), 180, 320);
}

QDate clampToCalendarRange(QDate day) {
    // An invalid date is returned unchanged instead of being clamped.
    if (!day.isValid())
        return day;
    return std::clamp(day, calendarFirstDay(), calendarLastDay());
}

} // namespace quorvel::app
