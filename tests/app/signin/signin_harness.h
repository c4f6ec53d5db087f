#pragma once

// Test-only: the sign-in pages in a window with the application's root
// (themes, German locale, root navigator), the service layer against the
// in-process devserver, and a sign-out that shows the start page through the
// root navigator as the application does.

#include "tests/support/api_backend.h"

#include <QSize>
#include <QWidget>

#include <memory>

namespace quorvel::app {
class AppRoot;
}
namespace quorvel::toolkit {
class Navigator;
}

namespace quorvel::test {

class SignInHarness {
public:
    explicit SignInHarness(QSize size = QSize(1280, 900), bool installAuthInterceptor = true);
    ~SignInHarness();
    SignInHarness(const SignInHarness &) = delete;
    SignInHarness &operator=(const SignInHarness &) = delete;

    // Shown, exposed and active, so that focus moves as for a user.
    bool ready();
    void resize(QSize size);

    toolkit::Navigator *navigator() const;
    template <typename T> T *current() const { return qobject_cast<T *>(currentPage()); }
    QWidget *currentPage() const;

    // A widget of the current page, or of the newest overlay, by object name.
    template <typename T = QWidget> T *inPage(const QString &name) const {
        QWidget *page = currentPage();
        return page ? page->findChild<T *>(name) : nullptr;
    }
    template <typename T = QWidget> T *inOverlay(const QString &name) const {
        QWidget *overlay = topOverlay();
        return overlay ? overlay->findChild<T *>(name) : nullptr;
    }
    QWidget *topOverlay() const;
    int overlayCount() const;
    // The text of the snack bar on screen, empty when none is shown.
    QString snackBarText() const;
    QColor snackBarBackground() const;

    // Starts a sign-in for `email` through the service; returns the attempt's token.
    QString startAttempt(const QString &email);
    // The code the devserver "mailed" last to `email`.
    QString mailedPin(const QString &email);

    ApiBackend backend;
    QWidget window;

private:
    app::AppRoot *m_root = nullptr;
};

} // namespace quorvel::test
