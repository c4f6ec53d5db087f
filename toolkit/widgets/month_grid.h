#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QDate>
#include <QLocale>
#include <QWidget>

#include <array>

class QGridLayout;
class QLabel;

namespace quorvel::toolkit {

// One day of a MonthGrid: a round button with the day's number. It is a
// standard button for screen readers (name: the full date; checked when chosen).
class DayCell : public QAbstractButton {
    Q_OBJECT
public:
    explicit DayCell(QWidget *parent = nullptr);

    QDate date() const { return m_date; }
    bool isToday() const { return m_today; }
    bool isRangeStart() const { return m_rangeStart; }
    bool isRangeEnd() const { return m_rangeEnd; }
    bool isInRange() const { return m_inRange; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // The chosen state follows the grid's selection, not the click.
    void nextCheckState() override {}

private:
    friend class MonthGrid;
    QDate m_date;
    bool m_today = false;
    bool m_rangeStart = false; // start of a range whose end lies after it
    bool m_rangeEnd = false;   // end of a range whose start lies before it
    bool m_inRange = false;    // strictly between start and end
};

struct MonthGridColors {
    QColor primary;   // chosen days and today's ring
    QColor onPrimary; // the number on a chosen day
    QColor secondary; // the band between the ends of a range
    QColor text;
    QColor disabledText;
};

// One month, weeks from Monday, six rows, with weekday initials above. Days
// outside [first, last] are disabled; days of other months are left empty.
// Arrow keys move between selectable days (across months), Page Up/Down by
// a month, Enter and Space choose.
class MonthGrid : public QWidget {
    Q_OBJECT
public:
    explicit MonthGrid(QWidget *parent = nullptr);

    void setLocale(const QLocale &locale);
    void setColors(const MonthGridColors &colors);
    const MonthGridColors &colors() const { return m_colors; }
    void setBounds(const QDate &first, const QDate &last);
    void setToday(const QDate &today);
    // The chosen days: start alone, or start and end (end invalid: none).
    void setSelection(const QDate &start, const QDate &end);

    // Shows the month of `anyDay`; returns false (and changes nothing) when it
    // holds no selectable day.
    bool setMonth(const QDate &anyDay);
    QDate month() const { return m_month; }
    bool hasSelectableDay(const QDate &anyDayOfMonth) const;

    bool isSelectable(const QDate &day) const;
    // The cell showing `day` in the current month, or null.
    DayCell *cell(const QDate &day) const;
    QList<DayCell *> visibleCells() const;
    // The weekday headings, Monday first.
    QList<QLabel *> weekdayLabels() const;

    // Moves the keyboard focus to `day` (changing the month when needed).
    void focusDay(const QDate &day);
    // The day that Tab reaches in this grid.
    QDate focusCandidate() const;

Q_SIGNALS:
    void dayActivated(const QDate &day);
    void monthChanged(const QDate &month);

private:
    friend class DayCell;
    void moveFocus(const DayCell *from, int days, bool byMonth);
    void refreshCells();
    void updateTabStop(const QDate &preferred);

    QLocale m_locale;
    MonthGridColors m_colors;
    QDate m_first;
    QDate m_last;
    QDate m_today;
    QDate m_start;
    QDate m_end;
    QDate m_month;
    QDate m_tabStop;
    QGridLayout *m_layout = nullptr;
    std::array<QLabel *, 7> m_weekdays{};
    std::array<DayCell *, 42> m_cells{};
};

} // namespace quorvel::toolkit
