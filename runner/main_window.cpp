/*
 * Builds the main window. It sets the start frame, makes the engine's view controller the central
 * widget, then registers the plug-ins with that controller as the registry.
 */
#include "runner/main_window.h"

#include "engine/view_controller.h"
#include "runner/generated_plugin_registrant.h"

namespace quorvel::runner {

QRect MainWindow::initialFrame() {
    return {200, 120, 1280, 900};
}

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent) {
    setObjectName(QStringLiteral("mainWindow"));
    setGeometry(initialFrame());
    awakeFromNib();
}

void MainWindow::awakeFromNib() {
    m_viewController = new engine::ViewController();
    // setCentralWidget may resize the window to its new content, so the frame is kept and set
    // again to hold initialFrame.
    const QRect frame = geometry();
    setCentralWidget(m_viewController);
    setGeometry(frame);
    RegisterGeneratedPlugins(m_viewController);
}

} // namespace quorvel::runner
