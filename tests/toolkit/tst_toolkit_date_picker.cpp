// The date and date-range pickers: bounds, weeks from Monday, German names,
// preselection, the range rules, keyboard use and every way to cancel.

#include "tests/support/await.h"
#include "toolkit/core/clock.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/widgets/date_picker.h"
#include "toolkit/widgets/month_grid.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace quorvel;
using namespace quorvel::toolkit;

// Registers the optional range with the meta-type system, which QTest needs before
// rangePreselection_data can use it as a column type.
Q_DECLARE_METATYPE(std::optional<quorvel::toolkit::DateRange>)

namespace {
// Every picker here runs with the clock fixed at 10:00 on this day, so bounds derived from today
// and the default month are fixed too.
const QDate today(2026, 3, 27); // a Friday, two days before the change to summer time

QDate d(int y, int m, int day) {
    return QDate(y, m, day);
}

// Sets only the bounds and an optional preselection; colours, help text and all other options keep
// their defaults.
DateRangePickerOptions rangeOptions(const QDate &first, const QDate &last,
                                    std::optional<DateRange> initial = std::nullopt) {
    DateRangePickerOptions options;
    options.firstDate = first;
    options.lastDate = last;
    options.initialRange = initial;
    return options;
}

// Shows the day's month first, because the grid has cells only for the shown month. A null cell
// fails with the ISO date as the message.
void clickDay(DatePickerDialog *dialog, const QDate &day) {
    dialog->showMonth(day);
    DayCell *cell = dialog->grid()->cell(day);
    QVERIFY2(cell, qPrintable(day.toString(Qt::ISODate)));
    QTest::mouseClick(cell, Qt::LeftButton);
}
} // namespace

// Each private slot is run as a test against one shared, already shown window; a slot ending in
// _data supplies the rows for the slot with the same name.
class TestDatePicker : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void boundsLimitDaysAndMonths_data();
    void boundsLimitDaysAndMonths();
    void weeksStartOnMondayInGerman_data();
    void weeksStartOnMondayInGerman();
    void rangeChoiceFollowsTaps_data();
    void rangeChoiceFollowsTaps();
    void rangePreselection_data();
    void rangePreselection();
    void singleDateInitialAndResult_data();
    void singleDateInitialAndResult();
    void cancelGivesNothing_data();
    void cancelGivesNothing();
    void invalidBoundsShowNothing();
    void keyboardPicksADay();
    void yearChoiceJumps();
    void coloursAndNames();

private:
    // Holds the navigator in a zero-margin layout and is shown once for all test functions.
    QWidget m_window;
    Navigator *m_navigator = nullptr;
    // Kept in an optional so the fixed clock starts in initTestCase and lasts until the test
    // object is destroyed, spanning every test.
    std::optional<ScopedClock> m_clock;
};

void TestDatePicker::initTestCase() {
    m_clock.emplace(QDateTime(today, QTime(10, 0)));
    auto *layout = new QVBoxLayout(&m_window);
    layout->setContentsMargins(0, 0, 0, 0);
    m_navigator = new Navigator(&m_window);
    layout->addWidget(m_navigator);
    // The pickers are started with a null parent, yet their overlays are counted on this
    // navigator; making it the root ties the two together.
    Navigator::setRoot(m_navigator);
    // Gives the navigator a base page beneath the overlays; the "replace" cancel case swaps it for
    // another.
    m_navigator->replaceAll(new QWidget);
    m_window.resize(900, 800);
    m_window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_window));
}

void TestDatePicker::cleanup() {
    // Closes any dialog a failed test left open, so the next test's DatePickerDialog::open() finds
    // only its own dialog.
    m_navigator->overlays()->closeAll();
    // Runs pending deferred deletions now, before the next test opens a dialog.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestDatePicker::boundsLimitDaysAndMonths_data() {
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    // today .. today + 365, as the vacation form asks
    QTest::newRow("year ahead") << today << today.addDays(365);
    // 30 back .. 120 ahead, as the sick report asks
    QTest::newRow("sick window") << today.addDays(-30) << today.addDays(120);
    // A single-day window: only one month can be shown, and tapping the day twice gives a one-day
    // range.
    QTest::newRow("one day") << today << today;
    // Two days on each side of the year boundary span two months, December and January.
    QTest::newRow("across new year") << d(2025, 12, 30) << d(2026, 1, 2);
}

