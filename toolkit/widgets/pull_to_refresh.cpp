/*
 * PullToRefreshArea turns a mouse drag or wheel movement at the top of the scroll area into a pull
 * distance. A floating indicator with a spinner follows that distance. Releasing the drag, or
 * pausing the wheel, at or beyond the threshold calls startFromGesture, which runs the refresh()
 * coroutine and logs its failure. refresh() sets m_refreshing, pins the indicator, awaits the
 * action, then hides it and emits refreshFinished; a second caller meanwhile only awaits that
 * signal. While m_refreshing is set, setPull does nothing and every gesture entry point is
 * ignored.
 */
#include "toolkit/widgets/pull_to_refresh.h"

#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/spinner.h"
#include "toolkit/widgets/surface.h"

#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <qcoro/qcorosignal.h>

#include <algorithm>
#include <exception>

namespace quorvel::toolkit {

Q_LOGGING_CATEGORY(lcPullToRefresh, "quorvel.toolkit.pulltorefresh")

namespace {
constexpr int indicatorSize = 40;
constexpr int restingOffset = 16; // where the indicator stays while refreshing
constexpr int wheelPause = 250;   // ms without wheel events that end a wheel pull
} // namespace

PullToRefreshArea::PullToRefreshArea(QWidget *parent)
    : QScrollArea(parent) {
    setObjectName(QStringLiteral("pullToRefresh"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);

    // The indicator is a child of the scroll area, not of its content, so it floats over the
    // viewport and does not scroll.
    m_indicator = new Surface(this);
    m_indicator->setObjectName(QStringLiteral("pullToRefreshIndicator"));
    m_indicator->setAccessibleName(tr("Refreshing"));
    m_indicator->setRadius(indicatorSize / 2.0);
    m_indicator->setElevation(3);
    m_indicator->setColor([](const ThemeData &theme) { return theme.colors.surface; });
    m_indicator->setFixedSize(indicatorSize, indicatorSize);
    auto *layout = new QVBoxLayout(m_indicator);
    layout->setContentsMargins(0, 0, 0, 0);
    m_spinner = new Spinner(m_indicator);
    m_spinner->setDiameter(24);
    m_spinner->setStrokeWidth(2.5);
    m_spinner->setColor(colors::primary());
    layout->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_indicator->hide();

    m_wheelIdle.setSingleShot(true);
    m_wheelIdle.setInterval(wheelPause);
    // A wheel pull has no release event, so the single-shot timer, restarted by each wheel step,
    // releases it after 250 ms of quiet.
    connect(&m_wheelIdle, &QTimer::timeout, this, [this]() { releasePull(); });
}

PullToRefreshArea::~PullToRefreshArea() {
    // Callers waiting in refresh() resume and see that the area is gone.
    if (m_refreshing)
        Q_EMIT refreshFinished();
}

void PullToRefreshArea::setOnRefresh(std::function<QCoro::Task<>()> action) {
    m_action = std::move(action);
}

void PullToRefreshArea::setThreshold(int pixels) {
    // At least 1, so setPull never divides by zero.
    m_threshold = std::max(1, pixels);
}

QCoro::Task<> PullToRefreshArea::refresh() {
    // The guard detects that the area was destroyed while the action was awaited.
    const QPointer<PullToRefreshArea> self = this;
    if (m_refreshing) {
        // The second caller resumes on the running refresh's refreshFinished and never starts the
        // action itself. The destructor emits refreshFinished too.
        co_await qCoro(this, &PullToRefreshArea::refreshFinished);
        co_return;
    }
    m_refreshing = true;
    m_pull = 0;
    m_spinner->setValue(std::nullopt);
    placeIndicator();
    m_indicator->show();
    m_indicator->raise();
    Q_EMIT refreshStarted();

    std::exception_ptr failure;
    if (m_action) {
        // A copy: the action may be replaced (or the area closed) while its
        // task runs, and a coroutine lambda needs its captures until the end.
        const std::function<QCoro::Task<>()> action = m_action;
        try {
            // Both a throw from the call and one from the awaited task are caught and kept, so the
            // cleanup below runs before the rethrow.
            QCoro::Task<> running = action();
            co_await running;
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // The area is gone, so no member may be touched, and its destructor has already emitted
    // refreshFinished.
    if (!self)
        co_return;
    m_refreshing = false;
    m_indicator->hide();
    Q_EMIT refreshFinished();
    // The rethrow comes after refreshFinished, so waiting callers are released even when the
    // action fails.
    if (failure)
        std::rethrow_exception(failure);
}

bool PullToRefreshArea::atTop() const {
    return verticalScrollBar()->value() <= verticalScrollBar()->minimum();
}

void PullToRefreshArea::setPull(qreal pixels) {
    if (m_refreshing)
        return;
    // Overpull stops at 1.5 thresholds, for example 120 px with the default 80.
    m_pull = std::clamp<qreal>(pixels, 0, m_threshold * 1.5);
    if (m_pull <= 0) {
        m_indicator->hide();
        return;
    }
    // Progress climbs to 0.8 at the threshold and stays there. Example: a 40 px pull of 80 gives
    // 0.4.
    m_spinner->setValue(std::min<qreal>(m_pull / m_threshold, 1.0) * 0.8);
    placeIndicator();
    m_indicator->show();
    m_indicator->raise();
}

void PullToRefreshArea::releasePull() {
    // Decided before setPull(0), which resets m_pull.
    const bool start = !m_refreshing && m_pull >= m_threshold;
    setPull(0);
    if (start)
        startFromGesture();
}

void PullToRefreshArea::startFromGesture() {
    // The area is passed as a parameter rather than captured. Parameters are copied into the
    // coroutine frame, while captures live in the temporary lambda object. Every exception is
    // logged here, so a failed gesture-started refresh does not propagate further.
    QCoro::Task<> run = [](PullToRefreshArea *area) -> QCoro::Task<> {
        try {
            QCoro::Task<> running = area->refresh();
            co_await running;
        } catch (const std::exception &error) {
            qCWarning(lcPullToRefresh) << "refresh failed:" << error.what();
        } catch (...) {
            qCWarning(lcPullToRefresh) << "refresh failed";
        }
    }(this);
}

void PullToRefreshArea::placeIndicator() {
    const QRect area = viewport()->geometry();
    // While refreshing the indicator sits 16 px below the viewport top. Otherwise its top is
    // min(pull, threshold) - 40, so pull 0 keeps it above the viewport and pull 80 puts it at 40.
    const int top =
        m_refreshing ? restingOffset : static_cast<int>(std::min<qreal>(m_pull, m_threshold)) - indicatorSize;
    m_indicator->move(area.left() + (area.width() - indicatorSize) / 2, area.top() + top);
}

void PullToRefreshArea::mousePressEvent(QMouseEvent *event) {
    // A drag is tracked only when it starts at the top and no refresh runs. The press still
    // reaches the base class.
    if (event->button() == Qt::LeftButton && atTop() && !m_refreshing) {
        m_dragging = true;
        m_dragStartY = event->position().y();
    }
    QScrollArea::mousePressEvent(event);
}

void PullToRefreshArea::mouseMoveEvent(QMouseEvent *event) {
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        // The pull is the vertical distance from the press, and upward movement clamps to 0.
        setPull(event->position().y() - m_dragStartY);
        event->accept();
        return;
    }
    QScrollArea::mouseMoveEvent(event);
}

void PullToRefreshArea::mouseReleaseEvent(QMouseEvent *event) {
    if (m_dragging && event->button() == Qt::LeftButton) {
        m_dragging = false;
        releasePull();
        event->accept();
        return;
    }
    QScrollArea::mouseReleaseEvent(event);
}

void PullToRefreshArea::wheelEvent(QWheelEvent *event) {
    // Pixel deltas come from touchpads; a wheel notch (120) pulls 40 px.
    const qreal delta =
        !event->pixelDelta().isNull() ? event->pixelDelta().y() : event->angleDelta().y() / 3.0;
    // A positive delta at the top extends the pull and a negative one shrinks an existing pull.
    // Any other wheel event scrolls normally.
    if (!m_refreshing && ((delta > 0 && atTop()) || (delta < 0 && m_pull > 0))) {
        setPull(m_pull + delta);
        m_wheelIdle.start();
        event->accept();
        return;
    }
    QScrollArea::wheelEvent(event);
}

void PullToRefreshArea::keyPressEvent(QKeyEvent *event) {
    // Only F5 without modifiers counts. It is accepted even during a refresh, so it never reaches
    // the base class.
    if (event->key() == Qt::Key_F5 && event->modifiers() == Qt::NoModifier) {
        if (!m_refreshing)
            startFromGesture();
        event->accept();
        return;
    }
    QScrollArea::keyPressEvent(event);
}

void PullToRefreshArea::resizeEvent(QResizeEvent *event) {
    QScrollArea::resizeEvent(event);
    // Only a visible indicator is moved; setPull and refresh place it again when they show it.
    if (m_indicator->isVisible())
        placeIndicator();
}

} // namespace quorvel::toolkit
