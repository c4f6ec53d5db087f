#pragma once

// Test-only: a shown top-level window of a given size with the application
// root inside, so shells see the window width their breakpoints read; the
// table of screens is filled as at start.

#include "app/root/app_root.h"

#include <QSize>
#include <QWidget>

#include <memory>

namespace quorvel::app {
class ApiService;
}

namespace quorvel::toolkit {
class Navigator;
}

namespace quorvel::test {

class ShellWindow {
public:
    // The table's screens are built on `api` (normally the test's ApiBackend).
    ShellWindow(
        QSize size, app::ApiService &api, app::AppRoot::HomeFactory home = [] { return new QWidget; });
    // For pages that reach no backend: the table's screens get a service of
    // the window's own, pointed at nothing the test runs.
    explicit ShellWindow(
        QSize size, app::AppRoot::HomeFactory home = [] { return new QWidget; });
    ~ShellWindow();
    ShellWindow(const ShellWindow &) = delete;
    ShellWindow &operator=(const ShellWindow &) = delete;

    toolkit::Navigator *navigator() const { return m_root->navigator(); }
    QWidget *window() { return &m_window; }
    // Resizes the window and lets the resize reach every widget.
    void resize(QSize size);
    // Shows `page` as the only page of the root navigator.
    void show(QWidget *page);

private:
    void open(QSize size, app::ApiService &api, app::AppRoot::HomeFactory home);

    std::unique_ptr<app::ApiService> m_ownService;
    QWidget m_window;
    app::AppRoot *m_root = nullptr; // owned by the window
};

// Lets posted events (layouts, deferred deletes, zero timers) run.
void settle();

} // namespace quorvel::test
