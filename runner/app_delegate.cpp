/*
 * Sets whether closing the last window quits the application and declares secure restorable state
 * where that is supported. It then forwards application state changes and the quit notice to the
 * engine. The engine is held through a QPointer, so both forwards stop once it is gone.
 */
#include "runner/app_delegate.h"

#include "engine/engine.h"
#include "runner/macos/restorable_state.h"

#include <QApplication>

namespace quorvel::runner {

AppDelegate::AppDelegate(QApplication *application, engine::Engine *engine)
    : QObject(application)
    , m_engine(engine) {
    QApplication::setQuitOnLastWindowClosed(applicationShouldTerminateAfterLastWindowClosed());
    if (applicationSupportsSecureRestorableState())
        declareSecureRestorableState();
    connect(application, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (m_engine)
            m_engine->notifyApplicationStateChanged(state);
    });
    connect(application, &QCoreApplication::aboutToQuit, this, [this]() {
        if (m_engine)
            m_engine->notifyApplicationWillTerminate();
    });
}

} // namespace quorvel::runner
