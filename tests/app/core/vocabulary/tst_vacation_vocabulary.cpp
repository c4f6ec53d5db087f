#include "app/core/vocabulary/status_colors.h"
#include "app/core/vocabulary/vacation_vocabulary.h"

#include <QTest>
#include <QTimeZone>

using namespace quorvel::app;
using namespace Qt::StringLiterals;

class TestVacationVocabulary : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void workdays_data();
    void workdays();
    void workdaysReadsUtcInLocalTime();
    void workdaysAgreeWithTheDayByDayRule();
    void workdaysOfVeryLongPeriods_data();
    void workdaysOfVeryLongPeriods();
    void typeLabel_data();
    void typeLabel();
    void statusLabel_data();
    void statusLabel();
    void statusColor_data();
    void statusColor();
};

static QDateTime local(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

void TestVacationVocabulary::initTestCase() {
    // The DST rows only mean something in a zone that changes its clocks.
    QCOMPARE(QTimeZone::systemTimeZoneId(), QByteArray("Europe/Berlin"));
}

void TestVacationVocabulary::workdays_data() {
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<int>("expected");

    QTest::newRow("one weekday") << local(2024, 5, 15) << local(2024, 5, 15) << 1;
    QTest::newRow("one Saturday") << local(2024, 5, 18) << local(2024, 5, 18) << 0;
    QTest::newRow("Mon-Fri") << local(2024, 5, 13) << local(2024, 5, 17) << 5;
    QTest::newRow("Fri-Mon over a weekend") << local(2024, 5, 17) << local(2024, 5, 20) << 2;
    QTest::newRow("weekend only") << local(2024, 5, 18) << local(2024, 5, 19, 23, 59) << 0;
    QTest::newRow("two full weeks") << local(2024, 5, 13) << local(2024, 5, 26) << 10;
    // End at 23:59:59 as the vacation form sends it.
    QTest::newRow("form period") << local(2024, 5, 13) << QDateTime(QDate(2024, 5, 17), QTime(23, 59, 59))
                                 << 5;
    // The last day counts only when start's time of day is not after end.
    QTest::newRow("end earlier in the day") << local(2024, 5, 13, 10) << local(2024, 5, 17, 9) << 4;
    QTest::newRow("end before start") << local(2024, 5, 17) << local(2024, 5, 13) << 0;
    QTest::newRow("end an hour before start") << local(2024, 5, 15, 10) << local(2024, 5, 15, 9) << 0;
    // Spring forward on 31.03.2024: Sunday has 23 hours.
    QTest::newRow("spring DST, midnight") << local(2024, 3, 29) << local(2024, 4, 1) << 2;
    QTest::newRow("spring DST, full weeks") << local(2024, 3, 25) << local(2024, 4, 5) << 10;
    // 02:30 does not exist on the day of the change; the day after is back at 02:30.
    QTest::newRow("spring DST, time in the gap")
        << local(2024, 3, 29, 2, 30) << local(2024, 4, 1, 2, 30) << 2;
    // Fall back on 27.10.2024: Sunday has 25 hours.
    QTest::newRow("autumn DST, midnight") << local(2024, 10, 26) << local(2024, 10, 28) << 1;
    QTest::newRow("autumn DST, late evening")
        << local(2024, 10, 25, 23, 30) << local(2024, 10, 28, 23, 30) << 2;
    QTest::newRow("autumn DST, full weeks") << local(2024, 10, 21) << local(2024, 11, 1) << 10;
    QTest::newRow("year boundary") << local(2024, 12, 30) << local(2025, 1, 3) << 5;
    QTest::newRow("year boundary over a weekend") << local(2022, 12, 30) << local(2023, 1, 2) << 2;
    QTest::newRow("leap day") << local(2024, 2, 28) << local(2024, 3, 1) << 3;
    QTest::newRow("whole year 2024") << local(2024, 1, 1) << local(2024, 12, 31) << 262;
    QTest::newRow("invalid end") << local(2024, 5, 13) << QDateTime() << 0;
}

void TestVacationVocabulary::workdays() {
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(int, expected);
    QCOMPARE(workdaysBetween(start, end), expected);
}

void TestVacationVocabulary::workdaysReadsUtcInLocalTime() {
    // Friday 23:30 UTC is Saturday 01:30 in Berlin: a weekend day.
    const QDateTime saturdayLocal(QDate(2024, 5, 17), QTime(23, 30), Qt::UTC);
    QCOMPARE(workdaysBetween(saturdayLocal, saturdayLocal), 0);
    // Monday 00:30 in Berlin is Sunday 22:30 UTC: a weekday.
    const QDateTime mondayLocal(QDate(2024, 5, 19), QTime(22, 30), Qt::UTC);
    QCOMPARE(workdaysBetween(mondayLocal, mondayLocal), 1);
}

// The rule as written: one step per calendar day at start's local time of
// day while that instant is not after end.
static int workdaysDayByDay(const QDateTime &start, const QDateTime &end) {
    const QDateTime localStart = start.toLocalTime();
    int count = 0;
    for (QDate day = localStart.date();; day = day.addDays(1)) {
        if (QDateTime(day, localStart.time()) > end)
            break;
        if (day.dayOfWeek() < Qt::Saturday)
            ++count;
    }
    return count;
}

void TestVacationVocabulary::workdaysAgreeWithTheDayByDayRule() {
    // Pairs around both changes of daylight saving time and a year's end,
    // with times of day on the quarter hour (the gap and the repeated hour
    // included) and periods from a day before start up to ten weeks.
    const QList<QDate> anchors{QDate(2024, 3, 31),  QDate(2024, 10, 27), QDate(2025, 3, 30),
                               QDate(2025, 10, 26), QDate(2024, 12, 31), QDate(2024, 2, 29)};
    quint64 state = 20240331;
    const auto next = [&state](quint64 bound) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return qint64((state >> 33) % bound);
    };
    for (const QDate &anchor : anchors) {
        for (int i = 0; i < 400; ++i) {
            const QDate startDay = anchor.addDays(next(21) - 10);
            // From midnight on, so a time in the spring gap becomes the
            // instant an hour later, as instants read from the wire do.
            const QDateTime start = startDay.startOfDay().addSecs(next(96) * 15 * 60);
            const QDate endDay = startDay.addDays(next(72) - 1);
            const QDateTime end = endDay.startOfDay().addSecs(next(96) * 15 * 60 + next(2) * 59);
            const int expected = end < start ? 0 : workdaysDayByDay(start, end);
            if (workdaysBetween(start, end) != expected)
                QFAIL(qPrintable(u"%1 .. %2: %3, the day-by-day rule gives %4"_s
                                     .arg(start.toString(Qt::ISODate), end.toString(Qt::ISODate))
                                     .arg(workdaysBetween(start, end))
                                     .arg(expected)));
        }
    }
}

