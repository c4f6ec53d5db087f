#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

namespace quorvel::engine {

class BinaryMessenger;
class TextureRegistry;

// Receives the application's events (state changes, quit) that the runner's
// delegate forwards to the plug-ins.
class ApplicationEventListener {
public:
    virtual ~ApplicationEventListener() = default;
    virtual void applicationStateChanged(Qt::ApplicationState) {}
    virtual void applicationWillTerminate() {}
};

// What one plug-in gets to set itself up: the native side of the messenger,
// the texture registry and the host view (whose window is the main window).
class PluginRegistrar {
public:
    virtual ~PluginRegistrar() = default;
    virtual QString key() const = 0;
    virtual BinaryMessenger *messenger() const = 0;
    virtual TextureRegistry *textures() const = 0;
    virtual QWidget *view() const = 0;
    // The registrar does not own the listener; the plug-in keeps it alive.
    virtual void addApplicationEventListener(ApplicationEventListener *listener) = 0;
};

class PluginRegistry {
public:
    virtual ~PluginRegistry() = default;
    // Returns nullptr when a registrar for this key was handed out before:
    // each plug-in registers once per engine.
    virtual PluginRegistrar *registrarForPlugin(const QString &key) = 0;
    virtual bool hasPlugin(const QString &key) const = 0;
};

} // namespace quorvel::engine
