#pragma once

#include "app/core/model/account.h"
#include "app/core/records/service_entry.h"

#include <QCborValue>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace quorvel::app::services {

// The amounts of one technician's entries by status. hasAmount is set by any
// entry that carries an amount, whatever its status.
struct StatusAmountSums {
    double approved = 0;
    double pending = 0;
    double rejected = 0;
    bool hasAmount = false;

    friend bool operator==(const StatusAmountSums &, const StatusAmountSums &) = default;
};

// Entries counted by their upper-cased status; other statuses (NEW) count in
// the total only.
struct StatusCounts {
    int total = 0;
    int approved = 0;
    int pending = 0;
    int rejected = 0;

    friend bool operator==(const StatusCounts &, const StatusCounts &) = default;
};

// One card of the page: a technician (or "System" for an id without an
// account) with the entries newest first.
struct TechnicianServiceGroup {
    QString accountId;
    QString name;
    QList<ServiceEntry> entries;
    StatusAmountSums sums;
    StatusCounts counts;
};

// One card as the page's filter makes it: the group's figures and the
// positions of its entries in the loaded list, newest first, so a filter
// change copies no entry.
struct TechnicianCard {
    QString accountId;
    QString name;
    QList<qint32> entries;
    StatusAmountSums sums;
    StatusCounts counts;
};

using AccountsById = QHash<QString, Account>;
using ServiceTypeNames = QHash<QString, QString>;

// The technician of an entry without an account.
inline constexpr QStringView kSystemName = u"System";

// A status by its upper-cased text: one of the three keys, or any other.
enum class ServiceStatusKey { Pending, Approved, Rejected, Other };
ServiceStatusKey serviceStatusKey(const QString &status);

// Accounts keyed by id; a later duplicate id wins.
AccountsById accountsById(const QList<Account> &accounts);

// Sums per accountId over the list.
QHash<QString, StatusAmountSums> sumServiceAmounts(const QList<ServiceEntry> &entries);

// Buckets by accountId (an empty id is a key like any other), each newest
// first, named after the account ("System" without one), sorted by name in
// UTF-16 code-unit order. Equal names stay separate groups.
QList<TechnicianServiceGroup> groupServicesByTechnician(const QList<ServiceEntry> &entries,
                                                        const AccountsById &accounts);

// Fills a group's sums and counts from its entries.
void summarise(TechnicianServiceGroup &group);

// The catalogue's name of the type, else the raw type.
QString serviceTypeName(const ServiceTypeNames &names, const QString &type);

// "-" without an amount, else the amount as German currency ("1.234,50 €").
QString serviceAmountText(const ServiceEntry &entry);
// "Summe: -" without amounts, else "Summe genehmigt: " and the approved sum.
QString groupSumText(const StatusAmountSums &sums);
// The serial chip shows unless the trimmed serial is empty or the serial is
// exactly "-"; it reads "SN " and the serial as it is.
bool showsSerialChip(const ServiceEntry &entry);
QString serialChipText(const ServiceEntry &entry);
// "Task " and the id, as the chip shows it.
QString taskChipText(const QString &taskId);
// The snack bar after the chip copied the id.
QString taskCopiedText(const QString &taskId);

// The avatar of a name: "?" for no word, the first two user-perceived
// characters of a single word, else the first characters of the first and
// the last word; upper-cased. Grapheme clusters stay whole.
QString initialsOf(const QString &name);
// A colour (0xAARRGGBB) that depends on the name alone: a 29-bit
// one-at-a-time hash of its UTF-16 code units as the hue, saturation and
// lightness 0.55.
quint32 avatarColorFor(const QString &name);

// The first instant (00:00 of day 1) of the month of `any`, and its last
// millisecond.
struct MonthRange {
    QDateTime start;
    QDateTime end;
};
MonthRange monthRangeOf(const QDateTime &any);
// Day 1 (00:00) of the month of `now` and of the 11 months before it, newest first.
QList<QDateTime> lastTwelveMonths(const QDateTime &now);
// "März 2025".
QString monthLabel(const QDateTime &month);

// The three filters of the page.
struct ServiceFilters {
    QString search;                // as typed
    std::optional<QString> status; // PENDING, APPROVED, REJECTED or none
    qint64 monthStart = 0;         // ms since the epoch, inclusive
    qint64 monthEnd = 0;           // inclusive
};

// The search text of an entry's technician: the account's full name lower-
// cased, or "system".
QString technicianSearchText(const Account *account);

// The status dialog: what the drop-down shows first (the entry's status when
// it is one of the three keys, else PENDING), and whether "Speichern" with
// `chosen` sends anything for an entry whose status is `status`.
QString initialStatusChoice(const QString &status);
bool statusChoiceChanges(const QString &status, const QString &chosen);

} // namespace quorvel::app::services
