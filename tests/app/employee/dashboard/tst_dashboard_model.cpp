// The dashboard's computations: switches and the reads they ask for, ranking
// entries and the podium order, the provision texts and the queue banner.

#include "app/core/model/errors.h"
#include "app/employee/dashboard/dashboard_model.h"

#include <QCborArray>
#include <QCborMap>
#include <QDateTime>
#include <QJsonDocument>
#include <QtTest>

using namespace quorvel;
using namespace quorvel::app;

// Registering std::optional<QString> lets QTest::addColumn and QFETCH carry the expected trend
// text, where an empty optional means that no trend is expected.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Parses a JSON object literal and converts it to a CBOR map, the form the model's parsers take;
// QJsonDocument::object() gives an empty object when the text is not an object.
QCborMap object(const char *json) {
    return QCborValue::fromJsonValue(QJsonDocument::fromJson(QByteArray(json)).object()).toMap();
}

// Same path as object, but for a top-level JSON array, as the ranking parser expects.
QCborArray list(const char *json) {
    return QCborValue::fromJsonValue(QJsonDocument::fromJson(QByteArray(json)).array()).toArray();
}

// Builds the expected ranking lists from name and points pairs so that rows can be written inline;
// names are read as UTF-8.
QList<RankingEntry> entries(const QList<std::pair<const char *, qint64>> &rows) {
    QList<RankingEntry> result;
    for (const auto &[name, points] : rows)
        result.append(RankingEntry{QString::fromUtf8(name), points});
    return result;
}

} // namespace

// Only free functions of the dashboard model are called here, with no backend or state; each _data
// slot fills the rows its namesake reads through QFETCH.
class TestDashboardModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void switchesDecideTheReads_data();
    void switchesDecideTheReads();
    void switchThatIsNoBooleanIsAnError();

    void rankingEntries();
    void podiumOrder_data();
    void podiumOrder();

    void amountFormat_data();
    void amountFormat();
    void trendText_data();
    void trendText();
    void figures();

    void bannerForms_data();
    void bannerForms();
};

// A row holds a company settings object and the three flags expected from it; the provision and
// ranking columns are also the reads expected, so payslip alone asks for no read.
void TestDashboardModel::switchesDecideTheReads_data() {
    QTest::addColumn<QString>("company");
    QTest::addColumn<bool>("payslip");
    QTest::addColumn<bool>("figures");
    QTest::addColumn<bool>("ranking");
    // The unknown "name" key is ignored, and all three switches on give both reads.
    QTest::newRow("all on") << R"({"payslip":true,"provision":true,"ranking":true,"name":"X"})" << true
                            << true << true;
    QTest::newRow("provision only") << R"({"provision":true,"ranking":false})" << false << true << false;
    QTest::newRow("ranking only") << R"({"ranking":true,"payslip":false})" << false << false << true;
    QTest::newRow("payslip only: no read") << R"({"payslip":true})" << true << false << false;
    // A null value and an absent key both read as off, unlike a value of the wrong kind, which
    // throws (see the next test).
    QTest::newRow("absent and null are off") << R"({"provision":null})" << false << false << false;
}

void TestDashboardModel::switchesDecideTheReads() {
    QFETCH(QString, company);
    QFETCH(bool, payslip);
    QFETCH(bool, figures);
    QFETCH(bool, ranking);
    const CompanyFeatureFlags flags = companyFeatureFlagsFromJson(object(company.toUtf8().constData()));
    QCOMPARE(flags.payslip, payslip);
    QCOMPARE(flags.provision, figures);
    QCOMPARE(flags.ranking, ranking);
    // DashboardReads is compared as {figures, ranking}: payslip has no read of its own, so
    // "payslip only" expects {false, false}.
    QCOMPARE(dashboardReadsFor(flags), (DashboardReads{figures, ranking}));
}

void TestDashboardModel::switchThatIsNoBooleanIsAnError() {
    // Neither the string "true" nor the number 1 is taken as a boolean:
    // companyFeatureFlagsFromJson throws TypeError instead of coercing.
    QVERIFY_THROWS_EXCEPTION(TypeError, companyFeatureFlagsFromJson(object(R"({"ranking":"true"})")));
    QVERIFY_THROWS_EXCEPTION(TypeError, companyFeatureFlagsFromJson(object(R"({"payslip":1})")));
}

