/*
 * Puts the main window into its fixed shape at start. setUpMainWindow leaves the full-screen,
 * maximised and minimised states and sets the 1280×900 size. It then centres the window on the
 * display under the cursor, or on the primary display, applies the minimum size and title, and
 * hands over to showMainWindow. startMainWindowSetUp launches all of this through runSetUp, which
 * catches and logs any failure.
 */
#include "app/core/startup/window_setup.h"

#include "app/core/platform/window_manager.h"

#include <QLoggingCategory>
#include <QRectF>

#include <exception>

Q_LOGGING_CATEGORY(lcStartup, "quorvel.startup")

namespace quorvel::app {

namespace {

QRectF wholeArea(const Display &display) {
    // A display without a position falls back to its visible origin, and without either to (0,0).
    // For example, visiblePosition (0,25) and size 1920×1080 give the area (0,25,1920,1080).
    const QPointF topLeft = display.position.value_or(display.visiblePosition.value_or(QPointF()));
    return {topLeft, display.size};
}

QRectF visibleArea(const Display &display) {
    // The visible area is used only when both visible values are present; with just one of them,
    // the whole area is used.
    if (display.visiblePosition && display.visibleSize)
        return {*display.visiblePosition, *display.visibleSize};
    return wholeArea(display);
}

} // namespace

std::optional<Display> displayContaining(const QPointF &point, const QList<Display> &displays) {
    for (const Display &display : displays) {
        if (wholeArea(display).contains(point))
            return display;
    }
    return std::nullopt;
}

QPointF centredWindowPosition(const QSizeF &windowSize, const QPointF &cursor, const QList<Display> &displays,
                              const Display &primary) {
    const QRectF area = visibleArea(displayContaining(cursor, displays).value_or(primary));
    // For example, a 1280×900 window in a visible area at (0,25) sized 1920×1055 goes to (320,
    // 102.5). A window larger than the area gets a position left of or above the area.
    return {area.x() + (area.width() - windowSize.width()) / 2,
            area.y() + (area.height() - windowSize.height()) / 2};
}

QCoro::Task<> setUpMainWindow(const WindowManager &windows, const DisplayQuery &displays,
                              std::function<QCoro::Task<>()> ready) {
    // Each result goes to a named local first: GCC 12 miscompiles co_await
    // inside a condition.
    co_await windows.waitUntilReadyToShow();
    const bool fullScreen = co_await windows.isFullScreen();
    if (fullScreen)
        co_await windows.setFullScreen(false);
    const bool maximized = co_await windows.isMaximized();
    if (maximized)
        co_await windows.unmaximize();
    const bool minimized = co_await windows.isMinimized();
    if (minimized)
        co_await windows.restore();
    co_await windows.setBounds(std::nullopt, QSizeF(MainWindowOptions::kWidth, MainWindowOptions::kHeight));

    // Centring uses the bounds read back from the window manager, not the size that was requested.
    const QRectF bounds = co_await windows.getBounds();
    const QPointF cursor = co_await displays.getCursorScreenPoint();
    const QList<Display> all = co_await displays.getAllDisplays();
    const std::optional<Display> underCursor = displayContaining(cursor, all);
    Display target;
    if (underCursor)
        target = *underCursor;
    else
        target = co_await displays.getPrimaryDisplay();
    // The target is already chosen, so it is passed both as the only display and as the fallback;
    // the lookup inside returns it either way.
    const QPointF position = centredWindowPosition(bounds.size(), cursor, {target}, target);
    co_await windows.setBounds(position, std::nullopt);

    co_await windows.setMinimumSize(
        QSizeF(MainWindowOptions::kMinimumWidth, MainWindowOptions::kMinimumHeight));
    co_await windows.setTitle(MainWindowOptions::title());
    co_await ready();
}

QCoro::Task<> showMainWindow(const WindowManager &windows) {
    const bool minimized = co_await windows.isMinimized();
    if (minimized)
        co_await windows.restore();
    co_await windows.show(false);
    co_await windows.focus();
}

namespace {

QCoro::Task<> runSetUp(WindowManager windows, DisplayQuery displays) {
    try {
        // The lambda holds its own copy of the window manager, so the callback does not depend on
        // the parameter it was built from.
        co_await setUpMainWindow(windows, displays, [windows]() { return showMainWindow(windows); });
    } catch (const std::exception &error) {
        qCWarning(lcStartup) << "Window set-up stopped:" << error.what();
    }
}

} // namespace

void startMainWindowSetUp(const WindowManager &windows, const DisplayQuery &displays) {
    // The returned task is not awaited; runSetUp keeps its own copies of both arguments, which it
    // still needs after this function returns.
    runSetUp(windows, displays);
}

} // namespace quorvel::app
