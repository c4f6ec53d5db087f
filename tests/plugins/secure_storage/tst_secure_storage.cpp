/*
 * Tests the App-side SecureStorage over the real secure storage native half, whose values go to
 * the Secret Service on the D-Bus session bus; each Store binds one engine to one service name.
 * init wipes both test services, so tests do not depend on each other. Several tests open a second
 * Store on the same service to show that state, including the record of written keys that
 * deleteAll relies on, lives in the keychain. Others send raw channel calls, drive a KeychainStore
 * directly, or use the messenger installed through Platform.
 */
#include "app/core/platform/platform.h"
#include "app/core/platform/secure_storage.h"
#include "engine/errors.h"
#include "engine/method_channel.h"
#include "plugins/common/channel_codes.h"
#include "plugins/secure_storage/keychain_store.h"
#include "plugins/secure_storage/secure_storage_channel.h"
#include "plugins/secure_storage/secure_storage_plugin.h"

#include <QCborMap>
#include <QDBusConnection>
#include <QTest>

#include "tests/plugins/plugin_host.h"
#include "tests/support/await.h"

#include <memory>
#include <optional>
#include <vector>

using namespace quorvel;
using quorvel::test::await;

namespace {

// Two services, so deleteAll can be shown to stay within its own service.
const QString kServiceA = QStringLiteral("Quorvel Test A");
const QString kServiceB = QStringLiteral("Quorvel Test B");

// One engine with the real native half of the secure store on a service.
struct Store {
    explicit Store(const QString &service) {
        // registerSecureStoragePlugin is cast to the overload taking settings so that add can
        // deduce its type and forward the SecureStorageSettings naming the service.
        host.add(plugins::secure_storage::kPluginKey,
                 static_cast<void (*)(engine::PluginRegistrar *, const plugins::SecureStorageSettings &)>(
                     plugins::registerSecureStoragePlugin),
                 plugins::SecureStorageSettings{service});
    }
    // Each call builds a new SecureStorage over the same App messenger, so calls through different
    // ones reach the same native half.
    app::SecureStorage storage() const { return app::SecureStorage(host.app()); }
    test::PluginHost host;
};

// Appends label to done when the wrapped task ends, recording finish order; label is taken by
// value because the coroutine keeps its own copy, while done must outlive the task.
QCoro::Task<> recordWhenDone(QCoro::Task<> task, QStringList &done, QString label) {
    co_await task;
    done.append(label);
}

} // namespace

