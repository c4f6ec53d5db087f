#pragma once

#include <QRectF>
#include <QString>

#include <optional>

namespace quorvel::app {

// The horizontal band of the scanner's body in which codes are read: 80 % of
// the width, 120 high, centred.
QRectF scanWindowFor(qreal width, qreal height);

// The value of a read barcode as a serial number: every run of white space
// removed; none for an EAN-13 article number (exactly 13 digits), for
// anything but letters, digits and "-", and for fewer than 8 characters.
std::optional<QString> plausibleScanValue(const QString &rawValue);

} // namespace quorvel::app
