#pragma once

#include <QList>
#include <QObject>

namespace quorvel::engine {
class BinaryMessenger;
class TextureRegistry;
} // namespace quorvel::engine

namespace quorvel::app {

enum class DeviceOrientation { PortraitUp, LandscapeLeft, PortraitDown, LandscapeRight };
enum class HapticFeedback { Light, Medium, Heavy, Selection };

// The App side of the engine's messenger, installed once by the entry point
// (tests install their own hub's App side). The application halves of the
// plug-ins reach their native halves through it.
class Platform {
public:
    static void install(engine::BinaryMessenger *appMessenger);
    static engine::BinaryMessenger *messenger();

    // The engine's textures (camera pictures that native halves publish);
    // null until the entry point installs them. Held as a QObject: the
    // registry's class lives in the engine's QtGui layer, which the core
    // does not link; the screen that shows textures casts it back.
    static void installTextures(QObject *textures);
    static QObject *textures();

    // A desktop window has no device orientation and the machine no haptic
    // engine: both requests are accepted and change nothing.
    static void setPreferredOrientations(const QList<DeviceOrientation> &orientations);
    static void hapticFeedback(HapticFeedback kind);
};

} // namespace quorvel::app
