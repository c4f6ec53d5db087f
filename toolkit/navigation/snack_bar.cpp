/*
 * Provides bottom-of-window messages and the widget that queues them. A SnackBar is a frame that
 * holds either a word-wrapped label or caller-supplied content, plus an optional text action and
 * close icon. Its single-shot timer, the buttons and the host all end it through close(), which
 * emits closed once and deletes the bar later. SnackBarHost parents every bar to itself and keeps
 * them in a queue of guarded pointers. It shows one bar at a time, sized exactly to that bar and
 * placed at the bottom of its parent, and moves on to the next when the current one's closed
 * signal arrives.
 */
#include "toolkit/navigation/snack_bar.h"

#include "toolkit/navigation/navigator.h"
#include "toolkit/theme/icons.h"
#include "toolkit/theme/style_sheet.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/buttons.h"
#include "toolkit/widgets/surface_shape.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace quorvel::toolkit {

Q_LOGGING_CATEGORY(lcSnackBar, "quorvel.toolkit.snackbar")

SnackBar::SnackBar(QWidget *content, const QString &text, SnackBarOptions options, QWidget *parent)
    : QFrame(parent)
    , m_text(text)
    , m_options(std::move(options)) {
    setObjectName(QStringLiteral("snackBar"));
    // With custom content the text is empty, so the accessible name is empty too.
    setAccessibleName(text);
    const ThemeData &theme = currentTheme();
    const SnackBarStyle &style = theme.snackBar;
    // The foreground option only colours the built-in label; custom content and the action button
    // keep their own colours.
    const QColor fg = m_options.foreground.isValid() ? m_options.foreground : style.content;

    auto *layout = new QHBoxLayout(this);
    // Vertical margins are zero, so the label's own top and bottom margins set the bar's height;
    // the buttons are centred vertically instead. For example, a right padding of 16 leaves 8
    // beside the last button.
    layout->setContentsMargins(style.padding.left(), 0, style.padding.right() / 2, 0);
    layout->setSpacing(8);
    if (!content) {
        auto *label = new QLabel(text, this);
        label->setObjectName(QStringLiteral("snackBarText"));
        label->setWordWrap(true);
        label->setStyleSheet(u"color: " % cssColor(fg) % u";");
        label->setFont(style.text.font(theme.fontFamily));
        label->setContentsMargins(0, style.padding.top(), 0, style.padding.bottom());
        content = label;
    }
    m_content = content;
    // Stretch 1 gives the content all spare width; the buttons keep their hinted size.
    layout->addWidget(content, 1);
    if (!m_options.actionLabel.isEmpty()) {
        auto *action = makeButton(ButtonVariant::Text, m_options.actionLabel, this);
        action->setObjectName(QStringLiteral("snackBarAction"));
        action->setStyleSheet(u"color: " % cssColor(style.action) % u";");
        // The callback runs while the bar is still open; the bar then closes with Action even when
        // no callback is set.
        connect(action, &QPushButton::clicked, this, [this]() {
            if (m_options.onAction)
                m_options.onAction();
            close(SnackBarClosedReason::Action);
        });
        layout->addWidget(action, 0, Qt::AlignVCenter);
    }
    if (m_options.showCloseIcon) {
        auto *closeButton =
            new IconButton(glyphs::close, QCoreApplication::translate("QShortcut", "Close"), this);
        closeButton->setGlyphColor(colors::fixed(style.closeIcon));
        closeButton->setObjectName(QStringLiteral("snackBarClose"));
        connect(closeButton, &QAbstractButton::clicked, this,
                [this]() { close(SnackBarClosedReason::Dismiss); });
        layout->addWidget(closeButton, 0, Qt::AlignVCenter);
    }
    // The timer is only started by start(), which the host calls when the bar comes on screen, so
    // a queued bar does not time out while waiting.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this]() { close(SnackBarClosedReason::Timeout); });
}

QString SnackBar::text() const {
    return m_text;
}

int SnackBar::durationMs() const {
    // Any value of 0 or below, for example -5, falls back to the theme's duration.
    return m_options.durationMs > 0 ? m_options.durationMs : currentTheme().snackBar.durationMs;
}

QColor SnackBar::background() const {
    return m_options.background.isValid() ? m_options.background : currentTheme().snackBar.background;
}

int SnackBar::heightFor(int width) const {
    // A wrapping label gives the layout height-for-width, so a narrower bar grows to fit more
    // lines.
    return layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                         : layout()->totalSizeHint().height();
}

void SnackBar::start() {
    m_timer.start(durationMs());
}

void SnackBar::close(SnackBarClosedReason reason) {
    // Timer, buttons and host may all call close; only the first one hides the bar, emits closed
    // and schedules deletion.
    if (m_closed)
        return;
    m_closed = true;
    m_timer.stop();
    hide();
    Q_EMIT closed(reason);
    // Deletion is deferred so that the button handler that called close returns before the bar is
    // destroyed; the host's guarded pointers become null afterwards.
    deleteLater();
}

