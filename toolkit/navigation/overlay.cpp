/*
 * Builds modal overlays. Each ModalOverlay fills its OverlayHost, paints a barrier colour and
 * places a panel holding the caller's content: a themed Surface or a plain widget, optionally
 * under a drag handle. The panel stands centred as a dialog, full-height at an edge as a side
 * panel, or at the bottom as a sheet. OverlayHost keeps overlays in opening order as guarded
 * pointers. add() attaches the optional callback, shows the host and calls open(); finishClose()
 * calls back remove(), which hides the host when none is left. Closing runs close(), then an
 * optional slide-out, then finishClose(), which acts once: it restores focus, completes the
 * PendingResult, emits closed and schedules deletion. closeNow() skips the slide.
 */
#include "toolkit/navigation/overlay.h"

#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/surface.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <utility>

namespace quorvel::toolkit {

namespace {

// The small grip at the top of a sheet.
class DragHandle : public QWidget {
public:
    explicit DragHandle(QWidget *parent)
        : QWidget(parent) {
        const QSize size = currentTheme().bottomSheet.dragHandleSize;
        // The grip's own height plus 22 pixels above and below it.
        setFixedHeight(size.height() + 2 * 22);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        const BottomSheetStyle &s = currentTheme().bottomSheet;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Centred in the widget; a corner radius of half the height makes both ends fully round.
        const QRectF r((width() - s.dragHandleSize.width()) / 2.0,
                       (height() - s.dragHandleSize.height()) / 2.0, s.dragHandleSize.width(),
                       s.dragHandleSize.height());
        p.setPen(Qt::NoPen);
        p.setBrush(s.dragHandle);
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    }
};

} // namespace

// The theme's radius and elevation are read once, here. The colour is chosen in the lambda: a
// valid `background` always wins, otherwise the kind's colour from whatever ThemeData the Surface
// passes in.
ModalOverlay::ModalOverlay(OverlayHost *host, Kind kind, QWidget *content, bool surface,
                           const QColor &background, const QColor &barrier, bool dismissible, bool dragHandle,
                           Geometry geometry, const QString &accessibleName)
    : QWidget(host)
    , m_kind(kind)
    , m_content(content)
    , m_barrier(barrier)
    , m_dismissible(dismissible)
    , m_geometry(geometry) {
    setObjectName(kind == Kind::Dialog ? QStringLiteral("dialogOverlay")
                                       : QStringLiteral("bottomSheetOverlay"));
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(accessibleName);

    QWidget *panel = nullptr;
    if (surface) {
        auto *s = new Surface(this);
        const bool sheet = kind == Kind::BottomSheet;
        const QColor fixed = background;
        s->setColor([fixed, sheet](const ThemeData &t) {
            if (fixed.isValid())
                return fixed;
            return sheet ? t.bottomSheet.background : t.dialog.background;
        });
        const ThemeData &t = currentTheme();
        s->setRadius(sheet ? t.bottomSheet.radius : t.dialog.radius);
        s->setCorners(sheet ? Corners::Top : Corners::All);
        s->setElevation(sheet ? t.bottomSheet.elevation : t.dialog.elevation);
        panel = s;
    } else {
        panel = new QWidget(this);
    }
    panel->setObjectName(QStringLiteral("overlayPanel"));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (dragHandle)
        layout->addWidget(new DragHandle(panel));
    layout->addWidget(content);
    m_panel = panel;
    // Both filters catch LayoutRequest, so eventFilter re-places the panel whenever its size hint
    // changes.
    m_panel->installEventFilter(this);
    if (content)
        content->installEventFilter(this);
}

// Starts at `widget` itself, so an overlay passed in returns itself.
ModalOverlay *ModalOverlay::of(const QWidget *widget) {
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *overlay = qobject_cast<ModalOverlay *>(const_cast<QWidget *>(w)))
            return overlay;
    }
    return nullptr;
}

QColor ModalOverlay::barrierColor() const {
    // An invalid colour falls back to the theme's barrier for this kind, read again at every
    // paint.
    if (m_barrier.isValid())
        return m_barrier;
    const ThemeData &t = currentTheme();
    return m_kind == Kind::Dialog ? t.dialog.barrier : t.bottomSheet.barrier;
}

