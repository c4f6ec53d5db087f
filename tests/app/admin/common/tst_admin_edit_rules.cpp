// The rules of the administration's edit dialogs: the drop-downs' initial
// values, the period picker's window and initial range, the picked period.
// The rows that cross a clock change name the zone they were worked out for
// and run in it, so the program holds in any zone.

#include "app/admin/common/admin_edit_rules.h"
#include "tests/app/admin/common/skipped_midnights.h"
#include "tests/support/time_zone.h"

#include <QTest>

using namespace quorvel;
using namespace quorvel::app::admin;
using namespace Qt::StringLiterals;

namespace {

// Function-local statics, so the returned reference stays valid and the list is built only once.
const QList<ChoiceOption> &sickStatuses() {
    static const QList<ChoiceOption> options{
        {u"PENDING"_s, u"In Prüfung"_s}, {u"APPROVED"_s, u"Bestätigt"_s}, {u"REJECTED"_s, u"Abgelehnt"_s}};
    return options;
}

const QList<ChoiceOption> &vacationTypes() {
    // NORMAL is the fallback for vacation types.
    static const QList<ChoiceOption> options{{u"NORMAL"_s, u"Erholungsurlaub"_s},
                                             {u"SPECIAL"_s, u"Sonderurlaub"_s},
                                             {u"UNPAID"_s, u"Unbezahlter Urlaub"_s}};
    return options;
}

// The local time of the zone set by the current row's ScopedTimeZone, or of the process otherwise.
QDateTime local(int y, int m, int d, int h = 0, int min = 0, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min, s, ms), Qt::LocalTime);
}

} // namespace

class TestAdminEditRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initialChoiceUpperCasesKnownValuesElseFallsBack_data();
    void initialChoiceUpperCasesKnownValuesElseFallsBack();
    void pickerWindowIsWholeDaysOfTwentyFourHours_data();
    void pickerWindowIsWholeDaysOfTwentyFourHours();
    void initialRangeOnlyWhenTheWindowHoldsIt_data();
    void initialRangeOnlyWhenTheWindowHoldsIt();
    void pickedPeriodEndsAtMidnightOfItsLastDay();
    void pickedPeriodOnASkippedMidnight_data();
    void pickedPeriodOnASkippedMidnight();
};

// Each row gives a stored value, the option list to use (true picks vacation types with fallback
// NORMAL), and the key and label expected.
void TestAdminEditRules::initialChoiceUpperCasesKnownValuesElseFallsBack_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("types");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("label");
    // "NEW" is upper case already but is not a key in the list, so the fallback is used.
    QTest::newRow("NEW is no dialog status") << u"NEW"_s << false << u"PENDING"_s << u"In Prüfung"_s;
    // Matching happens after upper-casing: "approved" becomes "APPROVED", which is a key.
    QTest::newRow("lower-case approved") << u"approved"_s << false << u"APPROVED"_s << u"Bestätigt"_s;
    QTest::newRow("mixed-case Rejected") << u"Rejected"_s << false << u"REJECTED"_s << u"Abgelehnt"_s;
    QTest::newRow("unknown x") << u"x"_s << false << u"PENDING"_s << u"In Prüfung"_s;
    QTest::newRow("empty") << QString() << false << u"PENDING"_s << u"In Prüfung"_s;
    // The value is not trimmed, so " APPROVED" upper-cases to itself, matches no key, and falls
    // back to PENDING.
    QTest::newRow("blank-padded is not trimmed")
        << u" APPROVED"_s << false << u"PENDING"_s << u"In Prüfung"_s;
    // "Urlaub" becomes "URLAUB", which is not a type key, so it falls back to NORMAL.
    QTest::newRow("record default type Urlaub") << u"Urlaub"_s << true << u"NORMAL"_s << u"Erholungsurlaub"_s;
    QTest::newRow("unpaid") << u"unpaid"_s << true << u"UNPAID"_s << u"Unbezahlter Urlaub"_s;
}

void TestAdminEditRules::initialChoiceUpperCasesKnownValuesElseFallsBack() {
    QFETCH(QString, stored);
    QFETCH(bool, types);
    QFETCH(QString, expected);
    QFETCH(QString, label);
    const QList<ChoiceOption> &options = types ? vacationTypes() : sickStatuses();
    const QString fallback = types ? u"NORMAL"_s : u"PENDING"_s;
    const QString chosen = initialChoice(stored, options, fallback);
    QCOMPARE(chosen, expected);
    // The chosen key is mapped back to its label, so each row also checks the pairing of keys and
    // labels.
    QCOMPARE(choiceLabel(chosen, options), label);
}

// Each row names its zone, a local day and time, and the first and last selectable days expected.
void TestAdminEditRules::pickerWindowIsWholeDaysOfTwentyFourHours_data() {
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    const QByteArray berlin("Europe/Berlin");
    // 365 days back from 15 June 2025 is 15 June 2024, since the leap day lies before it. 730 days
    // ahead is 15 June 2027.
    QTest::newRow("midday") << berlin << QDate(2025, 6, 15) << QTime(12, 0) << QDate(2024, 6, 15)
                            << QDate(2027, 6, 15);
    // 365 days back across 29 February 2024 land on the 16th, not the 15th.
    QTest::newRow("across a leap day")
        << berlin << QDate(2025, 2, 15) << QTime(12, 0) << QDate(2024, 2, 16) << QDate(2027, 2, 15);
    // 00:30 in summer time minus 365 x 24 h is 23:30 of the day before in
    // winter time: hours count, not calendar days (which would give 31 March).
    QTest::newRow("summer 00:30, back into winter")
        << berlin << QDate(2025, 3, 31) << QTime(0, 30) << QDate(2024, 3, 30) << QDate(2027, 3, 31);
    // Without a clock change in between the days are calendar days.
    QTest::newRow("UTC 00:30") << QByteArray("UTC") << QDate(2025, 3, 31) << QTime(0, 30)
                               << QDate(2024, 3, 31) << QDate(2027, 3, 31);
}

