/*
 * Builds test pictures for the barcode scanner by rendering a ZXing symbol into an 8-bit grey
 * image, pasting it onto a white canvas, turning it about its centre or box-blurring it, or
 * filling a frame with one colour. Each helper returns a new image and leaves its input untouched,
 * so tests chain them, for example a rendered symbol placed on a canvas and then rotated.
 */
#include "tests/plugins/barcode_scanner/barcode_images.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <QPainter>
#include <QTransform>

namespace quorvel::test {

QImage renderBarcode(ZXing::BarcodeFormat format, const std::string &text, QSize size, int margin) {
    const ZXing::BitMatrix matrix =
        ZXing::MultiFormatWriter(format).setMargin(margin).encode(text, size.width(), size.height());
    // The image takes the matrix's own width and height, not `size`, so its dimensions follow
    // whatever the writer produced.
    QImage image(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < matrix.height(); ++y) {
        // Rows are reached through scanLine because Qt pads each row to a 4-byte boundary, so
        // indexing by y times width would drift.
        uchar *line = image.scanLine(y);
        for (int x = 0; x < matrix.width(); ++x)
            line[x] = matrix.get(x, y) ? 0 : 255;
    }
    return image;
}

QImage placeOnCanvas(const QImage &symbol, QSize canvas, QPoint at, QImage::Format format) {
    // Painting happens on RGB32 and only the finished canvas is converted, so a caller can ask for
    // any layout, grayscale included; any part of the symbol past the canvas edge is clipped.
    QImage image(canvas, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawImage(at, symbol);
    painter.end();
    return image.convertToFormat(format);
}

QImage rotated(const QImage &image, qreal degrees) {
    // The result keeps the input's size, so corners turned past the edge are cut off and the
    // uncovered corners stay white.
    QImage result(image.size(), QImage::Format_RGB32);
    result.fill(Qt::white);
    QPainter painter(&result);
    // Smoothing gives the turned bar edges grey in-between pixels, much like a camera picture.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Translate, rotate, translate back turns about the centre rather than the top-left corner;
    // for an 800 x 400 image the pivot is (400, 200).
    painter.translate(image.width() / 2.0, image.height() / 2.0);
    painter.rotate(degrees);
    painter.translate(-image.width() / 2.0, -image.height() / 2.0);
    painter.drawImage(0, 0, image);
    painter.end();
    return result;
}

QImage blurred(const QImage &image, int radius) {
    const QImage source = image.convertToFormat(QImage::Format_Grayscale8);
    QImage result(source.size(), QImage::Format_Grayscale8);
    const int w = source.width();
    const int h = source.height();
    for (int y = 0; y < h; ++y) {
        uchar *out = result.scanLine(y);
        for (int x = 0; x < w; ++x) {
            int sum = 0;
            int count = 0;
            for (int dy = -radius; dy <= radius; ++dy) {
                // Neighbours past the border are clamped to the nearest edge row or column, so
                // edge pixels are averaged with repeats of themselves rather than with black.
                const int sy = qBound(0, y + dy, h - 1);
                const uchar *in = source.constScanLine(sy);
                for (int dx = -radius; dx <= radius; ++dx) {
                    sum += in[qBound(0, x + dx, w - 1)];
                    ++count;
                }
            }
            // Each pixel is the mean of a (2r+1) x (2r+1) square: for radius 1, count is 9, and
            // radius 0 yields a grey copy.
            out[x] = uchar(sum / count);
        }
    }
    return result;
}

QImage plainFrame(QColor colour, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace quorvel::test
