#pragma once

#include <QString>

namespace quorvel::app {

// German currency text: "." groups of three, decimal comma, two decimals,
// a no-break space and "€" (2650.5 gives "2.650,50 €"). Negative amounts
// lead with "-"; an amount that rounds to zero cents shows no sign.
QString formatEuro(double amount);

} // namespace quorvel::app
