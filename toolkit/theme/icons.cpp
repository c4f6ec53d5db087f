/*
 * Draws icon-font glyphs as icons and pixmaps, and supplies the colour callables they paint with.
 * Each accessor in colors returns a function that is only asked for a colour when something is
 * painted. paintGlyph centres one code point in a square using the raw icon face for that size; if
 * the face is invalid, it draws an outlined rounded square instead. GlyphIconEngine wraps
 * paintGlyph so a QIcon re-reads the theme on every paint, while glyphPixmap paints once with a
 * fixed colour.
 */
#include "toolkit/theme/icons.h"

#include "toolkit/theme/fonts.h"
#include "toolkit/theme/theme_controller.h"

#include <QGlyphRun>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace quorvel::toolkit {

namespace colors {
ThemeColor primary() {
    // The lambda captures nothing and reads the role from whichever theme it is handed at paint
    // time.
    return [](const ThemeData &t) {
        return t.colors.primary;
    };
}
ThemeColor onPrimary() {
    return [](const ThemeData &t) {
        return t.colors.onPrimary;
    };
}
ThemeColor onSurface() {
    return [](const ThemeData &t) {
        return t.colors.onSurface;
    };
}
ThemeColor onSurfaceVariant() {
    return [](const ThemeData &t) {
        return t.colors.onSurfaceVariant;
    };
}
ThemeColor error() {
    return [](const ThemeData &t) {
        return t.colors.error;
    };
}
ThemeColor fixed(const QColor &color) {
    // The colour is captured by value, and the theme argument is ignored.
    return [color](const ThemeData &) {
        return color;
    };
}
} // namespace colors

QString glyphText(char32_t codePoint) {
    return QString::fromUcs4(&codePoint, 1);
}

namespace {

void paintGlyph(QPainter *painter, const QRect &rect, char32_t codePoint, const QColor &color) {
    // The glyph is drawn in the largest centred square. For example, a 40×24 rect gives a 24
    // square offset 8 across.
    const int size = std::min(rect.width(), rect.height());
    const QRect square(rect.x() + (rect.width() - size) / 2, rect.y() + (rect.height() - size) / 2, size,
                       size);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    // Faces are cached per pixel size inside fonts::iconFace.
    const QRawFont face = fonts::iconFace(size);
    if (face.isValid()) {
        // Placed as a centred line of text would be: the advance centred
        // across, the line's height centred down.
        QGlyphRun glyph;
        glyph.setRawFont(face);
        glyph.setGlyphIndexes(face.glyphIndexesForString(glyphText(codePoint)));
        // The single glyph is placed at the run's origin; drawGlyphRun then offsets it by the
        // computed baseline point.
        glyph.setPositions({QPointF(0, 0)});
        const qreal advance = face.advancesForGlyphIndexes(glyph.glyphIndexes()).value(0).x();
        // Rounded up, as a text line's height would be. For example, an ascent of 18.5 and a
        // descent of 5 give 24, and the baseline lies (size − 24) / 2 + 18.5 below the square's
        // top.
        const qreal lineHeight = std::ceil(face.ascent() + face.descent());
        const QPointF baseline(square.x() + (square.width() - advance) / 2,
                               square.y() + (square.height() - lineHeight) / 2 + face.ascent());
        painter->setPen(color);
        painter->drawGlyphRun(baseline, glyph);
    } else {
        // A 20 % inset on each side; at size 24 this is 4.8, with a pen width of max(1, 2) = 2.
        const qreal inset = size * 0.2;
        painter->setPen(QPen(color, std::max(1.0, size / 12.0)));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(square).adjusted(inset, inset, -inset, -inset), 2, 2);
    }
    painter->restore();
}

class GlyphIconEngine : public QIconEngine {
public:
    GlyphIconEngine(char32_t codePoint, ThemeColor color)
        : m_codePoint(codePoint)
        , m_color(std::move(color)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override {
        paintGlyph(painter, rect, m_codePoint, colorFor(mode));
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        // Delegates to scaledPixmap with a scale of 1.
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        // The pixmap is allocated in device pixels, and the ratio is set so that painting below
        // uses logical coordinates.
        QPixmap pm(size * scale);
        pm.fill(Qt::transparent);
        pm.setDevicePixelRatio(scale);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }

    QIconEngine *clone() const override { return new GlyphIconEngine(m_codePoint, m_color); }
    QString key() const override { return QStringLiteral("quorvel-glyph"); }

private:
    QColor colorFor(QIcon::Mode mode) const {
        const ThemeData &theme = currentTheme();
        // A default-constructed ThemeColor is empty, so the theme's icon colour is used.
        const QColor base = m_color ? m_color(theme) : theme.iconColor;
        // The disabled state multiplies the existing alpha by 0.38, so a half-transparent colour
        // ends at 0.19.
        return mode == QIcon::Disabled ? withOpacity(base, 0.38) : base;
    }

    char32_t m_codePoint;
    ThemeColor m_color;
};

} // namespace

QIcon glyphIcon(char32_t codePoint, ThemeColor color) {
    // The QIcon takes ownership of the engine.
    return QIcon(new GlyphIconEngine(codePoint, std::move(color)));
}

QIcon glyphIcon(char32_t codePoint, const QColor &color) {
    return glyphIcon(codePoint, colors::fixed(color));
}

QPixmap glyphPixmap(char32_t codePoint, const QColor &color, int size, qreal devicePixelRatio) {
    // Same drawing as the engine's scaledPixmap, but with a fixed colour that does not follow
    // later theme changes.
    QPixmap pm(QSize(size, size) * devicePixelRatio);
    pm.fill(Qt::transparent);
    pm.setDevicePixelRatio(devicePixelRatio);
    QPainter p(&pm);
    paintGlyph(&p, QRect(0, 0, size, size), codePoint, color);
    return pm;
}

} // namespace quorvel::toolkit
