#include "app/core/vocabulary/status_colors.h"
#include "app/core/vocabulary/vacation_vocabulary.h"

#include <QTest>
#include <QTimeZone>

using namespace quorvel::app;
using namespace Qt::StringLiterals;

class TestVacationVocabulary : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void workdays_data();
    void workdays();
    void workdaysReadsUtcInLocalTime();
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
