#pragma once

#include <QColor>
#include <QDate>
#include <QLocale>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QAbstractButton;
class QComboBox;
class QLabel;
class QPushButton;

namespace quorvel::toolkit {

class MonthGrid;

// A period of whole days, both ends included. Days are local calendar dates.
struct DateRange {
    QDate start;
    QDate end;
    friend bool operator==(const DateRange &, const DateRange &) = default;
};

// The picker's colours. An invalid colour takes the theme's value.
struct DatePickerColors {
    QColor primary;   // header, chosen days, the ring around today; theme: primary
    QColor secondary; // the days between the ends of a range; theme: primary at 12 %
    QColor surface;   // the dialog's background; theme: the dialog colour
};

// The picker's own words. Empty texts take the standard texts of the
// locale (German for de, English otherwise).
struct DatePickerTexts {
    QString cancel;     // "Abbrechen"
    QString confirm;    // "OK" (date) / "Speichern" (range)
    QString startLabel; // "Startdatum" (range header before a start is chosen)
    QString endLabel;   // "Enddatum"
    QString previousMonth;
    QString nextMonth;
    QString year; // accessible name of the year choice
};

struct DateRangePickerOptions {
    QDate firstDate; // first selectable day
    QDate lastDate;  // last selectable day
    // Preselection; ignored unless it lies wholly between firstDate and lastDate
    // with start <= end.
    std::optional<DateRange> initialRange;
    QString helpText; // empty: "Zeitraum auswählen"
    DatePickerColors colors;
    DatePickerTexts texts;
    QDate currentDate; // the day marked as today; invalid: Clock::today()
    QLocale locale = QLocale(QLocale::German, QLocale::Germany);
};

struct DatePickerOptions {
    QDate firstDate;
    QDate lastDate;
    QDate initialDate; // moved into [firstDate, lastDate] when outside; invalid: today (moved likewise)
    QString helpText;  // empty: "Datum auswählen"
    DatePickerColors colors;
    DatePickerTexts texts;
    QDate currentDate; // invalid: Clock::today()
    QLocale locale = QLocale(QLocale::German, QLocale::Germany);
};

// Opens the picker as a dialog overlay of the navigator that `context` lies in
// (the root navigator when `context` is null) and reports the chosen value when
// it closes: nullopt on cancel, Escape, a tap on the barrier, or when the
// overlay goes with its navigator. Nothing is shown (and nullopt reported at
// once) when firstDate or lastDate is invalid or lastDate < firstDate, or when
// there is no navigator.
QCoro::Task<std::optional<DateRange>> showDateRangePicker(QWidget *context, DateRangePickerOptions options);
QCoro::Task<std::optional<QDate>> showDatePicker(QWidget *context, DatePickerOptions options);

// The dialog content behind both functions (object name "datePickerDialog").
// Tests and screens reach the open one with DatePickerDialog::open(context).
class DatePickerDialog : public QWidget {
    Q_OBJECT
public:
    enum class Mode { Single, Range };

    DatePickerDialog(const DatePickerOptions &options, QWidget *parent = nullptr);
    DatePickerDialog(const DateRangePickerOptions &options, QWidget *parent = nullptr);

    // The picker shown topmost in the navigator of `context` (root when null), or null.
    static DatePickerDialog *open(const QWidget *context = nullptr);

    Mode mode() const { return m_mode; }
    QDate firstDate() const { return m_first; }
    QDate lastDate() const { return m_last; }
    bool isSelectable(const QDate &day) const;

    // The month on display (its first day) and switching it; clamped to the
    // months that hold a selectable day.
    QDate shownMonth() const;
    void showMonth(const QDate &anyDayOfMonth);
    bool canShowPreviousMonth() const;
    bool canShowNextMonth() const;

    // The current choice: for Single, start holds the day; for Range, start
    // and (once chosen) end.
    std::optional<DateRange> selection() const;
    QDate selectedDate() const;

    // What a tap on the day does (ignored when the day is not selectable).
    // Range: the first tap sets the start, a tap on or after it the end, a
    // tap before it starts again, a tap after a complete range starts again.
    void activateDay(const QDate &day);

    bool canConfirm() const;
    void confirm(); // closes with the choice (a range with only a start is that one day)
    void cancel();  // closes without one

    MonthGrid *grid() const { return m_grid; }
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *cancelButton() const { return m_cancel; }
    QLabel *headerLabel() const { return m_header; }
    QLabel *monthLabel() const { return m_monthLabel; }
    // Jumps between the years of a window longer than one year (hidden otherwise).
    QComboBox *yearChoice() const { return m_year; }

Q_SIGNALS:
    void selectionChanged();
    void shownMonthChanged(const QDate &month);

private:
    void build(const QString &helpText, const DatePickerColors &colors, const DatePickerTexts &texts);
    void render();

    Mode m_mode;
    QDate m_first;
    QDate m_last;
    QDate m_today;
    QDate m_start;
    QDate m_end;
    QLocale m_locale;
    QString m_startLabel;
    QString m_endLabel;
    MonthGrid *m_grid = nullptr;
    QLabel *m_header = nullptr;
    QLabel *m_monthLabel = nullptr;
    QAbstractButton *m_previous = nullptr;
    QAbstractButton *m_next = nullptr;
    QComboBox *m_year = nullptr;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace quorvel::toolkit
