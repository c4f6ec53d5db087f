#pragma once

// A user's double click on a widget, delivered through its window as the
// window system does, so the widget under the pointer receives each event
// (an overlay that the first click opened takes the second).

#include <QTest>
#include <QWidget>
#include <QWindow>

namespace quorvel::test {

enum class DoubleClick {
    QTestDClick, // QTest::mouseDClick on the window
    Presses,     // press, release, press, release 60 ms apart: Qt makes the double click
};

inline void doubleClick(QWidget *widget, QPoint pos, DoubleClick how) {
    QWindow *window = widget->window()->windowHandle();
    const QPoint local = window->mapFromGlobal(widget->mapToGlobal(pos));
    if (how == DoubleClick::QTestDClick) {
        QTest::mouseDClick(window, Qt::LeftButton, {}, local);
        return;
    }
    const QPointF global = window->mapToGlobal(local);
    const auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
        QTest::lastMouseTimestamp += 60;
        qt_handleMouseEvent(window, local, global, held, Qt::LeftButton, type, {}, QTest::lastMouseTimestamp);
        QCoreApplication::processEvents();
    };
    for (int i = 0; i < 2; ++i) {
        send(QEvent::MouseButtonPress, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
    }
    // Later clicks are no part of this one.
    QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
}

// The column "how" (int) with a row for each kind of double click.
inline void addDoubleClickRows() {
    QTest::addColumn<int>("how");
    QTest::newRow("QTest double click") << int(DoubleClick::QTestDClick);
    QTest::newRow("press, release, press, release") << int(DoubleClick::Presses);
}

} // namespace quorvel::test
