#include "tests/support/shell_fixture.h"

#include "app/root/app_screens.h"
#include "toolkit/navigation/navigator.h"

#include <QCoreApplication>

namespace quorvel::test {

ShellWindow::ShellWindow(QSize size, app::AppRoot::HomeFactory home) {
    // Pages open other areas' screens through the table, as in the program.
    app::registerAppScreens();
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
