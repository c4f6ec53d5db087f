// The vacation page's rules: requester names, the index of a load,
// comparator, filters, chips and the summary.

#include "app/admin/vacations/vacation_admin_rules.h"
#include "app/admin/vacations/vacation_index.h"
#include "app/core/vocabulary/vacation_vocabulary.h"
#include "tests/app/admin/vacations/vacation_fixtures.h"

#include <QTest>

using namespace quorvel::app;
using namespace quorvel::app::admin;
using namespace Qt::StringLiterals;
using quorvel::test::at;
using quorvel::test::person;
using quorvel::test::vacation;

// Tests the rule functions behind the vacation admin page without any widgets: requester names,
// the precomputed VacationIndex, sorting, filtering, chips and the summary. Most tests build one
// index from a fixed load of requests and the shared accounts. They then read rows by position,
// because sort and filter results come back as lists of positions into that index. Filters and the
// summary take the current moment as an argument, so kNow makes "Aktuell" and "Offen"
// deterministic. The metatype declaration lets QFETCH carry optional account ids, years, statuses
// and types as data columns.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Built once on first call as a function-local static and shared by every test; the duplicate id
// "a2" resolves to the later entry, "Marie".
const AccountsById &accounts() {
    static const AccountsById byId =
        accountsById({person(u"a1"_s, u"Lukas"_s, u"Berger"_s), person(u"a2"_s, u"Maria"_s, u"Özdemir"_s),
                      // The later account with the same id wins.
                      person(u"a2"_s, u"Marie"_s, u"Özdemir"_s)});
    return byId;
}

// Keeps the order of the given positions, so the result shows the order a sort or filter produced,
// not the order of the load.
QStringList idsOf(const VacationIndex &rows, const QList<qsizetype> &positions) {
    QStringList ids;
    for (const qsizetype p : positions)
        ids.append(rows.requests.at(p).id);
    return ids;
}

// Used after sortVacations has reordered a plain list in place, where there is no index to look
// positions up in.
QStringList idsOf(const QList<VacationRequest> &requests) {
    QStringList ids;
    for (const VacationRequest &request : requests)
        ids.append(request.id);
    return ids;
}

// Now: Wednesday 12 March 2025, 10:00.
const QDateTime kNow = at(2025, 3, 12, 10);

// A small load with no ties in any column: across New Year, one ending this
// very moment, one that ended a second ago, one starting now, lower-case
// "new", the record default type, a type and a status the labels do not know.
QList<VacationRequest> fixtureRequests() {
    // The order here fixes the positions the tests use: 0 newyear, 1 today, 2 ended, 3 starts, 4
    // summer. Filter expectations list ids in this load order.
    return {
        vacation(u"newyear"_s, u"a1"_s, at(2024, 12, 31), at(2025, 1, 2), u"NORMAL"_s, u"APPROVED"_s),
        vacation(u"today"_s, u"a2"_s, at(2025, 3, 12), kNow, u"special"_s, u"new"_s),
        vacation(u"ended"_s, QString(), at(2025, 3, 11), kNow.addSecs(-1), u"Urlaub"_s, u"REJECTED"_s),
        vacation(u"starts"_s, std::nullopt, kNow, at(2025, 3, 17, 23, 59, 59), u"UNPAID"_s, u"PENDING"_s),
        vacation(u"summer"_s, u"gone"_s, at(2025, 7, 7), at(2025, 7, 25, 23, 59, 59), u"Bildung"_s,
                 u"cancelled"_s),
    };
}

// A fresh index on each call, built from the fixture and the shared accounts; tests never share
// one index.
VacationIndex fixtureRows() {
    return vacationIndex(fixtureRequests(), accounts());
}

} // namespace

// Each private slot is a Qt Test function; each slot ending in _data supplies rows to the slot of
// the same name without the suffix.
class TestVacationAdminRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void requesterName_data();
    void requesterName();
    void rowsShowLabelsAndCountOnce();
    void indexCountsAndDatesAsTheRulesAcrossClockChanges();
    void sortByColumn_data();
    void sortByColumn();
    void sortOrderAgreesWithTheComparator();
    void filters_data();
    void filters();
    void chipsComeFromAllRows();
    void summaryFollowsTheFilters();
    void searchFunctionTakesTheDateFormat();
};

