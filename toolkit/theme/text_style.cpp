/*
 * Turns text styles into fonts and ties widgets to text roles. TextTheme::style maps each role to
 * its member. textRoleName gives the name that the style sheet's qvText rules match. setTextStyle
 * sets that property and, through onThemeChanged, refreshes the widget's style and font now and on
 * every theme change.
 */
#include "toolkit/theme/text_style.h"

#include "toolkit/theme/style_sheet.h"
#include "toolkit/theme/theme_controller.h"

#include <QStyle>
#include <QWidget>

#include <array>

namespace quorvel::toolkit {

QFont TextStyle::font(const QString &family) const {
    QFont f;
    if (!family.isEmpty())
        f.setFamilies({family});
    // Fonts get whole pixel sizes, so a fractional size such as 14.5 becomes 15.
    f.setPixelSize(qRound(size));
    f.setWeight(QFont::Weight(weight));
    if (letterSpacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return f;
}

QString textRoleName(TextRole role) {
    // Indexed by the enum's value, so the order of these names must match TextRole exactly.
    static const std::array<QString, textRoleCount> names = {
        QStringLiteral("displayLarge"),  QStringLiteral("displayMedium"),  QStringLiteral("displaySmall"),
        QStringLiteral("headlineLarge"), QStringLiteral("headlineMedium"), QStringLiteral("headlineSmall"),
        QStringLiteral("titleLarge"),    QStringLiteral("titleMedium"),    QStringLiteral("titleSmall"),
        QStringLiteral("bodyLarge"),     QStringLiteral("bodyMedium"),     QStringLiteral("bodySmall"),
        QStringLiteral("labelLarge"),    QStringLiteral("labelMedium"),    QStringLiteral("labelSmall"),
    };
    return names[std::size_t(role)];
}

const TextStyle &TextTheme::style(TextRole role) const {
    // One switch serves both overloads; the reference is handed back as const.
    return const_cast<TextTheme *>(this)->style(role);
}

TextStyle &TextTheme::style(TextRole role) {
    switch (role) {
    case TextRole::DisplayLarge:
        return displayLarge;
    case TextRole::DisplayMedium:
        return displayMedium;
    case TextRole::DisplaySmall:
        return displaySmall;
    case TextRole::HeadlineLarge:
        return headlineLarge;
    case TextRole::HeadlineMedium:
        return headlineMedium;
    case TextRole::HeadlineSmall:
        return headlineSmall;
    case TextRole::TitleLarge:
        return titleLarge;
    case TextRole::TitleMedium:
        return titleMedium;
    case TextRole::TitleSmall:
        return titleSmall;
    case TextRole::BodyLarge:
        return bodyLarge;
    case TextRole::BodyMedium:
        return bodyMedium;
    case TextRole::BodySmall:
        return bodySmall;
    case TextRole::LabelLarge:
        return labelLarge;
    case TextRole::LabelMedium:
        return labelMedium;
    case TextRole::LabelSmall:
        return labelSmall;
    }
    // Reached only for a value outside the listed enumerators.
    return bodyMedium;
}

void setTextStyle(QWidget *widget, TextRole role) {
    widget->setProperty("qvText", textRoleName(role));
    // One binding per widget: a second call replaces the first.
    const QString bindingName = QStringLiteral("qvTextStyleBinding");
    // Deleting the old binding object also ends its theme connection, because that object is the
    // connection's context.
    delete widget->findChild<QObject *>(bindingName, Qt::FindDirectChildrenOnly);
    auto *binding = new QObject(widget);
    binding->setObjectName(bindingName);
    // onThemeChanged calls back at once, so the font is set straight away. repolish does nothing
    // for a widget not yet polished, which picks up qvText when first shown.
    onThemeChanged(binding, [widget, role](const ThemeData &theme) {
        repolish(widget);
        widget->setFont(theme.textTheme.style(role).font(theme.fontFamily));
    });
}

} // namespace quorvel::toolkit
