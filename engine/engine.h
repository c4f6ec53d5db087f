#pragma once

#include "engine/app_host.h"
#include "engine/plugin_registry.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <map>
#include <memory>

namespace quorvel::engine {

class MessageHub;

// The host between the runner's plug-ins and the App library.
class Engine : public QObject, public PluginRegistry, public AppHost {
    Q_OBJECT
public:
    explicit Engine(QWidget *container, QObject *parent = nullptr);
    ~Engine() override;

    BinaryMessenger *appMessenger() const override;
    BinaryMessenger *nativeMessenger() const;
    TextureRegistry *textures() const override { return m_textures; }
    QWidget *container() const override { return m_container; }

    PluginRegistrar *registrarForPlugin(const QString &key) override;
    bool hasPlugin(const QString &key) const override;
    // The keys in the order they were registered.
    QStringList pluginKeys() const { return m_order; }

    // Forwarded by the application delegate.
    void notifyApplicationStateChanged(Qt::ApplicationState state);
    void notifyApplicationWillTerminate();

    // Loads the App library from the first existing candidate and runs its
    // entry point. On failure it returns the one-line reason.
    QString runApp(const QStringList &candidates);

private:
    class Registrar;
    MessageHub *m_hub;
    TextureRegistry *m_textures;
    QPointer<QWidget> m_container;
    std::map<QString, std::unique_ptr<Registrar>> m_registrars;
    QStringList m_order;
};

} // namespace quorvel::engine
