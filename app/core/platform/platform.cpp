#include "app/core/platform/platform.h"

#include "engine/binary_messenger.h"

#include <QPointer>

namespace quorvel::app {

namespace {
QPointer<engine::BinaryMessenger> &installed()
{
    static QPointer<engine::BinaryMessenger> messenger;
    return messenger;
}
} // namespace

void Platform::install(engine::BinaryMessenger *appMessenger)
{
    installed() = appMessenger;
}

engine::BinaryMessenger *Platform::messenger()
{
    return installed();
}

} // namespace quorvel::app
