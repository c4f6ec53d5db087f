/*
 * Computes each technician's daily BAE capacity from the weekday mask, the onboard ramp-up and the
 * account's own bae, and generates one "BAE" calendar entry per working technician and day in a
 * window. appendPlannedBaeEntries first indexes the loaded override and absence entries into
 * per-day sets of names, clipped to the window, then walks the days and skips the names found
 * there. parseBaeTitle reads both title forms back, and dayBaeTotal uses it for entries without
 * their own value. All day and instant conversions go through one LocalDates, which a caller may
 * share across a load.
 */
#include "app/operations/calendar/bae_planning.h"

#include "app/core/model/user_scope.h"
#include "app/core/vocabulary/account_text.h"
#include "app/operations/calendar/calendar_rules.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QTime>

#include <algorithm>

namespace quorvel::app {

namespace {

// The capacity on the onboard day itself. With onboard on the 3rd and bae 12, days 3 to 9 give 5,
// days 10 to 16 give 6, and so on, capped at 12.
constexpr qint64 kRampUpStart = 5;

// The separator of the dash form: space, en dash, space, "BAE", space.
const QString &dashSeparator() {
    // Static, so the returned reference stays valid and the string is built only once.
    static const QString separator = QStringLiteral(" \u2013 BAE ");
    return separator;
}

bool hasType(const CalendarEntry &entry, QLatin1String type) {
    // Only the entry's type is upper-cased, so the type passed in must already be upper case.
    return entry.type.toUpper() == type;
}

bool isOverride(const CalendarEntry &entry) {
    return hasType(entry, QLatin1String("OVERRIDE")) || hasType(entry, QLatin1String("BAE_OVERRIDE"));
}

bool isAbsence(const CalendarEntry &entry) {
    return hasType(entry, QLatin1String("SICK")) || hasType(entry, QLatin1String("HOLIDAY"));
}

// Empty parts are kept. "SICK | Anna Muster" gives ["SICK", "Anna Muster"], and an empty title
// gives one empty part.
QStringList trimmedParts(const QString &title) {
    QStringList parts = title.split(u'|');
    for (QString &part : parts)
        part = part.trimmed();
    return parts;
}

using NamesByDay = QHash<QDate, QSet<QString>>;

// The name under every day of the entry inside [from, to]; none when the
// entry ends before it starts.
void addNameOnDays(NamesByDay &days, LocalDates &dates, const QString &name, const CalendarEntry &entry,
                   QDate from, QDate to) {
    // When the entry lies wholly outside the window, first is after last and the loop adds
    // nothing. Names are kept as written, so later matching against accountFullName is exact and
    // case-sensitive.
    const QDate first = std::max(dates.dateOf(entry.start), from);
    const QDate last = std::min(dates.dateOf(entry.end), to);
    for (QDate day = first; day <= last; day = day.addDays(1))
        days[day].insert(name);
}

} // namespace

qint64 rampUpWeeks(QDate onboard, QDate day) {
    // 13 days gives 1 week and 14 gives 2; integer division drops partial weeks.
    const qint64 days = onboard.daysTo(day);
    return days < 0 ? 0 : days / 7;
}

bool worksOnWeekday(qint64 workingDays, QDate day) {
    const int index = day.dayOfWeek() - 1; // 0 for an invalid date gives -1
    if (index < 0 || index > 6)
        return false;
    // A mask of 31 (bits 0 to 4) works Monday to Friday; a Saturday has index 5, whose bit is 0.
    return (workingDays >> index) & 1;
}

namespace {
// The rule with the onboard date and the day's weekday (0 for Monday)
// already taken (an invalid onboard date: none).
qint64 capacityForDay(const Account &account, QDate onboard, QDate day, int weekday) {
    const qint64 bae = account.bae;
    // A bae of zero or less, an invalid day or a day off gives 0 before the onboard date is looked
    // at.
    if (bae <= 0 || weekday < 0 || weekday > 6 || !((account.workingDays >> weekday) & 1))
        return 0;
    if (!onboard.isValid() || day < onboard)
        return bae;
    // A bae below 5 also caps the start: with bae 3, the capacity is 3 from the onboard day on.
    return std::clamp<qint64>(kRampUpStart + rampUpWeeks(onboard, day), 0, bae);
}
} // namespace

qint64 baeCapacityForDay(const Account &account, QDate day) {
    // Without an onboard instant the date is invalid, which means full capacity on every working
    // day.
    return capacityForDay(account, account.onboard ? account.onboard->localDate() : QDate(), day,
                          day.dayOfWeek() - 1);
}

// The month and day are padded to two digits; the year is not.
QString dayKey(QDate day) {
    return QString::number(day.year()) + u'-' + QString::number(day.month()).rightJustified(2, u'0') + u'-' +
           QString::number(day.day()).rightJustified(2, u'0');
}

bool isTechnicianAccount(const Account &account) {
    return hasScope(account, UserScope::TECHNICIAN);
}

std::optional<QDate> earliestTechnicianStart(const QList<Account> &accounts) {
    const Account *earliest = nullptr;
    for (const Account &account : accounts) {
        if (!isTechnicianAccount(account))
            continue;
        // Strict comparison, so on equal creation times the first technician in list order wins.
        // The result uses the creation time, not the onboard date.
        if (!earliest || account.created < earliest->created)
            earliest = &account;
    }
    if (!earliest)
        return std::nullopt;
    return earliest->created.localDate();
}

QString plannedBaeTitle(const QString &fullName) {
    return QStringLiteral("BAE Planung | ") + fullName;
}

QList<CalendarEntry> planBaeEntries(const QList<Account> &accounts, const QList<CalendarEntry> &entries,
                                    QDate from, QDate to) {
    QList<CalendarEntry> planned;
    appendPlannedBaeEntries(planned, accounts, entries, from, to);
    return planned;
}

void appendPlannedBaeEntries(QList<CalendarEntry> &planned, const QList<Account> &accounts,
                             const QList<CalendarEntry> &entries, QDate from, QDate to) {
    LocalDates dates;
    appendPlannedBaeEntries(planned, accounts, entries, from, to, dates);
}

void appendPlannedBaeEntries(QList<CalendarEntry> &planned, const QList<Account> &accounts,
                             const QList<CalendarEntry> &entries, QDate from, QDate to, LocalDates &dates) {
    // An invalid or reversed window appends nothing.
    if (!from.isValid() || !to.isValid() || to < from)
        return;

    // Only days inside the window are ever asked for, so a long or broken
    // entry costs no more than the window itself.
    NamesByDay overridden;
    NamesByDay absent;
    for (const CalendarEntry &entry : entries) {
        // An override stands in for the planned value on every day of its
        // period, as an absence does; otherwise its later days would count
        // both the planned and the overridden value.
        if (isOverride(entry)) {
            // Only the name matters here. Override titles that do not parse are ignored and leave
            // that day planned.
            if (const std::optional<BaeAssignment> assignment = parseBaeTitle(entry.title))
                addNameOnDays(overridden, dates, assignment->name, entry, from, to);
        } else if (isAbsence(entry)) {
            const QStringList parts = trimmedParts(entry.title);
            // The second pipe part is taken as the name; an absence title without "|" is ignored.
            if (parts.size() >= 2)
                addNameOnDays(absent, dates, parts.at(1), entry, from, to);
        }
    }

    struct Technician {
        const Account *account;
        QDate onboard;
        QString name;
        QString title; // shared by all of the technician's entries
    };
    QList<Technician> technicians;
    for (const Account &account : accounts) {
        // Technicians with no positive bae could never get an entry, so they are dropped before
        // the day loop.
        if (!isTechnicianAccount(account) || account.bae <= 0)
            continue;
        const QString name = accountFullName(account);
        technicians.append({&account, account.onboard ? account.onboard->localDate() : QDate(), name,
                            plannedBaeTitle(name)});
    }
    if (technicians.isEmpty())
        return;

    // About five working days a week per technician.
    planned.reserve(planned.size() + qsizetype((from.daysTo(to) + 1) * 5 / 7 + 1) * technicians.size());
    const QString type = QStringLiteral("BAE");
    const QSet<QString> none;
    // Days outer and technicians inner, which gives output ordered by day and then by account.
    for (QDate day = from; day <= to; day = day.addDays(1)) {
        const auto absentIt = absent.constFind(day);
        const auto overriddenIt = overridden.constFind(day);
        // The empty fallback set avoids operator[], which would insert empty entries into the
        // hashes.
        const QSet<QString> &absentToday = absentIt == absent.constEnd() ? none : *absentIt;
        const QSet<QString> &overriddenToday = overriddenIt == overridden.constEnd() ? none : *overriddenIt;
        std::optional<Instant> start;
        std::optional<Instant> end;
        // Monday is 0, computed once per day for every technician.
        const int weekday = day.dayOfWeek() - 1;
        for (const Technician &technician : std::as_const(technicians)) {
            if (absentToday.contains(technician.name) || overriddenToday.contains(technician.name))
                continue;
            const qint64 capacity = capacityForDay(*technician.account, technician.onboard, day, weekday);
            if (capacity < 1)
                continue;
            // The 08:00 to 17:00 local instants are computed once per day, and only when someone
            // gets an entry; all of that day's entries share them.
            if (!start) {
                start = dates.instantAt(day, QTime(8, 0));
                end = dates.instantAt(day, QTime(17, 0));
            }
            // The capacity goes into the entry's own bae field, which dayBaeTotal reads before it
            // parses any title.
            planned.emplaceBack(CalendarEntry{*start, *end, type, technician.title, capacity});
        }
    }
}

std::optional<BaeAssignment> parseBaeTitle(const QString &title) {
    const QString &separator = dashSeparator();
    // The dash form is tried first, so a title that has both forms is read as the dash form.
    if (title.contains(separator)) {
        const QStringList pieces = title.split(separator);
        if (pieces.size() < 2)
            return std::nullopt;
        // The value is the first word of the untrimmed second piece: a piece
        // that starts with a space has an empty first word, so no value.
        const QString &rest = pieces.at(1);
        // Without a space, indexOf gives -1 and left(-1) keeps the whole piece: "Anna Muster – BAE
        // 12" gives 12, and "... – BAE 12 Std" also gives 12.
        const qsizetype space = rest.indexOf(u' ');
        return BaeAssignment{pieces.at(0).trimmed(), integerText(QStringView(rest).left(space))};
    }
    const QStringList parts = trimmedParts(title);
    // The pipe form needs "BAE" somewhere in the first part, in any case. "BAE Planung | Anna
    // Muster" gives that name and no value.
    if (parts.isEmpty() || !parts.at(0).toUpper().contains(QLatin1String("BAE")))
        return std::nullopt;
    BaeAssignment assignment;
    // A title with only the first part gets the name "Unbekannt".
    assignment.name = parts.size() >= 2 ? parts.at(1) : QStringLiteral("Unbekannt");
    if (parts.size() >= 3)
        assignment.value = integerText(parts.at(2));
    return assignment;
}

bool isBaeType(const QString &type) {
    const QString upper = type.toUpper();
    return upper == QLatin1String("BAE") || upper == QLatin1String("BAE_OVERRIDE") ||
           upper == QLatin1String("OVERRIDE");
}

qint64 dayBaeTotal(const QList<CalendarEntry> &entries) {
    qint64 total = 0;
    for (const CalendarEntry &entry : entries) {
        if (!isBaeType(entry.type))
            continue;
        // An entry's own value wins over its title, even when the title holds a different number.
        if (entry.bae) {
            total += *entry.bae;
            continue;
        }
        const std::optional<BaeAssignment> assignment = parseBaeTitle(entry.title);
        // A BAE-type entry with neither its own value nor a readable title value adds nothing.
        if (assignment && assignment->value)
            total += *assignment->value;
    }
    return total;
}

std::optional<qint64> integerText(QStringView text) {
    const QStringView trimmed = text.trimmed();
    // The sign is set aside only for the digit check; toLongLong still gets the text with its
    // sign.
    const QStringView digits =
        trimmed.startsWith(u'+') || trimmed.startsWith(u'-') ? trimmed.sliced(1) : trimmed;
    if (digits.isEmpty())
        return std::nullopt;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    bool ok = false;
    // ok is false when the digits exceed qint64, e.g. twenty digits give no value.
    const qint64 value = trimmed.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace quorvel::app
