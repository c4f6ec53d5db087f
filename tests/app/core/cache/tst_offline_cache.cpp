/*
 * These tests check OfflineCache over a fake secure store reached through a message hub. Each load
 * method reads a single key, and rows cover absent, well-formed, wrong-kind and unparseable stored
 * text. Each save replaces an earlier value with the stored JSON form and passes unlocked
 * accessibility. loader() and outcome() turn every load into a string, so one data-driven test can
 * compare methods that return different types. Round trips, a wiped store, and store errors that
 * reach the caller are also covered.
 */
#include "app/core/cache/offline_cache.h"
#include "app/core/model/errors.h"
#include "app/core/model/json.h"
#include "app/core/records/sick_note.h"
#include "app/core/records/vacation_request.h"
#include "engine/binary_messenger.h"
#include "engine/errors.h"

#include <QTest>

#include "tests/support/await.h"
#include "tests/support/fake_secure_storage.h"

#include <functional>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::test::await;

namespace {

// Test texts write ' for ".
QString jsonText(const char *text) {
    // Every single quote is replaced, so test texts cannot contain a literal one; "{'a':1}"
    // becomes {"a":1}.
    return QString::fromUtf8(text).replace(u'\'', u'"');
}

QString describe(const std::optional<QCborArray> &value) {
    // Arrays and maps are re-serialized with json::write, so a row that expects its input text
    // back also checks that key order survives.
    return value ? QString::fromUtf8(json::write(*value)) : QStringLiteral("none");
}

QString describe(const std::optional<QCborMap> &value) {
    return value ? QString::fromUtf8(json::write(*value)) : QStringLiteral("none");
}

QString describe(const std::optional<QByteArray> &text) {
    // Raw text is returned unchanged, so stored spacing stays visible in the result.
    return text ? QString::fromUtf8(*text) : QStringLiteral("none");
}

QString describe(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Loads one key and describes the result as its JSON text, "none", a flag, or
// the kind of failure ("format", "type").
using Load = std::function<QCoro::Task<QString>(OfflineCache)>;

// Takes a pointer to a const load method; the type T picks the describe overload at compile time.
// The cache is passed by value into the coroutine, whose frame then owns the copy across the
// co_await.
template <typename T> Load loader(QCoro::Task<T> (OfflineCache::*load)() const) {
    return [load](OfflineCache cache) -> QCoro::Task<QString> {
        QCoro::Task<T> loading = (cache.*load)();
        const T value = co_await std::move(loading);
        co_return describe(value);
    };
}

// Only format and type errors become strings; any other exception escapes and fails the test.
QString outcome(const Load &load, const OfflineCache &cache) {
    try {
        return await(load(cache));
    } catch (const FormatError &) {
        return QStringLiteral("format");
    } catch (const TypeError &) {
        return QStringLiteral("type");
    }
}

} // namespace

using Save = std::function<QCoro::Task<>(const OfflineCache &)>;
// QTest data columns need these types registered as metatypes.
Q_DECLARE_METATYPE(Load)
Q_DECLARE_METATYPE(Save)
Q_DECLARE_METATYPE(std::optional<QString>)

class TestOfflineCache : public QObject {
    Q_OBJECT

    struct Fixture {
        // Members are built in declaration order, so the hub exists before the fake store uses its
        // native side and the cache uses its app side.
        engine::MessageHub hub;
        test::FakeSecureStorage store{hub.nativeSide()};
        OfflineCache cache{SecureStorage(hub.appSide())};
    };

private Q_SLOTS:
    void loadReadsAbsentValueAndKind_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<Load>("load");
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<QString>("result");
        // Rows with an absent value insert nothing into the fake store.
        const std::optional<QString> absent;
        const auto text = [](const char *t) {
            return std::optional<QString>(jsonText(t));
        };

        const Load absence = loader(&OfflineCache::loadAbsenceCache);
        QTest::newRow("absence: absent") << "absence_cache" << absence << absent << "none";
        QTest::newRow("absence: empty list is a list") << "absence_cache" << absence << text("[]") << "[]";
        QTest::newRow("absence: object") << "absence_cache" << absence << text("{}") << "type";
        QTest::newRow("absence: null") << "absence_cache" << absence << text("null") << "type";
        QTest::newRow("absence: no JSON") << "absence_cache" << absence << text("[{'id':") << "format";

