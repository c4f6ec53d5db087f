// Where a local day starts and ends, in zones whose clocks skip midnight and
// in one that left out a whole day. Each row names the zone its instants
// were worked out for and runs in it, whatever zone the program started in.

#include "app/core/model/instant.h"
#include "tests/support/time_zone.h"

#include <QTest>
#include <QTimeZone>

using namespace quorvel;
using namespace quorvel::app;

namespace {

qint64 utc(int y, int m, int d, int h, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::UTC).toMSecsSinceEpoch();
}

} // namespace

class TestLocalDays : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startAndEnd_data();
    void startAndEnd();
};

void TestLocalDays::startAndEnd_data() {
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("end");
    QTest::addColumn<QTime>("startTime"); // local time of the start
    QTest::newRow("Berlin, a winter day") << QByteArray("Europe/Berlin") << QDate(2025, 3, 3)
                                          << utc(2025, 3, 2, 23) << utc(2025, 3, 3, 23) << QTime(0, 0);
    QTest::newRow("Berlin, 23 hours") << QByteArray("Europe/Berlin") << QDate(2025, 3, 30)
                                      << utc(2025, 3, 29, 23) << utc(2025, 3, 30, 22) << QTime(0, 0);
    QTest::newRow("UTC") << QByteArray("UTC") << QDate(2024, 4, 26) << utc(2024, 4, 26, 0)
                         << utc(2024, 4, 27, 0) << QTime(0, 0);
    QTest::newRow("Kathmandu, 45 minutes")
        << QByteArray("Asia/Kathmandu") << QDate(2024, 4, 26) << utc(2024, 4, 25, 18, 15)
        << utc(2024, 4, 26, 18, 15) << QTime(0, 0);
    // Midnight is skipped: the day starts at 01:00 and has 23 hours.
    QTest::newRow("Cairo, 26 April 2024") << QByteArray("Africa/Cairo") << QDate(2024, 4, 26)
                                          << utc(2024, 4, 25, 22) << utc(2024, 4, 26, 21) << QTime(1, 0);
    QTest::newRow("Cairo, the day before") << QByteArray("Africa/Cairo") << QDate(2024, 4, 25)
                                           << utc(2024, 4, 24, 22) << utc(2024, 4, 25, 22) << QTime(0, 0);
    QTest::newRow("Santiago, 8 September 2024") << QByteArray("America/Santiago") << QDate(2024, 9, 8)
                                                << utc(2024, 9, 8, 4) << utc(2024, 9, 9, 3) << QTime(1, 0);
    QTest::newRow("Beirut, 31 March 2024") << QByteArray("Asia/Beirut") << QDate(2024, 3, 31)
                                           << utc(2024, 3, 30, 22) << utc(2024, 3, 31, 21) << QTime(1, 0);
    QTest::newRow("Havana, 10 March 2024") << QByteArray("America/Havana") << QDate(2024, 3, 10)
                                           << utc(2024, 3, 10, 5) << utc(2024, 3, 11, 4) << QTime(1, 0);
    QTest::newRow("Asuncion, 1 October 2023") << QByteArray("America/Asuncion") << QDate(2023, 10, 1)
                                              << utc(2023, 10, 1, 4) << utc(2023, 10, 2, 3) << QTime(1, 0);
    // 30 December 2011 never happened in Apia: it starts and ends where
    // 31 December starts, and 29 December ends there too.
    QTest::newRow("Apia, the day left out") << QByteArray("Pacific/Apia") << QDate(2011, 12, 30)
                                            << utc(2011, 12, 30, 10) << utc(2011, 12, 30, 10) << QTime(0, 0);
    QTest::newRow("Apia, the day before") << QByteArray("Pacific/Apia") << QDate(2011, 12, 29)
                                          << utc(2011, 12, 29, 10) << utc(2011, 12, 30, 10) << QTime(0, 0);
}

void TestLocalDays::startAndEnd() {
    QFETCH(QByteArray, zone);
    QFETCH(QDate, day);
    QFETCH(qint64, start);
    QFETCH(qint64, end);
    QFETCH(QTime, startTime);
    const test::ScopedTimeZone inZone(zone);
    QCOMPARE(QTimeZone::systemTimeZoneId(), zone);
    const QDateTime first = localDayStart(day);
    QVERIFY(first.isValid());
    QCOMPARE(first.toMSecsSinceEpoch(), start);
    QCOMPARE(first.toLocalTime().time(), startTime);
    QVERIFY(localDayEnd(day).isValid());
    QCOMPARE(localDayEnd(day).toMSecsSinceEpoch(), end);
    // The next day starts where this one ends.
    QCOMPARE(localDayStart(day.addDays(1)).toMSecsSinceEpoch(), end);
}

QTEST_GUILESS_MAIN(TestLocalDays)
#include "tst_local_days.moc"