void TestDatePicker::boundsLimitDaysAndMonths() {
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    // QCoro tasks run eagerly up to their first suspension, so the dialog is already open when
    // open() is called. The dialog stays open until the task is awaited after confirm or cancel.
    QCoro::Task<std::optional<DateRange>> picking = showDateRangePicker(nullptr, rangeOptions(first, last));
    DatePickerDialog *dialog = DatePickerDialog::open();
    QVERIFY(dialog);

    // The first month holds the first day: nothing before it, and no way back.
    dialog->showMonth(first.addYears(-1));
    QCOMPARE(dialog->shownMonth(), QDate(first.year(), first.month(), 1));
    QVERIFY(!dialog->canShowPreviousMonth());
    QVERIFY(!dialog->findChild<QAbstractButton *>(QStringLiteral("datePickerPreviousMonth"))->isEnabled());
    // Every shown cell is enabled exactly when its date lies within the bounds.
    for (DayCell *cell : dialog->grid()->visibleCells())
        QCOMPARE(cell->isEnabled(), cell->date() >= first && cell->date() <= last);
    // Activating a day outside the bounds is ignored: nothing is selected and confirm stays
    // disabled.
    dialog->activateDay(first.addDays(-1));
    QVERIFY(!dialog->selection());
    QVERIFY(!dialog->confirmButton()->isEnabled());

    // The same clamp applies at the upper end, a year past last.
    dialog->showMonth(last.addYears(1));
    QCOMPARE(dialog->shownMonth(), QDate(last.year(), last.month(), 1));
    QVERIFY(!dialog->canShowNextMonth());
    QVERIFY(!dialog->findChild<QAbstractButton *>(QStringLiteral("datePickerNextMonth"))->isEnabled());
    for (DayCell *cell : dialog->grid()->visibleCells())
        QCOMPARE(cell->isEnabled(), cell->date() >= first && cell->date() <= last);
    dialog->activateDay(last.addDays(1));
    QVERIFY(!dialog->selection());

    // The month buttons walk every month in between.
    dialog->showMonth(first);
    // Counts the shown months by clicking next until that is no longer possible; the limit of 20
    // stops a runaway loop.
    int months = 1;
    while (dialog->canShowNextMonth()) {
        QTest::mouseClick(dialog->findChild<QAbstractButton *>(QStringLiteral("datePickerNextMonth")),
                          Qt::LeftButton);
        ++months;
        QVERIFY(months < 20);
    }
    // For the sick window, 2026-02-25 to 2026-07-25, the formula gives 0*12 + 7 - 2 + 1 = 6. For
    // the year ahead, 2026-03-27 to 2027-03-27, it gives 12 + 0 + 1 = 13.
    QCOMPARE(months, (last.year() - first.year()) * 12 + last.month() - first.month() + 1);

    // A range is made by tapping first and then last; in the one-day row both taps hit the same
    // day.
    clickDay(dialog, first);
    clickDay(dialog, last);
    dialog->confirm();
    const std::optional<DateRange> range = test::await(std::move(picking));
    QVERIFY(range);
    QCOMPARE(*range, (DateRange{first, last}));
}

void TestDatePicker::weeksStartOnMondayInGerman_data() {
    QTest::addColumn<QDate>("month");
    QTest::addColumn<int>("column"); // of the first day, Monday = 0
    QTest::addColumn<QString>("title");
    QTest::newRow("June 2026 begins on Monday") << d(2026, 6, 1) << 0 << QStringLiteral("Juni 2026");
    QTest::newRow("March 2026 begins on Sunday") << d(2026, 3, 1) << 6 << QStringLiteral("März 2026");
    QTest::newRow("October 2026 begins on Thursday") << d(2026, 10, 1) << 3 << QStringLiteral("Oktober 2026");
    QTest::newRow("December 2026 begins on Tuesday")
        << d(2026, 12, 1) << 1 << QStringLiteral("Dezember 2026");
}

