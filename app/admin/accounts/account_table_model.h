#pragma once

#include "app/core/model/account.h"

#include <QColor>
#include <QVariant>

namespace quorvel::app::admin {

// What a cell of the account table answers in `role` (the kit's roles,
// admin_table.h); cells are derived when they are shown.
QVariant accountCellData(const Account &account, int column, int role);

// The row buttons of "Aktionen", in order.
enum AccountRowButton : int { kAccountDetailsButton = 0, kAccountEditButton = 1 };

// The green of a verified account, in the table and the details.
inline constexpr QRgb kVerifiedGreen = 0xFF2E7D32;

} // namespace quorvel::app::admin
