/*
 * Keeps the installed messenger and texture object in function-local statics held by QPointer, so
 * a destroyed object reads back as null instead of a dangling pointer. The orientation and haptic
 * requests do nothing.
 */
#include "app/core/platform/platform.h"

#include "engine/binary_messenger.h"

#include <QPointer>

namespace quorvel::app {

namespace {
// Built on first use, then shared by every install and read.
QPointer<engine::BinaryMessenger> &installed() {
    static QPointer<engine::BinaryMessenger> messenger;
    return messenger;
}

QPointer<QObject> &installedTextures() {
    static QPointer<QObject> textures;
    return textures;
}
} // namespace

void Platform::install(engine::BinaryMessenger *appMessenger) {
    // A later install replaces the earlier messenger. Objects built before that keep the one they
    // already read.
    installed() = appMessenger;
}

engine::BinaryMessenger *Platform::messenger() {
    return installed();
}

void Platform::installTextures(QObject *textures) {
    installedTextures() = textures;
}

QObject *Platform::textures() {
    return installedTextures();
}

void Platform::setPreferredOrientations(const QList<DeviceOrientation> &) {}

void Platform::hapticFeedback(HapticFeedback) {}

} // namespace quorvel::app
