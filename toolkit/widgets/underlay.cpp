/*
 * Keeps a widget sized to its target plus margins and stacked directly under it, and paints it
 * through a caller's callback. An event filter on the target calls follow() after each move,
 * resize, show, hide, stacking or parent change. The underlay deletes itself when the target is
 * destroyed. addShadow builds one that paints a shadow in the current theme's colour and repaints
 * on each theme change.
 */
#include "toolkit/widgets/underlay.h"

#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/shadow.h"

#include <QEvent>
#include <QPainter>

namespace quorvel::toolkit {

Underlay::Underlay(QWidget *target, const QMargins &margins, Painter painter)
    : QWidget(target->parentWidget())
    , m_target(target)
    , m_margins(margins)
    , m_painter(std::move(painter)) {
    setObjectName(QStringLiteral("underlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    target->installEventFilter(this);
    // m_target is a QPointer, so if anything runs between the target's destruction and this
    // delete, it finds the pointer null.
    connect(target, &QObject::destroyed, this, [this]() { delete this; });
    follow();
}

void Underlay::setMargins(const QMargins &margins) {
    m_margins = margins;
    follow();
    update();
}

void Underlay::follow() {
    QWidget *parent = m_target ? m_target->parentWidget() : nullptr;
    // A top-level target, or one without a parent, has no sibling to sit under, so the underlay
    // only hides.
    if (!parent || m_target->isWindow()) {
        hide();
        return;
    }
    if (parentWidget() != parent)
        setParent(parent); // hidden until shown below
    setGeometry(m_target->geometry().marginsAdded(m_margins));
    stackUnder(m_target);
    const bool shown = m_target->isVisibleTo(parent);
    if (isVisibleTo(parent) != shown)
        setVisible(shown);
}

bool Underlay::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_target) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ZOrderChange:
        case QEvent::ParentChange:
            follow();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Underlay::paintEvent(QPaintEvent *) {
    if (!m_target || !m_painter)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The target's rect starts at the left and top margins. With margins of 8 on every side, the
    // painter sees the target at (8, 8) in the underlay's coordinates.
    m_painter(p, QRectF(QPointF(m_margins.left(), m_margins.top()), QSizeF(m_target->size())));
}

Underlay *addShadow(QWidget *target, qreal radius, qreal elevation, ThemeColor color) {
    auto *underlay = new Underlay(target, shadowMargins(elevation),
                                  [radius, elevation, color](QPainter &p, const QRectF &r) {
                                      paintShadow(p, r, radius, elevation, color(currentTheme()));
                                  });
    onThemeChanged(underlay, [underlay](const ThemeData &) { underlay->update(); });
    return underlay;
}

} // namespace quorvel::toolkit
