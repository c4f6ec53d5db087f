/*
 * Answers the window manager channel by looking the method name up in a table of operations built
 * once, then running the found operation on the top-level window that holds the engine's view. The
 * handler keeps the view through a QPointer and finds the window anew on every call, so a call
 * after the view is gone ends with the no-window error and touches nothing. Operations read their
 * arguments through CallArgs and answer wrong or out-of-range ones with bad-args. They change the
 * window only through QWidget, so the state queries read what Qt records.
 */
#include "plugins/window_manager/window_manager_plugin.h"

#include "plugins/common/call_args.h"
#include "plugins/common/channel_codes.h"
#include "plugins/window_manager/window_manager_channel.h"

#include "engine/method_channel.h"
#include "engine/plugin_registry.h"

#include <QCborMap>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace quorvel::plugins {

namespace {

namespace wm = window_manager;

// Channel names and keys are Latin-1 literals; every map key and argument name goes through this
// conversion.
QString arg(const char *name) {
    return QString::fromLatin1(name);
}

// A size or a position from the channel: finite, and for sizes not negative
// and within what Qt accepts for a widget.
bool sizeInRange(const std::optional<double> &value) {
    // An absent value passes, since setBounds then keeps the current one. NaN fails both
    // comparisons and infinity exceeds QWIDGETSIZE_MAX (16777215), so only finite values from 0 to
    // 16777215 pass.
    return !value || (*value >= 0 && *value <= QWIDGETSIZE_MAX);
}

// Same rule for positions, except that negative values down to -QWIDGETSIZE_MAX pass, so a window
// can be placed left of or above the origin.
bool positionInRange(const std::optional<double> &value) {
    return !value || (*value >= -QWIDGETSIZE_MAX && *value <= QWIDGETSIZE_MAX);
}

// Each bad-args answer carries a message that names the arguments expected.
void badArguments(const engine::MethodResult &result, const QString &what) {
    result.error(QString::fromLatin1(kBadArguments), what);
}

// Reads the whole state, changes one flag and writes all flags back. With WindowMaximized and
// WindowFullScreen both set, leaving full screen leaves WindowMaximized set.
void setStateFlag(QWidget *window, Qt::WindowState flag, bool on) {
    Qt::WindowStates states = window->windowState();
    states.setFlag(flag, on);
    window->setWindowState(states);
}

using Operation = std::function<void(QWidget *window, CallArgs &args, const engine::MethodResult &result)>;

// Builds an operation that ignores its arguments and answers the query's flag for the window.
Operation answerFlag(bool (*query)(const QWidget *)) {
    return [query](QWidget *window, CallArgs &, const engine::MethodResult &result) {
        result.success(query(window));
    };
}

// Builds an operation that sets or clears one state flag through setStateFlag and answers null.
// For example, restore clears only WindowMinimized.
Operation changeState(Qt::WindowState flag, bool on) {
    return [flag, on](QWidget *window, CallArgs &, const engine::MethodResult &result) {
        setStateFlag(window, flag, on);
        result.success();
    };
}

// Starts from the current geometry and replaces only the given parts, each rounded with qRound.
// With geometry (200, 120, 1280, 900) and {width: 800.6}, the target is (200, 120, 801, 900).
// moveLeft and moveTop keep the size; setWidth and setHeight keep the top-left corner.
void setBounds(QWidget *window, CallArgs &args, const engine::MethodResult &result) {
    const std::optional<double> x = args.number(arg(wm::kArgX));
    const std::optional<double> y = args.number(arg(wm::kArgY));
    const std::optional<double> width = args.number(arg(wm::kArgWidth));
    const std::optional<double> height = args.number(arg(wm::kArgHeight));
    // Read only so that args.valid() also covers animate and devicePixelRatio; their values are
    // never used.
    args.flag(arg(wm::kArgAnimate));
    args.number(arg(wm::kArgDevicePixelRatio));
    if (!args.valid() || !positionInRange(x) || !positionInRange(y) || !sizeInRange(width) ||
        !sizeInRange(height)) {
        badArguments(result, QStringLiteral("x, y, width and height must be numbers in range."));
        return;
    }
    // geometry() is the content area without the frame, the same area that getBounds reports.
    QRect target = window->geometry();
    if (x)
        target.moveLeft(qRound(*x));
    if (y)
        target.moveTop(qRound(*y));
    if (width)
        target.setWidth(qRound(*width));
    if (height)
        target.setHeight(qRound(*height));
    // QWidget keeps the size within the minimum size.
    window->setGeometry(target);
    result.success();
}

void setMinimumSize(QWidget *window, CallArgs &args, const engine::MethodResult &result) {
    const std::optional<double> width = args.number(arg(wm::kArgWidth));
    const std::optional<double> height = args.number(arg(wm::kArgHeight));
    // Unlike setBounds, both width and height are required here; an absent one is bad-args.
    if (!args.valid() || !width || !height || !sizeInRange(width) || !sizeInRange(height)) {
        badArguments(result, QStringLiteral("width and height must be numbers in range."));
        return;
    }
    // Rounded like setBounds: 639.5 becomes 640.
    window->setMinimumSize(qRound(*width), qRound(*height));
    result.success();
}

void setTitle(QWidget *window, CallArgs &args, const engine::MethodResult &result) {
    const std::optional<QString> title = args.text(arg(wm::kArgTitle));
    if (!args.valid() || !title) {
        badArguments(result, QStringLiteral("title must be a text."));
        return;
    }
    window->setWindowTitle(*title);
    result.success();
}

void show(QWidget *window, CallArgs &args, const engine::MethodResult &result) {
    const bool inactive = args.flag(arg(wm::kArgInactive)).value_or(false);
    if (!args.valid()) {
        badArguments(result, QStringLiteral("inactive must be a flag."));
        return;
    }
    // The attribute is set on every call, true or false, so an earlier inactive show does not stop
    // a later default show from activating the window.
    window->setAttribute(Qt::WA_ShowWithoutActivating, inactive);
    window->show();
    // A default show also raises and activates the window, as focus does.
    if (!inactive) {
        window->raise();
        window->activateWindow();
    }
    result.success();
}

// Built once, as a function-local static, on the first call. The handler answers a method name
// missing from this table as not implemented.
const QHash<QString, Operation> &operations() {
    static const QHash<QString, Operation> table{
        {arg(wm::kEnsureInitialized),
         [](QWidget *, CallArgs &, const engine::MethodResult &r) {
             // Nothing needs preparing on this side, so the answer is null at once.
             r.success();
         }},
        // Qt can shape and show a widget as soon as it exists; the answer
        // arrives after the event loop has run, which is all that is needed.
        {arg(wm::kWaitUntilReadyToShow),
         [](QWidget *, CallArgs &, const engine::MethodResult &r) {
             r.success();
         }},
        {arg(wm::kIsFullScreen), answerFlag([](const QWidget *w) { return w->isFullScreen(); })},
        {arg(wm::kSetFullScreen),
         [](QWidget *window, CallArgs &args, const engine::MethodResult &result) {
             const std::optional<bool> on = args.flag(arg(wm::kArgFullScreen));
             // Here the flag is required; an absent or non-flag fullScreen is bad-args.
             if (!args.valid() || !on) {
                 badArguments(result, QStringLiteral("fullScreen must be a flag."));
                 return;
             }
             setStateFlag(window, Qt::WindowFullScreen, *on);
             result.success();
         }},
        {arg(wm::kIsMaximized), answerFlag([](const QWidget *w) { return w->isMaximized(); })},
        {arg(wm::kMaximize), changeState(Qt::WindowMaximized, true)},
        {arg(wm::kUnmaximize), changeState(Qt::WindowMaximized, false)},
        {arg(wm::kIsMinimized), answerFlag([](const QWidget *w) { return w->isMinimized(); })},
        {arg(wm::kMinimize), changeState(Qt::WindowMinimized, true)},
        {arg(wm::kRestore), changeState(Qt::WindowMinimized, false)},
        {arg(wm::kSetBounds), setBounds},
        {arg(wm::kGetBounds),
         [](QWidget *window, CallArgs &, const engine::MethodResult &result) {
             const QRect bounds = window->geometry();
             // The integer geometry is sent as reals, matching the channel's real-valued bounds.
             result.success(QCborMap{{arg(wm::kArgX), double(bounds.x())},
                                     {arg(wm::kArgY), double(bounds.y())},
                                     {arg(wm::kArgWidth), double(bounds.width())},
                                     {arg(wm::kArgHeight), double(bounds.height())}});
         }},
        {arg(wm::kSetMinimumSize), setMinimumSize},
        {arg(wm::kGetMinimumSize),
         [](QWidget *window, CallArgs &, const engine::MethodResult &result) {
             const QSize size = window->minimumSize();
             result.success(QCborMap{{arg(wm::kArgWidth), double(size.width())},
                                     {arg(wm::kArgHeight), double(size.height())}});
         }},
        {arg(wm::kSetTitle), setTitle},
        {arg(wm::kGetTitle),
         [](QWidget *window, CallArgs &, const engine::MethodResult &result) {
             result.success(window->windowTitle());
         }},
        {arg(wm::kShow), show},
        {arg(wm::kFocus),
         [](QWidget *window, CallArgs &, const engine::MethodResult &result) {
             window->raise();
             window->activateWindow();
             result.success();
         }},
        {arg(wm::kIsVisible), answerFlag([](const QWidget *w) { return w->isVisible(); })},
        {arg(wm::kIsFocused), answerFlag([](const QWidget *w) { return w->isActiveWindow(); })},
        {arg(wm::kClose),
         [](QWidget *window, CallArgs &, const engine::MethodResult &result) {
             // The answer is sent before close(), so it goes out before the window's close
             // handling runs.
             result.success();
             window->close();
         }},
    };
    return table;
}

} // namespace

void registerWindowManagerPlugin(engine::PluginRegistrar *registrar) {
    engine::MethodChannel channel(registrar->messenger(), QString::fromLatin1(wm::kChannel));
    // Becomes null once the view is deleted, which the handler checks on every call.
    QPointer<QWidget> view = registrar->view();
    channel.setMethodCallHandler([view](const engine::MethodCall &call, const engine::MethodResult &result) {
        // The lookup comes first, so an unknown method gets notImplemented even when no window
        // exists.
        const auto operation = operations().constFind(call.method);
        if (operation == operations().constEnd()) {
            result.notImplemented();
            return;
        }
        // window() is the top-level widget that contains the view.
        QWidget *window = view ? view->window() : nullptr;
        if (!window) {
            result.error(QString::fromLatin1(kNoWindow), QStringLiteral("The main window is gone."));
            return;
        }
        // Operations take the arguments by reference, because reading them records whether they
        // were valid.
        CallArgs args(call.arguments);
        (*operation)(window, args, result);
    });
}

} // namespace quorvel::plugins