void TestDatePicker::weeksStartOnMondayInGerman() {
    QFETCH(QDate, month);
    QFETCH(int, column);
    QFETCH(QString, title);
    QCoro::Task<std::optional<DateRange>> picking =
        showDateRangePicker(nullptr, rangeOptions(d(2026, 1, 1), d(2026, 12, 31)));
    DatePickerDialog *dialog = DatePickerDialog::open();
    QVERIFY(dialog);
    dialog->showMonth(month);
    QCOMPARE(dialog->monthLabel()->text(), title);

    const QList<QLabel *> weekdays = dialog->grid()->weekdayLabels();
    QStringList initials;
    QStringList names;
    for (QLabel *label : weekdays) {
        initials << label->text();
        names << label->accessibleName();
    }
    // The initials repeat (M, D and S twice each), so the full names below are what tell Montag
    // from Mittwoch.
    QCOMPARE(initials,
             (QStringList{QStringLiteral("M"), QStringLiteral("D"), QStringLiteral("M"), QStringLiteral("D"),
                          QStringLiteral("F"), QStringLiteral("S"), QStringLiteral("S")}));
    QCOMPARE(names.first(), QStringLiteral("Montag"));
    QCOMPARE(names.last(), QStringLiteral("Sonntag"));

    // Each day stands under its weekday heading; the first week holds the 1st.
    for (DayCell *cell : dialog->grid()->visibleCells()) {
        // dayOfWeek runs from 1 for Monday to 7 for Sunday, so subtracting 1 gives the heading
        // index.
        const QLabel *heading = weekdays.at(cell->date().dayOfWeek() - 1);
        QCOMPARE(cell->geometry().center().x(), heading->geometry().center().x());
    }
    // cell(month) is the 1st; for March 2026, column 6 puts it under Sunday.
    DayCell *firstCell = dialog->grid()->cell(month);
    QCOMPARE(firstCell->geometry().center().x(), weekdays.at(column)->geometry().center().x());
    // The cell count equals the month's day count, so days of neighbouring months are not shown as
    // cells.
    QCOMPARE(dialog->grid()->visibleCells().size(), month.daysInMonth());
    dialog->cancel();
    // Cancelling resolves the task with no value.
    QVERIFY(!test::await(std::move(picking)));
}

// Each row gives a sequence of taps and the range they produce. A tap before the start, or any tap
// after a full range, starts over: taps on 10, 12 and 20 leave only 20 chosen, which confirms as
// 20..20.
void TestDatePicker::rangeChoiceFollowsTaps_data() {
    QTest::addColumn<QList<QDate>>("taps");
    QTest::addColumn<DateRange>("expected");
    QTest::newRow("start then end") << QList<QDate>{d(2026, 6, 10), d(2026, 6, 19)}
                                    << DateRange{d(2026, 6, 10), d(2026, 6, 19)};
    QTest::newRow("one day tapped twice")
        << QList<QDate>{d(2026, 6, 10), d(2026, 6, 10)} << DateRange{d(2026, 6, 10), d(2026, 6, 10)};
    QTest::newRow("only a start is that day")
        << QList<QDate>{d(2026, 6, 10)} << DateRange{d(2026, 6, 10), d(2026, 6, 10)};
    // 3 is before the start 10, so the range restarts at 3 and the tap on 5 becomes the end.
    QTest::newRow("earlier tap starts again") << QList<QDate>{d(2026, 6, 10), d(2026, 6, 3), d(2026, 6, 5)}
                                              << DateRange{d(2026, 6, 3), d(2026, 6, 5)};
    QTest::newRow("tap after a full range starts again")
        << QList<QDate>{d(2026, 6, 10), d(2026, 6, 12), d(2026, 6, 20)}
        << DateRange{d(2026, 6, 20), d(2026, 6, 20)};
    // The range includes 29 March, the day of the summer-time change, and spans two months.
    QTest::newRow("across months and the summer time change")
        << QList<QDate>{d(2026, 3, 28), d(2026, 4, 2)} << DateRange{d(2026, 3, 28), d(2026, 4, 2)};
}

