/*
 * Puts the application's root into a test window, routes the API's sign-out to the root navigator,
 * and reads pages, overlays and snack bars back through that root's navigator. The constructor
 * clears the clipboard, registers the screens and builds the root on the login landing page, and
 * ready() must run before tests rely on focus. The destructor closes overlays, swaps in an empty
 * page and drains posted and deferred-delete events before the members are torn down.
 */
#include "tests/app/signin/signin_harness.h"

#include "app/core/api/api_service.h"
#include "app/root/app_root.h"
#include "app/root/app_screens.h"
#include "app/ui/screen_table.h"
#include "tests/support/await.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/navigation/overlay.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTest>

namespace quorvel::test {

SignInHarness::SignInHarness(QSize size, bool installAuthInterceptor)
    : backend(installAuthInterceptor) {
    // Nothing of an earlier test may be offered as a code.
    QGuiApplication::clipboard()->clear();
    window.resize(size);
    app::registerAppScreens(backend.api);
    m_root = new app::AppRoot(&window, [] { return app::createScreen(app::Screen::LoginLanding); });
    // The sign-out shows the start page alone, through the root navigator.
    backend.api.setNavigatorKey([this]() {
        // The lambda keeps this. The harness deletes its copy operations and declares no move, so
        // it cannot be copied or moved out from under the lambda. With no root navigator the
        // sign-out does nothing.
        if (toolkit::Navigator *root = toolkit::Navigator::root())
            root->replaceAll(app::createScreen(app::Screen::LoginLanding));
    });
}

SignInHarness::~SignInHarness() {
    // Overlays and pages close while the loop still runs, so whoever waits
    // for their results learns of it (left waiting, its coroutine would never end).
    navigator()->overlays()->closeAll();
    navigator()->replaceAll(new QWidget);
    // Several rounds are run because events handled in one round can post further deletions.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

bool SignInHarness::ready() {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

void SignInHarness::resize(QSize size) {
    window.resize(size);
    QCoreApplication::processEvents();
}

toolkit::Navigator *SignInHarness::navigator() const {
    return m_root->navigator();
}

QWidget *SignInHarness::currentPage() const {
    return navigator()->currentPage();
}

QWidget *SignInHarness::topOverlay() const {
    toolkit::ModalOverlay *overlay = navigator()->overlays()->top();
    return overlay ? overlay->content() : nullptr;
}

int SignInHarness::overlayCount() const {
    return navigator()->overlays()->count();
}

QString SignInHarness::snackBarText() const {
    const toolkit::SnackBar *bar = navigator()->snackBars()->current();
    return bar ? bar->text() : QString();
}

QColor SignInHarness::snackBarBackground() const {
    const toolkit::SnackBar *bar = navigator()->snackBars()->current();
    return bar ? bar->background() : QColor();
}

QString SignInHarness::startAttempt(const QString &email) {
    return await(backend.api.requestLoginPin(email));
}

QString SignInHarness::mailedPin(const QString &email) {
    // An address the devserver has mailed nothing to gives an empty string.
    return backend.server.data().lastPinFor(email).value_or(QString());
}

} // namespace quorvel::test
