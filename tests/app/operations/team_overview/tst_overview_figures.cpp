/*
 * Tests the pure figure functions behind the team overview against hand-built TeamOverviewData
 * tied to one date. todayCounters reads the lists directly for a single day. OverviewFigures is
 * built from data and a day, and the window functions (counts per technician or type, heatmap
 * days, timeline) read from it for a given number of days. rankingRows turns a current and a
 * previous count map into ordered rows with shares and trend arrows. kpiColumns and kpiCellRatio
 * map a width to the grid layout. Every date comes from kToday or a fixed date passed in, so no
 * clock is needed.
 */
#include "app/operations/team_overview/overview_figures.h"

#include "tests/app/operations/team_overview/overview_fixtures.h"

#include <QTest>

using namespace quorvel::app;
using namespace quorvel::app::overview;
using namespace quorvel::test::overview;

namespace {
// Fixed reference day; every window and every "today" check below is relative to it, so the
// expected numbers hold on any run date.
const QDate kToday(2025, 6, 18);

// Converts from UTF-8 so that expectations holding non-ASCII characters, such as the middle dot or
// "Aktivitäten", compare correctly.
QString id(const char *text) {
    return QString::fromUtf8(text);
}

// Row labels in the ranking's own order, so one comparison checks both which rows were kept and
// how they are sorted.
QStringList labels(const Ranking &ranking) {
    QStringList out;
    for (const RankingRow &row : ranking.rows)
        out.append(row.label);
    return out;
}
} // namespace

class TestOverviewFigures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void counters() {
        using S = UserScope;
        TeamOverviewData data;
        // The account with no scopes and the one with only SICK and DESKTOP are the two left out
        // of the technician count.
        data.accounts = {technician(id("t"), id("A"), id("B")),
                         technician(id("admin"), id("C"), id("D"), {S::COMPANY_ADMIN}),
                         technician(id("viewer"), id("E"), id("F"), {S::SUB_VIEW}),
                         technician(id("sick"), id("G"), id("H"), {S::SICK, S::DESKTOP}),
                         technician(id("none"), id("I"), id("J"), {})};
        // The open count needs an exact status, while today's count ignores status. So lower-case
        // "pending" spans today but is not open, the APPROVED one ended yesterday, and the two
        // from day 3 start too late for today.
        data.vacations = {vacation(kToday.addDays(3), kToday.addDays(5), id("PENDING")),
                          vacation(kToday.addDays(3), kToday.addDays(5), id("NEW")),
                          vacation(kToday.addDays(-1), kToday.addDays(2), id("pending")),
                          vacation(kToday, kToday, id("REJECTED")),
                          vacation(kToday.addDays(-9), kToday.addDays(-1), id("APPROVED"))};
        // The note ending yesterday and the one starting tomorrow fall outside today; status plays
        // no part.
        data.sickNotes = {sickNote(kToday.addDays(-1), kToday.addDays(1), id("APPROVED")),
                          sickNote(kToday.addDays(-4), kToday.addDays(-1)), sickNote(kToday, kToday),
                          sickNote(kToday.addDays(1), kToday.addDays(3))};
        // All five services are today and only the status spelling varies; PENDING_X shows that a
        // prefix match is not enough.
        data.services = {service(id("t"), at(kToday), id("X"), id("PENDING")),
                         service(id("t"), at(kToday), id("X"), id("pending")),
                         service(id("t"), at(kToday), id("X"), id("Pending")),
                         service(id("t"), at(kToday), id("X"), id("APPROVED")),
                         service(id("t"), at(kToday), id("X"), id("PENDING_X"))};

