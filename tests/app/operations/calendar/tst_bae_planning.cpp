// BAE capacity planning: the ramp-up of new technicians, working days, the
// planned entries around absences and overrides (also across changes of
// daylight saving time), the two title forms and the day sums.

#include "app/operations/calendar/bae_planning.h"

#include <QTest>

#include <algorithm>

#include "tests/app/operations/calendar/calendar_fixtures.h"

using namespace quorvel::app;
using quorvel::test::dayEntry;
using quorvel::test::technician;

using Entries = QList<CalendarEntry>;
// Registers the entry list as a metatype so QTest data columns and QFETCH can carry it.
Q_DECLARE_METATYPE(Entries)

namespace {

const QString kAnna = QStringLiteral("Anna Berg");
const QString kBen = QStringLiteral("Ben Roth");

// Per account, one digit per day of the window: how often it is planned that
// day. Accounts of one name are told apart by their BAE value.
QStringList plannedMasks(const QList<Account> &accounts, const Entries &planned, QDate from, QDate to) {
    QStringList masks;
    for (const Account &account : accounts) {
        // Builds the same title that plannedBaeTitle gives for the account's full name, so only
        // entries carrying the plan title are counted.
        const QString title = plannedBaeTitle(account.firstname + u' ' + account.lastname);
        QString mask;
        for (QDate day = from; day <= to; day = day.addDays(1)) {
            // An entry counts on the local date it starts. Matching on BAE as well keeps the two
            // Anna Berg accounts (BAE 12 and 9) in separate masks.
            const auto count = std::count_if(planned.begin(), planned.end(), [&](const CalendarEntry &entry) {
                return entry.start.localDate() == day && entry.title == title && entry.bae == account.bae;
            });
            mask += QString::number(count);
        }
        masks.append(mask);
    }
    return masks;
}

} // namespace