void TestDatePicker::rangeChoiceFollowsTaps() {
    QFETCH(QList<QDate>, taps);
    QFETCH(DateRange, expected);
    QCoro::Task<std::optional<DateRange>> picking =
        showDateRangePicker(nullptr, rangeOptions(today, today.addDays(365)));
    DatePickerDialog *dialog = DatePickerDialog::open();
    QVERIFY(dialog);
    // Confirm stays disabled until at least one day has been tapped.
    QVERIFY(!dialog->confirmButton()->isEnabled());
    for (const QDate &day : taps)
        clickDay(dialog, day);
    QVERIFY(dialog->confirmButton()->isEnabled());

    // The grid shows the choice: both ends chosen, the days between banded.
    dialog->showMonth(expected.start);
    DayCell *start = dialog->grid()->cell(expected.start);
    QVERIFY(start->isChecked());
    // In a multi-day range the start is marked as the range start, and the day after it is banded
    // but not chosen. That day is checked only when it lies before the end and within the shown
    // month.
    if (expected.end > expected.start) {
        QVERIFY(start->isRangeStart());
        const QDate inner = expected.start.addDays(1);
        if (inner < expected.end && dialog->grid()->cell(inner))
            QVERIFY(dialog->grid()->cell(inner)->isInRange() && !dialog->grid()->cell(inner)->isChecked());
    }
    // The header ends with the end date only when the last tap set the end. The single-tap,
    // double-tap and restarted rows are skipped because their last tap is the start.
    if (taps.size() > 1 && taps.last() != expected.start)
        QVERIFY(dialog->headerLabel()->text().endsWith(expected.end.toString(QStringLiteral("dd.MM.yyyy"))));

    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    const std::optional<DateRange> range = test::await(std::move(picking));
    QVERIFY(range);
    QCOMPARE(*range, expected);
    // Confirming also removes the dialog's overlay.
    QCOMPARE(m_navigator->overlays()->count(), 0);
}

// A preselection is shown only when it lies inside the bounds, inclusive at both ends, and its
// start is not after its end. Any other initial range is dropped.
void TestDatePicker::rangePreselection_data() {
    QTest::addColumn<std::optional<DateRange>>("initial");
    QTest::addColumn<std::optional<DateRange>>("shown");
    const QDate first = today.addDays(-30);
    const QDate last = today.addDays(120);
    QTest::newRow("none") << std::optional<DateRange>() << std::optional<DateRange>();
    QTest::newRow("inside") << std::optional<DateRange>(DateRange{d(2026, 4, 6), d(2026, 4, 10)})
                            << std::optional<DateRange>(DateRange{d(2026, 4, 6), d(2026, 4, 10)});
    QTest::newRow("on both bounds") << std::optional<DateRange>(DateRange{first, last})
                                    << std::optional<DateRange>(DateRange{first, last});
    QTest::newRow("starts before the window")
        << std::optional<DateRange>(DateRange{first.addDays(-1), d(2026, 4, 10)})
        << std::optional<DateRange>();
    QTest::newRow("ends after the window")
        << std::optional<DateRange>(DateRange{d(2026, 4, 6), last.addDays(1)}) << std::optional<DateRange>();
    QTest::newRow("end before start")
        << std::optional<DateRange>(DateRange{d(2026, 4, 10), d(2026, 4, 6)}) << std::optional<DateRange>();
}

void TestDatePicker::rangePreselection() {
    QFETCH(std::optional<DateRange>, initial);
    QFETCH(std::optional<DateRange>, shown);
    QCoro::Task<std::optional<DateRange>> picking =
        showDateRangePicker(nullptr, rangeOptions(today.addDays(-30), today.addDays(120), initial));
    DatePickerDialog *dialog = DatePickerDialog::open();
    QVERIFY(dialog);
    QCOMPARE(dialog->selection(), shown);
    QCOMPARE(dialog->confirmButton()->isEnabled(), shown.has_value());
    // Without a valid preselection the dialog opens on today's month.
    const QDate month = shown ? shown->start : today;
    QCOMPARE(dialog->shownMonth(), QDate(month.year(), month.month(), 1));
    if (!shown) {
        QCOMPARE(dialog->headerLabel()->text(), QStringLiteral("Startdatum – Enddatum"));
        dialog->cancel();
        QVERIFY(!test::await(std::move(picking)));
        return;
    }
    // With a preselection, the header shows both ends as dd.MM.yyyy joined by a dash.
    QCOMPARE(dialog->headerLabel()->text(), shown->start.toString(QStringLiteral("dd.MM.yyyy")) % u" – " %
                                                shown->end.toString(QStringLiteral("dd.MM.yyyy")));
    dialog->confirm();
    // Confirming without any tap returns the preselected range unchanged.
    QCOMPARE(test::await(std::move(picking)), shown);
}

