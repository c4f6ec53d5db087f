// The vacation form's period and type, and the planner's planned-days rule.

#include "app/employee/vacation/vacation_rules.h"
#include "tests/support/time_zone.h"

#include <QTest>
#include <QTimeZone>

using namespace quorvel;
using namespace quorvel::app;
using namespace Qt::StringLiterals;

namespace {

// Builds each expected instant as a UTC date-time, so a row states its number whatever zone the
// test process runs in.
QDateTime utc(int y, int m, int d, int h, int min, int s = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min, s), Qt::UTC);
}

// Builds a request over whole local days. The start is the first day's local midnight and the end
// is one second before the day after the last begins, so 15 to 18 May ends at 18 May 23:59:59
// local. Only type and status vary between rows.
VacationRequest request(QDate first, QDate last, const QString &type, const QString &status) {
    VacationRequest r;
    r.id = u"v"_s;
    r.start = Instant::fromDateTime(first.startOfDay());
    r.end = Instant::fromDateTime(last.addDays(1).startOfDay().addSecs(-1));
    r.type = type;
    r.status = status;
    return r;
}

} // namespace

class TestVacationRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void periodBounds_data();
    void periodBounds();
    void typeForLabel_data();
    void typeForLabel();
    void plannedDays_data();
    void plannedDays();
    void periodText();
};

// Each row pairs a zone and a day range with the UTC instants of the local start and end. It also
// gives the local start time, which is midnight except where the zone skips midnight.
void TestVacationRules::periodBounds_data() {
    QTest::addColumn<QByteArray>("zone"); // the zone the instants were worked out for
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QDateTime>("start"); // in UTC, worked out by hand
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<QTime>("startTime");
    const QByteArray berlin("Europe/Berlin");
    // Berlin in summer is UTC+2. So 10 June 00:00 local is 9 June 22:00 UTC, and 23:59:59 local is
    // 21:59:59 UTC.
    QTest::newRow("one summer day") << berlin << QDate(2026, 6, 10) << QDate(2026, 6, 10)
                                    << utc(2026, 6, 9, 22, 0) << utc(2026, 6, 10, 21, 59, 59) << QTime(0, 0);
    // Winter time is UTC+1, so each bound lies one hour later in UTC than it does in summer.
    QTest::newRow("winter day") << berlin << QDate(2026, 2, 3) << QDate(2026, 2, 3) << utc(2026, 2, 2, 23, 0)
                                << utc(2026, 2, 3, 22, 59, 59) << QTime(0, 0);
    // Summer time starts on 29.03.2026: the start is in CET, the end in CEST.
    QTest::newRow("across spring change")
        << berlin << QDate(2026, 3, 27) << QDate(2026, 3, 30) << utc(2026, 3, 26, 23, 0)
        << utc(2026, 3, 30, 21, 59, 59) << QTime(0, 0);
    // Summer time ends on 25.10.2026.
    QTest::newRow("across autumn change")
        << berlin << QDate(2026, 10, 23) << QDate(2026, 10, 26) << utc(2026, 10, 22, 22, 0)
        << utc(2026, 10, 26, 22, 59, 59) << QTime(0, 0);
    // Both ends fall in winter time. 30 Dec 00:00 local is 29 Dec 23:00 UTC and the end on 4 Jan
    // 2027 is 22:59:59 UTC; the year change itself shifts nothing.
    QTest::newRow("across new year") << berlin << QDate(2026, 12, 30) << QDate(2027, 1, 4)
                                     << utc(2026, 12, 29, 23, 0) << utc(2027, 1, 4, 22, 59, 59)
                                     << QTime(0, 0);
    // Santiago skips midnight on 8 September 2024 (UTC-4 to UTC-3).
    QTest::newRow("Santiago, starting on the skipped midnight")
        << QByteArray("America/Santiago") << QDate(2024, 9, 8) << QDate(2024, 9, 9) << utc(2024, 9, 8, 4, 0)
        << utc(2024, 9, 10, 2, 59, 59) << QTime(1, 0);
    // Both bounds here are in UTC-4: 6 Sept 00:00 is 04:00 UTC and 7 Sept 23:59:59 is 8 Sept
    // 03:59:59 UTC. The row above instead starts at 01:00 local in UTC-3, which is 04:00 UTC on 8
    // Sept.
    QTest::newRow("Santiago, ending the day before it")
        << QByteArray("America/Santiago") << QDate(2024, 9, 6) << QDate(2024, 9, 7) << utc(2024, 9, 6, 4, 0)
        << utc(2024, 9, 8, 3, 59, 59) << QTime(0, 0);
}

