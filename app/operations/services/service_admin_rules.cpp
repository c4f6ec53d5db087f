/*
 * Turns service entries and accounts into what the service admin screens show: per-account amount
 * sums and status counts, groups of entries per technician, chip and sum texts, initials, hashed
 * avatar colours, month ranges and status choices. Status strings are matched case-insensitively
 * to one of three keys or Other. addTo and countIn are the shared steps that both
 * groupServicesByTechnician and summarise use to build a group's sums and counts. Grouping keeps
 * an index per account id, so each account gets one group.
 */
#include "app/operations/services/service_admin_rules.h"

#include "app/core/model/instant.h"
#include "app/core/vocabulary/account_text.h"
#include "app/core/vocabulary/euro_format.h"
#include "app/core/vocabulary/service_status.h"

#include <QCborArray>
#include <QCborMap>
#include <QLocale>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace quorvel::app::services {

// On a repeated id, the later account replaces the earlier one.
AccountsById accountsById(const QList<Account> &accounts) {
    AccountsById byId;
    byId.reserve(accounts.size());
    for (const Account &account : accounts)
        byId.insert(account.id, account);
    return byId;
}

ServiceStatusKey serviceStatusKey(const QString &status) {
    // Upper-casing with Unicode rules, as the labels do: compare without a copy.
    if (status.compare(u"APPROVED", Qt::CaseInsensitive) == 0)
        return ServiceStatusKey::Approved;
    if (status.compare(u"PENDING", Qt::CaseInsensitive) == 0)
        return ServiceStatusKey::Pending;
    if (status.compare(u"REJECTED", Qt::CaseInsensitive) == 0)
        return ServiceStatusKey::Rejected;
    return ServiceStatusKey::Other;
}

namespace {

using StatusKey = ServiceStatusKey;

StatusKey statusKeyOf(const QString &status) {
    return serviceStatusKey(status);
}

// A missing amount adds 0 and leaves hasAmount alone. Any present amount sets hasAmount, even when
// the status is Other and no sum changes.
void addTo(StatusAmountSums &sums, const ServiceEntry &entry) {
    const double value = entry.amount.value_or(0);
    if (entry.amount)
        sums.hasAmount = true;
    switch (statusKeyOf(entry.status)) {
    case StatusKey::Approved:
        sums.approved += value;
        break;
    case StatusKey::Pending:
        sums.pending += value;
        break;
    case StatusKey::Rejected:
        sums.rejected += value;
        break;
    case StatusKey::Other:
        break;
    }
}

void countIn(StatusCounts &counts, const ServiceEntry &entry) {
    // total counts every entry, so with Other statuses it can exceed approved + pending +
    // rejected.
    ++counts.total;
    switch (statusKeyOf(entry.status)) {
    case StatusKey::Approved:
        ++counts.approved;
        break;
    case StatusKey::Pending:
        ++counts.pending;
        break;
    case StatusKey::Rejected:
        ++counts.rejected;
        break;
    case StatusKey::Other:
        break;
    }
}

} // namespace

QHash<QString, StatusAmountSums> sumServiceAmounts(const QList<ServiceEntry> &entries) {
    QHash<QString, StatusAmountSums> sums;
    // operator[] creates zeroed sums for an account on its first entry.
    for (const ServiceEntry &entry : entries)
        addTo(sums[entry.accountId], entry);
    return sums;
}

void summarise(TechnicianServiceGroup &group) {
    // Zeroing first makes the call repeatable: a second call recounts instead of adding the
    // entries again.
    group.sums = {};
    group.counts = {};
    for (const ServiceEntry &entry : std::as_const(group.entries)) {
        addTo(group.sums, entry);
        countIn(group.counts, entry);
    }
}

