#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace quorvel::toolkit {

// The width a breakpoint is defined on: the window's (the area the
// application draws into) or the widget's own.
int windowWidth(const QWidget *widget);
int windowHeight(const QWidget *widget);
int widgetWidth(const QWidget *widget);

// The band a width falls into: 0 below the first breakpoint, 1 from the first
// to below the second, and so on. Breakpoints are ascending.
int bandOf(int width, const QList<int> &breakpoints);

// Reports when the watched width crosses one of the breakpoints (bandChanged)
// and every width change (widthChanged). For WidthSource::Window it follows
// the widget into whatever window it is shown in.
enum class WidthSource { Window, Widget };

class BreakpointWatcher : public QObject {
    Q_OBJECT
public:
    BreakpointWatcher(QWidget *widget, WidthSource source, QList<int> breakpoints);

    int width() const;
    int band() const { return m_band; }
    bool isAtLeast(int breakpoint) const { return width() >= breakpoint; }

Q_SIGNALS:
    void widthChanged(int width);
    void bandChanged(int band);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void attach();
    void update();

    QPointer<QWidget> m_widget;
    QPointer<QWidget> m_window;
    WidthSource m_source;
    QList<int> m_breakpoints;
    int m_width = -1;
    int m_band = -1;
};

} // namespace quorvel::toolkit
