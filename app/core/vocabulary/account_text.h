#pragma once

#include "app/core/model/account.h"

#include <QString>

namespace quorvel::app {

// First name, one blank, last name, untrimmed: two empty names give " ".
QString accountFullName(const QString &firstname, const QString &lastname);
inline QString accountFullName(const Account &account) {
    return accountFullName(account.firstname, account.lastname);
}

// Text of a working-days mask (bit 0 = Monday ... bit 6 = Sunday; higher bits
// ignored): runs of consecutive days as "Mo-Fr", single days by name, joined
// with ", "; "—" when no day is set. No wrap from Sunday to Monday.
QString weekdayMaskText(qint64 mask);

} // namespace quorvel::app
