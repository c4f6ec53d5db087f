#pragma once

#include "engine/plugin_registry.h"

#include <QWidget>

namespace quorvel::engine {

class Engine;

// The host widget of the engine: the runner makes it the main window's
// content and registers the plug-ins with it; once the event loop runs, the
// engine loads the App library and hands it this widget's container.
class ViewController : public QWidget, public PluginRegistry {
    Q_OBJECT
public:
    explicit ViewController(QWidget *parent = nullptr);
    ~ViewController() override;

    Engine *engine() const { return m_engine; }
    QWidget *container() const { return m_container; }

    PluginRegistrar *registrarForPlugin(const QString &key) override;
    bool hasPlugin(const QString &key) const override;

Q_SIGNALS:
    // Emitted with the one-line reason when the App library cannot run.
    void appFailed(const QString &reason);

private:
    void startEngine();

    QWidget *m_container;
    Engine *m_engine;
};

} // namespace quorvel::engine