void TestDatePicker::singleDateInitialAndResult_data() {
    QTest::addColumn<QDate>("initial");
    QTest::addColumn<QDate>("selected");
    // An initial date is clamped into the bounds, and an invalid one falls back to today. For
    // example, 1999-05-05 becomes 2000-01-01 and 2100-02-01 becomes 2100-01-01.
    const QDate first = d(2000, 1, 1);
    const QDate last = d(2100, 1, 1);
    QTest::newRow("inside") << d(2024, 9, 15) << d(2024, 9, 15);
    QTest::newRow("none takes today") << QDate() << today;
    QTest::newRow("before the first day") << d(1999, 5, 5) << first;
    QTest::newRow("after the last day") << d(2100, 2, 1) << last;
}

void TestDatePicker::singleDateInitialAndResult() {
    QFETCH(QDate, initial);
    QFETCH(QDate, selected);
    DatePickerOptions options;
    options.firstDate = d(2000, 1, 1);
    options.lastDate = d(2100, 1, 1);
    options.initialDate = initial;
    QCoro::Task<std::optional<QDate>> picking = showDatePicker(nullptr, options);
    DatePickerDialog *dialog = DatePickerDialog::open();
    QVERIFY(dialog);
    QCOMPARE(dialog->mode(), DatePickerDialog::Mode::Single);
    QCOMPARE(dialog->selectedDate(), selected);
    QCOMPARE(dialog->shownMonth(), QDate(selected.year(), selected.month(), 1));
    QCOMPARE(dialog->grid()->cell(selected)->isChecked(), true);
    QCOMPARE(dialog->confirmButton()->text(), QStringLiteral("OK"));
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("datePickerHelp"))->text(),
             QStringLiteral("Datum auswählen"));

    // A tap moves the one chosen day; OK reports it.
    const QDate other = selected == options.lastDate ? selected.addDays(-1) : selected.addDays(1);
    clickDay(dialog, other);
    // The old day is no longer chosen, or no longer shown if the tap changed the month, as going
    // from 2100-01-01 to 2099-12-31 does.
    QVERIFY(!dialog->grid()->cell(selected) || !dialog->grid()->cell(selected)->isChecked());
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    QCOMPARE(test::await(std::move(picking)), std::optional<QDate>(other));
}

void TestDatePicker::cancelGivesNothing_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("cancel button") << QStringLiteral("button");
    QTest::newRow("escape") << QStringLiteral("escape");
    QTest::newRow("barrier") << QStringLiteral("barrier");
    QTest::newRow("stack replaced") << QStringLiteral("replace");
}

