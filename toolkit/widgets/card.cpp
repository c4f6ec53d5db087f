#include "toolkit/widgets/card.h"

#include "toolkit/theme/theme_controller.h"

namespace quorvel::toolkit {

Card::Card(QWidget *parent)
    : Surface(parent) {
    setObjectName(QStringLiteral("card"));
    const CardStyle &c = currentTheme().card;
    setColor([](const ThemeData &t) { return t.card.color; });
    setShadowColor([](const ThemeData &t) { return t.card.shadow; });
    setRadius(c.radius);
    setElevation(c.elevation);
    setClip(c.clip);
    // Radius and elevation differ between themes; follow them unless changed later.
    onThemeChanged(this, [this](const ThemeData &t) {
        setRadius(t.card.radius);
        setElevation(t.card.elevation);
        setClip(t.card.clip);
    });
}

} // namespace quorvel::toolkit
