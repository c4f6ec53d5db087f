#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

namespace quorvel::toolkit {

// One text style: sizes are logical pixels; weight on Qt's 100..900 scale.
struct TextStyle {
    qreal size = 14;
    int weight = QFont::Normal;
    qreal letterSpacing = 0; // logical pixels, absolute
    QColor color;            // invalid: the surrounding text colour

    // The font of this style in `family` (empty: the platform's default family).
    QFont font(const QString &family) const;
    TextStyle withColor(const QColor &c) const {
        TextStyle s = *this;
        s.color = c;
        return s;
    }
    TextStyle withWeight(int w) const {
        TextStyle s = *this;
        s.weight = w;
        return s;
    }
    TextStyle withSize(qreal px) const {
        TextStyle s = *this;
        s.size = px;
        return s;
    }
};

enum class TextRole {
    DisplayLarge,
    DisplayMedium,
    DisplaySmall,
    HeadlineLarge,
    HeadlineMedium,
    HeadlineSmall,
    TitleLarge,
    TitleMedium,
    TitleSmall,
    BodyLarge,
    BodyMedium,
    BodySmall,
    LabelLarge,
    LabelMedium,
    LabelSmall,
};
inline constexpr int textRoleCount = int(TextRole::LabelSmall) + 1;

// The role's name as used in the style sheet's `qvText` property.
QString textRoleName(TextRole role);

struct TextTheme {
    TextStyle displayLarge{57, QFont::Normal, -0.25};
    TextStyle displayMedium{45, QFont::Normal, 0};
    TextStyle displaySmall{36, QFont::Normal, 0};
    TextStyle headlineLarge{32, QFont::Normal, 0};
    TextStyle headlineMedium{28, QFont::Normal, 0};
    TextStyle headlineSmall{24, QFont::Normal, 0};
    TextStyle titleLarge{22, QFont::Normal, 0};
    TextStyle titleMedium{16, QFont::Medium, 0.15};
    TextStyle titleSmall{14, QFont::Medium, 0.1};
    TextStyle bodyLarge{16, QFont::Normal, 0.5};
    TextStyle bodyMedium{14, QFont::Normal, 0.25};
    TextStyle bodySmall{12, QFont::Normal, 0.4};
    TextStyle labelLarge{14, QFont::Medium, 0.1};
    TextStyle labelMedium{12, QFont::Medium, 0.5};
    TextStyle labelSmall{11, QFont::Medium, 0.5};

    const TextStyle &style(TextRole role) const;
    TextStyle &style(TextRole role);
};

// Gives `widget` the font of `role` in the current theme and the role's colour
// (through the style sheet), and keeps both in line when the theme changes.
void setTextStyle(QWidget *widget, TextRole role);

} // namespace quorvel::toolkit