// For each pair of slots, the name_data slot defines rows and the name slot runs once per row,
// reading that row's columns with QFETCH.
class TestBaePlanning : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The mask is the working-day bit mask, with bit 0 for Monday through bit 6 for Sunday. The
    // rows fit a capacity of 5 plus the whole weeks since the onboard date, capped at bae: bae 12
    // gives 5 on the onboard day, 6 a week later, 11 after six weeks and 12 from the seventh,
    // while bae 3 stays at 3. Before onboard, or with no onboard date, the full bae applies;
    // non-working days and a bae of 0 or below give 0.
    void capacity_data() {
        QTest::addColumn<qint64>("bae");
        QTest::addColumn<qint64>("mask");
        QTest::addColumn<QDateTime>("onboard"); // invalid: none
        QTest::addColumn<QDate>("day");
        QTest::addColumn<qint64>("expected");
        const QDateTime monday = QDate(2025, 3, 3).startOfDay();
        const QDateTime none;
        QTest::newRow("bae 0") << qint64(0) << qint64(127) << none << QDate(2025, 3, 3) << qint64(0);
        QTest::newRow("bae negative")
            << qint64(-4) << qint64(127) << monday << QDate(2025, 6, 3) << qint64(0);
        // 4 January 1999 is a Monday, so mask 31 counts it as a working day.
        QTest::newRow("no onboard, any date")
            << qint64(9) << qint64(31) << none << QDate(1999, 1, 4) << qint64(9);
        QTest::newRow("no onboard, Saturday")
            << qint64(9) << qint64(31) << none << QDate(2025, 3, 8) << qint64(0);
        QTest::newRow("mask 0") << qint64(9) << qint64(0) << none << QDate(2025, 3, 3) << qint64(0);
        QTest::newRow("day before onboard: full")
            << qint64(12) << qint64(31) << monday << QDate(2025, 2, 28) << qint64(12);
        QTest::newRow("onboard day") << qint64(12) << qint64(31) << monday << QDate(2025, 3, 3) << qint64(5);
        // 9 March is a Sunday, six days after onboard: mask 127 makes it a working day, and it
        // still falls in week 0.
        QTest::newRow("sixth day after")
            << qint64(12) << qint64(127) << monday << QDate(2025, 3, 9) << qint64(5);
        QTest::newRow("weekend of first week")
            << qint64(12) << qint64(31) << monday << QDate(2025, 3, 8) << qint64(0);
        QTest::newRow("next Monday") << qint64(12) << qint64(31) << monday << QDate(2025, 3, 10) << qint64(6);
        QTest::newRow("six weeks") << qint64(12) << qint64(31) << monday << QDate(2025, 4, 14) << qint64(11);
        QTest::newRow("seven weeks: full")
            << qint64(12) << qint64(31) << monday << QDate(2025, 4, 21) << qint64(12);
        QTest::newRow("years later: no cap above bae")
            << qint64(12) << qint64(31) << monday << QDate(2027, 3, 1) << qint64(12);
        QTest::newRow("bae 3 on onboard day")
            << qint64(3) << qint64(31) << monday << QDate(2025, 3, 3) << qint64(3);
        QTest::newRow("bae 3 before onboard")
            << qint64(3) << qint64(31) << monday << QDate(2025, 2, 27) << qint64(3);
        // 13 June is 102 days after onboard, which is 14 whole weeks, so 5 + 14 = 19; 16 June is
        // 105 days, or 15 weeks, which reaches the bae of 20.
        QTest::newRow("bae 20, end of 15th week")
            << qint64(20) << qint64(31) << monday << QDate(2025, 6, 13) << qint64(19);
        QTest::newRow("bae 20, 16th week")
            << qint64(20) << qint64(31) << monday << QDate(2025, 6, 16) << qint64(20);
        // An onboard time of 23:30 still ramps from the date alone: 10 March is only six days and
        // half an hour later, yet counts as a full week.
        const QDateTime lateOnboard(QDate(2025, 3, 3), QTime(23, 30));
        QTest::newRow("onboard time ignored, 6 days")
            << qint64(12) << qint64(127) << lateOnboard << QDate(2025, 3, 9) << qint64(5);
        QTest::newRow("onboard time ignored, 7 days")
            << qint64(12) << qint64(127) << lateOnboard << QDate(2025, 3, 10) << qint64(6);
        // One week across each change of daylight saving time has 167 and 169 hours.
        QTest::newRow("week across March change")
            << qint64(12) << qint64(31) << QDate(2025, 3, 24).startOfDay() << QDate(2025, 3, 31) << qint64(6);
        // Expecting 6 in both rows shows the week is counted in calendar days, since a 167-hour
        // week would fall short of seven 24-hour days.
        QTest::newRow("week across October change")
            << qint64(12) << qint64(31) << QDate(2025, 10, 20).startOfDay() << QDate(2025, 10, 27)
            << qint64(6);
    }
    void capacity() {
        QFETCH(qint64, bae);
        QFETCH(qint64, mask);
        QFETCH(QDateTime, onboard);
        QFETCH(QDate, day);
        QFETCH(qint64, expected);
        // An invalid date-time from a row becomes no onboard date at all, and the mask column sets
        // the working days.
        const Account account = technician(kAnna, QString(), bae, mask,
                                           onboard.isValid() ? std::optional(onboard) : std::nullopt);
        QCOMPARE(baeCapacityForDay(account, day), expected);
    }

    // Days before the onboard date give 0 rather than a negative count, and only completed
    // seven-day spans count: 6 days give 0, 7 give 1, and 365 give 52 because 365 = 52 × 7 + 1.
    void rampUpWeeksCountsWholeCalendarWeeks() {
        const QDate onboard(2025, 3, 3);
        QCOMPARE(rampUpWeeks(onboard, onboard.addDays(-1)), qint64(0));
        QCOMPARE(rampUpWeeks(onboard, onboard.addDays(-30)), qint64(0));
        QCOMPARE(rampUpWeeks(onboard, onboard.addDays(6)), qint64(0));
        QCOMPARE(rampUpWeeks(onboard, onboard.addDays(7)), qint64(1));
        QCOMPARE(rampUpWeeks(onboard, onboard.addDays(365)), qint64(52));
    }

    // Mask bit n stands for the (n+1)th weekday counted from Monday. 31 sets bits 0 to 4 (Monday
    // to Friday), 64 is bit 6 (Sunday) and 96 is 32 + 64 (Saturday and Sunday); in 130 = 128 + 2,
    // bit 7 is ignored and bit 1 gives Tuesday.
    void workingDays_data() {
        QTest::addColumn<qint64>("mask");
        QTest::addColumn<QString>("week"); // Monday to Sunday
        QTest::newRow("Monday to Friday") << qint64(31) << QStringLiteral("1111100");
        QTest::newRow("none") << qint64(0) << QStringLiteral("0000000");
        QTest::newRow("Monday only") << qint64(1) << QStringLiteral("1000000");
        QTest::newRow("Sunday only") << qint64(64) << QStringLiteral("0000001");
        QTest::newRow("weekend") << qint64(96) << QStringLiteral("0000011");
        QTest::newRow("higher bits ignored") << qint64(128 + 2) << QStringLiteral("0100000");
    }
    void workingDays() {
        QFETCH(qint64, mask);
        QFETCH(QString, week);
        QString actual;
        // 3 to 9 March 2025 run from Monday to Sunday, so each character lines up with its bit.
        for (QDate day(2025, 3, 3); day <= QDate(2025, 3, 9); day = day.addDays(1))
            actual += worksOnWeekday(mask, day) ? u'1' : u'0';
        QCOMPARE(actual, week);
        // An invalid date never counts as a working day, even with all seven bits set.
        QVERIFY(!worksOnWeekday(127, QDate()));
    }

    // An account with only SUPER_ADMIN or only SUB_VIEW counts as a technician, while one with
    // DESKTOP, BAE_MANAGE and ACCOUNT_MANAGE does not.
    void technicians() {
        Account admin = technician(QStringLiteral("Ada"), QStringLiteral("Admin"), 4);
        admin.scopes = {UserScope::SUPER_ADMIN};
        Account viewer = technician(QStringLiteral("Vera"), QStringLiteral("View"), 4);
        viewer.scopes = {UserScope::SUB_VIEW};
        Account desk = technician(QStringLiteral("Dirk"), QStringLiteral("Desk"), 4);
        desk.scopes = {UserScope::DESKTOP, UserScope::BAE_MANAGE, UserScope::ACCOUNT_MANAGE};
        QVERIFY(isTechnicianAccount(admin));
        QVERIFY(isTechnicianAccount(viewer));
        QVERIFY(!isTechnicianAccount(desk));

        // With no accounts, or none that are technicians, there is no earliest start.
        QCOMPARE(earliestTechnicianStart({}), std::nullopt);
        QCOMPARE(earliestTechnicianStart({desk}), std::nullopt);
        // The desk account is created first but plans nobody; a creation late
        // in the evening still counts by its local date.
        desk.created = Instant::fromDateTime(QDateTime(QDate(2020, 1, 1), QTime(8, 0)));
        admin.created = Instant::fromDateTime(QDateTime(QDate(2024, 2, 1), QTime(23, 45)));
        viewer.created = Instant::fromDateTime(QDateTime(QDate(2024, 5, 1), QTime(8, 0)));
        // Account order does not matter, since the earliest technician comes last in the list.
        QCOMPARE(earliestTechnicianStart({viewer, desk, admin}), QDate(2024, 2, 1));
    }

    // Of the four accounts, only Anna (bae 12) and the company admin (bae 7) are planned: the
    // desktop-only account is not a technician, and a bae of 0 gives no capacity. With the default
    // mask 31, Friday 7 and Monday 10 March are working days and the weekend between is skipped,
    // so 2 days × 2 accounts = 4 entries.
    void plannedEntries() {
        Account admin = technician(QStringLiteral("Ada"), QStringLiteral("Admin"), 7);
        admin.scopes = {UserScope::COMPANY_ADMIN};
        Account desk = technician(QStringLiteral("Dirk"), QStringLiteral("Desk"), 7);
        desk.scopes = {UserScope::DESKTOP};
        const QList<Account> accounts{technician(QStringLiteral("Anna"), QStringLiteral("Berg"), 12), desk,
                                      technician(QStringLiteral("Null"), QStringLiteral("Bae"), 0), admin};
        const Entries planned = planBaeEntries(accounts, {}, QDate(2025, 3, 7), QDate(2025, 3, 10));
        // Friday and Monday, by day and then in account order.
        QCOMPARE(planned.size(), 4);
        const QStringList titles{plannedBaeTitle(kAnna), QStringLiteral("BAE Planung | Ada Admin")};
        for (qsizetype i = 0; i < planned.size(); ++i) {
            const CalendarEntry &entry = planned.at(i);
            // Even indices are Anna and odd ones the admin, and the first two fall on Friday. Plan
            // entries run from 08:00 to 17:00 local time, unlike the fixture's 09:00 start.
            const QDate day = i < 2 ? QDate(2025, 3, 7) : QDate(2025, 3, 10);
            QCOMPARE(entry.type, QStringLiteral("BAE"));
            QCOMPARE(entry.title, titles.at(i % 2));
            QCOMPARE(entry.bae, std::optional<qint64>(i % 2 == 0 ? 12 : 7));
            QCOMPARE(entry.start.toLocalDateTime(), QDateTime(day, QTime(8, 0)));
            QCOMPARE(entry.end.toLocalDateTime(), QDateTime(day, QTime(17, 0)));
        }
        QCOMPARE(plannedBaeTitle(kAnna), QStringLiteral("BAE Planung | Anna Berg"));
        // A window whose end lies before its start plans nothing.
        QVERIFY(planBaeEntries(accounts, {}, QDate(2025, 3, 10), QDate(2025, 3, 9)).isEmpty());
    }

    // Two technicians and a desk account over Monday 3 to Thursday 6 March
    // 2025: the exact entries, by day and then in account order.
    void plannedAroundAbsencesAndOverrides() {
        Account desk = technician(QStringLiteral("Dirk"), QStringLiteral("Desk"), 9);
        desk.scopes = {UserScope::DESKTOP};
        Account ben = technician(QStringLiteral("Ben"), QStringLiteral("Roth"), 12);
        ben.created = Instant(); // no creation date reads as the epoch; the plan is the same
        const QList<Account> accounts{technician(QStringLiteral("Anna"), QStringLiteral("Berg"), 10), desk,
                                      ben};
        const QDate mon(2025, 3, 3), wed(2025, 3, 5), thu(2025, 3, 6);
        // Anna is sick from Monday to Wednesday, and Ben has a bar-form override with a lower-case
        // type on those days, so neither is planned then. Ben's holiday title has no bar, so it is
        // not read as an absence and he is planned on Thursday. The desk account is never planned,
        // so its sick note changes nothing.
        const Entries entries{
            dayEntry(QStringLiteral("SICK"), QStringLiteral("Krankmeldung | Anna Berg"), mon, wed),
            dayEntry(QStringLiteral("override"), QStringLiteral("BAE Override | Ben Roth | 8"), mon, wed),
            dayEntry(QStringLiteral("HOLIDAY"), QStringLiteral("Urlaub Ben Roth"), thu, thu),
            dayEntry(QStringLiteral("SICK"), QStringLiteral("Krankmeldung | Dirk Desk"), thu, thu)};
        const Entries planned = planBaeEntries(accounts, entries, mon, thu);
        QStringList got;
        for (const CalendarEntry &entry : planned)
            got.append(entry.start.toLocalDateTime().toString(QStringLiteral("ddd HH:mm")) + u'-' +
                       entry.end.toLocalDateTime().toString(QStringLiteral("HH:mm")) + u' ' + entry.type +
                       u' ' + entry.title + u' ' + QString::number(entry.bae.value_or(-1)));
        // Only Thursday remains, with Anna before Ben in account order and each carrying the
        // account's own bae.
        QCOMPARE(got, (QStringList{QStringLiteral("Thu 08:00-17:00 BAE BAE Planung | Anna Berg 10"),
                                   QStringLiteral("Thu 08:00-17:00 BAE BAE Planung | Ben Roth 12")}));
    }

    // Both windows run from Friday to Tuesday around the last Sunday of the month, 30 March and 26
    // October 2025.
    void daylightSavingWindows_data() {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::newRow("last Sunday of March") << QDate(2025, 3, 28) << QDate(2025, 4, 1);
        QTest::newRow("last Sunday of October") << QDate(2025, 10, 24) << QDate(2025, 10, 28);
    }
    void daylightSavingWindows() {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        // Mask 127 makes every day a working day, so the Sunday is planned too: 5 days × 2
        // accounts = 10 entries, with a 1 on each day of both masks.
        const QList<Account> accounts{technician(QStringLiteral("Anna"), QStringLiteral("Berg"), 8, 127),
                                      technician(QStringLiteral("Ben"), QStringLiteral("Roth"), 6, 127)};
        const Entries planned = planBaeEntries(accounts, {}, from, to);
        QCOMPARE(planned.size(), 10);
        QCOMPARE(plannedMasks(accounts, planned, from, to),
                 (QStringList{QStringLiteral("11111"), QStringLiteral("11111")}));
        // Start and end stay at 08:00 and 17:00 local time on every day, including the Sunday when
        // the clocks change.
        for (const CalendarEntry &entry : planned) {
            QCOMPARE(entry.start.toLocalDateTime().time(), QTime(8, 0));
            QCOMPARE(entry.end.toLocalDateTime().time(), QTime(17, 0));
        }
    }

    // Monday 3 to Friday 7 March 2025; accounts Anna Berg, Ben Roth and a
    // second Anna Berg.
    void absencesAndOverrides_data() {
        QTest::addColumn<Entries>("entries");
        QTest::addColumn<QStringList>("masks");
        const QDate mon(2025, 3, 3), tue(2025, 3, 4), wed(2025, 3, 5);
        const QString all = QStringLiteral("11111");
        // Both Anna Berg accounts share a name, so every absence or override by name hits both,
        // and each row repeats Anna's mask for the third account.
        const auto row = [](const char *name, Entries entries, QString anna, QString ben) {
            QTest::newRow(name) << entries << QStringList{anna, ben, anna};
        };
        row("nothing", {}, all, all);
        row("sick Monday to Wednesday",
            {dayEntry(QStringLiteral("SICK"), QStringLiteral("Krank | Anna Berg"), mon, wed)},
            QStringLiteral("00011"), all);
        // A title without a bar is not read as an absence, so nothing changes.
        row("holiday without bar",
            {dayEntry(QStringLiteral("HOLIDAY"), QStringLiteral("Urlaub Anna Berg"), mon, wed)}, all, all);
        // For an absence, the name is the trimmed second bar part, whatever the first part says
        // and however many parts follow, so Ben's Tuesday drops out.
        row("absence parts trimmed, more parts allowed",
            {dayEntry(QStringLiteral("HOLIDAY"), QStringLiteral("Urlaub |  Ben Roth  | genehmigt"), tue,
                      tue)},
            all, QStringLiteral("10111"));
        row("names compare case-sensitively",
            {dayEntry(QStringLiteral("SICK"), QStringLiteral("Krank | anna berg"), mon, wed)}, all, all);
        // The dash-form override blocks every day it covers, so Anna gets no plan entry from
        // Monday to Wednesday.
        row("override Monday to Wednesday: every day of it",
            {dayEntry(QStringLiteral("OVERRIDE"), QStringLiteral("Anna Berg \u2013 BAE 8"), mon, wed)},
            QStringLiteral("00011"), all);
        row("bar-form override",
            {dayEntry(QStringLiteral("BAE_OVERRIDE"), QStringLiteral("BAE Override | Ben Roth | 4"), wed,
                      wed)},
            all, QStringLiteral("11011"));
        // A bar title whose first part lacks BAE is not read as an override, so planning goes on
        // as normal.
        row("unreadable override",
            {dayEntry(QStringLiteral("OVERRIDE"), QStringLiteral("Anpassung | Anna Berg | 8"), mon, wed)},
            all, all);
        row("lower-case types",
            {dayEntry(QStringLiteral("holiday"), QStringLiteral("Urlaub | Anna Berg"), tue, tue),
             dayEntry(QStringLiteral("override"), QStringLiteral("BAE | Ben Roth | 2"), wed, wed)},
            QStringLiteral("10111"), QStringLiteral("11011"));
        // GENERAL entries are ignored even with an absence-like title, and an existing BAE plan
        // entry does not stop that day's plan.
        row("other types ignored",
            {dayEntry(QStringLiteral("GENERAL"), QStringLiteral("Krank | Anna Berg"), mon, wed),
             dayEntry(QStringLiteral("BAE"), QStringLiteral("BAE Planung | Ben Roth"), mon, mon)},
            all, all);
        // Entries that end before they start are ignored, for absences and overrides alike. An
        // absence covering years around the window clears every day, and an override starting the
        // Sunday before still blocks Monday to Wednesday.
        row("absence ending before it starts",
            {dayEntry(QStringLiteral("SICK"), QStringLiteral("Krank | Anna Berg"), wed, mon)}, all, all);
        row("absence far beyond the window",
            {dayEntry(QStringLiteral("SICK"), QStringLiteral("Krank | Anna Berg"), QDate(2020, 1, 1),
                      QDate(2040, 1, 1))},
            QStringLiteral("00000"), all);
        row("override starting before the window",
            {dayEntry(QStringLiteral("OVERRIDE"), QStringLiteral("Anna Berg \u2013 BAE 8"), QDate(2025, 3, 2),
                      wed)},
            QStringLiteral("00011"), all);
        row("override ending before it starts",
            {dayEntry(QStringLiteral("OVERRIDE"), QStringLiteral("Anna Berg \u2013 BAE 8"), wed, mon)}, all,
            all);
    }
    void absencesAndOverrides() {
        QFETCH(Entries, entries);
        QFETCH(QStringList, masks);
        QList<Account> accounts{technician(QStringLiteral("Anna"), QStringLiteral("Berg"), 12),
                                technician(QStringLiteral("Ben"), QStringLiteral("Roth"), 12),
                                technician(QStringLiteral("Anna"), QStringLiteral("Berg"), 9)};
        // technician() builds ids from the names, so without this line both Anna accounts would
        // share the id AnnaBerg.
        accounts[2].id = QStringLiteral("second");
        const QDate from(2025, 3, 3), to(2025, 3, 7);
        QCOMPARE(plannedMasks(accounts, planBaeEntries(accounts, entries, from, to), from, to), masks);
    }

    // The read column says whether the title is taken as an assignment at all. Name and value are
    // checked only in that case, and an invalid value means none is expected.
    void titles_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("value"); // invalid: none
        const QVariant none;
        const auto v = [](qint64 value) {
            return QVariant(value);
        };
        // Dash form: " – BAE " (en dash), the value the first word after it.
        QTest::newRow("dash") << QStringLiteral("Anna Berg \u2013 BAE 8") << true << kAnna << v(8);
        QTest::newRow("dash, words after the value")
            << QStringLiteral("Anna Berg \u2013 BAE 8 wegen Schulung") << true << kAnna << v(8);
        QTest::newRow("dash, name trimmed")
            << QStringLiteral("  Anna Berg  \u2013 BAE 12") << true << kAnna << v(12);
        QTest::newRow("dash, leading zero")
            << QStringLiteral("Anna Berg \u2013 BAE 08") << true << kAnna << v(8);
        // Words are split on single spaces, so a double space makes the first word empty and gives
        // no value, while 08 still reads as 8.
        QTest::newRow("dash, second piece starts with a space")
            << QStringLiteral("Anna Berg \u2013 BAE  8") << true << kAnna << none;
        QTest::newRow("dash, no number")
            << QStringLiteral("Anna Berg \u2013 BAE acht") << true << kAnna << none;
        // The first word must be digits only: 8h and acht keep the name but give no value, and
        // only the first dash piece is read.
        QTest::newRow("dash, value glued to a word")
            << QStringLiteral("Anna Berg \u2013 BAE 8h") << true << kAnna << none;
        QTest::newRow("dash, later pieces ignored")
            << QStringLiteral("Anna Berg \u2013 BAE 3 \u2013 BAE 4") << true << kAnna << v(3);
        QTest::newRow("dash, nothing after")
            << QStringLiteral("Anna Berg \u2013 BAE ") << true << kAnna << none;
        // Near-misses of the dash form fall to the bar form.
        QTest::newRow("hyphen instead of en dash")
            << QStringLiteral("Anna Berg - BAE 8") << true << QStringLiteral("Unbekannt") << none;
        // These near-misses are read by the bar form because their first part contains BAE. With
        // no second part, the name becomes Unbekannt.
        QTest::newRow("en dash and BAE without trailing space")
            << QStringLiteral("Anna Berg \u2013 BAE") << true << QStringLiteral("Unbekannt") << none;
        QTest::newRow("en dash without spaces")
            << QStringLiteral("Anna Berg\u2013BAE 8") << true << QStringLiteral("Unbekannt") << none;
        // Bar form: a first part with "BAE" in any case, the name, the value.
        QTest::newRow("planned") << QStringLiteral("BAE Planung | Anna Berg") << true << kAnna << none;
        QTest::newRow("bar with value")
            << QStringLiteral("BAE Override | Anna Berg | 8") << true << kAnna << v(8);
        // In the bar form each part is trimmed, and the value is the third part read as a whole
        // signed integer, so 8 Tickets gives none and a fourth part is ignored.
        QTest::newRow("bar, parts trimmed")
            << QStringLiteral(" BAE |  Anna Berg  |  12  ") << true << kAnna << v(12);
        QTest::newRow("bar, signed values") << QStringLiteral("bae|Anna Berg|-3") << true << kAnna << v(-3);
        QTest::newRow("bar, lower case, no number")
            << QStringLiteral("bae | Anna Berg | viel") << true << kAnna << none;
        QTest::newRow("bar, number with a word")
            << QStringLiteral("BAE | Anna Berg | 8 Tickets") << true << kAnna << none;
        QTest::newRow("bar, four parts")
            << QStringLiteral("BAE | Anna Berg | 5 | Grund") << true << kAnna << v(5);
        // An empty second part stays an empty name; Unbekannt appears only when there is no second
        // part.
        QTest::newRow("bar, empty name") << QStringLiteral("BAE | | 5") << true << QString() << v(5);
        // BAE is found case-insensitively anywhere in the first part, even inside a word.
        QTest::newRow("BAE inside a word")
            << QStringLiteral("Baeume pflanzen") << true << QStringLiteral("Unbekannt") << none;
        QTest::newRow("first part without BAE")
            << QStringLiteral("Override | Anna Berg | 8") << false << QString() << none;
        // Only the first part is searched for BAE.
        QTest::newRow("BAE in the second part only")
            << QStringLiteral("Override | BAE | 8") << false << QString() << none;
        QTest::newRow("plain title") << QStringLiteral("Teammeeting") << false << QString() << none;
        QTest::newRow("empty") << QString() << false << QString() << none;
    }
    void titles() {
        QFETCH(QString, title);
        QFETCH(bool, read);
        QFETCH(QString, name);
        QFETCH(QVariant, value);
        const std::optional<BaeAssignment> assignment = parseBaeTitle(title);
        QCOMPARE(assignment.has_value(), read);
        if (!assignment)
            return;
        QCOMPARE(assignment->name, name);
        QCOMPARE(assignment->value.has_value(), value.isValid());
        if (value.isValid())
            QCOMPARE(*assignment->value, value.toLongLong());
    }

    // Type names match case-insensitively, but only as BAE, Override or BAE_OVERRIDE in full; a
    // space instead of the underscore, a bare prefix or an empty type all fail.
    void baeTypes() {
        for (const char *type : {"BAE", "bae", "Override", "OVERRIDE", "bae_override", "BAE_OVERRIDE"})
            QVERIFY2(isBaeType(QString::fromLatin1(type)), type);
        for (const char *type : {"SICK", "HOLIDAY", "GENERAL", "BAE OVERRIDE", "BAE_", ""})
            QVERIFY2(!isBaeType(QString::fromLatin1(type)), type);
    }

    // Each entry adds its own bae when set, otherwise the value read from its title, otherwise
    // nothing, and only BAE-type entries count. In the second row that gives 10 + 12 + the 8 in
    // Cara's title = 30.
    void dayTotal_data() {
        QTest::addColumn<Entries>("entries");
        QTest::addColumn<qint64>("total");
        const QDate day(2025, 3, 3);
        const auto e = [day](const char *type, const char *title, std::optional<qint64> bae = std::nullopt) {
            return dayEntry(QString::fromLatin1(type), QString::fromUtf8(title), day, day, bae);
        };
        QTest::newRow("none") << Entries{} << qint64(0);
        QTest::newRow("planned and an override")
            << Entries{e("BAE", "BAE Planung | Anna Berg", 10), e("BAE", "BAE Planung | Ben Roth", 12),
                       e("OVERRIDE", "Cara Wolf \u2013 BAE 8")}
            << qint64(30);
        QTest::newRow("own value before the title's")
            << Entries{e("BAE_OVERRIDE", "BAE | Anna Berg | 8", 5)} << qint64(5);
        QTest::newRow("unreadable title with a value counts")
            << Entries{e("BAE", "Planung Anna", 4)} << qint64(4);
        QTest::newRow("neither adds nothing")
            << Entries{e("bae", "Planung Anna"), e("override", "BAE | Anna Berg")} << qint64(0);
        QTest::newRow("other types ignored")
            << Entries{e("SICK", "BAE | Anna Berg | 9", 3), e("GENERAL", "BAE | x | 2")} << qint64(0);
    }
    void dayTotal() {
        QFETCH(Entries, entries);
        QFETCH(qint64, total);
        QCOMPARE(dayBaeTotal(entries), total);
    }

    // Surrounding white space and one leading sign are accepted, and anything other than ASCII
    // digits after that fails. 9223372036854775808, one above the largest qint64, gives no value
    // rather than wrapping.
    void integerTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("digits") << QStringLiteral("42") << QVariant(qint64(42));
        QTest::newRow("white space around") << QStringLiteral(" \t7\n") << QVariant(qint64(7));
        QTest::newRow("plus") << QStringLiteral("+7") << QVariant(qint64(7));
        QTest::newRow("minus") << QStringLiteral("-7") << QVariant(qint64(-7));
        QTest::newRow("empty") << QString() << QVariant();
        QTest::newRow("sign only") << QStringLiteral("-") << QVariant();
        QTest::newRow("inner space") << QStringLiteral("1 2") << QVariant();
        QTest::newRow("fraction") << QStringLiteral("1.5") << QVariant();
        QTest::newRow("hex") << QStringLiteral("0x10") << QVariant();
        QTest::newRow("group separator") << QStringLiteral("1,000") << QVariant();
        QTest::newRow("non-ASCII digits") << QStringLiteral("\u0663") << QVariant();
        QTest::newRow("too large") << QStringLiteral("9223372036854775808") << QVariant();
    }
    void integerTexts() {
        QFETCH(QString, text);
        QFETCH(QVariant, value);
        const std::optional<qint64> parsed = integerText(text);
        QCOMPARE(parsed.has_value(), value.isValid());
        if (parsed)
            QCOMPARE(*parsed, value.toLongLong());
    }

    // Month and day are padded to two digits, but the year is not padded, so year 999 stays three
    // digits.
    void dayKeys() {
        QCOMPARE(dayKey(QDate(2025, 3, 7)), QStringLiteral("2025-03-07"));
        QCOMPARE(dayKey(QDate(2025, 12, 31)), QStringLiteral("2025-12-31"));
        QCOMPARE(dayKey(QDate(999, 1, 5)), QStringLiteral("999-01-05"));
    }
};

// Runs the tests with a core application only, without a GUI.
QTEST_GUILESS_MAIN(TestBaePlanning)
#include "tst_bae_planning.moc"
