#pragma once

#include <QString>

namespace quorvel::shared {

// First name, one blank, last name, untrimmed: two empty names give " ".
QString accountFullName(const QString &firstname, const QString &lastname);

// Text of a working-days mask (bit 0 = Monday ... bit 6 = Sunday; higher bits
// ignored): runs of consecutive days as "Mo-Fr", single days by name, joined
// with ", "; "—" when no day is set. No wrap from Sunday to Monday.
QString weekdayMaskText(int mask);

} // namespace quorvel::shared