QList<TechnicianServiceGroup> groupServicesByTechnician(const QList<ServiceEntry> &entries,
                                                        const AccountsById &accounts) {
    QList<TechnicianServiceGroup> groups;
    // Maps each account id to its group's index in groups. The indices stay valid because groups
    // are only appended during the loop, and sorting comes after it.
    QHash<QString, qsizetype> slot;
    for (const ServiceEntry &entry : entries) {
        auto it = slot.constFind(entry.accountId);
        if (it == slot.cend()) {
            it = slot.insert(entry.accountId, groups.size());
            TechnicianServiceGroup group;
            group.accountId = entry.accountId;
            const auto account = accounts.constFind(entry.accountId);
            // Ids without a known account are grouped under kSystemName.
            group.name = account != accounts.cend() ? accountFullName(*account) : kSystemName.toString();
            groups.append(std::move(group));
        }
        TechnicianServiceGroup &group = groups[*it];
        group.entries.append(entry);
        addTo(group.sums, entry);
        countIn(group.counts, entry);
    }
    for (TechnicianServiceGroup &group : groups) {
        // Newest first by created; the sort is stable, so entries with equal times keep their
        // input order.
        std::stable_sort(group.entries.begin(), group.entries.end(),
                         [](const ServiceEntry &a, const ServiceEntry &b) { return a.created > b.created; });
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const TechnicianServiceGroup &a, const TechnicianServiceGroup &b) {
                         // Compares UTF-16 code units case-sensitively, so "Zoe" sorts before
                         // "anna". Groups with equal names keep their first-appearance order.
                         return QStringView(a.name).compare(QStringView(b.name), Qt::CaseSensitive) < 0;
                     });
    return groups;
}

QString serviceTypeName(const ServiceTypeNames &names, const QString &type) {
    const auto it = names.constFind(type);
    // Falls back to the raw type key when no name is known.
    return it != names.cend() ? *it : type;
}

QString serviceAmountText(const ServiceEntry &entry) {
    return entry.amount ? formatEuro(*entry.amount) : QStringLiteral("-");
}

QString groupSumText(const StatusAmountSums &sums) {
    if (!sums.hasAmount)
        return QStringLiteral("Summe: -");
    // Only the approved sum is shown, although pending and rejected amounts are summed too.
    return QStringLiteral("Summe genehmigt: ") + formatEuro(sums.approved);
}

bool showsSerialChip(const ServiceEntry &entry) {
    // Blank, whitespace-only and "-" serials show no chip.
    return !entry.serial.trimmed().isEmpty() && entry.serial != u"-";
}

QString serialChipText(const ServiceEntry &entry) {
    return QStringLiteral("SN ") + entry.serial;
}

QString taskChipText(const QString &taskId) {
    return QStringLiteral("Task ") + taskId;
}

QString taskCopiedText(const QString &taskId) {
    return QStringLiteral("Task ") + taskId + QStringLiteral(" kopiert");
}

namespace {

// The first `count` grapheme clusters of the word (all of it when shorter).
QString leadingClusters(const QString &word, int count) {
    // toNextBoundary returns -1 past the end, which stops the loop and keeps the whole word when
    // it has fewer clusters. A letter plus a combining accent is one cluster, so it is never
    // split.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
    qsizetype end = 0;
    for (int i = 0; i < count; ++i) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            break;
        end = next;
    }
    return word.left(end);
}

} // namespace

