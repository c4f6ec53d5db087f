/*
 * Holds the widget-free rules behind the override dialog: it filters accounts to technicians,
 * turns the typed BAE and reason into stored values, and keeps the picked period ordered and
 * mapped to local start and end times.
 */
#include "app/operations/calendar/bae_override_rules.h"

#include "app/core/model/instant.h"
#include "app/operations/calendar/bae_planning.h"

namespace quorvel::app {

QList<Account> overrideTechnicians(const QList<Account> &accounts) {
    QList<Account> technicians;
    for (const Account &account : accounts) {
        if (isTechnicianAccount(account))
            technicians.append(account);
    }
    return technicians;
}

std::optional<qint64> overrideBaeValue(const QString &text) {
    // integerText accepts a sign, so "+7" gives 7, while "-5" and "0" fail the range check and
    // "abc" or "" give none.
    const std::optional<qint64> value = integerText(text.trimmed());
    if (!value || *value < 1 || *value > 100)
        return std::nullopt;
    return value;
}

QString overrideReason(const QString &text) {
    const QString reason = text.trimmed();
    return reason.isEmpty() ? QStringLiteral("Override") : reason;
}

void OverridePeriod::pickFrom(QDate day) {
    from = day;
    // With the period 3rd to 5th, picking the 8th gives 8th to 8th.
    if (to < from)
        to = from;
}

void OverridePeriod::pickTo(QDate day) {
    to = day;
    if (to < from)
        from = to;
}

// Midnight local time of the first picked day.
QDateTime OverridePeriod::start() const {
    return from.startOfDay();
}

QDateTime OverridePeriod::end() const {
    // 23:59:59: one second before the next day starts.
    return localDayEnd(to).addSecs(-1);
}

} // namespace quorvel::app
