#pragma once

#include "app/admin/common/admin_edit_rules.h"
#include "app/admin/common/admin_rules.h"
#include "app/core/model/account.h"
#include "app/core/records/sick_note.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace quorvel::app::admin {

// Calendar days from the local date of start to that of end, plus one;
// weekends count, and so does a day with a change of daylight saving time.
qint64 sickNoteDays(const QDateTime &start, const QDateTime &end);
qint64 sickNoteDays(const SickNote &note);

// Labels and colours of a note's status, by the upper-cased value; an
// unknown status is shown unchanged, in grey.
QString sickStatusLabel(const QString &status);
quint32 sickStatusColor(const QString &status);

// "Unbekannt" without an owner or for one the accounts do not hold, else
// first name, a blank and last name.
QString sickNoteOwnerName(const std::optional<QString> &accountId,
                          const QHash<QString, Account> &accountsById);

// The columns of the table; the index of a sortable one is its sort column.
enum SickColumn : int {
    kSickOwnerColumn = 0,
    kSickPeriodColumn = 1,
    kSickDaysColumn = 2,
    kSickStatusColumn = 3,
    kSickCertificateColumn = 4,
    kSickActionsColumn = 5,
};
inline constexpr int kSickColumnCount = 6;
QString sickColumnHeader(int column);
bool sickColumnSortable(int column);

struct SickFilters {
    QString search;
    std::optional<QString> selectedYear;
    std::optional<QString> statusFilter; // upper-cased
    bool currentOnly = false;
    bool withCertificateOnly = false;
};

// The summary cards' figures over the filtered notes.
struct SickSummary {
    qint64 notes = 0;
    qint64 days = 0;
    qint64 current = 0;
    qint64 withCertificate = 0;
    friend bool operator==(const SickSummary &, const SickSummary &) = default;
};

// The edit dialog's status options, in order, and its initial status: the
// note's upper-cased status when it is one of them, else PENDING.
const QList<ChoiceOption> &sickEditStatusOptions();
QString sickEditInitialStatus(const QString &status);

} // namespace quorvel::app::admin