        const Load dashboard = loader(&OfflineCache::loadDashboardCache);
        QTest::newRow("dashboard: absent") << "dashboard_cache" << dashboard << absent << "none";
        // An absent or stored null dashboard or catalog reads as none, while a stored null for
        // company settings is a type error.
        QTest::newRow("dashboard: stored null") << "dashboard_cache" << dashboard << text("null") << "none";
        QTest::newRow("dashboard: object keeps its order")
            << "dashboard_cache" << dashboard << text("{'lastProvision':5,'currentProvision':10.5}")
            << jsonText("{'lastProvision':5,'currentProvision':10.5}");
        QTest::newRow("dashboard: list") << "dashboard_cache" << dashboard << text("[]") << "type";

        const Load rank = loader(&OfflineCache::loadRankCache);
        QTest::newRow("rank: absent") << "rank_cache" << rank << absent << "none";
        QTest::newRow("rank: list") << "rank_cache" << rank << text("[{'name':'A','points':3}]")
                                    << jsonText("[{'name':'A','points':3}]");
        QTest::newRow("rank: object") << "rank_cache" << rank << text("{'ranks':[]}") << "type";

        const Load company = loader(&OfflineCache::loadCompanySettingsCache);
        QTest::newRow("company: absent") << "company_settings" << company << absent << "none";
        QTest::newRow("company: object")
            << "company_settings" << company << text("{'payslip':true}") << jsonText("{'payslip':true}");
        QTest::newRow("company: stored null") << "company_settings" << company << text("null") << "type";
        QTest::newRow("company: text") << "company_settings" << company << text("'x'") << "type";

        const Load earnings = loader(&OfflineCache::loadEarningsVisible);
        QTest::newRow("earnings: absent is visible") << "earnings_visible" << earnings << absent << "true";
        QTest::newRow("earnings: true") << "earnings_visible" << earnings << text("true") << "true";
        QTest::newRow("earnings: false") << "earnings_visible" << earnings << text("false") << "false";
        // Only the exact text true reads as true; TRUE and empty text both read as false, while an
        // absent value reads as true.
        QTest::newRow("earnings: TRUE") << "earnings_visible" << earnings << text("TRUE") << "false";
        QTest::newRow("earnings: empty") << "earnings_visible" << earnings << text("") << "false";

        const Load skip = loader(&OfflineCache::loadSkipPayslipConfidential);
        // This flag is the reverse of earnings: an absent value reads as false.
        QTest::newRow("skip: absent") << "payslip_skip_confidential" << skip << absent << "false";
        QTest::newRow("skip: true") << "payslip_skip_confidential" << skip << text("true") << "true";
        QTest::newRow("skip: True") << "payslip_skip_confidential" << skip << text("True") << "false";

        const Load payslips = loader(&OfflineCache::loadPayslipCache);
        QTest::newRow("payslips: absent") << "payslip_cache" << payslips << absent << "none";
        QTest::newRow("payslips: object") << "payslip_cache" << payslips << text("{}") << "type";
        QTest::newRow("payslips: list") << "payslip_cache" << payslips << text("[]") << "[]";

        const Load vacation = loader(&OfflineCache::loadVacationCache);
        QTest::newRow("vacation: absent") << "vacation_cache" << vacation << absent << "none";
        // The vacation list is only checked for being a list; its elements pass through unchecked.
        QTest::newRow("vacation: elements unchecked")
            << "vacation_cache" << vacation << text("[1,'x']") << jsonText("[1,'x']");
        QTest::newRow("vacation: number") << "vacation_cache" << vacation << text("1") << "type";

        const Load catalog = loader(&OfflineCache::loadServiceCatalogCache);
        QTest::newRow("catalog: absent") << "service_catalog_cache" << catalog << absent << "none";
        QTest::newRow("catalog: stored null") << "service_catalog_cache" << catalog << text("null") << "none";
        QTest::newRow("catalog: object")
            << "service_catalog_cache" << catalog << text("{'hardware':[],'service':[]}")
            << jsonText("{'hardware':[],'service':[]}");
        // The catalog accepts any JSON kind, but the text must be complete, with nothing trailing
        // after the value.
        QTest::newRow("catalog: any kind")
            << "service_catalog_cache" << catalog << text("'alt'") << jsonText("'alt'");
        QTest::newRow("catalog: no JSON")
            << "service_catalog_cache" << catalog << text("{'hardware':") << "format";
        QTest::newRow("catalog: kept as stored")
            << "service_catalog_cache" << catalog << text(" { 'hardware' : [ 1 , 'x' ] , 'a':2 }")
            << jsonText(" { 'hardware' : [ 1 , 'x' ] , 'a':2 }");
        QTest::newRow("catalog: list of any kind")
            << "service_catalog_cache" << catalog << text("[1,{'a':null}]") << jsonText("[1,{'a':null}]");
        QTest::newRow("catalog: list that ends early")
            << "service_catalog_cache" << catalog << text("[{'a':1},") << "format";
        QTest::newRow("catalog: text after the object")
            << "service_catalog_cache" << catalog << text("{} x") << "format";
    }

