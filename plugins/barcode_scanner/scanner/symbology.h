#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace quorvel::plugins::barcode_scanner {

// The linear symbologies that the scanner reads; serial-number labels use
// nothing else, and leaving matrix codes out keeps decoding cheap.
enum class Symbology { Code128, Code39, Ean13, Ean8, UpcA };

QList<Symbology> allSymbologies();

// The name on the channel: "code128", "code39", "ean13", "ean8", "upcA".
QString symbologyName(Symbology symbology);
std::optional<Symbology> symbologyFromName(const QString &name);

} // namespace quorvel::plugins::barcode_scanner
