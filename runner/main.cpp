/*
 * Creates the application and installs the first-paint probe before any window exists. It then
 * builds the main window and the delegate with the window's engine. When the view controller
 * reports appFailed, it prints the reason on stderr and exits with 1. Last, it shows the window
 * and runs the event loop.
 */
#include "engine/view_controller.h"
#include "runner/app_delegate.h"
#include "runner/first_paint_probe.h"
#include "runner/main_window.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quorvel"));
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    quorvel::runner::installFirstPaintProbeFromEnvironment(&application);

    quorvel::runner::MainWindow window;
    // Created after the window, because the engine comes from the window's view controller.
    quorvel::runner::AppDelegate delegate(&application, window.viewController()->engine());
    QObject::connect(window.viewController(), &quorvel::engine::ViewController::appFailed, &application,
                     [](const QString &reason) {
                         std::fprintf(stderr, "quorvel: %s\n", qPrintable(reason));
                         QCoreApplication::exit(1);
                     });
    window.show();
    return QApplication::exec();
}
