#include "toolkit/widgets/card.h"

#include "toolkit/theme/theme_controller.h"

namespace quorvel::toolkit {

Card::Card(QWidget *parent)
    : Surface(parent) {
    setObjectName(QStringLiteral("card"));
    setColor([](const ThemeData &t) { return t.card.color; });
    setShadowColor([](const ThemeData &t) { return t.card.shadow; });
    m_applied = currentTheme().card;
    setRadius(m_applied.radius);
    setElevation(m_applied.elevation);
    setClip(m_applied.clip);
    // Radius, elevation and clip differ between themes: a card follows them,
    // except in the values that were set for it.
    connect(ThemeController::instance(), &ThemeController::themeChanged, this, [this](const ThemeData &t) {
        const CardStyle &next = t.card;
        if (radius() == m_applied.radius)
            setRadius(next.radius);
        if (elevation() == m_applied.elevation)
            setElevation(next.elevation);
        if (clips() == m_applied.clip)
            setClip(next.clip);
        m_applied = next;
    });
}

} // namespace quorvel::toolkit
