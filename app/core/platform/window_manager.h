#pragma once

#include <QCborValue>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quorvel::engine {
class BinaryMessenger;
}

namespace quorvel::app {

// Application half of the window manager: the main window's state, bounds
// (its content area in logical pixels, in screen coordinates), minimum size
// and title. Every call may fail with engine::PlatformException (for
// example "no-window") or engine::MissingPluginException.
class WindowManager {
public:
    // On Platform::messenger().
    WindowManager();
    explicit WindowManager(engine::BinaryMessenger *messenger);

    QCoro::Task<> ensureInitialized() const;
    QCoro::Task<> waitUntilReadyToShow() const;

    QCoro::Task<bool> isFullScreen() const;
    QCoro::Task<> setFullScreen(bool fullScreen) const;
    QCoro::Task<bool> isMaximized() const;
    QCoro::Task<> maximize() const;
    QCoro::Task<> unmaximize() const;
    QCoro::Task<bool> isMinimized() const;
    QCoro::Task<> minimize() const;
    QCoro::Task<> restore() const; // leaves the minimised state

    // Either part may be left out; the window keeps what is not given.
    QCoro::Task<> setBounds(std::optional<QPointF> position, std::optional<QSizeF> size,
                            bool animate = false) const;
    QCoro::Task<QRectF> getBounds() const;
    QCoro::Task<> setMinimumSize(QSizeF size) const;
    QCoro::Task<QSizeF> getMinimumSize() const;
    QCoro::Task<> setTitle(QString title) const;
    QCoro::Task<QString> getTitle() const;

    QCoro::Task<> show(bool inactive = false) const;
    QCoro::Task<> focus() const;
    QCoro::Task<bool> isVisible() const;
    QCoro::Task<bool> isFocused() const;
    QCoro::Task<> close() const;

private:
    QCoro::Task<> invoke(const char *method, const QCborValue &arguments) const;
    QCoro::Task<bool> askFlag(const char *method) const;
    engine::BinaryMessenger *m_messenger;
};

} // namespace quorvel::app
