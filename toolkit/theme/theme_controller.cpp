/*
 * A single application-wide controller holds a light and a dark theme. It picks one from the mode
 * and the platform palette's brightness and applies it as a style, per-class palettes and fonts,
 * and a style sheet, then emits themeChanged. An event filter on the application reapplies the
 * theme when the platform palette changes and marks buttons that keyboard navigation focuses.
 * Widgets use currentTheme and onThemeChanged. Nothing is applied until install runs; setMode and
 * palette changes before then only record state.
 */
#include "toolkit/theme/theme_controller.h"

#include "toolkit/theme/fonts.h"
#include "toolkit/theme/palette.h"
#include "toolkit/theme/style_sheet.h"
#include "toolkit/theme/toolkit_style.h"
#include "toolkit/widgets/accessibility.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLoggingCategory>
#include <QPointer>
#include <QStyle>

#include <array>

namespace quorvel::toolkit {

Q_LOGGING_CATEGORY(lcTheme, "quorvel.toolkit.theme")

namespace {

// Qt may install platform palettes and fonts for these classes; the theme
// overrides them all, so no widget falls back to the platform's look.
constexpr std::array<const char *, 35> widgetClasses = {
    "QWidget",          "QAbstractButton", "QPushButton",      "QToolButton",       "QCheckBox",
    "QRadioButton",     "QHeaderView",     "Q3Header",         "QAbstractItemView", "QListView",
    "QMessageBoxLabel", "QMessageBox",     "QTabBar",          "QTabButton",        "QLabel",
    "QGroupBox",        "QMenu",           "QMenuBar",         "QMenuItem",         "QTextEdit",
    "QTextControl",     "QLineEdit",       "QTipLabel",        "QStatusBar",        "QMdiSubWindowTitleBar",
    "QDockWidgetTitle", "QListBox",        "QComboMenuItem",   "QComboLineEdit",    "QSmallFont",
    "QMiniFont",        "QComboBox",       "QAbstractSpinBox", "QPlainTextEdit",    "QTableView",
};

} // namespace

// Parented to qApp, so the controller is destroyed with the application.
ThemeController::ThemeController()
    : QObject(qApp)
    , m_light(ThemeData::baselineLight())
    , m_dark(ThemeData::fromColorScheme(ColorScheme::baselineDark())) {
    m_system = brightnessOf(QGuiApplication::palette());
    qApp->installEventFilter(this);
    // Every toolkit control asks for the theme first: a good moment for its accessibility.
    installAccessibility();
}

ThemeController *ThemeController::instance() {
    // If the controller has been destroyed with qApp, the QPointer reads null and a new one is
    // created.
    static QPointer<ThemeController> controller;
    if (!controller)
        controller = new ThemeController();
    return controller;
}

void ThemeController::install(ThemeData light, ThemeData dark, ThemeMode mode) {
    m_light = std::move(light);
    m_dark = std::move(dark);
    m_mode = mode;
    m_installed = true;
    fonts::ensureLoaded();
    // Read again, since the platform palette may have changed since construction.
    m_system = brightnessOf(QGuiApplication::palette());
    apply();
}

const ThemeData &ThemeController::current() const {
    return m_applied == Brightness::Dark ? m_dark : m_light;
}

void ThemeController::setMode(ThemeMode mode) {
    if (mode == m_mode)
        return;
    m_mode = mode;
    if (m_installed)
        apply();
}

Brightness ThemeController::brightnessOf(const QPalette &palette) {
    // Dark when the window is darker than its text. Window lightness 0.1 with text 0.9 gives Dark;
    // equal lightness gives Light.
    return palette.color(QPalette::Window).lightnessF() < palette.color(QPalette::WindowText).lightnessF()
               ? Brightness::Dark
               : Brightness::Light;
}

void ThemeController::apply() {
    switch (m_mode) {
    case ThemeMode::System:
        m_applied = m_system;
        break;
    case ThemeMode::Light:
        m_applied = Brightness::Light;
        break;
    case ThemeMode::Dark:
        m_applied = Brightness::Dark;
        break;
    }
    const ThemeData &theme = current();
    // setPalette below sends ApplicationPaletteChange events; while this flag is set the filter
    // ignores them instead of calling apply again.
    m_applying = true;
    if (!m_styleInstalled) {
        // The style once: replacing it later would drop the class palettes again.
        QApplication::setStyle(new ToolkitStyle());
        m_styleInstalled = true;
    }
    const QPalette palette = buildPalette(theme);
    const QFont font = theme.textTheme.bodyMedium.font(theme.fontFamily);
    for (const char *cls : widgetClasses) {
        // Class-specific palettes and fonts take precedence over the application default, so each
        // listed class must be given the theme's values itself.
        QApplication::setPalette(palette, cls);
        QApplication::setFont(font, cls);
    }
    qApp->setStyleSheet(buildStyleSheet(theme));
    // The palette Qt reports back for QWidget is kept, so that a later palette change that wiped
    // the class palettes can be detected.
    m_appliedPalette = QApplication::palette("QWidget");
    m_applying = false;
    qCDebug(lcTheme) << "theme applied:" << (theme.isDark() ? "dark" : "light");
    // Emitted after the style sheet is set, so listeners that repolish see the new rules.
    Q_EMIT themeChanged(theme);
}

bool ThemeController::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::ApplicationPaletteChange:
        if (watched == qApp && !m_applying)
            onApplicationPaletteChanged();
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // Only buttons are marked, matching the focus-ring rule's selectors. The filter never
        // consumes an event.
        if (auto *button = qobject_cast<QAbstractButton *>(watched))
            markKeyboardFocus(button, static_cast<QFocusEvent *>(event));
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void ThemeController::markKeyboardFocus(QWidget *widget, const QFocusEvent *event) {
    // Style sheets know no keyboard-only focus state: the property qvKeyboardFocus
    // marks a control that the keyboard moved to, so only then its ring shows.
    const Qt::FocusReason reason = event->reason();
    // Window activation, popups and the menu bar move focus without the user doing so; the
    // existing mark stays as it was.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
        reason == Qt::MenuBarFocusReason)
        return;
    const bool keyboard = event->type() == QEvent::FocusIn &&
                          (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                           reason == Qt::ShortcutFocusReason);
    // Leaves the property alone when it already matches, which saves a repolish on every focus
    // change.
    if (widget->property("qvKeyboardFocus").toBool() == keyboard)
        return;
    widget->setProperty("qvKeyboardFocus", keyboard);
    repolish(widget);
}

void ThemeController::onApplicationPaletteChanged() {
    const Brightness system = brightnessOf(QGuiApplication::palette());
    // A new application palette also makes Qt forget every class palette.
    const bool lost = QApplication::palette("QWidget") != m_appliedPalette;
    const bool changed = system != m_system;
    m_system = system;
    // Reapplies only after install, and only if the system brightness changed or the class
    // palettes were lost.
    if (m_installed && (changed || lost))
        apply();
}

const ThemeData &currentTheme() {
    // Without a QApplication there are no widgets to style, so the baseline light theme is
    // returned without creating the controller.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return ThemeData::baselineLight();
    return ThemeController::instance()->current();
}

QMetaObject::Connection onThemeChanged(QObject *context, std::function<void(const ThemeData &)> apply) {
    // The callback runs once with the current theme. The connection is tied to `context` and ends
    // when that object is destroyed.
    apply(currentTheme());
    return QObject::connect(ThemeController::instance(), &ThemeController::themeChanged, context,
                            [apply = std::move(apply)](const ThemeData &theme) { apply(theme); });
}

} // namespace quorvel::toolkit