// A missing id gives "System", while a present but empty id counts as unknown and keeps its empty
// parentheses; the two cases must stay apart.
void TestVacationAdminRules::requesterName_data() {
    QTest::addColumn<std::optional<QString>>("accountId");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no account id") << std::optional<QString>() << u"System"_s;
    QTest::newRow("known") << std::optional<QString>(u"a1"_s) << u"Lukas Berger"_s;
    QTest::newRow("later account with the same id") << std::optional<QString>(u"a2"_s) << u"Marie Özdemir"_s;
    QTest::newRow("unknown") << std::optional<QString>(u"x9"_s) << u"Unbekannter Techniker (x9)"_s;
    QTest::newRow("empty id") << std::optional<QString>(QString()) << u"Unbekannter Techniker ()"_s;
}

void TestVacationAdminRules::requesterName() {
    QFETCH(std::optional<QString>, accountId);
    QFETCH(QString, expected);
    // Only the account id varies; the dates are there because vacation() needs them and do not
    // affect the name.
    const VacationRequest request = vacation(u"v"_s, accountId, at(2025, 3, 3), at(2025, 3, 4));
    QCOMPARE(vacationRequesterName(request, accounts()), expected);
}

void TestVacationAdminRules::rowsShowLabelsAndCountOnce() {
    const VacationIndex rows = fixtureRows();
    // Position 1 is "today", stored with status "new": the key is upper-cased to NEW, gets its
    // label, and counts as open both through the free function and through the index.
    QCOMPARE(rows.statusLabelOf(1), u"Eingereicht"_s);
    QCOMPARE(rows.statusKeyOf(1), u"NEW"_s);
    QVERIFY(isOpenVacation(rows.requests.at(1)));
    QVERIFY(rows.isOpen(1));
    QCOMPARE(rows.typeLabelOf(1), u"Sonderurlaub"_s);
    // A type the labels do not know is shown as stored.
    QCOMPARE(rows.typeLabelOf(2), u"Urlaub"_s);
    QCOMPARE(rows.typeKeyOf(2), u"URLAUB"_s);
    // Tue 31.12. to Thu 02.01.: three working days.
    QCOMPARE(rows.workdaysOf(0), 3);
    // Wed 10:00 to Mon 23:59:59 and three whole weeks ending Friday 23:59:59.
    QCOMPARE(rows.workdaysOf(3), 4);
    QCOMPARE(rows.workdaysOf(4), 15);
    // The short period text uses two-digit years and a hyphen, and the index must return the same
    // text; the detail text uses four-digit years and an en dash.
    QCOMPARE(vacationPeriodText(rows.requests.at(0)), u"31.12.24 - 02.01.25"_s);
    QCOMPARE(rows.periodTextOf(0), u"31.12.24 - 02.01.25"_s);
    QCOMPARE(vacationPeriodDetailText(rows.requests.at(0)), u"31.12.2024 – 02.01.2025"_s);
}

void TestVacationAdminRules::indexCountsAndDatesAsTheRulesAcrossClockChanges() {
    // The index reads local days through its own clock; around each zone's
    // changes (a skipped midnight, a skipped whole day in Apia at the end of
    // 2011) it must count and show what the rules give for each request.
    QList<VacationRequest> requests;
    // For each date, requests start at 00:00 UTC on the day before and step through four days, so
    // every local midnight near the change is crossed.
    const QList<QDate> changes{QDate(2011, 12, 29), QDate(2025, 3, 29), QDate(2025, 4, 24), QDate(2025, 9, 5),
                               QDate(2025, 10, 25)};
    // Lengths in seconds: zero, one second, an hour, just under, exactly and just over a day, one
    // second short of three days, and nine days plus half an hour.
    const QList<qint64> lengthsS{0,         1,         3600,          23 * 3600,
                                 24 * 3600, 25 * 3600, 3 * 86400 - 1, 9 * 86400 + 1800};
    for (const QDate &change : changes) {
        const qint64 from = change.addDays(-1).startOfDay(Qt::UTC).toMSecsSinceEpoch();
        // 4 × 48 half-hour steps span 96 hours; with 8 lengths that is 1536 requests per date,
        // 7680 in all before the backwards one.
        for (qint64 step = 0; step < 4 * 48; ++step) {
            const qint64 start = from + step * 30 * 60 * 1000;
            for (const qint64 length : lengthsS) {
                VacationRequest r;
                // The running count makes each id unique and equal to the request's position in
                // the index.
                r.id = QString::number(requests.size());
                r.start = Instant::fromMSecsSinceEpoch(start);
                r.end = Instant::fromMSecsSinceEpoch(start + length * 1000);
                requests.append(r);
            }
        }
    }
    // And one that ends before it starts.
    VacationRequest backwards = requests.first();
    // One millisecond before its start, so the index must handle an inverted period the same way
    // the direct functions do.
    backwards.end = Instant::fromMSecsSinceEpoch(backwards.start.toMSecsSinceEpoch() - 1);
    requests.append(backwards);
    const VacationIndex index = vacationIndex(requests, accounts());
    for (qsizetype i = 0; i < requests.size(); ++i) {
        const VacationRequest &r = requests.at(i);
        // The index must agree, request by request, with workdaysBetween on local date-times and
        // with vacationPeriodText, including zero-length and inverted periods.
        QCOMPARE(index.workdaysOf(i), workdaysBetween(r.start.toLocalDateTime(), r.end.toLocalDateTime()));
        QCOMPARE(index.periodTextOf(i), vacationPeriodText(r));
    }
}

