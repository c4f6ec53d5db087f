/*
 * Checks the team overview day helpers against a fixed today. trendRatio and trendLabel compare
 * the counts of two adjacent windows of n days, and dailyCounts gives one slot per day of the
 * current window. DayWindow::daysBack turns an instant into days before today, and isActiveOn
 * tells whether a span touches a given day. Instants come from spread and the fixtures' at and
 * startOf, which use local time, so day edges and clock changes are those of the local zone.
 */
#include "app/operations/team_overview/overview_days.h"

#include "tests/app/operations/team_overview/overview_fixtures.h"

#include <QTest>

using namespace quorvel::app;
using namespace quorvel::app::overview;
using quorvel::test::overview::at;
using quorvel::test::overview::startOf;

// Lets std::optional<double> serve as a QTest data column.
Q_DECLARE_METATYPE(std::optional<double>)

namespace {
// `current` instants on the days of the current window, `previous` on the
// days of the one before, spread over their days.
QList<Instant> spread(QDate today, int n, int current, int previous) {
    QList<Instant> instants;
    for (int i = 0; i < current; ++i)
        instants.append(at(today.addDays(-(i % n)), QTime(8, 0)));
    for (int i = 0; i < previous; ++i)
        instants.append(at(today.addDays(-n - (i % n)), QTime(17, 0)));
    // After today: in neither window.
    instants.append(startOf(today.addDays(1)));
    return instants;
}
} // namespace

