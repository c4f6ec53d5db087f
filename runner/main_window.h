#pragma once

#include <QMainWindow>

namespace quorvel::engine {
class ViewController;
}

namespace quorvel::runner {

// The program's one window. Its set-up follows a fixed order: create the
// engine's view controller, keep the frame, make the controller the content,
// restore the frame, then register the plug-ins. The engine runs the App
// once the event loop starts.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    engine::ViewController *viewController() const { return m_viewController; }

    // The frame the window starts with, before the App shapes it.
    static QRect initialFrame();

private:
    void awakeFromNib();
    engine::ViewController *m_viewController = nullptr;
};

} // namespace quorvel::runner
