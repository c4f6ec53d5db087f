// Renders every registered screen, light and dark, at 1280 x 900 and
// 800 x 900, into PNG files: gallery <output folder> [name filter]

#include "app/core/api/api_service.h"
#include "app/root/app_root.h"
#include "app/root/app_screens.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/theme/theme_controller.h"
#include "tools/gallery/gallery_registry.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QPixmap>
#include <QTextStream>
#include <QWidget>

#include <algorithm>
#include <cstdio>

using namespace quorvel;

namespace {

// Lets layouts, posted events and deferred deletes run; fixture screens do
// not wait for anything else.
void settle() {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 150) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

int main(int argc, char *argv[]) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!qEnvironmentVariableIsSet("QT_LOGGING_RULES"))
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: gallery <output folder> [name filter]\n");
        return 2;
    }
    const QDir out(args.at(1));
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(out.path()));
        return 1;
    }
    const QString filter = args.value(2);

    // The pictures' one service; shells and tiles open other areas' screens
    // on it, as in the program.
    app::ApiService api;
    app::registerAppScreens(api);
    QWidget window;
    window.resize(1280, 900);
    app::AppRoot root(&window, [] { return new QWidget; });
    window.show();
    // Nothing is hovered in the pictures.
    QCursor::setPos(-100, -100);
    auto *controller = toolkit::ThemeController::instance();
    toolkit::Navigator *navigator = root.navigator();

    int written = 0;
    for (const auto &screen : gallery::screens()) {
        if (!filter.isEmpty() && !screen.name.contains(filter))
            continue;
        for (const bool dark : {false, true}) {
            controller->setMode(dark ? toolkit::ThemeMode::Dark : toolkit::ThemeMode::Light);
            for (const int width : {1280, 800}) {
                const QSize size(width, 900);
                window.resize(size);
                navigator->overlays()->closeAll();
                navigator->replaceAll(new QWidget);
                settle();
                // After the settle: a page of the last picture may still have said something.
                navigator->snackBars()->clear();
                screen.setup(gallery::GalleryContext(api, navigator, dark, size));
                settle();
                const QString file = out.filePath(
                    QStringLiteral("%1-%2-%3.png")
                        .arg(screen.name, dark ? QStringLiteral("dark") : QStringLiteral("light"))
                        .arg(width));
                if (!window.grab().save(file)) {
                    std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                    return 1;
                }
                ++written;
            }
        }
    }
    // The last picture's overlays and pages close while the loop still runs:
    // whoever waits for them (a menu sheet's task) ends instead of leaking.
    navigator->overlays()->closeAll();
    navigator->replaceAll(new QWidget);
    settle();
    QTextStream(stdout) << written << " images written to " << out.absolutePath() << Qt::endl;
    return 0;
}