void TestDashboardModel::rankingEntries() {
    // A missing or null name becomes "Unbekannt", and fractional points are cut toward zero: 12.7
    // gives 12 and -3.9 gives -3, not -4.
    const QList<RankingEntry> read = rankingFromJson(
        list(R"([{"name":"Anna K.","points":120},{"points":12.7},{"name":null,"points":-3.9}])"));
    QCOMPARE(read, entries({{"Anna K.", 120}, {"Unbekannt", 12}, {"Unbekannt", -3}}));
    // One entry without points, or no object, makes the whole list unreadable.
    QVERIFY_THROWS_EXCEPTION(TypeError, rankingFromJson(list(R"([{"name":"A","points":1},{"name":"B"}])")));
    // Points given as a string, an element that is no object, and a name that is no string each
    // throw TypeError.
    QVERIFY_THROWS_EXCEPTION(TypeError, rankingFromJson(list(R"([{"name":"A","points":"1"}])")));
    QVERIFY_THROWS_EXCEPTION(TypeError, rankingFromJson(list(R"([3])")));
    QVERIFY_THROWS_EXCEPTION(TypeError, rankingFromJson(list(R"([{"name":7,"points":1}])")));
}

// A row gives a ranking in the order received and the names expected on the podium from left to
// right, that is places two, one and three.
void TestDashboardModel::podiumOrder_data() {
    QTest::addColumn<QList<RankingEntry>>("ranking");
    QTest::addColumn<QStringList>("shown"); // left to right, empty: no podium
    // Sorted by points: A 90, B 60, C 30; shown as 2-1-3 this gives B, A, C.
    QTest::newRow("sorted by points, shown 2-1-3")
        << entries({{"C", 30}, {"A", 90}, {"B", 60}}) << QStringList{u"B"_qs, u"A"_qs, u"C"_qs};
    // Of five entries only A 50, B 40 and C 30 reach the podium; D and E are dropped.
    QTest::newRow("five: only the three best")
        << entries({{"E", 5}, {"A", 50}, {"D", 10}, {"B", 40}, {"C", 30}})
        << QStringList{u"B"_qs, u"A"_qs, u"C"_qs};
    // All four have 20 points, so the sort keeps their received order: first is place 1, second
    // place 2, third place 3, and fourth is dropped.
    QTest::newRow("ties keep their received order")
        << entries({{"first", 20}, {"second", 20}, {"third", 20}, {"fourth", 20}})
        << QStringList{u"second"_qs, u"first"_qs, u"third"_qs};
    // top leads with 9; early and late tie at 5, and early, received first, takes place 2 and
    // stands on the left.
    QTest::newRow("tie for second place") << entries({{"low", 1}, {"early", 5}, {"top", 9}, {"late", 5}})
                                          << QStringList{u"early"_qs, u"top"_qs, u"late"_qs};
    // Fewer than three entries give no podium at all, not a partial one.
    QTest::newRow("two entries: none") << entries({{"A", 9}, {"B", 5}}) << QStringList();
    QTest::newRow("empty: none") << QList<RankingEntry>() << QStringList();
}

void TestDashboardModel::podiumOrder() {
    QFETCH(QList<RankingEntry>, ranking);
    QFETCH(QStringList, shown);
    // The copy taken before the call lets the next check show that podiumPlaces leaves the list it
    // is given unsorted.
    const QList<RankingEntry> before = ranking;
    const auto places = podiumPlaces(ranking);
    QCOMPARE(ranking, before); // the state's list stays as received
    if (shown.isEmpty()) {
        QVERIFY(!places);
        return;
    }
    QVERIFY(places);
    QStringList names;
    QList<int> ranks;
    for (const PodiumPlace &place : *places) {
        names.append(place.entry.name);
        ranks.append(place.rank);
    }
    QCOMPARE(names, shown);
    // The ranks are 2, 1, 3 in display order in every row, ties included: tied entries still get
    // distinct places.
    QCOMPARE(ranks, (QList<int>{2, 1, 3}));
}