void ModalOverlay::open() {
    // Taken before setFocus() below moves focus into the overlay, so finishClose() can hand it
    // back.
    m_restoreFocus = QApplication::focusWidget();
    setGeometry(parentWidget()->rect());
    // openDialog() zeroes slideMs unless endEdge is set, and sheets never set endEdge, so only
    // side panels slide.
    if (m_geometry.endEdge && m_geometry.slideMs > 0) {
        // Offset 1 puts the panel one full width beyond the edge; layoutPanel() before show()
        // keeps the first frame off screen.
        m_slideOffset = 1;
        m_slide = new QVariantAnimation(this);
        m_slide->setDuration(m_geometry.slideMs);
        connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            m_slideOffset = value.toReal();
            layoutPanel();
        });
        m_slide->setStartValue(qreal(1));
        m_slide->setEndValue(qreal(0));
        m_slide->setEasingCurve(m_geometry.slideIn);
        m_slide->start();
    }
    layoutPanel();
    show();
    raise();
    // Focus moves into the overlay; Tab then walks its controls only.
    setFocus(Qt::OtherFocusReason);
}

bool ModalOverlay::close(const QVariant &result) {
    // A second close() while one is running changes nothing; the first result stands.
    if (m_closing)
        return false;
    m_closing = true;
    if (m_slide && isVisible()) {
        // The panel leaves the way it came; the result follows once it is out.
        m_slide->stop();
        // Drops the open-time handlers before new ones are added. Starting from the current offset
        // lets a close during the slide-in turn back from where the panel is.
        m_slide->disconnect(this);
        connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            m_slideOffset = value.toReal();
            layoutPanel();
        });
        connect(m_slide, &QVariantAnimation::finished, this, [this, result]() { finishClose(result); });
        m_slide->setStartValue(m_slideOffset);
        m_slide->setEndValue(qreal(1));
        m_slide->setEasingCurve(m_geometry.slideOut);
        m_slide->start();
        return true;
    }
    finishClose(result);
    return true;
}

// stop() keeps the animation from emitting finished, so a slide-out in progress ends here with an
// empty result instead of its own.
void ModalOverlay::closeNow() {
    if (m_slide)
        m_slide->stop();
    if (!m_closing) {
        m_closing = true;
        finishClose({});
    } else if (!m_finished) {
        finishClose({});
    }
}

void ModalOverlay::finishClose(const QVariant &result) {
    if (m_finished)
        return;
    m_finished = true;
    // Read before hide(), which would move focus elsewhere. Focus returns only when it was inside
    // the overlay and the earlier widget still exists and is visible.
    const bool hadFocus = isAncestorOf(QApplication::focusWidget()) || hasFocus();
    hide();
    if (hadFocus && m_restoreFocus && m_restoreFocus->isVisible())
        m_restoreFocus->setFocus(Qt::OtherFocusReason);
    // The host drops this overlay before the result is completed, so result handlers already see
    // it gone from overlays().
    if (auto *host = qobject_cast<OverlayHost *>(parentWidget()))
        host->remove(this);
    m_result.complete(result);
    Q_EMIT closed(result);
    deleteLater();
}

