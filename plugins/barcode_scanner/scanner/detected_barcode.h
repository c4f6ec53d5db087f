#pragma once

#include "plugins/barcode_scanner/scanner/symbology.h"

#include <QString>

#include <optional>

namespace quorvel::plugins::barcode_scanner {

// One barcode found in a frame.
struct DetectedBarcode {
    std::optional<QString> rawValue; // absent when the symbol carries no text
    Symbology format = Symbology::Code128;

    bool operator==(const DetectedBarcode &) const = default;
};

} // namespace quorvel::plugins::barcode_scanner
