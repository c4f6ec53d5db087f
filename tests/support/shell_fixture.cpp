#include "tests/support/shell_fixture.h"

#include "app/core/api/api_service.h"
#include "app/root/app_screens.h"
#include "app/ui/screen_table.h"
#include "toolkit/navigation/navigator.h"

#include <QCoreApplication>

namespace quorvel::test {

ShellWindow::ShellWindow(QSize size, app::ApiService &api, app::AppRoot::HomeFactory home) {
    open(size, api, std::move(home));
}

ShellWindow::ShellWindow(QSize size, app::AppRoot::HomeFactory home)
    : m_ownService(std::make_unique<app::ApiService>()) {
    open(size, *m_ownService, std::move(home));
}

void ShellWindow::open(QSize size, app::ApiService &api, app::AppRoot::HomeFactory home) {
    // Pages open other areas' screens through the table, as in the program.
    app::registerAppScreens(api);
    m_window.resize(size);
    m_root = new app::AppRoot(&m_window, std::move(home));
    m_window.show();
    settle();
}

ShellWindow::~ShellWindow() {
    // Pages go before the backend of the test does.
    navigator()->overlays()->closeAll();
    navigator()->replaceAll(new QWidget);
    settle();
    // The table's entries hold the service, which may go next: nothing may
    // build on it any more.
    for (int i = 0; i < app::screenCount; ++i)
        app::setScreenFactory(app::Screen(i), {});
    for (int i = 0; i < app::flowCount; ++i)
        app::setFlowRunner(app::Flow(i), {});
}

void ShellWindow::resize(QSize size) {
    m_window.resize(size);
    settle();
}

void ShellWindow::show(QWidget *page) {
    navigator()->replaceAll(page);
    settle();
}

void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace quorvel::test