// Expected form: dot grouping, a comma and two decimals, then a no-break space (U+00A0) and EUR.
void TestDashboardModel::amountFormat_data() {
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("text");
    QTest::newRow("grouping and decimal comma") << 1234.5 << QStringLiteral("1.234,50\u00A0EUR");
    QTest::newRow("zero") << 0.0 << QStringLiteral("0,00\u00A0EUR");
    // 1234567.891 is rounded to cents, giving 1.234.567,89.
    QTest::newRow("millions, rounded to cents") << 1234567.891 << QStringLiteral("1.234.567,89\u00A0EUR");
    QTest::newRow("below one") << 0.5 << QStringLiteral("0,50\u00A0EUR");
}

void TestDashboardModel::amountFormat() {
    QFETCH(double, amount);
    QFETCH(QString, text);
    const QString formatted = formatProvisionAmount(amount);
    QCOMPARE(formatted, text);
    // No ordinary space may appear, so the separator must be the no-break space and amount and
    // symbol stay on one line.
    QVERIFY(!formatted.contains(u' ')); // the space before the symbol does not break
}

// The percent is (current - last) / last * 100, rounded half away from zero: 87.4 against 100 is
// -12.6 % and reads -13.
void TestDashboardModel::trendText_data() {
    QTest::addColumn<double>("current");
    QTest::addColumn<double>("last");
    QTest::addColumn<std::optional<QString>>("text");
    QTest::addColumn<bool>("rising");
    const auto text = [](const char *t) {
        return std::optional<QString>(QString::fromUtf8(t));
    };
    // A previous month of zero or less gives no trend at all, so there is never a division by zero
    // or a percent against a negative base.
    QTest::newRow("last 0: no trend") << 500.0 << 0.0 << std::optional<QString>() << false;
    QTest::newRow("last negative: no trend") << 500.0 << -10.0 << std::optional<QString>() << false;
    QTest::newRow("-100 %") << 0.0 << 200.0 << text("-100% zum Vormonat") << false;
    // Equal amounts give "+0%" and count as rising; in these rows every decrease is falling.
    QTest::newRow("equal: +0") << 150.0 << 150.0 << text("+0% zum Vormonat") << true;
    QTest::newRow("-12.6 % gives -13") << 87.4 << 100.0 << text("-13% zum Vormonat") << false;
    // -0.3 % rounds to 0 and the text carries no sign, yet rising stays false because current is
    // below last.
    QTest::newRow("-0.3 % gives 0 without a sign, falling")
        << 99.7 << 100.0 << text("0% zum Vormonat") << false;
    // Exactly half a percent rounds away from zero on both sides: +12.5 gives +13 and -12.5 gives
    // -13.
    QTest::newRow("+12.5 % rounds away from zero") << 112.5 << 100.0 << text("+13% zum Vormonat") << true;
    QTest::newRow("-12.5 % rounds away from zero") << 87.5 << 100.0 << text("-13% zum Vormonat") << false;
    QTest::newRow("doubled") << 400.0 << 200.0 << text("+100% zum Vormonat") << true;
}

void TestDashboardModel::trendText() {
    QFETCH(double, current);
    QFETCH(double, last);
    QFETCH(std::optional<QString>, text);
    QFETCH(bool, rising);
    const std::optional<ProvisionTrend> trend = provisionTrend(current, last);
    // Presence is compared first; text and direction are only checked when a trend exists.
    QCOMPARE(trend.has_value(), text.has_value());
    if (!trend)
        return;
    QCOMPARE(trend->text, *text);
    QCOMPARE(trend->rising, rising);
}

void TestDashboardModel::figures() {
    // 15 March 2026 12:00 local time names March.
    const qint64 march = QDateTime(QDate(2026, 3, 15), QTime(12, 0)).toMSecsSinceEpoch();
    // A null lastProvision reads as 0 and the unknown "extra" key is ignored; the date is inserted
    // afterward because it is computed at run time.
    QCborMap withDate = object(R"({"currentProvision":1234.5,"lastProvision":null,"extra":"x"})");
    withDate.insert(QStringLiteral("date"), march);
    const ProvisionFigures read = provisionFiguresFromJson(withDate);
    QCOMPARE(read.currentProvision, 1234.5);
    QCOMPARE(read.lastProvision, 0.0);
    QCOMPARE(read.monthName, std::optional<QString>(QStringLiteral("März")));
    // The first moment of a month in Berlin is still that month.
    QCOMPARE(germanMonthName(QDate(2026, 1, 1).startOfDay().toMSecsSinceEpoch()), QStringLiteral("Januar"));

    // Without a date there is no month name, and a null current amount reads as 0.
    const ProvisionFigures none = provisionFiguresFromJson(object(R"({"currentProvision":null})"));
    QCOMPARE(none.currentProvision, 0.0);
    QVERIFY(!none.monthName);
    // An amount given as a string and a date given as a string each throw TypeError.
    QVERIFY_THROWS_EXCEPTION(TypeError, provisionFiguresFromJson(object(R"({"currentProvision":"12"})")));
    QVERIFY_THROWS_EXCEPTION(TypeError, provisionFiguresFromJson(object(R"({"date":"2026-03-01"})")));
}

