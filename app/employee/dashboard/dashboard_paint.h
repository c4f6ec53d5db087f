#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>

class QPainter;

namespace quorvel::app {

// A soft shadow below a rounded rectangle, drawn as a few widening layers
// (custom-painted parts that scale or fade cannot carry a graphics effect).
void paintSoftShadow(QPainter &painter, const QRectF &rect, qreal radius, const QColor &color,
                     qreal spread = 10, qreal dropY = 6);

// The theme's font family at a pixel size, weight and absolute letter spacing.
QFont dashboardFont(qreal pixels, int weight, qreal letterSpacing = 0);

// The dashboard's fixed colours.
namespace dashboard_colors {
inline const QColor kOrange(0xFF, 0x98, 0x00);    // queue waiting
inline const QColor kRed(0xF4, 0x43, 0x36);       // queue interrupted
inline const QColor kOrange700(0xF5, 0x7C, 0x00); // "Leistungen"
inline const QColor kRedAccent(0xFF, 0x52, 0x52); // "Gesundheit"
inline const QColor kGreen800(0x2E, 0x7D, 0x32);  // "Urlaubsplaner"
inline const QColor kRising(0xB9, 0xF6, 0xCA);    // green accent 100
inline const QColor kFalling(0xFF, 0x8A, 0x80);   // red accent 100
} // namespace dashboard_colors

} // namespace quorvel::app
