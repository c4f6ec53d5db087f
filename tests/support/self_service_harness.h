#pragma once

// Test-only: the employee's self-service screens in a shown window with the
// application root, against the in-process devserver, signed in as the
// sample technician; the platform halves reach the test's message hub.

#include "tests/support/api_backend.h"
#include "tests/support/fake_device_halves.h"
#include "tests/support/shell_fixture.h"

#include <QStringList>

#include <functional>

namespace quorvel::test {

class SelfServiceHarness {
public:
    explicit SelfServiceHarness(QSize size = QSize(800, 900));
    ~SelfServiceHarness();
    SelfServiceHarness(const SelfServiceHarness &) = delete;
    SelfServiceHarness &operator=(const SelfServiceHarness &) = delete;

    toolkit::Navigator *navigator() const { return window.navigator(); }
    QWidget *currentPage() const;
    template <typename T> T *current() const { return qobject_cast<T *>(currentPage()); }
    int overlayCount() const;
    // Every snack bar text shown since the harness was made, in order.
    const QStringList &snackBars() const { return m_snackBars; }
    // The requests the devserver received to `path`, by method.
    int requestCount(const QByteArray &method, const QString &path) const;
    // Runs the event loop until `done` holds (false when it never does).
    static bool waitFor(const std::function<bool()> &done, int timeoutMs = 10000);

    ApiBackend backend;
    FakeUrlLauncher urlLauncher{backend.hub.nativeSide()};
    ShellWindow window;

private:
    QStringList m_snackBars;
};

} // namespace quorvel::test
