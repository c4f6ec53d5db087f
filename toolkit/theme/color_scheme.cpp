/*
 * Defines the baseline light and dark colour schemes, fills unset roles from related ones, and
 * provides three colour helpers. Each baseline sets only the base roles and then runs resolved(),
 * which fills every other role through fallBack. withOpacity, blend and darken compute a new
 * QColor from floating-point channels.
 */
#include "toolkit/theme/color_scheme.h"

#include <algorithm>

namespace quorvel::toolkit {

namespace {
// Only an invalid colour is replaced; a role set on purpose, even to a fully transparent colour,
// is kept.
void fallBack(QColor &role, const QColor &fallback) {
    if (!role.isValid())
        role = fallback;
}
} // namespace

ColorScheme ColorScheme::baselineLight() {
    ColorScheme s;
    s.brightness = Brightness::Light;
    s.primary = QColor(0x62, 0x00, 0xEE);
    s.onPrimary = Qt::white;
    s.secondary = QColor(0x03, 0xDA, 0xC6);
    s.onSecondary = Qt::black;
    s.error = QColor(0xB0, 0x00, 0x20);
    s.onError = Qt::white;
    s.surface = Qt::white;
    s.onSurface = Qt::black;
    s.background = Qt::white;
    s.onBackground = Qt::black;
    // resolved() fills the remaining roles, so the returned scheme has every role set.
    return s.resolved();
}

ColorScheme ColorScheme::baselineDark() {
    ColorScheme s;
    s.brightness = Brightness::Dark;
    s.primary = QColor(0xBB, 0x86, 0xFC);
    s.onPrimary = Qt::black;
    s.secondary = QColor(0x03, 0xDA, 0xC6);
    s.onSecondary = Qt::black;
    s.error = QColor(0xCF, 0x66, 0x79);
    s.onError = Qt::black;
    s.surface = QColor(0x12, 0x12, 0x12);
    s.onSurface = Qt::white;
    s.background = QColor(0x12, 0x12, 0x12);
    s.onBackground = Qt::white;
    return s.resolved();
}

// The order matters because later roles read roles already filled on the copy. background and
// onBackground are resolved before outline reads onBackground, so if onBackground is unset and
// onSurface is black, outline becomes black.
ColorScheme ColorScheme::resolved() const {
    ColorScheme s = *this;
    fallBack(s.primaryContainer, s.primary);
    fallBack(s.onPrimaryContainer, s.onPrimary);
    fallBack(s.secondaryContainer, s.secondary);
    fallBack(s.onSecondaryContainer, s.onSecondary);
    fallBack(s.tertiary, s.secondary);
    fallBack(s.onTertiary, s.onSecondary);
    fallBack(s.errorContainer, s.error);
    fallBack(s.onErrorContainer, s.onError);
    fallBack(s.onSurfaceVariant, s.onSurface);
    fallBack(s.surfaceContainerLowest, s.surface);
    fallBack(s.surfaceContainerLow, s.surface);
    fallBack(s.surfaceContainer, s.surface);
    fallBack(s.surfaceContainerHigh, s.surface);
    fallBack(s.surfaceContainerHighest, s.surface);
    fallBack(s.background, s.surface);
    fallBack(s.onBackground, s.onSurface);
    fallBack(s.outline, s.onBackground);
    fallBack(s.outlineVariant, s.onBackground);
    fallBack(s.shadow, QColor(Qt::black));
    fallBack(s.scrim, QColor(Qt::black));
    fallBack(s.inverseSurface, s.onSurface);
    fallBack(s.onInverseSurface, s.surface);
    fallBack(s.inversePrimary, s.onPrimary);
    return s;
}

QColor withOpacity(const QColor &color, qreal opacity) {
    QColor c = color;
    // The existing alpha is scaled rather than replaced: alpha 0.5 at opacity 0.38 gives 0.19. The
    // clamp keeps out-of-range opacities within 0..1.
    c.setAlphaF(std::clamp(float(color.alphaF() * opacity), 0.0f, 1.0f));
    return c;
}

QColor blend(const QColor &bottom, const QColor &top) {
    // The top alpha weights each channel, and the result keeps the bottom's alpha. For example, a
    // top red of 1.0 at alpha 0.25 over a bottom red of 0 gives 0.25.
    const float a = top.alphaF();
    return QColor::fromRgbF(top.redF() * a + bottom.redF() * (1 - a),
                            top.greenF() * a + bottom.greenF() * (1 - a),
                            top.blueF() * a + bottom.blueF() * (1 - a), bottom.alphaF());
}

QColor darken(const QColor &color, qreal amount) {
    // amount is clamped to 0..1. For example, 0.2 keeps 0.8 of each channel, turning a red of 0.5
    // into 0.4; alpha is unchanged.
    const float keep = 1.0f - float(std::clamp(amount, 0.0, 1.0));
    return QColor::fromRgbF(color.redF() * keep, color.greenF() * keep, color.blueF() * keep, color.alphaF());
}

} // namespace quorvel::toolkit