class TestSecureStorage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        // The Secret Service lives on the session bus (scripts/lib/secret-session gives one).
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("No D-Bus session bus: the Secret Service cannot be reached");
    }

    void init() {
        // Each test starts from empty stores on both services.
        QVERIFY_THROWS_NO_EXCEPTION(await(Store(kServiceA).storage().deleteAll()));
        QVERIFY_THROWS_NO_EXCEPTION(await(Store(kServiceB).storage().deleteAll()));
    }

    void writeReplacesAndReadGivesNoneForAbsentKeys() {
        const Store store(kServiceA);
        const app::SecureStorage storage = store.storage();
        await(storage.write(QStringLiteral("access_token"), QStringLiteral("erster Wert")));
        await(storage.write(QStringLiteral("access_token"), QStringLiteral("zweiter Wert äöü")));
        QCOMPARE(await(storage.read(QStringLiteral("access_token"))),
                 std::optional<QString>(QStringLiteral("zweiter Wert äöü")));
        // An absent key reads as std::nullopt, which differs from an empty stored text.
        QCOMPARE(await(storage.read(QStringLiteral("never_written"))), std::nullopt);

        // An empty value is stored and read back as an empty string, not as absent.
        await(storage.write(QStringLiteral("empty"), QString()));
        QCOMPARE(await(storage.read(QStringLiteral("empty"))), std::optional<QString>(QString()));
    }

    void deleteMakesTheKeyAbsent() {
        const Store store(kServiceA);
        const app::SecureStorage storage = store.storage();
        await(storage.write(QStringLiteral("refresh_token"), QStringLiteral("r1")));
        await(storage.write(QStringLiteral("other"), QStringLiteral("o1")));
        await(storage.remove(QStringLiteral("refresh_token")));
        QCOMPARE(await(storage.read(QStringLiteral("refresh_token"))), std::nullopt);
        QCOMPARE(await(storage.read(QStringLiteral("other"))), std::optional<QString>(QStringLiteral("o1")));
        // Deleting an absent key is no error.
        await(storage.remove(QStringLiteral("refresh_token")));
    }

    void deleteAllRemovesEveryKeyOfThisServiceOnly() {
        {
            // Written in an earlier run of the program: the record of written
            // keys lives in the keychain, not in the native half's memory.
            const Store earlier(kServiceA);
            // This native half is destroyed before own is made, so own can only learn of
            // sync_queue from the record kept in the keychain.
            await(earlier.storage().write(QStringLiteral("sync_queue"), QStringLiteral("[]")));
        }
        const Store own(kServiceA);
        const Store foreign(kServiceB);
        await(own.storage().write(QStringLiteral("access_token"), QStringLiteral("a")));
        await(own.storage().write(QStringLiteral("service_cache"), QStringLiteral("{}")));
        await(foreign.storage().write(QStringLiteral("access_token"), QStringLiteral("fremd")));

        // Both own and foreign hold access_token; only own's copy may go.
        await(own.storage().deleteAll());
        for (const QString &key :
             {QStringLiteral("sync_queue"), QStringLiteral("access_token"), QStringLiteral("service_cache")})
            QVERIFY2(!await(own.storage().read(key)), qPrintable(key));
        QCOMPARE(await(foreign.storage().read(QStringLiteral("access_token"))),
                 std::optional<QString>(QStringLiteral("fremd")));

        // The store keeps working after a delete all.
        await(own.storage().write(QStringLiteral("access_token"), QStringLiteral("b")));
        QCOMPARE(await(own.storage().read(QStringLiteral("access_token"))),
                 std::optional<QString>(QStringLiteral("b")));
    }

    void deleteAllKeepsTheNamedKeysAndStillRecordsThem() {
        const Store own(kServiceA);
        await(own.storage().write(QStringLiteral("access_token"), QStringLiteral("a")));
        await(own.storage().write(QStringLiteral("sync_queue"), QStringLiteral("[1]")));

        // A key in the keep list that was never written is no error.
        await(own.storage().deleteAll({QStringLiteral("sync_queue"), QStringLiteral("never_written")}));
        QVERIFY(!await(own.storage().read(QStringLiteral("access_token"))));
        QCOMPARE(await(own.storage().read(QStringLiteral("sync_queue"))),
                 std::optional<QString>(QStringLiteral("[1]")));

        // Still in the record of written keys: a later delete all without a
        // keep list removes it.
        await(own.storage().deleteAll());
        QVERIFY(!await(own.storage().read(QStringLiteral("sync_queue"))));
    }

    void callsIssuedTogetherCompleteInOrderAndLoseNoKey() {
        const Store store(kServiceA);
        const app::SecureStorage storage = store.storage();
        QStringList done;
        // Not awaited one by one: all are on their way before the first ends.
        std::vector<QCoro::Task<>> pending;
        // Seven writes are started without awaiting, two of them to the same key token, so the
        // later one must be the value left.
        pending.push_back(recordWhenDone(storage.write(QStringLiteral("token"), QStringLiteral("eins")), done,
                                         QStringLiteral("eins")));
        pending.push_back(recordWhenDone(storage.write(QStringLiteral("token"), QStringLiteral("zwei")), done,
                                         QStringLiteral("zwei")));
        for (int i = 0; i < 5; ++i) {
            const QString key = QStringLiteral("key%1").arg(i);
            pending.push_back(recordWhenDone(storage.write(key, key), done, key));
        }
        // Awaiting in vector order still records the true finish order, because each
        // recordWhenDone appends when its own write ends, whichever task the loop is waiting on.
        for (QCoro::Task<> &task : pending)
            await(std::move(task));
        QCOMPARE(done, (QStringList{QStringLiteral("eins"), QStringLiteral("zwei"), QStringLiteral("key0"),
                                    QStringLiteral("key1"), QStringLiteral("key2"), QStringLiteral("key3"),
                                    QStringLiteral("key4")}));
        QCOMPARE(await(storage.read(QStringLiteral("token"))),
                 std::optional<QString>(QStringLiteral("zwei")));

        // Every one of the concurrent writes reached the record of written
        // keys: a delete all from a fresh native half removes them all.
        const Store fresh(kServiceA);
        // The fresh native half has no memory of these writes; only the keychain record lets it
        // find all six keys.
        await(fresh.storage().deleteAll());
        // Read through the first store, to show the deletion reached the keychain and not only the
        // fresh native half.
        for (int i = 0; i < 5; ++i)
            QVERIFY(!await(storage.read(QStringLiteral("key%1").arg(i))));
        QVERIFY(!await(storage.read(QStringLiteral("token"))));
    }

    void refusesBadArguments_data() {
        namespace ss = plugins::secure_storage;
        QTest::addColumn<QString>("method");
        QTest::addColumn<QCborValue>("arguments");
        QTest::newRow("write without value")
            << QString::fromLatin1(ss::kWrite)
            << QCborValue(QCborMap{{QStringLiteral("key"), QStringLiteral("k")}});
        QTest::newRow("read with a number as key")
            << QString::fromLatin1(ss::kRead) << QCborValue(QCborMap{{QStringLiteral("key"), 7}});
        QTest::newRow("delete without key") << QString::fromLatin1(ss::kDelete) << QCborValue(QCborMap{});
        // The key under which the record of written keys is kept is refused as a caller's key, so
        // callers cannot overwrite that record.
        QTest::newRow("write of the record's own key")
            << QString::fromLatin1(ss::kWrite)
            << QCborValue(QCborMap{{QStringLiteral("key"), QString::fromLatin1(ss::kIndexKey)},
                                   {QStringLiteral("value"), QStringLiteral("[]")}});
    }

    void refusesBadArguments() {
        QFETCH(QString, method);
        QFETCH(QCborValue, arguments);
        const Store store(kServiceA);
        // Raw channel calls, bypassing SecureStorage's typed methods, so malformed arguments can
        // be sent.
        const engine::MethodChannel channel(store.host.app(),
                                            QString::fromLatin1(plugins::secure_storage::kChannel));
        try {
            await(channel.invokeMethod(method, arguments));
            QFAIL("expected PlatformException");
        } catch (const engine::PlatformException &e) {
            QCOMPARE(e.code(), QString::fromLatin1(plugins::kBadArguments));
        }
    }

    // The store goes away while its keychain job runs: once the job ends, the
    // call is answered with the store's error (the coroutines waiting for the
    // job unwind instead of staying suspended), and a new store works on.
    void storeGoneWhileItsJobRunsAnswersTheCall() {
        namespace ss = plugins::secure_storage;
        std::optional<engine::MethodReply> answer;
        // Driven directly with no engine, so the store can be deleted while a call is queued; the
        // reply callback keeps the decoded answer for the checks below.
        auto *store = new plugins::KeychainStore(kServiceA, nullptr);
        const QCborMap arguments{{QString::fromLatin1(ss::kArgKey), QStringLiteral("left_behind")},
                                 {QString::fromLatin1(ss::kArgValue), QStringLiteral("x")}};
        store->enqueue(engine::MethodCall{QString::fromLatin1(ss::kWrite), arguments},
                       engine::MethodResult(
                           [&answer](const QByteArray &reply) { answer = engine::decodeReply(reply); }));
        delete store; // its first job (the read of the key record) runs on
        // Not answered at the moment of deletion: the answer comes only when the running job ends.
        QVERIFY(!answer);
        // QTRY_VERIFY spins the event loop until the end of the job delivers the answer.
        QTRY_VERIFY(answer.has_value());
        QVERIFY(!answer->ok);
        QCOMPARE(answer->errorCode, QString::fromLatin1(ss::kStoreError));
        // The store went before it wrote anything.
        const Store fresh(kServiceA);
        // Reads as absent, because the write never happened.
        QCOMPARE(await(fresh.storage().read(QStringLiteral("left_behind"))), std::optional<QString>());
        await(fresh.storage().write(QStringLiteral("left_behind"), QStringLiteral("y")));
        QCOMPARE(await(fresh.storage().read(QStringLiteral("left_behind"))),
                 std::optional<QString>(QStringLiteral("y")));
    }

    void defaultMessengerIsTheInstalledOne() {
        const Store store(kServiceA);
        // install sets the messenger that a default-constructed SecureStorage uses.
        app::Platform::install(store.host.app());
        await(app::SecureStorage().write(QStringLiteral("via_platform"), QStringLiteral("x")));
        QCOMPARE(await(store.storage().read(QStringLiteral("via_platform"))),
                 std::optional<QString>(QStringLiteral("x")));
        // With null installed, a default SecureStorage has no native half to answer and fails with
        // MissingPluginException; this also leaves no messenger installed after the test.
        app::Platform::install(nullptr);
        QVERIFY_THROWS_EXCEPTION(engine::MissingPluginException,
                                 await(app::SecureStorage().read(QStringLiteral("via_platform"))));
    }
};

QTEST_MAIN(TestSecureStorage)
#include "tst_secure_storage.moc"