void SnackBar::paintEvent(QPaintEvent *) {
    // No shadow: the host is exactly as large as the bar, so that the page
    // keeps the pointer beside it, and a shadow would have no room.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A non-floating bar spans the full width, so its corners stay square.
    const qreal radius = m_options.floating ? currentTheme().snackBar.radius : 0;
    p.fillPath(surfacePath(rect(), radius, Corners::All), background());
}

SnackBarHost::SnackBarHost(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("snackBarHost"));
    // The host paints nothing itself and stays hidden until showNext has a bar to show.
    setAttribute(Qt::WA_TranslucentBackground);
    hide();
}

SnackBar *SnackBarHost::showSnackBar(const QString &text, SnackBarOptions options) {
    return enqueue(new SnackBar(nullptr, text, std::move(options), this));
}

SnackBar *SnackBarHost::showSnackBar(QWidget *content, SnackBarOptions options) {
    return enqueue(new SnackBar(content, QString(), std::move(options), this));
}

SnackBar *SnackBarHost::enqueue(SnackBar *bar) {
    // A bar stays hidden until its turn comes, even if it is added while no bar is showing.
    bar->hide();
    // The closed signal of a queued bar also reaches onClosed, which takes that bar out of the
    // queue.
    connect(bar, &SnackBar::closed, this, [this, bar]() { onClosed(bar); });
    m_queue.enqueue(bar);
    if (!m_current)
        showNext();
    return bar;
}

void SnackBarHost::showNext() {
    // Null entries (bars already deleted) are dequeued and skipped until a live bar is found or
    // the queue is empty.
    while (!m_queue.isEmpty() && !m_current)
        m_current = m_queue.dequeue();
    if (!m_current) {
        hide();
        return;
    }
    qCDebug(lcSnackBar) << "showing snack bar, queued:" << m_queue.size();
    // Geometry is set before the bar and the host become visible, so the bar never appears at a
    // stale position.
    relayout();
    m_current->show();
    QWidget::show();
    // Raised above its sibling page content so that the bar is drawn on top.
    raise();
    // The countdown begins only now, so every bar gets its full duration on screen.
    m_current->start();
    // Screen readers announce the message.
    QAccessibleEvent shown(m_current.data(), QAccessible::Alert);
    QAccessible::updateAccessibility(&shown);
    Q_EMIT snackBarShown(m_current);
}

void SnackBarHost::onClosed(SnackBar *bar) {
    if (bar != m_current) {
        // A bar closed while still waiting is dropped from the queue, along with any entries whose
        // bar is already gone.
        m_queue.removeIf([bar](const QPointer<SnackBar> &q) { return q.isNull() || q == bar; });
        return;
    }
    // This must be cleared first, or the loop in showNext would never take the next bar.
    m_current = nullptr;
    showNext();
}

// close() emits closed, which reaches onClosed and shows the next queued bar.
void SnackBarHost::hideCurrent() {
    if (m_current)
        m_current->close(SnackBarClosedReason::Hide);
}

void SnackBarHost::removeCurrent() {
    if (m_current)
        m_current->close(SnackBarClosedReason::Remove);
}

void SnackBarHost::clear() {
    // The queue is swapped out first because each close below calls onClosed, which removes
    // entries from m_queue; that container is now empty and not the one being iterated.
    // removeCurrent then finds the queue empty, and the host hides.
    const auto queued = std::exchange(m_queue, {});
    for (const auto &bar : queued) {
        if (bar)
            bar->close(SnackBarClosedReason::Remove);
    }
    removeCurrent();
}

void SnackBarHost::setBottomInset(int inset) {
    if (inset == m_bottomInset)
        return;
    m_bottomInset = inset;
    relayout();
}

void SnackBarHost::relayout() {
    QWidget *area = parentWidget();
    // Without a current bar or a parent area there is nothing to size.
    if (!m_current || !area)
        return;
    const SnackBarStyle &style = currentTheme().snackBar;
    const SnackBarOptions &o = m_current->options();
    const int areaW = area->width();
    int x = 0;
    int w = areaW;
    int bottomGap = m_bottomInset;
    // For example, an area 800 wide with floating margins of 16 on each side gives avail 768. A
    // width option of 400 gives w 400 and x 200; a width option of 0 gives w 768 and x 16.
    if (o.floating) {
        const QMargins &m = style.floatingMargin;
        // Clamped at 0 so that an area narrower than its margins does not produce a negative
        // width.
        const int avail = std::max(0, areaW - m.left() - m.right());
        w = o.width > 0 ? std::min(o.width, avail) : avail;
        x = (areaW - w) / 2;
        bottomGap += m.bottom();
    }
    const int h = m_current->heightFor(w);
    // The host is exactly as large as the bar: everywhere else the page takes the pointer.
    setGeometry(x, area->height() - bottomGap - h, w, h);
    m_current->setGeometry(0, 0, w, h);
}

SnackBar *showSnackBar(const QString &text, SnackBarOptions options) {
    // With no root navigator the message is dropped, and the caller gets nullptr.
    Navigator *navigator = Navigator::root();
    if (!navigator) {
        qCWarning(lcSnackBar) << "no root navigator; snack bar dropped";
        return nullptr;
    }
    return navigator->snackBars()->showSnackBar(text, std::move(options));
}

} // namespace quorvel::toolkit