// Starts with a preselection and makes one more tap before cancelling, so each way of cancelling
// must discard both.
void TestDatePicker::cancelGivesNothing() {
    QFETCH(QString, how);
    QCoro::Task<std::optional<DateRange>> picking = showDateRangePicker(
        nullptr, rangeOptions(today, today.addDays(365), DateRange{today.addDays(3), today.addDays(5)}));
    DatePickerDialog *dialog = DatePickerDialog::open();
    QVERIFY(dialog);
    QCOMPARE(dialog->cancelButton()->text(), QStringLiteral("Abbrechen"));
    clickDay(dialog, today.addDays(10));
    if (how == u"button") {
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    } else if (how == u"escape") {
        // Escape is sent to whatever widget has focus, which must lie inside the dialog.
        QVERIFY(QApplication::focusWidget() && dialog->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    } else if (how == u"barrier") {
        // Clicks the top overlay itself, near its corner, rather than any dialog control.
        QTest::mouseClick(m_navigator->overlays()->top(), Qt::LeftButton, {}, QPoint(2, 2));
    } else {
        // Replacing the navigator's pages also ends the open picker.
        m_navigator->replaceAll(new QWidget);
    }
    // Every way of cancelling resolves the task with no value and leaves no overlay behind.
    QVERIFY(!test::await(std::move(picking)));
    QCOMPARE(m_navigator->overlays()->count(), 0);
}

void TestDatePicker::invalidBoundsShowNothing() {
    // Last before first, an invalid first, and a single picker given only a first date each end at
    // once with nothing. Awaiting them needs no interaction, and no overlay is added.
    QVERIFY(!test::await(showDateRangePicker(nullptr, rangeOptions(today, today.addDays(-1)))));
    QVERIFY(!test::await(showDateRangePicker(nullptr, rangeOptions(QDate(), today))));
    DatePickerOptions options;
    options.firstDate = today;
    QVERIFY(!test::await(showDatePicker(nullptr, options)));
    QCOMPARE(m_navigator->overlays()->count(), 0);
}

void TestDatePicker::keyboardPicksADay() {
    // The window starts on the Friday before the summer-time change.
    QCoro::Task<std::optional<DateRange>> picking =
        showDateRangePicker(nullptr, rangeOptions(today, today.addDays(365)));
    DatePickerDialog *dialog = DatePickerDialog::open();
    QVERIFY(dialog);
    // Returns the date of the focused day cell, or an invalid date when focus is elsewhere.
    auto focusedDay = []() {
        auto *cell = qobject_cast<DayCell *>(QApplication::focusWidget());
        return cell ? cell->date() : QDate();
    };
    // With no preselection, focus starts on today, which is also the first bound.
    QCOMPARE(focusedDay(), today);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left); // before the first day: stays
    QCOMPARE(focusedDay(), today);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); // a week on, into April
    QCOMPARE(focusedDay(), d(2026, 4, 3));
    QCOMPARE(dialog->shownMonth(), d(2026, 4, 1));
    QCOMPARE(dialog->monthLabel()->text(), QStringLiteral("April 2026"));
    // Return chooses 3 April as the start.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // PageDown moves one month on to the same day, 3 April to 3 May; Right then goes to 4 May, and
    // Space makes it the end.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    QCOMPARE(focusedDay(), d(2026, 5, 3));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(dialog->selection(), std::optional<DateRange>(DateRange{d(2026, 4, 3), d(2026, 5, 4)}));
    // Tab leaves the grid for the actions and comes back to one day only.
    QCOMPARE(dialog->grid()->focusCandidate(), d(2026, 5, 4));
    int dayStops = 0;
    for (DayCell *cell : dialog->grid()->visibleCells())
        dayStops += (cell->focusPolicy() & Qt::TabFocus) ? 1 : 0;
    QCOMPARE(dayStops, 1);
    dialog->confirm();
    QCOMPARE(test::await(std::move(picking)),
             std::optional<DateRange>(DateRange{d(2026, 4, 3), d(2026, 5, 4)}));
}

