#pragma once

#define ZX_USE_UTF8
#include <ZXing/BarcodeFormat.h>

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QSize>

#include <string>

namespace quorvel::test {

// A symbol drawn by ZXing's writer, `size` pixels large including a quiet
// zone of `margin` pixels on each side, black on white.
QImage renderBarcode(ZXing::BarcodeFormat format, const std::string &text, QSize size, int margin = 20);

// `symbol` pasted onto a white canvas with its top-left corner at `at`.
QImage placeOnCanvas(const QImage &symbol, QSize canvas, QPoint at,
                     QImage::Format format = QImage::Format_RGB32);

// The image turned by `degrees` around its centre on white.
QImage rotated(const QImage &image, qreal degrees);

// The image blurred by a box filter of `radius` pixels.
QImage blurred(const QImage &image, int radius);

// A plain frame of one colour, to tell frames apart.
QImage plainFrame(QColor colour, QSize size = QSize(64, 48));

} // namespace quorvel::test
