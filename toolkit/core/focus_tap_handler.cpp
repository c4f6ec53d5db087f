/*
 * Filters every mouse press in the application through qApp; when the press lands inside root on a
 * place that handles no taps, and the focused widget is also inside root, that widget loses focus.
 * handlesTaps walks from the target up through its parents, stopping at root or the window,
 * looking for a control that takes click focus, a button or the qvHandlesTaps property.
 */
#include "toolkit/core/focus_tap_handler.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace quorvel::toolkit {

FocusTapHandler::FocusTapHandler(QWidget *root)
    : QObject(root)
    , m_root(root) {
    qApp->installEventFilter(this);
}

bool FocusTapHandler::handlesTaps(const QWidget *target, const QWidget *root) {
    for (const QWidget *w = target; w; w = w->parentWidget()) {
        if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus))
            return true;
        if (qobject_cast<const QAbstractButton *>(w) || w->property("qvHandlesTaps").toBool())
            return true;
        // Stops at root or the window, so ancestors outside root never claim the tap.
        if (w == root || w->isWindow())
            break;
    }
    return false;
}

bool FocusTapHandler::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::MouseButtonPress || !m_root || !watched->isWidgetType())
        return false;
    auto *target = static_cast<QWidget *>(watched);
    if (target != m_root && !m_root->isAncestorOf(target))
        return false;
    QWidget *focused = QApplication::focusWidget();
    // Focus held outside root is left alone.
    if (!focused || (focused != m_root && !m_root->isAncestorOf(focused)))
        return false;
    if (!handlesTaps(target, m_root))
        focused->clearFocus();
    // Always false: the press still reaches its target after focus is cleared.
    return false;
}

} // namespace quorvel::toolkit