// Compares milliseconds since the epoch, so only the instant counts and not the time spec the
// QDateTime carries.
void TestVacationRules::periodBounds() {
    QFETCH(QByteArray, zone);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(QTime, startTime);
    // ScopedTimeZone sets the process zone for this scope. The next check confirms the switch took
    // hold; without it the hand-worked numbers would be compared against another zone's results.
    const test::ScopedTimeZone inZone(zone);
    QCOMPARE(QTimeZone::systemTimeZoneId(), zone);
    const VacationPeriodBounds bounds = vacationPeriodBounds(first, last);
    QCOMPARE(bounds.start.toMSecsSinceEpoch(), start.toMSecsSinceEpoch());
    QCOMPARE(bounds.end.toMSecsSinceEpoch(), end.toMSecsSinceEpoch());
    // Whole seconds: the end carries no milliseconds.
    QCOMPARE(bounds.end.toMSecsSinceEpoch() % 1000, 0);
    // The end lands on 23:59:59 local even across a change of day length, such as the 25-hour 25
    // Oct 2026.
    QCOMPARE(bounds.end.toLocalTime().time(), QTime(23, 59, 59, 0));
    // This is 01:00 for the Santiago row that starts on 8 Sept 2024, the first moment of that day;
    // every other row expects midnight.
    QCOMPARE(bounds.start.toLocalTime().time(), startTime);
}

// Labels map to type codes by exact, case-sensitive text. Any label other than exactly
// Sonderurlaub falls back to NORMAL, as the lower-case and unknown rows show.
void TestVacationRules::typeForLabel_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("type");
    QTest::newRow("Erholungsurlaub") << u"Erholungsurlaub"_s << u"NORMAL"_s;
    QTest::newRow("Sonderurlaub") << u"Sonderurlaub"_s << u"SPECIAL"_s;
    QTest::newRow("exact text only") << u"sonderurlaub"_s << u"NORMAL"_s;
    QTest::newRow("anything else") << u"Unbezahlter Urlaub"_s << u"NORMAL"_s;
}

void TestVacationRules::typeForLabel() {
    QFETCH(QString, label);
    QFETCH(QString, type);
    QCOMPARE(requestTypeForLabel(label), type);
    // The offered labels come in this fixed order, and every row checks it.
    QCOMPARE(requestTypeLabels(), (QStringList{u"Erholungsurlaub"_s, u"Sonderurlaub"_s}));
}

// Only type exactly NORMAL with a status other than exactly REJECTED counts, and only Monday to
// Friday. Friday 15 to Monday 18 May 2026 therefore gives 2.
void TestVacationRules::plannedDays_data() {
    QTest::addColumn<QList<VacationRequest>>("year");
    QTest::addColumn<int>("planned");
    const QDate friday(2026, 5, 15);
    const QDate monday(2026, 5, 18);
    QTest::newRow("NORMAL Friday to Monday")
        << QList<VacationRequest>{request(friday, monday, u"NORMAL"_s, u"NEW"_s)} << 2;
    QTest::newRow("REJECTED") << QList<VacationRequest>{request(friday, monday, u"NORMAL"_s, u"REJECTED"_s)}
                              << 0;
    QTest::newRow("rejected in lower case counts")
        << QList<VacationRequest>{request(friday, monday, u"NORMAL"_s, u"rejected"_s)} << 2;
    QTest::newRow("SPECIAL") << QList<VacationRequest>{request(friday, monday, u"SPECIAL"_s, u"APPROVED"_s)}
                             << 0;
    QTest::newRow("UNPAID") << QList<VacationRequest>{request(friday, monday, u"UNPAID"_s, u"APPROVED"_s)}
                            << 0;
    // A default-constructed request's type adds nothing to the count.
    QTest::newRow("no type") << QList<VacationRequest>{request(friday, monday, VacationRequest().type,
                                                               u"NEW"_s)}
                             << 0;
    QTest::newRow("normal in lower case")
        << QList<VacationRequest>{request(friday, monday, u"normal"_s, u"NEW"_s)} << 0;
    // 5 to 16 Jan is Monday to Friday of two weeks, 10 days. Adding 27 to 30 Mar, Friday to
    // Monday, gives 2 more, for 12; the rejected and the SPECIAL request add nothing.
    QTest::newRow("sum of a year")
        << QList<VacationRequest>{request(QDate(2026, 1, 5), QDate(2026, 1, 16), u"NORMAL"_s, u"APPROVED"_s),
                                  request(friday, monday, u"NORMAL"_s, u"REJECTED"_s),
                                  request(QDate(2026, 3, 27), QDate(2026, 3, 30), u"NORMAL"_s, u"PENDING"_s),
                                  request(QDate(2026, 8, 3), QDate(2026, 8, 7), u"SPECIAL"_s, u"NEW"_s)}
        << 12;
    QTest::newRow("empty") << QList<VacationRequest>{} << 0;
}

void TestVacationRules::plannedDays() {
    QFETCH(QList<VacationRequest>, year);
    QFETCH(int, planned);
    QCOMPARE(plannedVacationDays(year), planned);
}

// Both days are written as dd.MM.yy and joined by " - ", and this holds for a range that crosses
// into 2027.
void TestVacationRules::periodText() {
    QCOMPARE(vacationPeriodText(QDate(2026, 6, 10), QDate(2026, 6, 10)), u"10.06.26 - 10.06.26"_s);
    QCOMPARE(vacationPeriodText(QDate(2026, 12, 30), QDate(2027, 1, 4)), u"30.12.26 - 04.01.27"_s);
}

QTEST_GUILESS_MAIN(TestVacationRules)
#include "tst_vacation_rules.moc"
