/*
 * Stacks an optional app bar, a body and an optional bottom bar from top to bottom in a vertical
 * layout with no margins or spacing, where only the body stretches. Each setter swaps the widget
 * in its slot. The bottom bar is watched through an event filter, so its height is always recorded
 * in the qvBottomInset property.
 */
#include "toolkit/widgets/scaffold.h"

#include "toolkit/widgets/app_bar.h"

#include <QEvent>
#include <QVBoxLayout>

namespace quorvel::toolkit {

Scaffold::Scaffold(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

// Setting the widget already in place does nothing. A displaced widget is deleted later, so the
// scaffold takes ownership of what it is given.
void Scaffold::replace(QWidget *&slot, QWidget *widget, int index) {
    if (slot == widget)
        return;
    if (slot) {
        m_layout->removeWidget(slot);
        slot->deleteLater();
    }
    slot = widget;
    if (widget)
        m_layout->insertWidget(index, widget, widget == m_body ? 1 : 0);
}

void Scaffold::setAppBar(AppBar *appBar) {
    // replace updates only this local copy, which is why m_appBar is assigned afterwards as an
    // AppBar pointer.
    QWidget *slot = m_appBar;
    replace(slot, appBar, 0);
    m_appBar = appBar;
}

void Scaffold::setBody(QWidget *body) {
    QWidget *old = m_body;
    if (old == body)
        return;
    m_body = body;
    if (old) {
        m_layout->removeWidget(old);
        old->deleteLater();
    }
    if (body)
        m_layout->insertWidget(m_appBar ? 1 : 0, body, 1);
}

void Scaffold::setBottomBar(QWidget *bottomBar) {
    // The old bar is unwatched before replace schedules its deletion.
    if (m_bottomBar)
        m_bottomBar->removeEventFilter(this);
    replace(m_bottomBar, bottomBar, m_layout->count());
    if (bottomBar)
        bottomBar->installEventFilter(this);
    updateBottomInset();
}

bool Scaffold::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_bottomBar &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Show || event->type() == QEvent::Hide))
        updateBottomInset();
    return QWidget::eventFilter(watched, event);
}

void Scaffold::updateBottomInset() {
    int inset = 0;
    // isHidden is used rather than isVisible, so the bar counts even before the scaffold is shown.
    // sizeHint covers a bar that has not yet been laid out, e.g. height 30 and hint 56 give 56.
    if (m_bottomBar && !m_bottomBar->isHidden())
        inset = std::max(m_bottomBar->height(), m_bottomBar->sizeHint().height());
    setProperty("qvBottomInset", inset);
}

} // namespace quorvel::toolkit
