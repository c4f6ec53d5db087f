// What the service hands the screens instead of raw answers: the sign-in's
// token pair, the catalogue with its copy, the own payslips with their cache form.

#include "app/core/model/errors.h"
#include "app/core/model/json.h"
#include "app/core/records/employee_payslip.h"
#include "app/core/records/service_catalog.h"
#include "app/core/records/token_pair.h"

#include <QTest>

using namespace quorvel::app;
using namespace Qt::Literals::StringLiterals;

namespace {

// Test texts write ' for ".
QCborValue parsed(const char *text) {
    // Every apostrophe in the text is replaced, including one inside a value, so a test text can
    // never hold a real apostrophe.
    return json::parse(QByteArray(text).replace('\'', '"'));
}

} // namespace

class TestTypedResults : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The payslip test builds its January date in local time and expects 10:00 back in the cache
    // form, so the run depends on this zone; checking it here fails the run up front rather than
    // at one date comparison.
    void initTestCase() { QCOMPARE(qgetenv("TZ"), QByteArray("Europe/Berlin")); }

    // The read column says whether tokenPairFromJson accepts the answer. The access token must be
    // a text, even an empty one. A refresh token that is missing, null or of another type reads as
    // an empty text. An answer that is no object is refused.
    void tokenPair_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("access");
        QTest::addColumn<QString>("refresh");
        QTest::newRow("both") << QByteArray("{'access_token':'a1','refresh_token':'r1'}") << true << u"a1"_s
                              << u"r1"_s;
        QTest::newRow("no refresh token") << QByteArray("{'access_token':'a1'}") << true << u"a1"_s << u""_s;
        QTest::newRow("refresh token null")
            << QByteArray("{'access_token':'a1','refresh_token':null}") << true << u"a1"_s << u""_s;
        QTest::newRow("refresh token a number")
            << QByteArray("{'access_token':'a1','refresh_token':7}") << true << u"a1"_s << u""_s;
        QTest::newRow("empty access token is a text")
            << QByteArray("{'access_token':''}") << true << u""_s << u""_s;
        QTest::newRow("no access token") << QByteArray("{'refresh_token':'r1'}") << false << u""_s << u""_s;
        QTest::newRow("access token a number") << QByteArray("{'access_token':5}") << false << u""_s << u""_s;
        QTest::newRow("access token null") << QByteArray("{'access_token':null}") << false << u""_s << u""_s;
        QTest::newRow("no object") << QByteArray("['a1','r1']") << false << u""_s << u""_s;
        QTest::newRow("plain text") << QByteArray("'a1'") << false << u""_s << u""_s;
    }

    void tokenPair() {
        QFETCH(QByteArray, answer);
        QFETCH(bool, read);
        QFETCH(QString, access);
        QFETCH(QString, refresh);
        const QCborValue value = parsed(answer.constData());
        // A refused answer must throw TypeError; the return skips the comparison, as there is no
        // pair.
        if (!read) {
            QVERIFY_THROWS_EXCEPTION(TypeError, tokenPairFromJson(value));
            return;
        }
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(tokenPairFromJson(value), (TokenPair{access, refresh}));
    }

    void catalogueKeepsItsCopyAndReadsItsLists() {
        const char *text = "{'service':[{'name':'Montage','type':'SRV_M'}],'hardware':[{'type':'HW_1',"
                           "'name':'Router','icon':'router','extra':1}],'version':3}";
        // The unknown key extra and the top-level version stay in the copy. Writing both sides
        // through json::write compares keys and their order, not only values.
        const ServiceCatalogData catalogue = ServiceCatalogData::fromJson(parsed(text));
        // Stored as received: every key, in its order.
        QCOMPARE(json::write(json::parse(catalogue.copy())), json::write(parsed(text)));
        const ServiceCatalog lists = catalogue.lists();
        // There are two hardware items although the answer lists one: the item that was read comes
        // first and manualDeviceItem is appended last. The service list gets nothing added. The
        // icon text router reads as CatalogIcon::Router.
        QCOMPARE(lists.hardware.size(), 2);
        QCOMPARE(lists.hardware.first(), (CatalogItem{QStringLiteral("Router"), QStringLiteral("HW_1"),
                                                      QStringLiteral("Hardware"), CatalogIcon::Router}));
        QCOMPARE(lists.hardware.last(), manualDeviceItem());
        QCOMPARE(lists.service.size(), 1);
        QCOMPARE(lists.service.first().type, QStringLiteral("SRV_M"));
    }

    void catalogueOfTheWrongShape() {
        // A top-level array or a plain text is refused by fromJson itself, so no copy exists at
        // all.
        QVERIFY_THROWS_EXCEPTION(TypeError, ServiceCatalogData::fromJson(parsed("[{'hardware':[]}]")));
        QVERIFY_THROWS_EXCEPTION(TypeError, ServiceCatalogData::fromJson(parsed("'text'")));
        // An element that is no object refuses the lists, not the copy: a
        // reader with rules of its own still gets the object.
        const ServiceCatalogData catalogue =
            ServiceCatalogData::fromJson(parsed("{'hardware':[{'name':'A','type':'T'},5],'service':[]}"));
        QVERIFY_THROWS_EXCEPTION(TypeError, catalogue.lists());
        QCOMPARE(json::parse(catalogue.copy()).toMap().value(QStringLiteral("hardware")).toArray().size(), 2);
    }

    void ownPayslipsWithTheirCacheForm() {
        // 31.01.2025 10:00 in Berlin as milliseconds, and an ISO text; one without id.
        const qint64 january = QDateTime(QDate(2025, 1, 31), QTime(10, 0)).toMSecsSinceEpoch();
        const QByteArray text = "[{\"id\":\"a\",\"date\":" + QByteArray::number(january) +
                                ",\"netAmount\":1500.5,\"fileName\":\" Jan.pdf \"},"
                                "{\"id\":\"\",\"date\":\"2025-03-31T10:00:00\",\"netAmount\":1},"
                                "{\"id\":\"b\",\"date\":\"2025-02-28T10:00:00\",\"netAmount\":2.25}]";
        const EmployeePayslips read = employeePayslipsFromJson(json::parse(text).toArray());
        QCOMPARE(read.payslips.size(), 2);
        QCOMPARE(read.payslips.at(0).id, QStringLiteral("b")); // newest first, the empty id dropped
        QCOMPARE(read.payslips.at(1).id, QStringLiteral("a"));
        // Compared as text, so key order and number forms count. Every date is written as local
        // ISO time with milliseconds, the blanks around fileName are trimmed, and b, which had no
        // fileName, gets abrechnung_2025_02.pdf, matching its year and month.
        QCOMPARE(QString::fromUtf8(json::write(read.cacheForm)),
                 QStringLiteral(R"([{"id":"b","date":"2025-02-28T10:00:00.000","netAmount":2.25,)"
                                R"("fileName":"abrechnung_2025_02.pdf"},)"
                                R"({"id":"a","date":"2025-01-31T10:00:00.000","netAmount":1500.5,)"
                                R"("fileName":"Jan.pdf"}])"));
    }

    void ownPayslipsOfTheWrongShape() {
        // Each list must be refused as a whole with TypeError rather than read as a shorter list.
        QVERIFY_THROWS_EXCEPTION(TypeError, employeePayslipsFromJson(parsed("[{'id':'a'},3]").toArray()));
        QVERIFY_THROWS_EXCEPTION(TypeError,
                                 employeePayslipsFromJson(parsed("[{'id':'a','netAmount':'12'}]").toArray()));
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestTypedResults)
#include "tst_typed_results.moc"