// With a host area 1000 wide and a panel hint of 400, an offset of 0 puts the side panel at x 600,
// 0.5 at x 800 and 1 at x 1000, just past the edge.
void ModalOverlay::layoutPanel() {
    if (!m_panel)
        return;
    const QRect area = rect();
    if (m_kind == Kind::Dialog && m_geometry.endEdge) {
        const int w = std::min(m_panel->sizeHint().width(), area.width());
        const int shift = int(m_slideOffset * w + 0.5);
        m_panel->setGeometry(area.right() + 1 - w + shift, area.y(), w, area.height());
        return;
    }
    if (m_kind == Kind::Dialog) {
        const DialogStyle &d = currentTheme().dialog;
        const QRect avail = area.marginsRemoved(d.insetPadding);
        const int cap = m_geometry.maxWidth < 0 ? d.maxWidth : m_geometry.maxWidth;
        // Never negative and never wider than the padded area. The std::min inside the clamp keeps
        // its lower bound at or below its upper bound, e.g. an area 200 wide under a larger theme
        // minimum.
        const int maxW = std::max(0, std::min(cap, avail.width()));
        const int w = std::clamp(m_panel->sizeHint().width(), std::min(d.minWidth, maxW), maxW);
        const int hintH =
            m_panel->hasHeightForWidth() ? m_panel->heightForWidth(w) : m_panel->sizeHint().height();
        // The height is measured at the chosen width. It is at least the minimum hint's height,
        // then cut to the padded area.
        const int h = std::min(std::max(hintH, m_panel->minimumSizeHint().height()), avail.height());
        m_panel->setGeometry(avail.x() + (avail.width() - w) / 2, avail.y() + (avail.height() - h) / 2, w, h);
        return;
    }
    const BottomSheetStyle &s = currentTheme().bottomSheet;
    const int maxW = m_geometry.maxWidth < 0 ? s.maxWidth : m_geometry.maxWidth;
    // A cap of 0 or less, whether from the options or from the theme, means the full area width.
    const int w = maxW > 0 ? std::min(maxW, area.width()) : area.width();
    int h = 0;
    if (m_geometry.heightFactor) {
        // The factor is clamped to [0, 1] first, so 1.5 gives the full height.
        h = int(area.height() * std::clamp<qreal>(*m_geometry.heightFactor, 0, 1));
    } else {
        const int hint =
            m_panel->hasHeightForWidth() ? m_panel->heightForWidth(w) : m_panel->sizeHint().height();
        // With an area 800 high and a theme share of 0.5, the content gets at most 400, or all 800
        // when scrollControlled.
        const int cap = m_geometry.scrollControlled ? area.height() : int(area.height() * s.maxHeightFactor);
        h = std::min(hint, cap);
    }
    m_panel->setGeometry(area.x() + (area.width() - w) / 2, area.bottom() + 1 - h, w, h);
}

void ModalOverlay::paintEvent(QPaintEvent *) {
    QPainter p(this);
    // The barrier covers the whole overlay; the panel, as a child, paints over it.
    p.fillRect(rect(), barrierColor());
}

// A tap on the barrier is a press and its release both outside the panel.
// What is left of the click that opened the overlay is none: its release
// (when it opened on a press) and the second click of a double click, whose
// press Qt follows with a double-click event before the release.
void ModalOverlay::mousePressEvent(QMouseEvent *event) {
    // Presses inside the panel that no control took end here too: they are not barrier taps.
    event->accept();
    // Accepting keeps presses from reaching the pages below, because the overlay covers them all.
    m_barrierPress = !(m_panel && m_panel->geometry().contains(event->position().toPoint()));
}

void ModalOverlay::mouseDoubleClickEvent(QMouseEvent *event) {
    event->accept();
    m_barrierPress = false;
}

void ModalOverlay::mouseReleaseEvent(QMouseEvent *event) {
    event->accept();
    // std::exchange clears the flag on every release, so one press can close the overlay at most
    // once.
    const bool tap = std::exchange(m_barrierPress, false) &&
                     !(m_panel && m_panel->geometry().contains(event->position().toPoint()));
    if (tap && m_dismissible)
        close();
}

void ModalOverlay::keyPressEvent(QKeyEvent *event) {
    // Escape is accepted even when the overlay is not dismissible, so it never reaches the widgets
    // behind it.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        if (m_dismissible)
            close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ModalOverlay::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    layoutPanel();
}

bool ModalOverlay::eventFilter(QObject *watched, QEvent *event) {
    // Once closing has begun, layout requests no longer move the panel; only the slide does.
    if ((watched == m_panel || watched == m_content) && event->type() == QEvent::LayoutRequest && !m_closing)
        layoutPanel();
    return QWidget::eventFilter(watched, event);
}

bool ModalOverlay::focusNextPrevChild(bool next) {
    QWidget *start = QApplication::focusWidget();
    // A focus outside the overlay makes the walk start at the overlay itself.
    if (!start || (start != this && !isAncestorOf(start)))
        start = this;
    // The focus chain runs through the whole window; walk it once round and
    // take the next control that lies inside this overlay.
    QWidget *w = start;
    do {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        const bool candidate = w != this && isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
                               (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
        if (candidate) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    } while (w != start);
    return true; // nothing focusable: the focus stays, it never leaves the overlay
}

OverlayHost::OverlayHost(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("overlayHost"));
    // Hidden until add() shows it, so the empty layer takes no input.
    hide();
}