    void loadReadsAbsentValueAndKind() {
        QFETCH(QString, key);
        QFETCH(Load, load);
        QFETCH(std::optional<QString>, stored);
        QFETCH(QString, result);
        Fixture f;
        if (stored)
            f.store.values.insert(key, *stored);
        QCOMPARE(outcome(load, f.cache), result);
        // Each load makes exactly one store call, a read of its own key.
        QCOMPARE(f.store.calls, QStringList{QStringLiteral("read ") + key});
    }

    void saveWritesTheStoredForm_data() {
        QTest::addColumn<Save>("save");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");

        SickNote note;
        note.id = QStringLiteral("s1");
        note.accountId = QStringLiteral("a1");
        note.image = QStringLiteral("https://cdn.example/c.jpg");
        note.start = Instant::fromMSecsSinceEpoch(1711845000000);
        note.end = Instant::fromMSecsSinceEpoch(1711848600000);
        // The expected text holds neither the image nor the account id, and its status is one the
        // note never set.
        QTest::newRow("absence")
            << Save([note](const OfflineCache &c) {
                   return c.saveAbsenceCache(QCborArray{sickNoteToJson(note)});
               })
            << "absence_cache"
            << jsonText("[{'id':'s1','start':1711845000000,'end':1711848600000,'status':'NEW'}]");

        VacationRequest request;
        request.id = QStringLiteral("v1");
        request.start = Instant::fromMSecsSinceEpoch(1729989000000);
        request.end = Instant::fromMSecsSinceEpoch(1729992600000);
        request.duration = 2;
        // The expected text holds type and status fields the request never set.
        QTest::newRow("vacation") << Save([request](const OfflineCache &c) {
            return c.saveVacationCache(QCborArray{vacationRequestToCacheJson(request)});
        }) << "vacation_cache"
                                  << jsonText(
                                         "[{'id':'v1','start':1729989000000,'end':1729992600000,'duration':2,"
                                         "'type':'Urlaub','status':'PENDING'}]");

        const QCborMap dashboard =
            json::parse(
                jsonText("{'lastProvision':5,'date':1709251200000,'currentProvision':10.5,'extra':[true]}"))
                .toMap();
        // The map is stored with its keys in received order, including the unknown extra key.
        QTest::newRow("dashboard as received")
            << Save([dashboard](const OfflineCache &c) { return c.saveDashboardCache(dashboard); })
            << "dashboard_cache"
            << jsonText("{'lastProvision':5,'date':1709251200000,'currentProvision':10.5,'extra':[true]}");
        const QByteArray ranks = jsonText("[{'name':'Müller','points':12}]").toUtf8();
        // Raw bytes, non-ASCII text included, are stored exactly as given.
        QTest::newRow("rank") << Save([ranks](const OfflineCache &c) { return c.saveRankCache(ranks); })
                              << "rank_cache" << jsonText("[{'name':'Müller','points':12}]");
        const QCborMap company = json::parse(jsonText("{'ranking':false,'id':'c1','payslip':true}")).toMap();
        QTest::newRow("company") << Save([company](const OfflineCache &c) {
            return c.saveCompanySettingsCache(company);
        }) << "company_settings" << jsonText("{'ranking':false,'id':'c1','payslip':true}");
        QTest::newRow("earnings hidden")
            << Save([](const OfflineCache &c) { return c.saveEarningsVisible(false); }) << "earnings_visible"
            << "false";
        QTest::newRow("earnings shown")
            << Save([](const OfflineCache &c) { return c.saveEarningsVisible(true); }) << "earnings_visible"
            << "true";
        QTest::newRow("skip confidential")
            << Save([](const OfflineCache &c) { return c.setSkipPayslipConfidential(); })
            << "payslip_skip_confidential"
            << "true";
        const QCborArray payslips =
            json::parse(
                jsonText(
                    "[{'id':'p1','date':'2024-03-01T00:00:00.000','netAmount':1234.5,'fileName':'m.pdf'}]"))
                .toArray();
        QTest::newRow("payslips")
            << Save([payslips](const OfflineCache &c) { return c.savePayslipCache(payslips); })
            << "payslip_cache"
            << jsonText(
                   "[{'id':'p1','date':'2024-03-01T00:00:00.000','netAmount':1234.5,'fileName':'m.pdf'}]");
        const QByteArray catalog =
            jsonText("{'service':[],'hardware':[{'name':'Fritz!Box','type':'FB'}]}").toUtf8();
        QTest::newRow("catalog") << Save([catalog](const OfflineCache &c) {
            return c.saveServiceCatalogCache(catalog);
        }) << "service_catalog_cache"
                                 << jsonText("{'service':[],'hardware':[{'name':'Fritz!Box','type':'FB'}]}");
    }