QString initialsOf(const QString &name) {
    // The words between runs of white space.
    QStringList pieces;
    qsizetype start = -1;
    // Runs one step past the end, where i == name.size() counts as space and closes the last word.
    for (qsizetype i = 0; i <= name.size(); ++i) {
        const bool space = i == name.size() || name.at(i).isSpace();
        if (space && start >= 0) {
            pieces.append(name.mid(start, i - start));
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
    if (pieces.isEmpty())
        return QStringLiteral("?");
    // One word gives its first two clusters. Several words give the first cluster of the first and
    // of the last word, so "Anna Maria Lang" gives "AL".
    if (pieces.size() == 1)
        return leadingClusters(pieces.first(), 2).toUpper();
    return (leadingClusters(pieces.first(), 1) + leadingClusters(pieces.last(), 1)).toUpper();
}

quint32 avatarColorFor(const QString &name) {
    constexpr quint32 kMask = 0x1FFFFFFF;
    quint32 h = 0;
    for (const QChar c : name) {
        // Every step is masked to 29 bits, and each shifted term fits in 29 bits before it is
        // added (19 + 10, 26 + 3, 14 + 15). So no sum exceeds 30 bits, and quint32 never wraps.
        h = (h + c.unicode()) & kMask;
        h = (h + ((h & 0x7FFFF) << 10)) & kMask;
        h ^= h >> 6;
    }
    h = (h + ((h & 0x3FFFFFF) << 3)) & kMask;
    h ^= h >> 11;
    h = (h + ((h & 0x3FFF) << 15)) & kMask;

    // HSL to RGB with saturation and lightness 0.55.
    const double hue = double(h % 360);
    constexpr double s = 0.55;
    constexpr double l = 0.55;
    // With s = l = 0.55, chroma = 0.9 × 0.55 = 0.495 and m = 0.55 − 0.2475 = 0.3025. Hue 0 then
    // gives r = 0.7975 and g = b = 0.3025, which round to 203, 77, 77.
    const double chroma = (1 - std::abs(2 * l - 1)) * s;
    const double x = chroma * (1 - std::abs(std::fmod(hue / 60.0, 2.0) - 1));
    const double m = l - chroma / 2;
    double r = 0, g = 0, b = 0;
    // hue is below 360, so the sector is 0..5, and default covers sector 5.
    switch (int(hue / 60)) {
    case 0:
        r = chroma, g = x;
        break;
    case 1:
        r = x, g = chroma;
        break;
    case 2:
        g = chroma, b = x;
        break;
    case 3:
        g = x, b = chroma;
        break;
    case 4:
        r = x, b = chroma;
        break;
    default:
        r = chroma, b = x;
        break;
    }
    const auto channel = [m](double v) {
        return quint32(std::lround((v + m) * 255));
    };
    // Unlike the calendar's 0xRRGGBB colours, the result carries an opaque alpha byte.
    return 0xFF000000u | (channel(r) << 16) | (channel(g) << 8) | channel(b);
}

// An instant on a month's 15th day gives the local first day at 00:00 up to the last day at
// 23:59:59.999. addMonths carries December over into the next January.
MonthRange monthRangeOf(const QDateTime &any) {
    const QDate day = any.toLocalTime().date();
    const QDate first(day.year(), day.month(), 1);
    // Up to the last millisecond before the next month starts.
    return {localDayStart(first), localDayStart(first.addMonths(1)).addMSecs(-1)};
}

QList<QDateTime> lastTwelveMonths(const QDateTime &now) {
    const QDate day = now.toLocalTime().date();
    // Starting from day 1 keeps addMonths from clamping a day such as the 31st. The list runs from
    // the current month back through the eleven months before it.
    const QDate first(day.year(), day.month(), 1);
    QList<QDateTime> months;
    months.reserve(12);
    for (int back = 0; back < 12; ++back)
        months.append(localDayStart(first.addMonths(-back)));
    return months;
}

QString monthLabel(const QDateTime &month) {
    return QLocale(QLocale::German, QLocale::Germany).toString(month.date(), QStringLiteral("MMMM yyyy"));
}

QString technicianSearchText(const Account *account) {
    // Lower-cased so searches can match without regard to case; a null account gives "system".
    return account ? accountFullName(*account).toLower() : QStringLiteral("system");
}

QString initialStatusChoice(const QString &status) {
    const QString key = status.toUpper();
    for (const ServiceStatusLabel &label : serviceStatusLabels()) {
        if (label.first == key)
            return key;
    }
    // Unknown statuses fall back to the first label's key, which needs serviceStatusLabels to be
    // non-empty.
    return serviceStatusLabels().first().first;
}

bool statusChoiceChanges(const QString &status, const QString &chosen) {
    // Only the stored status is upper-cased, so chosen must already be an upper-case key, such as
    // the one initialStatusChoice returns.
    return status.toUpper() != chosen;
}

} // namespace quorvel::app::services
