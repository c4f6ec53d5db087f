#pragma once

#include "plugins/barcode_scanner/scanner/symbology.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

#include <optional>

namespace quorvel::plugins::barcode_scanner {

// One barcode found in a frame.
struct DetectedBarcode {
    std::optional<QString> rawValue; // absent when the symbol carries no text
    Symbology format = Symbology::Code128;

    bool operator==(const DetectedBarcode &) const = default;
};

// Reads the barcodes of one image, looking only at the pixels inside a window
// and only for the configured symbologies.
class BarcodeDecoder {
public:
    explicit BarcodeDecoder(QList<Symbology> formats = allSymbologies());

    void setFormats(QList<Symbology> formats);
    const QList<Symbology> &formats() const { return m_formats; }

    // `window` is in the image's pixel coordinates; the part outside the
    // image is ignored, so an empty intersection finds nothing.
    QList<DetectedBarcode> decode(const QImage &image, const QRect &window) const;

private:
    QList<Symbology> m_formats;
};

} // namespace quorvel::plugins::barcode_scanner
