#include "toolkit/widgets/card_list_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace quorvel::toolkit {

CardDelegate::CardDelegate(QObject *parent)
    : QStyledItemDelegate(parent) {}

int CardDelegate::rowWidth(const QStyleOptionViewItem &option) {
    if (option.rect.width() > 0)
        return option.rect.width();
    if (const auto *view = qobject_cast<const QAbstractItemView *>(option.widget))
        return view->viewport()->width();
    return 0;
}

CardListView::CardListView(QWidget *parent)
    : QListView(parent) {
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The first rows paint at once; the rest are laid out while events run.
    setLayoutMode(QListView::Batched);
    setBatchSize(200);
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CardListView::setRowsActivatable(bool activatable) {
    m_activatable = activatable;
    viewport()->setCursor(activatable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void CardListView::doItemsLayout() {
    QListView::doItemsLayout();
    followContentHeight();
}

void CardListView::timerEvent(QTimerEvent *event) {
    QListView::timerEvent(event);
    // A batch of rows was laid out.
    followContentHeight();
}

void CardListView::followContentHeight() {
    const int rows = model() ? model()->rowCount(rootIndex()) : 0;
    const int height = rows > 0 ? std::max(0, contentsSize().height()) : 0;
    if (height == m_contentHeight)
        return;
    m_contentHeight = height;
    // Fixed, so the list takes its new height at once.
    setFixedHeight(m_contentHeight + 2 * frameWidth());
}

void CardListView::showEvent(QShowEvent *event) {
    QListView::showEvent(event);
    // A layout asked for while the page was hidden waits for no timer.
    executeDelayedItemsLayout();
    followContentHeight();
}

void CardListView::resizeEvent(QResizeEvent *event) {
    // Rows may wrap their texts to the width.
    if (event->size().width() != event->oldSize().width())
        scheduleDelayedItemsLayout();
    QListView::resizeEvent(event);
}

void CardListView::paintEvent(QPaintEvent *event) {
    // A row's shadow reaches into its neighbours: repaint every row whose
    // painting touches the dirty area (the painter stays clipped to it).
    const auto *delegate = qobject_cast<const CardDelegate *>(itemDelegate());
    const int reach = delegate ? delegate->overflow() : 0;
    if (reach <= 0) {
        QListView::paintEvent(event);
        return;
    }
    QPaintEvent wider(event->rect().adjusted(-reach, -reach, reach, reach));
    QListView::paintEvent(&wider);
}

QScrollArea *CardListView::page() const {
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(w);
            area && area->widget() && area->widget()->isAncestorOf(this))
            return area;
    }
    return nullptr;
}

int CardListView::visibleHeight() const {
    const QScrollArea *area = page();
    return area ? area->viewport()->height() : viewport()->height();
}

void CardListView::scrollTo(const QModelIndex &index, ScrollHint hint) {
    QScrollArea *area = page();
    if (!area) {
        QListView::scrollTo(index, hint);
        return;
    }
    const QRect rect = visualRect(index);
    if (!rect.isValid())
        return;
    // The bottom first, then the top: a row taller than the page shows its top.
    const QPoint top = viewport()->mapTo(area->widget(), rect.topLeft());
    area->ensureVisible(top.x(), top.y() + rect.height(), 0, 0);
    area->ensureVisible(top.x(), top.y(), 0, 0);
}

QModelIndex CardListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = currentIndex();
    if ((cursorAction != MovePageUp && cursorAction != MovePageDown) || !current.isValid() || !model())
        return QListView::moveCursor(cursorAction, modifiers);
    // A page is what the page's scroll area shows, not this view's height.
    const QRect rect = visualRect(current);
    const int step = std::max(1, visibleHeight() - rect.height());
    const int y = cursorAction == MovePageDown ? rect.bottom() + step : rect.top() - step;
    const QModelIndex target =
        indexAt(QPoint(rect.center().x(), std::clamp(y, 0, std::max(0, m_contentHeight - 1))));
    if (target.isValid())
        return target;
    const int rows = model()->rowCount(rootIndex());
    return model()->index(cursorAction == MovePageDown ? rows - 1 : 0, modelColumn(), rootIndex());
}

void CardListView::keyPressEvent(QKeyEvent *event) {
    const bool act =
        event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    if (m_activatable && act && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        currentIndex().isValid()) {
        event->accept();
        Q_EMIT rowActivated(currentIndex());
        return;
    }
    QListView::keyPressEvent(event);
}

bool CardListView::onCard(const QModelIndex &index, const QPoint &pos) const {
    if (!index.isValid())
        return false;
    const QRect row = visualRect(index);
    const auto *delegate = qobject_cast<const CardDelegate *>(itemDelegate());
    return (delegate ? delegate->cardRect(row) : row).contains(pos);
}

void CardListView::mousePressEvent(QMouseEvent *event) {
    if (!m_activatable) {
        // Not for this list: the page takes it (a drag there pulls to refresh).
        event->ignore();
        return;
    }
    QListView::mousePressEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && onCard(index, event->position().toPoint())) {
        m_pressed = index;
        update(index);
    }
    event->accept();
}

void CardListView::mouseMoveEvent(QMouseEvent *event) {
    if (!m_activatable) {
        event->ignore();
        return;
    }
    QListView::mouseMoveEvent(event);
    // Leaving the card while pressed takes the pressed look away.
    if (m_pressed.isValid() && !onCard(m_pressed, event->position().toPoint())) {
        const QModelIndex was = m_pressed;
        m_pressed = QModelIndex();
        update(was);
    }
}

void CardListView::mouseReleaseEvent(QMouseEvent *event) {
    if (!m_activatable) {
        event->ignore();
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    const bool activate = event->button() == Qt::LeftButton && m_pressed.isValid() && index == m_pressed &&
                          onCard(index, event->position().toPoint());
    const QModelIndex was = m_pressed;
    m_pressed = QModelIndex();
    if (was.isValid())
        update(was);
    QListView::mouseReleaseEvent(event);
    event->accept();
    if (activate)
        Q_EMIT rowActivated(index);
}

void CardListView::mouseDoubleClickEvent(QMouseEvent *event) {
    // Two quick taps are two taps, as on a button.
    mousePressEvent(event);
}

void CardListView::wheelEvent(QWheelEvent *event) {
    // The page scrolls (and pulls to refresh at its top).
    event->ignore();
}

} // namespace quorvel::toolkit