void TestVacationAdminRules::sortByColumn_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<QStringList>("expected");
    // "Lukas Berger" < "Marie Özdemir" < "System" < "Unbekannter Techniker ()" < "… (gone)".
    QTest::newRow("Techniker ascending")
        << 0 << true << QStringList{u"newyear"_s, u"today"_s, u"starts"_s, u"ended"_s, u"summer"_s};
    // Zeitraum orders by start: summer 7 July, starts 12 March 10:00, today 12 March 00:00, ended
    // 11 March, newyear 31 December.
    QTest::newRow("Zeitraum descending")
        << 1 << false << QStringList{u"summer"_s, u"starts"_s, u"today"_s, u"ended"_s, u"newyear"_s};
    // Working days: today 1 (Wed 00:00 to 10:00), ended 2 (Tue to Wed 09:59:59), newyear 3, starts
    // 4, summer 15.
    QTest::newRow("Tage ascending") << 2 << true
                                    << QStringList{u"today"_s, u"ended"_s, u"newyear"_s, u"starts"_s,
                                                   u"summer"_s};
    // By label: Bildung, Erholungsurlaub, Sonderurlaub, Unbezahlter Urlaub,
    // Urlaub; the stored types would give summer, newyear, starts, ended, today.
    QTest::newRow("Typ by label") << 3 << true
                                  << QStringList{u"summer"_s, u"newyear"_s, u"today"_s, u"starts"_s,
                                                 u"ended"_s};
    // Abgelehnt, Eingereicht, Genehmigt, In Prüfung, cancelled; the stored
    // statuses would start with APPROVED.
    QTest::newRow("Status by label") << 4 << true
                                     << QStringList{u"ended"_s, u"today"_s, u"newyear"_s, u"starts"_s,
                                                    u"summer"_s};
    QTest::newRow("Status by label descending")
        << 4 << false << QStringList{u"summer"_s, u"starts"_s, u"newyear"_s, u"today"_s, u"ended"_s};
    // Column 9 has no rule of its own and falls back to ordering by start.
    QTest::newRow("another column: the start")
        << 9 << true << QStringList{u"newyear"_s, u"ended"_s, u"today"_s, u"starts"_s, u"summer"_s};
}

void TestVacationAdminRules::sortByColumn() {
    QFETCH(int, column);
    QFETCH(bool, ascending);
    QFETCH(QStringList, expected);
    const VacationIndex rows = fixtureRows();
    // As positions (what the page uses) and in place.
    QCOMPARE(idsOf(rows, vacationSortOrder(rows, column, ascending)), expected);
    QList<VacationRequest> requests = fixtureRequests();
    sortVacations(requests, accounts(), column, ascending);
    QCOMPARE(idsOf(requests), expected);
}

