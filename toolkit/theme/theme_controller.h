#pragma once

#include "toolkit/theme/theme_data.h"

#include <QObject>
#include <QPalette>

class QFocusEvent;
class QWidget;

#include <functional>

namespace quorvel::toolkit {

enum class ThemeMode { System, Light, Dark };

// Holds the light and the dark theme and applies one of them to the whole
// application: the toolkit style (Fusion based), the palette and font for
// every widget class, and one generated style sheet.
//
// In System mode it follows the platform: Qt 6.4 has no colour-scheme query,
// so the application palette (which the toolkit never overrides: it installs
// its own palette per widget class) is read for its lightness, and every
// ApplicationPaletteChange switches the theme at once.
class ThemeController : public QObject {
    Q_OBJECT
public:
    // The process-wide controller (created on first use, owned by the application).
    static ThemeController *instance();

    // Sets the two themes and the mode and applies the resulting theme.
    void install(ThemeData light, ThemeData dark, ThemeMode mode = ThemeMode::System);
    bool isInstalled() const { return m_installed; }

    const ThemeData &current() const;
    const ThemeData &light() const { return m_light; }
    const ThemeData &dark() const { return m_dark; }
    Brightness brightness() const { return current().brightness; }

    ThemeMode mode() const { return m_mode; }
    void setMode(ThemeMode mode);

    // The platform's preference as read from the application palette.
    Brightness systemBrightness() const { return m_system; }
    static Brightness brightnessOf(const QPalette &palette);

Q_SIGNALS:
    void themeChanged(const quorvel::toolkit::ThemeData &theme);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ThemeController();
    void apply();
    void onApplicationPaletteChanged();
    void markKeyboardFocus(QWidget *widget, const QFocusEvent *event);

    ThemeData m_light;
    ThemeData m_dark;
    ThemeMode m_mode = ThemeMode::System;
    Brightness m_system = Brightness::Light;
    Brightness m_applied = Brightness::Light;
    QPalette m_appliedPalette;
    bool m_installed = false;
    bool m_applying = false;
    bool m_styleInstalled = false;
};

// The theme in force: the installed one, or the toolkit's light baseline.
const ThemeData &currentTheme();

// Calls `apply` with the current theme now and after every theme change while
// `context` lives. Use it for colours that a widget sets on itself.
QMetaObject::Connection onThemeChanged(QObject *context, std::function<void(const ThemeData &)> apply);

} // namespace quorvel::toolkit
