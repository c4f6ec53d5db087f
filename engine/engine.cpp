/*
 * Connects native plug-ins with the App library. Engine owns the message hub and the texture
 * registry. Each plug-in registers under a unique key and gets a Registrar, which forwards
 * messenger, textures and container to the engine and collects the plug-in's event listeners.
 * Application events go to listeners plug-in by plug-in in registration order, and runApp loads
 * the App library and calls its entry point with the engine as host.
 */
#include "engine/engine.h"

#include "engine/app_loader.h"
#include "engine/binary_messenger.h"
#include "engine/texture_registry.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcEngine, "quorvel.engine")

namespace quorvel::engine {

class Engine::Registrar final : public PluginRegistrar {
public:
    Registrar(Engine *engine, QString key)
        : m_engine(engine)
        , m_key(std::move(key)) {}
    QString key() const override { return m_key; }
    BinaryMessenger *messenger() const override { return m_engine->nativeMessenger(); }
    TextureRegistry *textures() const override { return m_engine->textures(); }
    QWidget *view() const override { return m_engine->container(); }
    void addApplicationEventListener(ApplicationEventListener *listener) override {
        listeners.append(listener);
    }

    QList<ApplicationEventListener *> listeners;

private:
    Engine *m_engine;
    QString m_key;
};

Engine::Engine(QWidget *container, QObject *parent)
    : QObject(parent)
    , m_hub(new MessageHub(this))
    , m_textures(new TextureRegistry(this))
    , m_container(container) {}

Engine::~Engine() = default;

BinaryMessenger *Engine::appMessenger() const {
    return m_hub->appSide();
}

BinaryMessenger *Engine::nativeMessenger() const {
    return m_hub->nativeSide();
}

PluginRegistrar *Engine::registrarForPlugin(const QString &key) {
    // Empty and repeated keys are refused with a warning and a null result, so each key maps to
    // exactly one registrar.
    if (key.isEmpty() || m_registrars.count(key) > 0) {
        qCWarning(lcEngine) << "Refused a second registration of plug-in" << key;
        return nullptr;
    }
    auto registrar = std::make_unique<Registrar>(this, key);
    auto *raw = registrar.get();
    // The std::map owns the registrars but sorts by key, so m_order keeps the registration order
    // for notifications and pluginKeys.
    m_registrars.emplace(key, std::move(registrar));
    m_order.append(key);
    return raw;
}

bool Engine::hasPlugin(const QString &key) const {
    return m_registrars.count(key) > 0;
}

void Engine::notifyApplicationStateChanged(Qt::ApplicationState state) {
    // Within one plug-in, listeners run in the order they were added; a listener added twice is
    // called twice.
    for (const QString &key : std::as_const(m_order))
        for (auto *listener : m_registrars.at(key)->listeners)
            listener->applicationStateChanged(state);
}

void Engine::notifyApplicationWillTerminate() {
    for (const QString &key : std::as_const(m_order))
        for (auto *listener : m_registrars.at(key)->listeners)
            listener->applicationWillTerminate();
}

QString Engine::runApp(const QStringList &candidates) {
    const AppLoader::Result loaded = AppLoader::load(candidates);
    if (!loaded.entry)
        return loaded.error;
    qCInfo(lcEngine) << "Running App from" << loaded.path;
    // The entry runs synchronously, with the engine passed in as its AppHost.
    loaded.entry(this);
    return {};
}

} // namespace quorvel::engine
