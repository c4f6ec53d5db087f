/*
 * Turns the width of a widget or of its top-level window into a band index against ascending
 * breakpoints. The watcher filters events on the widget and, in window mode, on its current
 * window; attach() moves that filter when a show or parent change puts the widget in another
 * window. Each resize leads to update(), which emits widthChanged on any width change and
 * bandChanged only when the band differs.
 */
#include "toolkit/core/breakpoints.h"

#include <QEvent>
#include <QWidget>

namespace quorvel::toolkit {

int windowWidth(const QWidget *widget) {
    return widget ? widget->window()->width() : 0;
}

int windowHeight(const QWidget *widget) {
    return widget ? widget->window()->height() : 0;
}

int widgetWidth(const QWidget *widget) {
    return widget ? widget->width() : 0;
}

// Counts the breakpoints reached; a width equal to a breakpoint is in the upper band: with {600,
// 900}, width 700 gives 1 and 900 gives 2.
int bandOf(int width, const QList<int> &breakpoints) {
    int band = 0;
    for (int b : breakpoints) {
        if (width < b)
            break;
        ++band;
    }
    return band;
}

BreakpointWatcher::BreakpointWatcher(QWidget *widget, WidthSource source, QList<int> breakpoints)
    : QObject(widget)
    , m_widget(widget)
    , m_source(source)
    , m_breakpoints(std::move(breakpoints)) {
    widget->installEventFilter(this);
    attach();
    // The starting width and band are stored without emitting, so signals only report later
    // changes.
    m_width = width();
    m_band = bandOf(m_width, m_breakpoints);
}

int BreakpointWatcher::width() const {
    if (!m_widget)
        return 0;
    return m_source == WidthSource::Window ? windowWidth(m_widget) : widgetWidth(m_widget);
}

void BreakpointWatcher::attach() {
    if (m_source != WidthSource::Window || !m_widget)
        return;
    QWidget *window = m_widget->window();
    // The same window again needs no new filter.
    if (window == m_window)
        return;
    // The widget's own filter stays; only a window filter that is not the widget is removed.
    if (m_window && m_window != m_widget)
        m_window->removeEventFilter(this);
    m_window = window;
    if (window != m_widget)
        window->installEventFilter(this);
}

bool BreakpointWatcher::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::Show:
        // A show or parent change can move the widget into another window, so the filter is moved
        // before the width is read again.
        if (watched == m_widget) {
            attach();
            update();
        }
        break;
    case QEvent::Resize:
        // Resizes come from both the widget and its window; update() ignores ones that leave the
        // width unchanged.
        update();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void BreakpointWatcher::update() {
    const int w = width();
    if (w == m_width)
        return;
    m_width = w;
    Q_EMIT widthChanged(w);
    const int band = bandOf(w, m_breakpoints);
    if (band != m_band) {
        m_band = band;
        Q_EMIT bandChanged(band);
    }
}

} // namespace quorvel::toolkit
