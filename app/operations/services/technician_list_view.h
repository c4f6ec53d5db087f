#pragma once

#include <QListView>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>
#include <QVariantAnimation>

#include <memory>

namespace quorvel::app::services {

struct TechnicianCard;
class TechnicianListModel;
class TechnicianListView;

// Paints the technician cards: a group's header row opens its card (avatar,
// name, counts, sum), its entry rows continue it (type, express, status,
// amount, time, task chip, serial chip) and its last row closes it. Every
// row paints the whole card clipped to itself, so the card reads as one.
class TechnicianCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TechnicianCardDelegate(TechnicianListView *view);
    ~TechnicianCardDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Where the task chip of an entry row lies (empty for a header row).
    QRect taskChipRect(const QRect &rowRect, const QModelIndex &index) const;

    class TextWidths;

private:
    struct Chip;
    struct EntryLayout;
    struct GroupLayout;
    static QList<Chip> groupChips(const TechnicianCard &group);
    GroupLayout groupLayout(const QRect &rowRect, const QModelIndex &index) const;
    int groupHeight(const QRect &rowRect, const QModelIndex &index) const;
    EntryLayout entryLayout(const QRect &rowRect, const QModelIndex &index) const;
    QRect cardRect(const QRect &rowRect, const QModelIndex &index) const;
    void paintChips(QPainter &painter, const QList<Chip> &chips, const QList<QRect> &rects,
                    const QModelIndex &index) const;
    bool showsChevron() const;

    TechnicianListView *m_view;
    std::unique_ptr<TextWidths> m_widths;
};

// The list of technician cards. A click on a header (or Return, Enter or
// Space on it) expands or collapses its group, Right and Left do it too; a
// click on an entry (or those keys) reports it for the status dialog; its
// task chip, or Ctrl+C on a current entry, reports the task id instead. The
// task chip shrinks to 0.96 while pressed, over 120 ms.
class TechnicianListView : public QListView {
    Q_OBJECT
public:
    explicit TechnicianListView(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    TechnicianListModel *listModel() const { return m_model; }
    TechnicianCardDelegate *cardDelegate() const { return m_delegate; }

    // The scale of the task chip of `row` (1 unless it is pressed).
    qreal taskChipScale(int row) const;
    // The rows of the card that `row` belongs to: its header and last row.
    QPair<int, int> cardRows(int row) const;

    // As a tap or the keyboard does.
    void activateRow(int row);
    void tapTaskChip(int row);

Q_SIGNALS:
    void entryActivated(int row);
    void taskChipTapped(int row);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void animateTaskChip(qreal to);

    TechnicianListModel *m_model = nullptr;
    TechnicianCardDelegate *m_delegate = nullptr;
    QPersistentModelIndex m_pressedTask;
    QPersistentModelIndex m_pressedRow;
    bool m_taskDown = false; // the pointer went down on m_pressedTask's chip
    QVariantAnimation m_chipScale;
};

} // namespace quorvel::app::services