        TodayCounters expected;
        expected.technicians = 3;   // TECHNICIAN, COMPANY_ADMIN and SUB_VIEW
        expected.openVacations = 2; // exactly PENDING or NEW
        expected.vacationToday = 2; // the lower-case pending one and the rejected one
        expected.sickToday = 2;     // yesterday to tomorrow, and today
        expected.services = 5;
        expected.pendingServices = 3; // any letter case
        QCOMPARE(todayCounters(data, kToday), expected);
    }

    void rankings() {
        const int n = 7;
        TeamOverviewData data;
        data.accounts = {technician(id("a"), id(" Ada "), id("Lang ")),
                         technician(id("b"), id("Ben"), id("Ott"))};
        // Current window: days 0 .. 6 back, previous: 7 .. 13 back.
        const Instant firstCurrent = Instant::fromDateTime(kToday.addDays(-(n - 1)).startOfDay());
        // One millisecond before firstCurrent, so it must land in the previous window and not the
        // current one.
        const Instant lastPrevious = Instant::fromMSecsSinceEpoch(firstCurrent.toMSecsSinceEpoch() - 1);
        const Instant firstPrevious = Instant::fromDateTime(kToday.addDays(-(2 * n - 1)).startOfDay());
        // Just before the previous window starts, so gone's service here is counted in neither
        // window.
        const Instant beforePrevious = Instant::fromMSecsSinceEpoch(firstPrevious.toMSecsSinceEpoch() - 1);
        data.services = {
            service(id("a"), firstCurrent, id("MONTAGE"), id("APPROVED")),
            service(id("a"), at(kToday), id("MONTAGE"), id("REJECTED")),
            service(id("a"), at(kToday.addDays(-3)), id("ROUTER")),
            service(id("gone"), at(kToday.addDays(-2)), id("ROUTER")),
            service(id("a"), lastPrevious),
            service(id("a"), firstPrevious),
            service(id("a"), at(kToday.addDays(-10))),
            service(id("gone"), beforePrevious),
            service(id("b"), at(kToday.addDays(-8))),
            service(id("a"), at(kToday.addDays(1))), // after today: in no window
        };
        const OverviewFigures figures(data, kToday);
        const QHash<QString, QString> names = technicianNames(data.accounts);
        // a has firstCurrent, today and three days back, and gone has two days back; the entry for
        // tomorrow and every older one stay out.
        QCOMPARE(currentCountsByTechnician(figures, n), (QHash<QString, int>{{id("a"), 3}, {id("gone"), 1}}));
        // a has lastPrevious, firstPrevious and ten days back, and b has eight days back; gone's
        // beforePrevious is left out.
        QCOMPARE(previousCountsByTechnician(figures, n), (QHash<QString, int>{{id("a"), 3}, {id("b"), 1}}));

        const Ranking technicians =
            rankingRows(currentCountsByTechnician(figures, n), previousCountsByTechnician(figures, n),
                        [&names](const QString &key) { return nameForTechnicianId(names, key); });
        // The total is 3 + 1 over every current row, and the shares below are divided by it.
        QCOMPARE(technicians.total, 4);
        // First and last names are joined with a space and only the outer spaces are trimmed, so "
        // Ada " and "Lang " keep two inner spaces. The id with no account falls back to Unbekannt.
        QCOMPARE(labels(technicians), (QStringList{id("Ada  Lang"), id("Unbekannt")}));
        // 3 of 4 gives 75%, shown after the count with a middle dot.
        QCOMPARE(rankingCountText(technicians.rows.at(0)), id("3 · 75%"));
        QCOMPARE(technicians.rows.at(0).rising, std::optional<bool>(true)); // equal counts rise
        QCOMPARE(rankingCountText(technicians.rows.at(1)), id("1 · 25%"));
        QCOMPARE(technicians.rows.at(1).rising, std::optional<bool>()); // nothing before: no arrow

        // The four previous-window services carry no explicit type, so the fixture's default type
        // is what puts them under MONTAGE. ROUTER has 2 current services and none before, so it
        // gets no arrow.
        const Ranking types = rankingRows(currentCountsByType(figures, n), previousCountsByType(figures, n),
                                          [](const QString &key) { return key; });
        QCOMPARE(labels(types), (QStringList{id("MONTAGE"), id("ROUTER")}));
        QCOMPARE(types.rows.at(0).rising, std::optional<bool>(false)); // 2 now against 4 before
        QCOMPARE(types.rows.at(1).rising, std::optional<bool>());
    }

    // Seven keys are counted 10 to 16, and only two have previous counts: one higher than now and
    // one zero, to test both arrow cases.
    void rankingShowsFiveRowsOfTheWholeTotal() {
        QHash<QString, int> current;
        for (int i = 0; i < 7; ++i)
            current.insert(QString::number(i), 10 + i);
        const Ranking ranking =
            rankingRows(current, {{id("6"), 20}, {id("5"), 0}}, [](const QString &k) { return k; });
        // The total sums all seven rows (10 + 11 + ... + 16 = 91), not just the five kept.
        QCOMPARE(ranking.total, 91);
        QCOMPARE(labels(ranking), (QStringList{id("6"), id("5"), id("4"), id("3"), id("2")}));
        int shares = 0;
        for (const RankingRow &row : ranking.rows)
            shares += row.share;
        // Each share is rounded against 91: 16/91 ≈ 17.6 gives 18, 15/91 ≈ 16.5 gives 16, and so
        // on down to 12/91 ≈ 13.2 giving 13.
        QCOMPARE(shares, 18 + 16 + 15 + 14 + 13);
        // Row 6 had 20 before and has 16 now, so it falls.
        QCOMPARE(ranking.rows.at(0).rising, std::optional<bool>(false));
        QCOMPARE(ranking.rows.at(1).rising, std::optional<bool>()); // a previous 0 draws no arrow

        // Empty maps give no rows and a total of 0.
        const Ranking empty = rankingRows({}, {}, [](const QString &k) { return k; });
        QVERIFY(empty.rows.isEmpty());
        QCOMPARE(empty.total, 0);
    }

    void heatmap() {
        TeamOverviewData data;
        // A rejected vacation still marks days -2, -1 and today, because status is not checked for
        // the heatmap.
        data.vacations = {vacation(kToday.addDays(-2), kToday.addDays(5), id("REJECTED"))};
        // The first note runs from 20 days back to 6 days back, so only the window's first day
        // gets it.
        data.sickNotes = {sickNote(kToday.addDays(-20), kToday.addDays(-6), id("whatever")),
                          sickNote(kToday.addDays(2), kToday.addDays(-2))}; // end before start: nowhere
        // Yesterday's service counts; the one seven days back lies just before the 7-day window,
        // which starts 6 days back.
        data.services = {service(id("a"), startOf(kToday.addDays(-1))),
                         service(id("a"), at(kToday.addDays(-7)))};
        const OverviewFigures figures(data, kToday);
        const QList<HeatDay> days = heatmapDays(figures, 7);
        QList<int> counts;
        for (const HeatDay &day : days)
            counts.append(day.count);
        // Day -6 has the sick note, day -2 and today have the vacation alone, and yesterday has
        // the vacation plus the service.
        QCOMPARE(counts, (QList<int>{1, 0, 0, 0, 1, 2, 1}));
        QCOMPARE(days.first().day, kToday.addDays(-6));
        QCOMPARE(days.last().day, kToday);
        // Index 4 is two days back, 16 June, written as day.month before the count.
        QCOMPARE(heatTooltip(days.at(4)), id("16.06 · 1 Aktivitäten"));
        QCOMPARE(heatShare(1, 2), 0.5);
        // A zero maximum yields a share of 0.
        QCOMPARE(heatShare(0, 0), 0.0);
    }

    void heatmapAcrossClockChange() {
        const QDate today(2025, 4, 2); // the clocks went forward on 30 March
        TeamOverviewData data;
        data.vacations = {vacation(QDate(2025, 3, 29), QDate(2025, 3, 31))};
        // Both services fall on the short day, at its first instant and at its last second, and
        // must share its square.
        data.services = {service(id("a"), Instant::fromDateTime(QDate(2025, 3, 30).startOfDay())),
                         service(id("a"), at(QDate(2025, 3, 30), QTime(23, 59, 59)))};
        const QList<HeatDay> days = heatmapDays(OverviewFigures(data, today), 7);
        QCOMPARE(days.size(), 7);
        QList<int> counts;
        for (qsizetype i = 0; i < days.size(); ++i) {
            QCOMPARE(days.at(i).day, today.addDays(i - 6));
            counts.append(days.at(i).count);
        }
        // The vacation covers indices 2 to 4, and index 3 adds the two services; each square stays
        // one calendar day even though one day lasts 23 hours.
        QCOMPARE(counts, (QList<int>{0, 0, 1, 3, 1, 0, 0}));
    }

    void timeline() {
        TeamOverviewData data;
        // Only the first note spans today; the second ends yesterday.
        data.sickNotes = {sickNote(kToday.addDays(-1), kToday.addDays(1), id("APPROVED")),
                          sickNote(kToday.addDays(-3), kToday.addDays(-1))};
        data.vacations = {vacation(kToday, kToday.addDays(2), id("PENDING"), id("SPECIAL"))};
        // The service at 23:59 yesterday stays out, while both services at the start and the end
        // of today are in.
        data.services = {service(id("a"), at(kToday.addDays(-1), QTime(23, 59)), id("OLD")),
                         service(id("a"), startOf(kToday), id("FIRST")),
                         service(id("a"), at(kToday, QTime(23, 59)), id("SECOND"))};
        // Services come first, then vacations, then sick notes; the subtitle is the type for
        // services and vacations and the status for sick notes.
        const QList<TimelineItem> expected{{TimelineKind::Service, id("Service"), id("FIRST")},
                                           {TimelineKind::Service, id("Service"), id("SECOND")},
                                           {TimelineKind::Vacation, id("Urlaub"), id("SPECIAL")},
                                           {TimelineKind::Sick, id("Krank"), id("APPROVED")}};
        QCOMPARE(OverviewFigures(data, kToday).timeline(), expected);

        // Ten more services make 12 services plus the vacation and the sick note, 14 items in all.
        for (int i = 0; i < 10; ++i)
            data.services.append(service(id("a"), at(kToday), QStringLiteral("T%1").arg(i)));
        const OverviewFigures many(data, kToday);
        // Only kTimelineLimit items are kept from the front of the ordered list, so the vacation
        // and the sick note drop out behind the services.
        QCOMPARE(many.timeline().size(), kTimelineLimit);
        // timelineTotal counts every item before the cut.
        QCOMPARE(many.timelineTotal(), 14);
        QCOMPARE(many.timeline().last().subtitle, id("T5"));
        // Empty data gives an empty timeline.
        QVERIFY(OverviewFigures(TeamOverviewData{}, kToday).timeline().isEmpty());
    }

    void kpiGrid_data() {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<qreal>("ratio");
        // The column count steps up only above 1200 and above 900, so both bounds are exclusive;
        // the ratio drops from 2.1 to 1.45 only below 520.
        QTest::newRow("1201") << 1201.0 << 4 << 2.1;
        QTest::newRow("1200") << 1200.0 << 3 << 2.1;
        QTest::newRow("901") << 901.0 << 3 << 2.1;
        QTest::newRow("900") << 900.0 << 2 << 2.1;
        QTest::newRow("520") << 520.0 << 2 << 2.1;
        QTest::newRow("519") << 519.0 << 2 << 1.45;
    }
    // Runs once per row added in kpiGrid_data, using that row's width and expected values.
    void kpiGrid() {
        QFETCH(qreal, width);
        QFETCH(int, columns);
        QFETCH(qreal, ratio);
        QCOMPARE(kpiColumns(width), columns);
        QCOMPARE(kpiCellRatio(width), ratio);
    }
};

QTEST_GUILESS_MAIN(TestOverviewFigures)
#include "tst_overview_figures.moc"