    void saveWritesTheStoredForm() {
        QFETCH(Save, save);
        QFETCH(QString, key);
        QFETCH(QString, stored);
        Fixture f;
        // Seeding an earlier value shows that a save replaces it; the size check shows that no
        // other key was written.
        f.store.values.insert(key, QStringLiteral("earlier"));
        await(save(f.cache));
        QCOMPARE(f.store.values.value(key), stored);
        QCOMPARE(f.store.values.size(), 1);
        // The options recorded from the last store call carry unlocked accessibility.
        QCOMPARE(f.store.lastOptions.value(QStringLiteral("accessibility")).toString(),
                 QStringLiteral("unlocked"));
    }

    void savedListReadsBackAsList() {
        Fixture f;
        // An empty list reads back as an empty list, not as none.
        await(f.cache.saveAbsenceCache(QCborArray()));
        const std::optional<QCborArray> loaded = await(f.cache.loadAbsenceCache());
        QVERIFY(loaded.has_value());
        QVERIFY(loaded->isEmpty());

        SickNote note;
        note.id = QStringLiteral("s2");
        note.status = QStringLiteral("APPROVED");
        await(f.cache.saveAbsenceCache(QCborArray{sickNoteToJson(note)}));
        const QList<SickNote> notes = sickNotesFromJson(*await(f.cache.loadAbsenceCache()));
        // Equality after the round trip shows that the status set on the note survives storage.
        QCOMPARE(notes, QList<SickNote>{note});
    }

    void cacheIsGoneAfterTheStoreIsWiped() {
        Fixture f;
        await(f.cache.saveAbsenceCache(QCborArray{sickNoteToJson(SickNote{QStringLiteral("s")})}));
        await(f.cache.saveEarningsVisible(false));
        await(f.cache.setSkipPayslipConfidential());
        await(f.cache.saveServiceCatalogCache(QByteArray(R"({"hardware":[]})")));
        QCOMPARE(await(f.cache.loadEarningsVisible()), false);

        // The wipe goes through a separate SecureStorage on the same app side, so the cache sees
        // the emptied store.
        await(SecureStorage(f.hub.appSide()).deleteAll());

        QCOMPARE(await(f.cache.loadAbsenceCache()), std::nullopt);
        QCOMPARE(await(f.cache.loadServiceCatalogCache()), std::nullopt);
        // After the wipe, every key falls back to its absent default: none, true and false.
        QCOMPARE(await(f.cache.loadEarningsVisible()), true);
        QCOMPARE(await(f.cache.loadSkipPayslipConfidential()), false);
    }

    void storeErrorReachesTheCaller_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("writing");
        QTest::newRow("read") << "read" << false;
        QTest::newRow("write") << "write" << true;
    }

    // The fake store's failure must reach the caller as a PlatformException with the code
    // store-error.
    void storeErrorReachesTheCaller() {
        QFETCH(QString, method);
        QFETCH(bool, writing);
        Fixture f;
        f.store.failing = true;
        try {
            if (writing)
                await(f.cache.saveEarningsVisible(true));
            else
                await(f.cache.loadEarningsVisible());
            QFAIL("expected the store's error");
        } catch (const engine::PlatformException &error) {
            QCOMPARE(error.code(), QStringLiteral("store-error"));
        }
        // The failed operation makes exactly one call, named read or write plus the key.
        QCOMPARE(f.store.calls, QStringList{method + QStringLiteral(" earnings_visible")});
        f.store.failing = false;
        // Clearing the failure shows the cache still works afterwards, with no state left over
        // from the error.
        await(f.cache.saveEarningsVisible(false));
        QCOMPARE(await(f.cache.loadEarningsVisible()), false);
    }
};

QTEST_GUILESS_MAIN(TestOfflineCache)
#include "tst_offline_cache.moc"
