/*
 * Forwards operations on the main window to the native window manager over one method channel.
 * Commands go through invoke, which awaits completion and ignores any value. Yes/no queries go
 * through askFlag. Bounds, minimum size and title are read back through a reader that turns the
 * reply into a typed value. Calls without parameters send CBOR null; the others send a map of
 * named fields.
 */
#include "app/core/platform/window_manager.h"

#include "app/core/platform/platform.h"
#include "app/core/platform/platform_call.h"
#include "plugins/window_manager/window_manager_channel.h"

#include <QCborMap>

namespace quorvel::app {

namespace {

namespace wm = plugins::window_manager;

QString channel() {
    return QString::fromLatin1(wm::kChannel);
}

// Position and size are both read from the same reply, so that reply must carry the point fields
// and the size fields together.
std::optional<QRectF> readRect(const QCborValue &reply) {
    const std::optional<QPointF> position = platform_call::readPoint(reply);
    const std::optional<QSizeF> size = platform_call::readSize(reply);
    // If either part is missing or unreadable, the whole reply is rejected rather than
    // half-filled.
    if (!position || !size)
        return std::nullopt;
    return QRectF(*position, *size);
}

} // namespace

WindowManager::WindowManager()
    : WindowManager(Platform::messenger()) {}

WindowManager::WindowManager(engine::BinaryMessenger *messenger)
    : m_messenger(messenger) {}

// Shared path for every command whose reply carries no value to read.
QCoro::Task<> WindowManager::invoke(const char *method, const QCborValue &arguments) const {
    return platform_call::callForEffect(m_messenger, channel(), QString::fromLatin1(method), arguments);
}

// Shared path for parameterless queries whose reply is read as a bool.
QCoro::Task<bool> WindowManager::askFlag(const char *method) const {
    return platform_call::callAndRead<bool>(m_messenger, channel(), QString::fromLatin1(method),
                                            QCborValue(nullptr), platform_call::readFlag);
}

QCoro::Task<> WindowManager::ensureInitialized() const {
    return invoke(wm::kEnsureInitialized, QCborValue(nullptr));
}

QCoro::Task<> WindowManager::waitUntilReadyToShow() const {
    return invoke(wm::kWaitUntilReadyToShow, QCborValue(nullptr));
}

QCoro::Task<bool> WindowManager::isFullScreen() const {
    return askFlag(wm::kIsFullScreen);
}

QCoro::Task<> WindowManager::setFullScreen(bool fullScreen) const {
    return invoke(wm::kSetFullScreen, QCborMap{{QLatin1String(wm::kArgFullScreen), fullScreen}});
}

QCoro::Task<bool> WindowManager::isMaximized() const {
    return askFlag(wm::kIsMaximized);
}

QCoro::Task<> WindowManager::maximize() const {
    return invoke(wm::kMaximize, QCborValue(nullptr));
}

QCoro::Task<> WindowManager::unmaximize() const {
    return invoke(wm::kUnmaximize, QCborValue(nullptr));
}

QCoro::Task<bool> WindowManager::isMinimized() const {
    return askFlag(wm::kIsMinimized);
}

QCoro::Task<> WindowManager::minimize() const {
    return invoke(wm::kMinimize, QCborValue(nullptr));
}

QCoro::Task<> WindowManager::restore() const {
    return invoke(wm::kRestore, QCborValue(nullptr));
}

QCoro::Task<> WindowManager::setBounds(std::optional<QPointF> position, std::optional<QSizeF> size,
                                       bool animate) const {
    // animate is sent on every call. Position and size are each added only when given, and always
    // as a pair.
    QCborMap arguments{{QLatin1String(wm::kArgAnimate), animate}};
    // For example, setBounds(std::nullopt, QSizeF(800, 600)) sends animate, width 800 and height
    // 600, with no x or y, so the window keeps its position.
    if (position) {
        arguments.insert(QLatin1String(wm::kArgX), position->x());
        arguments.insert(QLatin1String(wm::kArgY), position->y());
    }
    if (size) {
        arguments.insert(QLatin1String(wm::kArgWidth), size->width());
        arguments.insert(QLatin1String(wm::kArgHeight), size->height());
    }
    return invoke(wm::kSetBounds, arguments);
}

// The reply must hold a full rectangle, read by readRect above.
QCoro::Task<QRectF> WindowManager::getBounds() const {
    return platform_call::callAndRead<QRectF>(m_messenger, channel(), QString::fromLatin1(wm::kGetBounds),
                                              QCborValue(nullptr), readRect);
}

QCoro::Task<> WindowManager::setMinimumSize(QSizeF size) const {
    // Width and height are always sent together; there is no call to set just one.
    return invoke(wm::kSetMinimumSize, QCborMap{{QLatin1String(wm::kArgWidth), size.width()},
                                                {QLatin1String(wm::kArgHeight), size.height()}});
}

QCoro::Task<QSizeF> WindowManager::getMinimumSize() const {
    return platform_call::callAndRead<QSizeF>(m_messenger, channel(),
                                              QString::fromLatin1(wm::kGetMinimumSize), QCborValue(nullptr),
                                              platform_call::readSize);
}

QCoro::Task<> WindowManager::setTitle(QString title) const {
    return invoke(wm::kSetTitle, QCborMap{{QLatin1String(wm::kArgTitle), title}});
}

QCoro::Task<QString> WindowManager::getTitle() const {
    return platform_call::callAndRead<QString>(m_messenger, channel(), QString::fromLatin1(wm::kGetTitle),
                                               QCborValue(nullptr), platform_call::readText);
}

// With inactive true the window is shown without being made active; the default of false shows it
// normally.
QCoro::Task<> WindowManager::show(bool inactive) const {
    return invoke(wm::kShow, QCborMap{{QLatin1String(wm::kArgInactive), inactive}});
}

QCoro::Task<> WindowManager::focus() const {
    return invoke(wm::kFocus, QCborValue(nullptr));
}

QCoro::Task<bool> WindowManager::isVisible() const {
    return askFlag(wm::kIsVisible);
}

QCoro::Task<bool> WindowManager::isFocused() const {
    return askFlag(wm::kIsFocused);
}

QCoro::Task<> WindowManager::close() const {
    return invoke(wm::kClose, QCborValue(nullptr));
}

} // namespace quorvel::app
