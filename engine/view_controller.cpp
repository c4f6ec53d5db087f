/*
 * Hosts the engine: a zero-margin layout fills the widget with a container that the Engine draws
 * into. Registry calls forward to the engine, and a zero-delay timer starts the App.
 */
#include "engine/view_controller.h"

#include "engine/app_loader.h"
#include "engine/engine.h"

#include <QCoreApplication>
#include <QTimer>
#include <QVBoxLayout>

namespace quorvel::engine {

ViewController::ViewController(QWidget *parent)
    : QWidget(parent)
    , m_container(new QWidget(this))
    , m_engine(new Engine(m_container, this)) {
    setObjectName(QStringLiteral("engineView"));
    m_container->setObjectName(QStringLiteral("appContainer"));
    auto *layout = new QVBoxLayout(this);
    // Zero margins let the container cover the whole widget.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_container);
    // The plug-ins are registered right after construction; the App runs
    // once the event loop has started.
    QTimer::singleShot(0, this, &ViewController::startEngine);
}

ViewController::~ViewController() = default;

PluginRegistrar *ViewController::registrarForPlugin(const QString &key) {
    return m_engine->registrarForPlugin(key);
}

bool ViewController::hasPlugin(const QString &key) const {
    return m_engine->hasPlugin(key);
}

void ViewController::startEngine() {
    // runApp returns an empty string on success and a one-line reason otherwise; only a reason is
    // emitted as appFailed.
    const QString error = m_engine->runApp(AppLoader::candidatePaths(QCoreApplication::applicationDirPath()));
    if (!error.isEmpty())
        Q_EMIT appFailed(error);
}

} // namespace quorvel::engine
