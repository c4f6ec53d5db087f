#include "plugins/barcode_scanner/scanner/barcode_decoder.h"

#include "plugins/barcode_scanner/scanner/scanner_logging.h"

#define ZX_USE_UTF8
#include <ZXing/BarcodeFormat.h>
#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <exception>
#include <string>

namespace quorvel::plugins::barcode_scanner {

namespace {

ZXing::BarcodeFormat toZXing(Symbology symbology) {
    switch (symbology) {
    case Symbology::Code128:
        return ZXing::BarcodeFormat::Code128;
    case Symbology::Code39:
        return ZXing::BarcodeFormat::Code39;
    case Symbology::Ean13:
        return ZXing::BarcodeFormat::EAN13;
    case Symbology::Ean8:
        return ZXing::BarcodeFormat::EAN8;
    case Symbology::UpcA:
        return ZXing::BarcodeFormat::UPCA;
    }
    return ZXing::BarcodeFormat::None;
}

std::optional<Symbology> fromZXing(ZXing::BarcodeFormat format) {
    for (const Symbology symbology : allSymbologies())
        if (toZXing(symbology) == format)
            return symbology;
    return std::nullopt;
}

ZXing::DecodeHints hintsFor(const QList<Symbology> &formats) {
    ZXing::BarcodeFormats zxFormats;
    for (const Symbology symbology : formats)
        zxFormats |= toZXing(symbology);
    ZXing::DecodeHints hints;
    hints.setFormats(zxFormats);
    // The window is a horizontal band: a label turned by 90 degrees cannot
    // fit into it, so the rotated passes would only cost time.
    hints.setTryRotate(false);
    hints.setTryHarder(true);
    hints.setEanAddOnSymbol(ZXing::EanAddOnSymbol::Ignore);
    // One symbol per read: ZXing 1.4 aborts (a failed assertion in its result
    // comparison) when one read finds the same linear code twice, as with
    // two equal labels or one label on two scales.
    hints.setMaxNumberOfSymbols(1);
    return hints;
}

// A read costs a full pass over the window; a window with more symbols than
// this is not a label.
constexpr int kMaxReads = 6;

QRect boundsOf(const ZXing::Position &position) {
    int left = position.topLeft().x;
    int right = left;
    int top = position.topLeft().y;
    int bottom = top;
    for (const ZXing::PointI &corner : {position.topRight(), position.bottomLeft(), position.bottomRight()}) {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        top = std::min(top, corner.y);
        bottom = std::max(bottom, corner.y);
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The rows around `row` that cross about as many bar edges between x0 and
// x1 as `row` itself: the height of the bars found there.
std::pair<int, int> barRows(const QImage &lum, int x0, int x1, int row) {
    const uchar *reference = lum.constScanLine(row);
    const auto [darkest, lightest] = std::minmax_element(reference + x0, reference + x1 + 1);
    const int threshold = (int(*darkest) + int(*lightest)) / 2;
    const auto edges = [&](int y) {
        const uchar *line = lum.constScanLine(y);
        int count = 0;
        for (int x = x0 + 1; x <= x1; ++x)
            count += (line[x] < threshold) != (line[x - 1] < threshold);
        return count;
    };
    const int needed = std::max(4, edges(row) / 2);
    int top = row;
    int bottom = row;
    while (top > 0 && edges(top - 1) >= needed)
        --top;
    while (bottom < lum.height() - 1 && edges(bottom + 1) >= needed)
        ++bottom;
    return {top, bottom};
}

// The areas of the symbols behind one ZXing result (`found` spans the rows on
// which it was read). ZXing merges equal codes read on rows close to each
// other, so two equal labels one above the other come back as one result
// whose first and last rows are not joined by bars: that is two symbols. Each
// area gets some room at the ends for a label held askew.
QList<QRect> symbolAreas(const QImage &lum, const QRect &found) {
    const int x0 = std::clamp(found.left(), 0, lum.width() - 1);
    const int x1 = std::clamp(found.right(), x0, lum.width() - 1);
    const int first = std::clamp(found.top(), 0, lum.height() - 1);
    const int last = std::clamp(found.bottom(), first, lum.height() - 1);
    const int margin = std::max(8, (x1 - x0) / 8);
    const auto area = [&](std::pair<int, int> rows) {
        return QRect(QPoint(x0 - margin, rows.first - 2), QPoint(x1 + margin, rows.second + 2))
            .intersected(lum.rect());
    };
    const std::pair<int, int> upper = barRows(lum, x0, x1, first);
    if (upper.second >= last)
        return {area(upper)};
    return {area(upper), area(barRows(lum, x0, x1, last))};
}

} // namespace

BarcodeDecoder::BarcodeDecoder(QList<Symbology> formats) {
    setFormats(std::move(formats));
}

void BarcodeDecoder::setFormats(QList<Symbology> formats) {
    m_formats = std::move(formats);
}

QList<DetectedBarcode> BarcodeDecoder::decode(const QImage &image, const QRect &window) const {
    const QRect area = window.intersected(image.rect());
    // An empty format set would mean "every format" to ZXing.
    if (area.isEmpty() || m_formats.isEmpty())
        return {};

    // ZXing works on luminance anyway; our own copy of the window is also
    // where each symbol found is blanked out before the next read.
    QImage lum = image.copy(area).convertToFormat(QImage::Format_Grayscale8);
    const ZXing::DecodeHints hints = hintsFor(m_formats);

    QList<DetectedBarcode> found;
    QList<QRect> areas;
    for (int read = 0; read < kMaxReads; ++read) {
        const ZXing::ImageView view(lum.constBits(), lum.width(), lum.height(), ZXing::ImageFormat::Lum,
                                    int(lum.bytesPerLine()));
        ZXing::Results results;
        try {
            results = ZXing::ReadBarcodes(view, hints);
        } catch (const std::exception &e) {
            qCWarning(lcBarcodeScanner) << "Barcode decoding failed:" << e.what();
            break;
        }
        if (results.empty() || !results.front().isValid())
            break;
        const ZXing::Result &result = results.front();
        const QList<QRect> symbols = symbolAreas(lum, boundsOf(result.position()));
        for (const QRect &symbol : symbols)
            for (int y = symbol.top(); y <= symbol.bottom(); ++y)
                std::fill_n(lum.scanLine(y) + symbol.left(), symbol.width(), uchar(255));

        const std::optional<Symbology> format = fromZXing(result.format());
        if (!format || !m_formats.contains(*format))
            continue;
        DetectedBarcode barcode;
        barcode.format = *format;
        const std::string text = result.text();
        if (!text.empty())
            barcode.rawValue = QString::fromStdString(text);
        for (const QRect &symbol : symbols) {
            // What is left of a symbol already reported, next to its blanked
            // area, is the same symbol again.
            bool leftOver = false;
            for (qsizetype i = 0; i < areas.size() && !leftOver; ++i)
                leftOver = found.at(i) == barcode && areas.at(i).adjusted(0, -4, 0, 4).intersects(symbol);
            if (leftOver)
                continue;
            found.append(barcode);
            areas.append(symbol);
        }
    }
    return found;
}

QList<DetectedBarcode> decodeBarcodes(const QImage &image, const QRect &window,
                                      const QList<Symbology> &formats) {
    return BarcodeDecoder(formats).decode(image, window);
}

} // namespace quorvel::plugins::barcode_scanner
