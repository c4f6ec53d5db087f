/*
 * Builds the application's root inside the host's container. It sets the window title, the German
 * locale and the light and dark themes following the system. It then adds a navigator that fills
 * the container and becomes the global root navigator, and installs a focus tap handler. Last, it
 * replaces the navigator's stack with the page that the home factory builds. The destructor clears
 * the global root only while that root is still this object's navigator.
 */
#include "app/root/app_root.h"

#include "app/ui/app_theme.h"
#include "toolkit/core/focus_tap_handler.h"
#include "toolkit/core/locale.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/theme/theme_controller.h"

#include <QLayout>
#include <QLoggingCategory>
#include <QVBoxLayout>
#include <QWidget>

namespace quorvel::app {

Q_LOGGING_CATEGORY(lcRoot, "quorvel.app.root")

AppRoot::AppRoot(QWidget *container, HomeFactory home)
    : QObject(container) {
    container->setWindowTitle(title());
    toolkit::installLocale(toolkit::germanLocale());
    toolkit::ThemeController::instance()->install(AppTheme::light(), AppTheme::dark(),
                                                  toolkit::ThemeMode::System);

    auto *navigator = new toolkit::Navigator(container);
    QLayout *layout = container->layout();
    // A layout already on the container is reused; otherwise a margin-less, gap-less one is
    // created so the navigator covers the whole container.
    if (!layout) {
        layout = new QVBoxLayout(container);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    layout->addWidget(navigator);
    m_navigator = navigator;
    toolkit::Navigator::setRoot(navigator);
    new toolkit::FocusTapHandler(container);

    navigator->replaceAll(home());
    qCDebug(lcRoot) << "root ready";
}

AppRoot::~AppRoot() {
    // Another root may have been installed since, and that root must not be cleared.
    if (toolkit::Navigator::root() == m_navigator)
        toolkit::Navigator::setRoot(nullptr);
}

toolkit::Navigator *AppRoot::navigator() const {
    return m_navigator;
}

QString AppRoot::title() {
    return QStringLiteral("Quorvel Employee");
}

} // namespace quorvel::app
