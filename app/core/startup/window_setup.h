#pragma once

#include "app/core/platform/display_query.h"

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace quorvel::app {

class WindowManager;
class DisplayQuery;

// The fixed shape of the main window; no other window option is set.
struct MainWindowOptions {
    static constexpr double kWidth = 1280;
    static constexpr double kHeight = 900;
    static constexpr double kMinimumWidth = 1000;
    static constexpr double kMinimumHeight = 700;
    static QString title() { return QStringLiteral("Quorvel Portal"); }
};

// Where a window of `windowSize` goes to be centred in the visible area of
// the display under the cursor, or of the primary display when no display
// contains the cursor.
QPointF centredWindowPosition(const QSizeF &windowSize, const QPointF &cursor, const QList<Display> &displays,
                              const Display &primary);
// The display whose whole area contains the point, if any.
std::optional<Display> displayContaining(const QPointF &point, const QList<Display> &displays);

// Brings the main window into its fixed shape through the window manager and
// the display query, then runs `ready`. A failing call ends the set-up at
// that step (the error propagates to the caller, who does not wait for it).
QCoro::Task<> setUpMainWindow(const WindowManager &windows, const DisplayQuery &displays,
                              std::function<QCoro::Task<>()> ready);

// The callback handed to setUpMainWindow: restore when minimised, show as
// the active window, focus it.
QCoro::Task<> showMainWindow(const WindowManager &windows);

// Starts the set-up without waiting for it; a failure is logged and the
// window keeps the size and place it had.
void startMainWindowSetUp(const WindowManager &windows, const DisplayQuery &displays);

} // namespace quorvel::app