void TestVacationVocabulary::workdaysOfVeryLongPeriods_data() {
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<int>("expected");
    // 2024-01-01 is a Monday: whole weeks count five days each, and the
    // first day of the next week one more.
    const QDateTime monday = local(2024, 1, 1, 8);
    QTest::newRow("10,000 weeks") << monday << monday.addDays(7 * 10'000) << 50'001;
    QTest::newRow("14 million weeks") << monday << monday.addDays(7 * 14'000'000LL) << 70'000'001;
    QTest::newRow("14 million weeks, end before start's time")
        << monday << monday.addDays(7 * 14'000'000LL).addSecs(-1) << 70'000'000;
}

void TestVacationVocabulary::workdaysOfVeryLongPeriods() {
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(int, expected);
    QCOMPARE(workdaysBetween(start, end), expected);
}

void TestVacationVocabulary::typeLabel_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("expected");
    QTest::newRow("NORMAL") << u"NORMAL"_s << u"Erholungsurlaub"_s;
    QTest::newRow("SPECIAL") << u"SPECIAL"_s << u"Sonderurlaub"_s;
    QTest::newRow("UNPAID") << u"UNPAID"_s << u"Unbezahlter Urlaub"_s;
    QTest::newRow("lower case") << u"special"_s << u"Sonderurlaub"_s;
    QTest::newRow("mixed case") << u"Unpaid"_s << u"Unbezahlter Urlaub"_s;
    QTest::newRow("unknown kept as given") << u"bildung"_s << u"bildung"_s;
    // A record without a type reads as "Urlaub"; it is no type of the table.
    QTest::newRow("record default") << u"Urlaub"_s << u"Urlaub"_s;
    QTest::newRow("empty") << QString() << QString();
}

void TestVacationVocabulary::typeLabel() {
    QFETCH(QString, type);
    QFETCH(QString, expected);
    QCOMPARE(vacationTypeLabel(type), expected);
}

void TestVacationVocabulary::statusLabel_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("expected");
    QTest::newRow("APPROVED") << u"APPROVED"_s << u"Genehmigt"_s;
    QTest::newRow("REJECTED") << u"REJECTED"_s << u"Abgelehnt"_s;
    QTest::newRow("PENDING") << u"PENDING"_s << u"In Prüfung"_s;
    QTest::newRow("NEW") << u"NEW"_s << u"Eingereicht"_s;
    QTest::newRow("lower case") << u"pending"_s << u"In Prüfung"_s;
    QTest::newRow("lower case new") << u"new"_s << u"Eingereicht"_s;
    QTest::newRow("unknown kept as given") << u"cancelled"_s << u"cancelled"_s;
}

void TestVacationVocabulary::statusLabel() {
    QFETCH(QString, status);
    QFETCH(QString, expected);
    QCOMPARE(vacationStatusLabel(status), expected);
}

void TestVacationVocabulary::statusColor_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<quint32>("expected");
    QTest::newRow("APPROVED") << u"APPROVED"_s << quint32(0xFF4CAF50);
    QTest::newRow("REJECTED") << u"REJECTED"_s << quint32(0xFFF44336);
    QTest::newRow("PENDING") << u"PENDING"_s << quint32(0xFFFF9800);
    QTest::newRow("NEW") << u"NEW"_s << quint32(0xFFFF9800);
    QTest::newRow("lower case") << u"approved"_s << quint32(0xFF4CAF50);
    QTest::newRow("lower case new") << u"new"_s << quint32(0xFFFF9800);
    QTest::newRow("unknown") << u"CANCELLED"_s << quint32(0xFF9E9E9E);
    QTest::newRow("empty") << QString() << quint32(0xFF9E9E9E);
}

void TestVacationVocabulary::statusColor() {
    QFETCH(QString, status);
    QFETCH(quint32, expected);
    QCOMPARE(vacationStatusColor(status), expected);
}

QTEST_GUILESS_MAIN(TestVacationVocabulary)
#include "tst_vacation_vocabulary.moc"
