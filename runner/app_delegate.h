#pragma once

#include <QObject>
#include <QPointer>

class QApplication;

namespace quorvel::engine {
class Engine;
}

namespace quorvel::runner {

// Quits the application when its last window closes and forwards the
// application's events to the plug-ins.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    AppDelegate(QApplication *application, engine::Engine *engine);

    static bool applicationShouldTerminateAfterLastWindowClosed() { return true; }
    static bool applicationSupportsSecureRestorableState() { return true; }

private:
    QPointer<engine::Engine> m_engine;
};

} // namespace quorvel::runner
