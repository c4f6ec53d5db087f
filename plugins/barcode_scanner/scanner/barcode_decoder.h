#pragma once

#include "plugins/barcode_scanner/scanner/detected_barcode.h"
#include "plugins/barcode_scanner/scanner/symbology.h"

#include <QImage>
#include <QList>
#include <QRect>

namespace quorvel::plugins::barcode_scanner {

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

// One decode with a decoder of `formats`: what the camera module offers.
QList<DetectedBarcode> decodeBarcodes(const QImage &image, const QRect &window,
                                      const QList<Symbology> &formats);

} // namespace quorvel::plugins::barcode_scanner