void TestAdminEditRules::pickerWindowIsWholeDaysOfTwentyFourHours() {
    QFETCH(QByteArray, zone);
    QFETCH(QDate, day);
    QFETCH(QTime, time);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    // Runs the row in its own zone, so the summer-time row holds wherever the tests run.
    const test::ScopedTimeZone inZone(zone);
    // Both ends are compared together, as one PickerWindow.
    QCOMPARE(editPeriodWindow(QDateTime(day, time, Qt::LocalTime)), (PickerWindow{first, last}));
}

// Each row has stored start and end instants, and whether the picker should preselect their days.
void TestAdminEditRules::initialRangeOnlyWhenTheWindowHoldsIt_data() {
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<bool>("offered");
    // Against the window 15 June 2024 .. 15 June 2027.
    QTest::newRow("inside, end at 23:59:59.999")
        << local(2025, 3, 3) << local(2025, 3, 5, 23, 59, 59, 999) << true;
    // Only the dates are checked against the window, so any hour on 15 June 2024 or 15 June 2027
    // is inside.
    QTest::newRow("the window's own ends") << local(2024, 6, 15, 9) << local(2027, 6, 15, 23) << true;
    QTest::newRow("starts a day too early") << local(2024, 6, 14, 23) << local(2025, 1, 1) << false;
    QTest::newRow("ends a day too late") << local(2025, 1, 1) << local(2027, 6, 16) << false;
    // An end on an earlier day than the start gives no initial range.
    QTest::newRow("end before start") << local(2025, 3, 5) << local(2025, 3, 3) << false;
    // On a single day the hours are ignored: 10:00 to 08:00 on 5 March still offers the range 5 to
    // 5 March.
    QTest::newRow("one day, end before start on it") << local(2025, 3, 5, 10) << local(2025, 3, 5, 8) << true;
}

void TestAdminEditRules::initialRangeOnlyWhenTheWindowHoldsIt() {
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(bool, offered);
    const PickerWindow window{QDate(2024, 6, 15), QDate(2027, 6, 15)};
    const std::optional<DayRange> range = editPeriodInitialRange(start, end, window);
    QCOMPARE(range.has_value(), offered);
    if (offered)
        QCOMPARE(*range, (DayRange{start.date(), end.date()}));
}

void TestAdminEditRules::pickedPeriodEndsAtMidnightOfItsLastDay() {
    const test::ScopedTimeZone berlin("Europe/Berlin");
    // The end comes out as 00:00 at the start of the last day, not the end of it.
    const EditPeriod march = pickedEditPeriod({QDate(2025, 3, 3), QDate(2025, 3, 5)});
    QCOMPARE(march.start.toMSecsSinceEpoch(), local(2025, 3, 3).toMSecsSinceEpoch());
    QCOMPARE(march.end.toMSecsSinceEpoch(), local(2025, 3, 5).toMSecsSinceEpoch());
    // Berlin is UTC+1 in March before the change: 3 March 00:00 is 2 March 23:00 UTC.
    QCOMPARE(march.start.toMSecsSinceEpoch(), 1740956400000LL);
    QCOMPARE(editPeriodText(march.start, march.end), u"03.03.2025 - 05.03.2025"_s);

    // Across the change to summer time both ends are still local midnights.
    const EditPeriod spring = pickedEditPeriod({QDate(2025, 3, 29), QDate(2025, 3, 31)});
    QCOMPARE(spring.end.time(), QTime(0, 0));
    // 29 March 00:00 at UTC+1 is 28 March 23:00 UTC, and 31 March 00:00 at UTC+2 is 30 March 22:00
    // UTC. Two calendar days are therefore 47 hours apart.
    QCOMPARE(spring.end.toMSecsSinceEpoch() - spring.start.toMSecsSinceEpoch(), (48 - 1) * 3600 * 1000LL);
}

void TestAdminEditRules::pickedPeriodOnASkippedMidnight_data() {
    test::addSkippedMidnightPeriodRows();
}

void TestAdminEditRules::pickedPeriodOnASkippedMidnight() {
    QFETCH(QByteArray, zone);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(qint64, start);
    QFETCH(qint64, end);
    const test::ScopedTimeZone inZone(zone);
    const EditPeriod period = pickedEditPeriod({first, last});
    // On these rows 00:00 local does not exist on a picked day, but both ends must still be valid
    // instants.
    QVERIFY(period.start.isValid());
    QVERIFY(period.end.isValid());
    QCOMPARE(period.start.toMSecsSinceEpoch(), start);
    QCOMPARE(period.end.toMSecsSinceEpoch(), end);
    // The box shows the picked days.
    QCOMPARE(editPeriodText(period.start, period.end),
             first.toString(u"dd.MM.yyyy"_s) + u" - "_s + last.toString(u"dd.MM.yyyy"_s));
}

QTEST_GUILESS_MAIN(TestAdminEditRules)
#include "tst_admin_edit_rules.moc"