// Checks stability and agreement between vacationSortOrder and compareVacations over a load full
// of ties.
void TestVacationAdminRules::sortOrderAgreesWithTheComparator() {
    // Many ties and equal starts with different ends: every column in both
    // directions gives a permutation that the comparator finds in order,
    // ties in the order of the load.
    QList<VacationRequest> requests;
    const char *const types[] = {"NORMAL", "special", "Urlaub"};
    const char *const states[] = {"NEW", "approved", "REJECTED", "x"};
    // Worked row: i = 7 has no account (7 % 7 == 0), starts 8 January (1 + 7 % 9), ends 12 January
    // (10 + 7 % 5), is type "special" and has status "x"; "a0" is not among the accounts, so it
    // names an unknown requester.
    for (int i = 0; i < 120; ++i)
        requests.append(vacation(QString::number(i),
                                 i % 7 == 0 ? std::nullopt : std::optional(u"a%1"_s.arg(i % 3)),
                                 at(2025, 1, 1 + i % 9), at(2025, 1, 10 + i % 5),
                                 QString::fromLatin1(types[i % 3]), QString::fromLatin1(states[i % 4])));
    const VacationIndex rows = vacationIndex(requests, accounts());
    // Column 7 is included as a column without its own sort rule.
    for (const int column : {0, 1, 2, 3, 4, 7}) {
        for (const bool ascending : {true, false}) {
            const QList<qsizetype> order = vacationSortOrder(rows, column, ascending);
            QList<qsizetype> sorted = order;
            // A sorted copy equal to 0..n-1 proves the order is a permutation, with nothing lost
            // or repeated.
            std::sort(sorted.begin(), sorted.end());
            QCOMPARE(sorted.size(), rows.size());
            for (qsizetype i = 0; i < sorted.size(); ++i)
                QCOMPARE(sorted.at(i), i);
            for (qsizetype i = 1; i < order.size(); ++i) {
                const int compared = compareVacations(rows, order.at(i - 1), order.at(i), column, ascending);
                // Adjacent rows must be strictly in order, or tied with the earlier load position
                // first; the sort is therefore stable.
                QVERIFY2(compared < 0 || (compared == 0 && order.at(i - 1) < order.at(i)),
                         qPrintable(u"column %1, ascending %2, at %3"_s.arg(column).arg(ascending).arg(i)));
            }
        }
    }
}

void TestVacationAdminRules::filters_data() {
    QTest::addColumn<QString>("search");
    QTest::addColumn<std::optional<QString>>("year");
    QTest::addColumn<std::optional<QString>>("status");
    QTest::addColumn<std::optional<QString>>("type");
    QTest::addColumn<bool>("currentOnly");
    QTest::addColumn<bool>("openOnly");
    QTest::addColumn<QStringList>("expected");
    const std::optional<QString> none;
    // Every expected list is in load order: filtering keeps the load's order and does not sort.
    const QStringList all{u"newyear"_s, u"today"_s, u"ended"_s, u"starts"_s, u"summer"_s};
    QTest::newRow("nothing set") << QString() << none << none << none << false << false << all;
    QTest::newRow("blanks only") << u"   "_s << none << none << none << false << false << all;
    QTest::newRow("year of the start") << QString() << std::optional(u"2024"_s) << none << none << false
                                       << false << QStringList{u"newyear"_s};
    // A period matches a year by its start or its end, so newyear, which ends in 2025, passes the
    // 2025 filter.
    QTest::newRow("year of the end") << QString() << std::optional(u"2025"_s) << none << none << false
                                     << false << all;
    QTest::newRow("lower-case new under NEW")
        << QString() << none << std::optional(u"NEW"_s) << none << false << false << QStringList{u"today"_s};
    QTest::newRow("type chip of an unknown type") << QString() << none << none << std::optional(u"URLAUB"_s)
                                                  << false << false << QStringList{u"ended"_s};
    // Both ends of a period count; one that ended a second ago does not.
    QTest::newRow("Aktuell") << QString() << none << none << none << true << false
                             << QStringList{u"today"_s, u"starts"_s};
    QTest::newRow("Offen") << QString() << none << none << none << false << true
                           << QStringList{u"today"_s, u"starts"_s};
    // Matches today by its start, ended by its end (12 March 09:59:59) and starts by its start;
    // summer and newyear have no such date.
    QTest::newRow("short date") << u"12.03.25"_s << none << none << none << false << false
                                << QStringList{u"today"_s, u"ended"_s, u"starts"_s};
    QTest::newRow("a digit of the working days")
        << u"3"_s << none << none << none << false << false
        << QStringList{u"newyear"_s, u"today"_s, u"ended"_s, u"starts"_s};
    QTest::newRow("working days") << u"15"_s << none << none << none << false << false
                                  << QStringList{u"summer"_s};
    QTest::newRow("requester, any case")
        << u"ÖZDEMIR"_s << none << none << none << false << false << QStringList{u"today"_s};
    QTest::newRow("status label") << u"prüf"_s << none << none << none << false << false
                                  << QStringList{u"starts"_s};
    QTest::newRow("type label") << u"unbezahlt"_s << none << none << none << false << false
                                << QStringList{u"starts"_s};
    QTest::newRow("a leading blank must match too")
        << u" berger"_s << none << none << none << false << false << QStringList{u"newyear"_s};
    // The requester and the period are searched separately, so text that spans both never matches.
    QTest::newRow("no join across two texts")
        << u"berger 31"_s << none << none << none << false << false << QStringList{};
    // Every filter at once: "ö" matches Özdemir, and the lower-case status and type filters still
    // select "today".
    QTest::newRow("everything together")
        << u"ö"_s << std::optional(u"2025"_s) << std::optional(u"new"_s) << std::optional(u"special"_s)
        << true << true << QStringList{u"today"_s};
}

