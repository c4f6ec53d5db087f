#pragma once

#include "app/core/model/account.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace quorvel::app {

// The override dialog's rules, Widgets-free.

// The technicians the dialog offers: the loaded accounts that are planned,
// in their order.
QList<Account> overrideTechnicians(const QList<Account> &accounts);

// The typed BAE as an integer from 1 to 100; none for anything else.
std::optional<qint64> overrideBaeValue(const QString &text);
inline constexpr char16_t kOverrideBaeRangeMessage[] = u"BAE muss zwischen 1 und 100 liegen.";

// The trimmed reason, or "Override" when nothing is left.
QString overrideReason(const QString &text);

// The period the dialog shows. Picking a "from" after "to" moves "to" along;
// picking a "to" before "from" moves "from" back, so the period never ends
// before it starts.
struct OverridePeriod {
    QDate from;
    QDate to;
    void pickFrom(QDate day);
    void pickTo(QDate day);
    // 00:00:00 of the first day and 23:59:59 of the last, local time.
    QDateTime start() const;
    QDateTime end() const;
    friend bool operator==(const OverridePeriod &, const OverridePeriod &) = default;
};

// The range the two date pickers offer.
inline QDate overridePickerFirstDay() {
    return QDate(2000, 1, 1);
}
inline QDate overridePickerLastDay() {
    return QDate(2100, 1, 1);
}

} // namespace quorvel::app
