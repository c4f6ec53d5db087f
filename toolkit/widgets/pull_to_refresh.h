#pragma once

#include <QScrollArea>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <functional>

namespace quorvel::toolkit {

class Surface;
class Spinner;

// A vertical scroll area with pull-to-refresh. Pulling down past the top —
// dragging with the mouse while the content is scrolled to the top, or
// turning the wheel up there — beyond `threshold()` pixels starts the refresh
// action; a round indicator follows the pull and turns until the action's
// task has ended. F5 starts it from the keyboard while focus is inside.
//
// One refresh at a time: refresh() while one runs waits for its end and does
// not start the action again; a pull meanwhile is ignored. An exception of
// the action ends the refresh and reaches the caller of refresh() (a pull
// logs it).
class PullToRefreshArea : public QScrollArea {
    Q_OBJECT
public:
    explicit PullToRefreshArea(QWidget *parent = nullptr);
    ~PullToRefreshArea() override;

    void setOnRefresh(std::function<QCoro::Task<>()> action);

    // Runs the refresh action as a pull does; completes when it has ended.
    QCoro::Task<> refresh();
    bool isRefreshing() const { return m_refreshing; }

    // Pull distance that starts a refresh (logical pixels).
    int threshold() const { return m_threshold; }
    void setThreshold(int pixels);

    // The current pull, 0 when none (for the indicator and tests).
    qreal pullDistance() const { return m_pull; }

Q_SIGNALS:
    void refreshStarted();
    void refreshFinished();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool atTop() const;
    void setPull(qreal pixels);
    void releasePull();
    void placeIndicator();
    void startFromGesture();

    std::function<QCoro::Task<>()> m_action;
    Surface *m_indicator = nullptr;
    Spinner *m_spinner = nullptr;
    QTimer m_wheelIdle; // a pause in the wheel ends a wheel pull
    int m_threshold = 80;
    qreal m_pull = 0;
    bool m_dragging = false;
    qreal m_dragStartY = 0;
    bool m_refreshing = false;
};

} // namespace quorvel::toolkit