void TestVacationAdminRules::filters() {
    QFETCH(QString, search);
    QFETCH(std::optional<QString>, year);
    QFETCH(std::optional<QString>, status);
    QFETCH(std::optional<QString>, type);
    QFETCH(bool, currentOnly);
    QFETCH(bool, openOnly);
    QFETCH(QStringList, expected);
    const VacationIndex rows = fixtureRows();
    VacationFilters f;
    f.search = search;
    f.selectedYear = year;
    f.statusFilter = status;
    f.typeFilter = type;
    f.currentOnly = currentOnly;
    f.openOnly = openOnly;
    // kNow is passed in explicitly, so the "Aktuell" result does not depend on the real clock.
    QCOMPARE(idsOf(rows, filteredVacations(rows, f, kNow)), expected);
}

void TestVacationAdminRules::chipsComeFromAllRows() {
    const VacationIndex rows = fixtureRows();
    // Years come from both ends of each period and run newest first; 2024 appears only through
    // newyear's start.
    QCOMPARE(rows.yearChips, (QStringList{u"2025"_s, u"2024"_s}));
    QCOMPARE(rows.statusChips,
             (QStringList{u"APPROVED"_s, u"CANCELLED"_s, u"NEW"_s, u"PENDING"_s, u"REJECTED"_s}));
    QCOMPARE(rows.typeChips,
             (QStringList{u"BILDUNG"_s, u"NORMAL"_s, u"SPECIAL"_s, u"UNPAID"_s, u"URLAUB"_s}));
    QVERIFY(vacationIndex({}, {}).yearChips.isEmpty());
}

// The first two summary values are the number of rows and their summed working days; the other two
// here equal the counts of the "Aktuell" and "Offen" rows.
void TestVacationAdminRules::summaryFollowsTheFilters() {
    const VacationIndex rows = fixtureRows();
    VacationFilters f;
    QCOMPARE(vacationSummary(rows, filteredVacations(rows, f, kNow), kNow),
             (VacationSummary{5, 3 + 1 + 2 + 4 + 15, 2, 2}));
    f.selectedYear = u"2024"_s;
    QCOMPARE(vacationSummary(rows, filteredVacations(rows, f, kNow), kNow), (VacationSummary{1, 3, 0, 0}));
    f.selectedYear.reset();
    // "system" matches only starts, whose account id is missing; ended has an empty id, which
    // shows as unknown rather than "System". That gives 1 row, 4 days, current and open.
    f.search = u"system"_s;
    QCOMPARE(vacationSummary(rows, filteredVacations(rows, f, kNow), kNow), (VacationSummary{1, 4, 1, 1}));
}

void TestVacationAdminRules::searchFunctionTakesTheDateFormat() {
    const VacationRequest request = vacation(u"v"_s, u"a1"_s, at(2025, 3, 12), at(2025, 3, 14));
    // The format passed in decides how dates are searched: with "dd.MM.yy" a four-digit year is
    // not found, and with "dd.MM.yyyy" it is.
    QVERIFY(vacationMatchesSearch(request, accounts(), u"12.03.25"_s, u"dd.MM.yy"_s));
    QVERIFY(!vacationMatchesSearch(request, accounts(), u"12.03.2025"_s, u"dd.MM.yy"_s));
    QVERIFY(vacationMatchesSearch(request, accounts(), u"12.03.2025"_s, u"dd.MM.yyyy"_s));
    // Status labels can be found too, whatever their case.
    QVERIFY(vacationMatchesSearch(request, accounts(), u"in prüfung"_s, u"dd.MM.yy"_s));
}

// These tests need no widgets, so they run without a GUI application.
QTEST_GUILESS_MAIN(TestVacationAdminRules)
#include "tst_vacation_admin_rules.moc"
