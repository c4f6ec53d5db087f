/*
 * Keeps one table that pairs each symbology with its channel name. Lookups both ways, and the full
 * list, are answered from it in table order.
 */
#include "plugins/barcode_scanner/scanner/symbology.h"

#include "plugins/barcode_scanner/barcode_scanner_channel.h"

#include <array>
#include <utility>

namespace quorvel::plugins::barcode_scanner {

namespace {

// The size 5 must cover every enumerator; one left out would reach Q_UNREACHABLE in symbologyName.
constexpr std::array<std::pair<Symbology, const char *>, 5> kNames{{
    {Symbology::Code128, kFormatCode128},
    {Symbology::Code39, kFormatCode39},
    {Symbology::Ean13, kFormatEan13},
    {Symbology::Ean8, kFormatEan8},
    {Symbology::UpcA, kFormatUpcA},
}};

} // namespace

QList<Symbology> allSymbologies() {
    QList<Symbology> all;
    for (const auto &entry : kNames)
        all.append(entry.first);
    return all;
}

QString symbologyName(Symbology symbology) {
    for (const auto &entry : kNames)
        if (entry.first == symbology)
            return QLatin1String(entry.second);
    Q_UNREACHABLE();
    return {};
}

std::optional<Symbology> symbologyFromName(const QString &name) {
    for (const auto &entry : kNames)
        if (name == QLatin1String(entry.second))
            return entry.first;
    return std::nullopt;
}

} // namespace quorvel::plugins::barcode_scanner