void TestDatePicker::yearChoiceJumps() {
    DatePickerOptions options;
    options.firstDate = d(2000, 1, 1);
    options.lastDate = d(2100, 1, 1);
    options.initialDate = d(2024, 9, 15);
    QCoro::Task<std::optional<QDate>> picking = showDatePicker(nullptr, options);
    DatePickerDialog *dialog = DatePickerDialog::open();
    QVERIFY(dialog);
    // Bounds from 2000 to 2100 inclusive give 101 years.
    QComboBox *year = dialog->yearChoice();
    QVERIFY(year->isVisible());
    QCOMPARE(year->count(), 101);
    QCOMPARE(year->currentText(), QStringLiteral("2024"));
    QCOMPARE(year->accessibleName(), QStringLiteral("Jahr"));
    // Down on the combo box moves to the next year and keeps the month, so September 2024 becomes
    // September 2025.
    QTest::keyClick(year, Qt::Key_Down);
    QCOMPARE(dialog->shownMonth(), d(2025, 9, 1));
    // The last year holds only its first day: the month moves inside the window.
    year->setCurrentIndex(year->findData(2100));
    Q_EMIT year->activated(year->currentIndex());
    // September 2100 lies after the last day, 2100-01-01, so the shown month is pulled back to
    // January.
    QCOMPARE(dialog->shownMonth(), d(2100, 1, 1));
    QVERIFY(!dialog->canShowNextMonth());
    // The month buttons keep the choice in step.
    QTest::mouseClick(dialog->findChild<QAbstractButton *>(QStringLiteral("datePickerPreviousMonth")),
                      Qt::LeftButton);
    // Stepping back to December 2099 brings the year choice back to 2099.
    QCOMPARE(year->currentText(), QStringLiteral("2099"));
    // Moving between months and years never changes the chosen date.
    QCOMPARE(dialog->selectedDate(), d(2024, 9, 15));
    dialog->cancel();
    QVERIFY(!test::await(std::move(picking)));

    // A window inside one year needs no year choice.
    QCoro::Task<std::optional<DateRange>> ranging =
        showDateRangePicker(nullptr, rangeOptions(today, today.addDays(30)));
    QVERIFY(DatePickerDialog::open());
    // Each call to open() returns the same open dialog.
    QVERIFY(!DatePickerDialog::open()->yearChoice()->isVisible());
    DatePickerDialog::open()->cancel();
    QVERIFY(!test::await(std::move(ranging)));
}

void TestDatePicker::coloursAndNames() {
    DateRangePickerOptions options = rangeOptions(today, today.addDays(365));
    options.colors.primary = QColor(0xE2, 0x00, 0x74);
    options.colors.secondary = QColor(0xE2, 0x00, 0x74, 51);
    options.colors.surface = QColor(0x1E, 0x1E, 0x1E);
    options.helpText = QStringLiteral("Zeitraum für den Antrag");
    QCoro::Task<std::optional<DateRange>> picking = showDateRangePicker(nullptr, options);
    DatePickerDialog *dialog = DatePickerDialog::open();
    QVERIFY(dialog);
    // The given colours reach the grid unchanged.
    QCOMPARE(dialog->grid()->colors().primary, options.colors.primary);
    QCOMPARE(dialog->grid()->colors().secondary, options.colors.secondary);
    // Text on the dark surface is light.
    QVERIFY(dialog->grid()->colors().text.lightnessF() > 0.5);
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("datePickerHelp"))->text(), options.helpText);
    // helpText also becomes the accessible name of the top overlay, besides filling the help
    // label.
    QCOMPARE(m_navigator->overlays()->top()->accessibleName(), options.helpText);
    QCOMPARE(dialog->confirmButton()->text(), QStringLiteral("Speichern"));

    // Tapping 10 June makes it the range start, while 11 June stays unchosen.
    clickDay(dialog, d(2026, 6, 10));
    DayCell *cell = dialog->grid()->cell(d(2026, 6, 10));
    // The accessible name is the full German date; 1 June 2026 is a Monday, so the 10th is a
    // Wednesday.
    QCOMPARE(cell->accessibleName(), QStringLiteral("Mittwoch, 10. Juni 2026"));
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(cell);
    QVERIFY(accessible);
    // A day is a two-state control for screen readers: chosen or not.
    QCOMPARE(accessible->role(), QAccessible::CheckBox);
    QVERIFY(accessible->state().checked);
    QVERIFY(!QAccessible::queryAccessibleInterface(dialog->grid()->cell(d(2026, 6, 11)))->state().checked);
    // The next-month button carries an accessible name.
    QVERIFY(!dialog->findChild<QAbstractButton *>(QStringLiteral("datePickerNextMonth"))
                 ->accessibleName()
                 .isEmpty());
    dialog->cancel();
    QVERIFY(!test::await(std::move(picking)));
}

// QTEST_MAIN creates the QApplication and runs initTestCase once, then every test slot with
// cleanup after each.
QTEST_MAIN(TestDatePicker)
#include "tst_toolkit_date_picker.moc"
