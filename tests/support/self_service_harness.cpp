/*
 * Builds the self-service test harness: the window opens on the backend's API service, the
 * platform is installed on the hub's app side, the devserver session signs in as the seeded
 * technician, and every snack bar text shown is appended to a list. Teardown reverses this in
 * order. requestCount counts recorded devserver requests, and waitFor polls a predicate against a
 * deadline.
 */
#include "tests/support/self_service_harness.h"

#include "app/core/platform/platform.h"
#include "devserver/dev_data.h"
#include "toolkit/navigation/navigator.h"

#include <QDeadlineTimer>
#include <QTest>

namespace quorvel::test {

SelfServiceHarness::SelfServiceHarness(QSize size)
    : window(size, backend.api) {
    app::Platform::install(backend.hub.appSide());
    backend.signInAs(QString::fromLatin1(devserver::seed::kTechnicianId));
    QObject::connect(navigator()->snackBars(), &toolkit::SnackBarHost::snackBarShown, navigator(),
                     [this](toolkit::SnackBar *bar) { m_snackBars.append(bar->text()); });
}

SelfServiceHarness::~SelfServiceHarness() {
    navigator()->snackBars()->clear();
    navigator()->overlays()->closeAll();
    navigator()->replaceAll(new QWidget);
    settle();
    // Uninstalled only after settle() has deleted the replaced pages, so they go while the
    // platform is still installed.
    app::Platform::install(nullptr);
}

QWidget *SelfServiceHarness::currentPage() const {
    return navigator()->currentPage();
}

int SelfServiceHarness::overlayCount() const {
    return navigator()->overlays()->count();
}

int SelfServiceHarness::requestCount(const QByteArray &method, const QString &path) const {
    int count = 0;
    // A request counts only when both method and path match exactly; the count is 0 when none do.
    for (const devserver::RecordedRequest &request : backend.server.requests()) {
        if (request.method == method && request.path == path)
            ++count;
    }
    return count;
}

bool SelfServiceHarness::waitFor(const std::function<bool()> &done, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        // qWait keeps the event loop running between polls, so the awaited work can progress;
        // settle() then flushes what that work posted.
        QTest::qWait(5);
    }
    settle();
    return true;
}

} // namespace quorvel::test
