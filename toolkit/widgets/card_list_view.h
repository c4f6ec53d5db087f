#pragma once

#include <QListView>
#include <QMargins>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

class QScrollArea;

namespace quorvel::toolkit {

// Paints one card per row of a CardListView. The card sits inside its row,
// inset by the card margins (the gaps between cards belong to the rows, so
// every pixel of the list is some row's); its shadow may reach `overflow`
// pixels past the row, into the neighbours.
class CardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CardDelegate(QObject *parent = nullptr);

    void setCardMargins(const QMargins &margins) { m_margins = margins; }
    const QMargins &cardMargins() const { return m_margins; }
    // The card of a row: what a click must hit.
    QRect cardRect(const QRect &rowRect) const { return rowRect.marginsRemoved(m_margins); }

    void setOverflow(int pixels) { m_overflow = pixels; }
    int overflow() const { return m_overflow; }

    // The width the cards are laid out for: the row's width as the view
    // passes it, else the view's.
    static int rowWidth(const QStyleOptionViewItem &option);

private:
    QMargins m_margins;
    int m_overflow = 0;
};

// A list of painted cards inside a page's scroll area. It never scrolls by
// itself: it takes the height of its rows (a fixed height, following each
// layout of the rows), so the page scrolls it with the parts above and below
// it, wheel turns and pulls reach the page (its pull to refresh), and only the
// rows the page shows are painted. The current row stays visible in the page
// while the keyboard moves it. Re-filter it by resetting its model. Put it
// straight into the column of the page's content: a holder widget in between
// has been seen to keep its old height after the page was hidden.
class CardListView : public QListView {
    Q_OBJECT
public:
    explicit CardListView(QWidget *parent = nullptr);

    // Rows that act: a click on a row's card and Return, Enter or Space on
    // the current row emit rowActivated(). Without, presses pass on to the
    // page (a drag there pulls to refresh).
    void setRowsActivatable(bool activatable);
    bool rowsActivatable() const { return m_activatable; }

    // The row under a pressed mouse button, for the delegate's pressed look.
    QModelIndex pressedRow() const { return m_pressed; }

    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    void doItemsLayout() override;

Q_SIGNALS:
    void rowActivated(const QModelIndex &index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

private:
    // The scroll area of the page around the list, if any.
    QScrollArea *page() const;
    int visibleHeight() const;
    bool onCard(const QModelIndex &index, const QPoint &pos) const;
    void followContentHeight();

    bool m_activatable = false;
    QPersistentModelIndex m_pressed;
    int m_contentHeight = 0;
};

} // namespace quorvel::toolkit