void OverlayHost::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    for (const auto &entry : std::as_const(m_entries)) {
        if (entry)
            entry->setGeometry(rect());
    }
}

// The callback is attached before open(), so it is in place before any close can happen.
ModalOverlay *OverlayHost::add(ModalOverlay *overlay, ResultCallback onResult) {
    if (onResult)
        overlay->pendingResult().onResult(std::move(onResult));
    m_entries.append(overlay);
    show();
    raise();
    overlay->open();
    Q_EMIT overlayOpened(overlay);
    return overlay;
}

void OverlayHost::remove(ModalOverlay *overlay) {
    // Also prunes entries whose overlay was destroyed some other way; the host hides when none
    // remain.
    m_entries.removeIf([overlay](const QPointer<ModalOverlay> &e) { return e.isNull() || e == overlay; });
    if (m_entries.isEmpty())
        hide();
    Q_EMIT overlayClosed(overlay);
}

ModalOverlay *OverlayHost::openDialog(QWidget *content, const DialogOptions &options,
                                      ResultCallback onResult) {
    ModalOverlay::Geometry geometry;
    geometry.endEdge = options.endEdge;
    geometry.maxWidth = options.maxWidth;
    // Without endEdge the slide time is forced to 0, and dialogs never get a drag handle.
    geometry.slideMs = options.endEdge ? options.slideMs : 0;
    geometry.slideIn = options.slideIn;
    geometry.slideOut = options.slideOut;
    auto *overlay = new ModalOverlay(this, ModalOverlay::Kind::Dialog, content, options.surface,
                                     options.background, options.barrierColor, options.barrierDismissible,
                                     false, geometry, options.accessibleName);
    return add(overlay, std::move(onResult));
}

QCoro::Task<QVariant> OverlayHost::showDialog(QWidget *content, DialogOptions options) {
    // The overlay is parented to this host, which thus owns it; only its result is kept here.
    const PendingResult pending = openDialog(content, options)->pendingResult();
    QCoro::Task<QVariant> waiting = pending.result();
    const QVariant result = co_await std::move(waiting);
    co_return result;
}

ModalOverlay *OverlayHost::openBottomSheet(QWidget *content, const BottomSheetOptions &options,
                                           ResultCallback onResult) {
    ModalOverlay::Geometry geometry;
    geometry.sheet = true;
    geometry.heightFactor = options.heightFactor;
    geometry.maxWidth = options.maxWidth;
    geometry.scrollControlled = options.scrollControlled;
    // endEdge and slideMs keep their defaults, so sheets never slide.
    auto *overlay = new ModalOverlay(this, ModalOverlay::Kind::BottomSheet, content, options.surface,
                                     options.background, options.barrierColor, options.dismissible,
                                     options.showDragHandle, geometry, options.accessibleName);
    return add(overlay, std::move(onResult));
}

QCoro::Task<QVariant> OverlayHost::showBottomSheet(QWidget *content, BottomSheetOptions options) {
    const PendingResult pending = openBottomSheet(content, options)->pendingResult();
    QCoro::Task<QVariant> waiting = pending.result();
    const QVariant result = co_await std::move(waiting);
    co_return result;
}

ModalOverlay *OverlayHost::top() const {
    // Searches from the newest end and skips pointers that Qt has already cleared.
    for (auto it = m_entries.crbegin(); it != m_entries.crend(); ++it) {
        if (*it)
            return *it;
    }
    return nullptr;
}

QList<ModalOverlay *> OverlayHost::overlays() const {
    QList<ModalOverlay *> list;
    for (const auto &entry : m_entries) {
        if (entry)
            list.append(entry);
    }
    return list;
}

bool OverlayHost::closeTop(const QVariant &result) {
    if (ModalOverlay *overlay = top())
        return overlay->close(result);
    return false;
}

void OverlayHost::closeAll() {
    // Copied first because each closeNow() removes its overlay from m_entries; the newest closes
    // first.
    const auto all = overlays();
    for (auto it = all.crbegin(); it != all.crend(); ++it)
        (*it)->closeNow();
}

} // namespace quorvel::toolkit
