#pragma once

#include "app/core/records/calendar_entry.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QLabel;

namespace quorvel::toolkit {
class IconButton;
}

namespace quorvel::app {

// One month as six weeks of seven days from Monday: the cells of the month
// calendar. Each cell knows its date, whether it belongs to the month, and
// the day's filtered entries (asked of the loader when the month or the
// index changes, for the 42 visible days only).
class CalendarMonthModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        DateRole = Qt::UserRole + 1, // QDate
        InMonthRole,                 // bool
        EntriesRole,                 // QList<CalendarEntry>
        SelectedRole,                // bool
        TodayRole,                   // bool
        SelectableRole,              // bool: inside the calendar's range
    };
    using Loader = std::function<QList<CalendarEntry>(QDate)>;

    explicit CalendarMonthModel(QObject *parent = nullptr);

    void setLoader(Loader loader);
    // The month of `anyDay`, the selected day and today; reloads the cells.
    void show(QDate anyDay, std::optional<QDate> selected, QDate today);
    void reloadEntries();
    QDate month() const { return m_month; }
    QModelIndex indexOf(QDate day) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QDate dateAt(int row, int column) const;

    Loader m_loader;
    QDate m_month;
    std::optional<QDate> m_selected;
    QDate m_today;
    std::array<QList<CalendarEntry>, 42> m_entries;
};

// Paints one day: the tinted circle of a day with entries, today's ring, the
// selected day's filled circle, the number and up to three type dots.
class CalendarDayDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;
};

// The grid of days. Arrow keys go to the page (keyPressed) instead of moving
// a cursor of the view's own; the page moves the selection.
class CalendarDayGrid : public QTableView {
    Q_OBJECT
public:
    explicit CalendarDayGrid(QWidget *parent = nullptr);

Q_SIGNALS:
    void keyPressed(int key, bool autoRepeat);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// The month calendar: "MMMM yyyy" between the arrows to the previous and
// next month, the weekday row and the grid of days, from 2024-01-01 to
// 2030-12-31. Reports a clicked day with the day then focused, and a month
// changed by the arrows.
class CalendarMonthView : public QWidget {
    Q_OBJECT
public:
    explicit CalendarMonthView(QWidget *parent = nullptr);

    void setLoader(CalendarMonthModel::Loader loader);
    // Shows the month of `focused` (moved into the range first).
    void show(QDate focused, std::optional<QDate> selected, QDate today);
    void reloadEntries();

    CalendarMonthModel *model() const { return m_model; }
    CalendarDayGrid *grid() const { return m_grid; }
    QLabel *monthLabel() const { return m_title; }
    toolkit::IconButton *previousButton() const { return m_previous; }
    toolkit::IconButton *nextButton() const { return m_next; }

Q_SIGNALS:
    void daySelected(QDate selected, QDate focused);
    void monthChanged(QDate focused);
    void keyPressed(int key, bool autoRepeat);

private:
    void stepMonth(int months);
    void renderHeader();

    CalendarMonthModel *m_model = nullptr;
    CalendarDayGrid *m_grid = nullptr;
    QLabel *m_title = nullptr;
    toolkit::IconButton *m_previous = nullptr;
    toolkit::IconButton *m_next = nullptr;
    std::optional<QDate> m_selected;
    QDate m_today;
};

} // namespace quorvel::app
