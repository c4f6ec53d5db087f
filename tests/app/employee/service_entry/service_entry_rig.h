#pragma once

// Test-only: the service entry form pushed above a home page in a shown
// window with the application root, against the in-process devserver, with
// the secure store, preferences and permission service on the hub.

#include "app/employee/service_entry/service_entry_screen.h"
#include "tests/support/api_backend.h"
#include "tests/support/shell_fixture.h"

#include <QCborMap>
#include <QPointer>
#include <QVariant>

#include <optional>

namespace quorvel::test {

class ServiceEntryRig {
public:
    ServiceEntryRig();
    ~ServiceEntryRig();

    // Answers the permission service's "request" with `status` ("granted",
    // "denied", "permanentlyDenied"); none: the service has no native half.
    void setCameraPermission(std::optional<QString> status);
    int openSettingsCalls() const { return m_openSettings; }

    // Pushes a new form; `result` receives what it closes with.
    app::ServiceEntryScreen *open();
    // Pushes the form without letting the event loop run, so what a test does
    // next happens before any of the form's timers.
    app::ServiceEntryScreen *openUnsettled();
    // open(), then waits until the first catalogue load has ended.
    app::ServiceEntryScreen *openLoaded();

    template <typename T = QWidget> T *find(const QString &name) const {
        return screen ? screen->findChild<T *>(name) : nullptr;
    }
    QString snackBarText() const;
    QColor snackBarBackground() const;
    int snackBarDuration() const;
    // Closes the snack bar on screen, so the next one shows at once.
    void dismissSnackBar();

    QList<QCborMap> storedQueue() const;
    QList<QCborMap> sentEntries() const; // bodies of POST /services

    ApiBackend backend;
    ShellWindow window;
    QPointer<app::ServiceEntryScreen> screen; // cleared when the form goes
    std::optional<QVariant> result;

private:
    int m_openSettings = 0;
};

} // namespace quorvel::test