class TestOverviewDays : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void trendAndLabel_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("previous");
        QTest::addColumn<std::optional<double>>("trend");
        QTest::addColumn<QString>("label"); // empty: no label

        // With no instant in either window there is neither a trend nor a label.
        QTest::newRow("both empty") << 7 << 0 << 0 << std::optional<double>() << QString();
        // With an empty previous window, any current count gives 1.0.
        QTest::newRow("3 / 0") << 7 << 3 << 0 << std::optional<double>(1.0) << QStringLiteral("+100% vs 7T");
        QTest::newRow("2 / 4") << 7 << 2 << 4 << std::optional<double>(-0.5) << QStringLiteral("-50% vs 7T");
        QTest::newRow("equal") << 7 << 5 << 5 << std::optional<double>(0.0) << QStringLiteral("+0% vs 7T");
        QTest::newRow("0 / 2") << 7 << 0 << 2 << std::optional<double>(-1.0) << QStringLiteral("-100% vs 7T");
        // (9 - 8) / 8 = 0.125, so 12.5% rounds up to +13%.
        QTest::newRow("half up") << 7 << 9 << 8 << std::optional<double>(0.125)
                                 << QStringLiteral("+13% vs 7T");
        // (7 - 8) / 8 = -0.125, so -12.5% rounds away from zero to -13%.
        QTest::newRow("half down, away from zero")
            << 7 << 7 << 8 << std::optional<double>(-0.125) << QStringLiteral("-13% vs 7T");
        QTest::newRow("30 days") << 30 << 1 << 4 << std::optional<double>(-0.75)
                                 << QStringLiteral("-75% vs 30T");
        QTest::newRow("30 days, rising")
            << 30 << 45 << 20 << std::optional<double>(1.25) << QStringLiteral("+125% vs 30T");
    }
    void trendAndLabel() {
        QFETCH(int, n);
        QFETCH(int, current);
        QFETCH(int, previous);
        QFETCH(std::optional<double>, trend);
        QFETCH(QString, label);
        const QDate today(2025, 6, 18);
        const std::optional<double> got = trendRatio(spread(today, n, current, previous), n, today);
        QCOMPARE(got.has_value(), trend.has_value());
        if (trend)
            QCOMPARE(*got, *trend);
        const std::optional<TrendInfo> info = trendLabel(got, n);
        QCOMPARE(info.has_value(), !label.isEmpty());
        if (info) {
            QCOMPARE(info->text, label);
            // A trend of zero counts as positive, as the equal row shows.
            QCOMPARE(info->positive, *trend >= 0);
        }
    }

    void windowEdges() {
        const QDate today(2025, 6, 18);
        const int n = 7;
        // With n = 7 the current window starts six days back at midnight; seven days back at 23:59
        // is the last minute of the previous window.
        const Instant firstOfCurrent = at(today.addDays(-(n - 1)), QTime(0, 30));
        const Instant lastOfPrevious = at(today.addDays(-n), QTime(23, 59));
        QList<int> expected(n, 0);
        // Slots run oldest day first, so the window's first day is slot 0; the previous window's
        // instant is not counted at all.
        expected[0] = 1;
        QCOMPARE(dailyCounts({firstOfCurrent, lastOfPrevious}, n, today), expected);
        QCOMPARE(trendRatio({firstOfCurrent}, n, today), std::optional<double>(1.0));
        QCOMPARE(trendRatio({lastOfPrevious}, n, today), std::optional<double>(-1.0));
        // The last instant of today is today's; the first of tomorrow is nobody's.
        const Instant endOfToday =
            Instant::fromMSecsSinceEpoch(today.addDays(1).startOfDay().toMSecsSinceEpoch() - 1);
        const Instant tomorrow = Instant::fromDateTime(today.addDays(1).startOfDay());
        // last() is today's slot, which takes the final millisecond of today.
        QCOMPARE(dailyCounts({endOfToday, tomorrow}, n, today).last(), 1);
        QCOMPARE(dailyCounts({tomorrow}, n, today), QList<int>(n, 0));
    }

    // Four instants on every day, at its first and last millisecond among
    // them: each day keeps exactly its slot across the clock change.
    void everyDayOneSlotAcrossClockChanges_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("n");
        QTest::newRow("spring, 23 hours") << QDate(2025, 4, 2) << 7;
        QTest::newRow("autumn, 25 hours") << QDate(2025, 11, 5) << 30;
    }
    void everyDayOneSlotAcrossClockChanges() {
        QFETCH(QDate, today);
        QFETCH(int, n);
        QList<Instant> instants;
        for (int back = 0; back < n; ++back) {
            const QDate day = today.addDays(-back);
            const qint64 start = day.startOfDay().toMSecsSinceEpoch();
            const qint64 next = day.addDays(1).startOfDay().toMSecsSinceEpoch();
            instants << Instant::fromMSecsSinceEpoch(start) << at(day, QTime(2, 30)) << at(day, QTime(12, 0))
                     << Instant::fromMSecsSinceEpoch(next - 1);
        }
        // Each day's four instants land in its own slot, even on a day of 23 or 25 hours.
        QCOMPARE(dailyCounts(instants, n, today), QList<int>(n, 4));
        const DayWindow window(today, n);
        for (int back = 0; back < n; ++back)
            QCOMPARE(window.daysBack(startOf(today.addDays(-back))), back);
        // A late instant on the day before the window is n days back, one past the last slot.
        QCOMPARE(window.daysBack(at(today.addDays(-n), QTime(23, 0))), n);
    }

    void activeOn_data() {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<bool>("active");
        const QDate d(2025, 3, 30);
        QTest::newRow("yesterday to tomorrow")
            << QDateTime(d.addDays(-1), QTime(9, 0)) << QDateTime(d.addDays(1), QTime(9, 0)) << true;
        QTest::newRow("ended yesterday")
            << d.addDays(-3).startOfDay() << QDateTime(d.addDays(-1), QTime(23, 59)) << false;
        QTest::newRow("starts tomorrow") << d.addDays(1).startOfDay() << d.addDays(4).startOfDay() << false;
        // A span wholly inside the day counts, even late in it.
        QTest::newRow("the day itself, late")
            << QDateTime(d, QTime(23, 0)) << QDateTime(d, QTime(23, 30)) << true;
        // A span ending before it starts is active on no day.
        QTest::newRow("end before start") << d.addDays(1).startOfDay() << d.addDays(-1).startOfDay() << false;
    }
    void activeOn() {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(bool, active);
        QCOMPARE(isActiveOn(QDate(2025, 3, 30), Instant::fromDateTime(start), Instant::fromDateTime(end)),
                 active);
    }
};

QTEST_GUILESS_MAIN(TestOverviewDays)
#include "tst_overview_days.moc"