// A row holds the SyncProgress fields, then the expected banner form (-1 for none), title, text
// line, button label and progress fraction.
void TestDashboardModel::bannerForms_data() {
    QTest::addColumn<int>("queued");
    QTest::addColumn<bool>("syncing");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("form"); // -1: no banner
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("button");  // empty: none
    QTest::addColumn<double>("progress"); // -1: no bar
    // An empty queue with no run and no failure gives no banner.
    QTest::newRow("nothing queued") << 0 << false << false << 0 << 0 << -1 << QString() << QString()
                                    << QString() << -1.0;
    // While sending, progress is current / total: the second of three gives 2/3 and the line "2
    // von 3"; there is no button.
    QTest::newRow("sending the second of three")
        << 3 << true << false << 3 << 2 << int(SyncBannerForm::Sending) << QStringLiteral("Synchronisierung")
        << QStringLiteral("Leistung 2 von 3 wird gesendet") << QString() << 2.0 / 3;
    // A running send outranks a failure: a retry after a failure shows Sending, not Interrupted.
    QTest::newRow("sending, a retry after a failure")
        << 1 << true << true << 1 << 1 << int(SyncBannerForm::Sending) << QStringLiteral("Synchronisierung")
        << QStringLiteral("Leistung 1 von 1 wird gesendet") << QString() << 1.0;
    // Queued entries with no run and no failure wait: the count goes into the line, the button
    // reads "Senden" and there is no bar.
    QTest::newRow("waiting") << 4 << false << false << 0 << 0 << int(SyncBannerForm::Waiting)
                             << QStringLiteral("Warteschlange")
                             << QStringLiteral("4 Erfassungen werden nachgereicht")
                             << QStringLiteral("Senden") << -1.0;
    // A failure with no run gives Interrupted with a retry button and no bar, although total and
    // current are set.
    QTest::newRow("interrupted") << 2 << false << true << 2 << 1 << int(SyncBannerForm::Interrupted)
                                 << QStringLiteral("Versand unterbrochen")
                                 << QStringLiteral("Keine stabile Verbindung gefunden")
                                 << QStringLiteral("Wiederholen") << -1.0;
}

void TestDashboardModel::bannerForms() {
    QFETCH(int, queued);
    QFETCH(bool, syncing);
    QFETCH(bool, failed);
    QFETCH(int, total);
    QFETCH(int, current);
    QFETCH(int, form);
    QFETCH(QString, title);
    QFETCH(QString, line);
    QFETCH(QString, button);
    QFETCH(double, progress);
    const std::optional<SyncBannerContent> content =
        syncBannerContent(SyncProgress{queued, syncing, failed, total, current});
    // A form of -1 stands for no banner, so presence is whether form is at least 0.
    QCOMPARE(content.has_value(), form >= 0);
    if (!content)
        return;
    QCOMPARE(int(content->form), form);
    QCOMPARE(content->title, title);
    QCOMPARE(content->line, line);
    // value_or turns a missing button into an empty string to match the column.
    QCOMPARE(content->button.value_or(QString()), button);
    // A progress of -1 means no bar; a bar's fraction is only compared when one exists.
    QCOMPARE(content->progress.has_value(), progress >= 0);
    if (content->progress)
        QCOMPARE(*content->progress, progress);
}

// The model functions need no widgets, so a GUI-less test main is enough.
QTEST_GUILESS_MAIN(TestDashboardModel)
#include "tst_dashboard_model.moc"
