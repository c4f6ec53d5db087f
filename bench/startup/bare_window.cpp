// The yardstick of the start-up benchmark: a bare Qt window of the program's
// size, reporting its first paint as the program does.

#include "runner/first_paint_probe.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    quorvel::runner::installFirstPaintProbe(&application, "QWidget");
    QWidget window;
    window.resize(1280, 900);
    window.show();
    return QApplication::exec();
}
