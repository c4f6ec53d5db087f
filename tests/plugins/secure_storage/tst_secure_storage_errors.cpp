/*
 * Checks that every secure-storage operation fails with the store error code when the store cannot
 * be reached, and that neither the exception nor any log line carries the secret value. The data
 * function supplies one coroutine per operation. The test function registers the plug-in on a test
 * host and wraps the host's app side in SecureStorage. It then installs a handler that collects
 * log messages into a static list and runs the same call twice. The previous handler has to be
 * restored on every exit path, including the QFAIL path.
 */
#include "app/core/platform/secure_storage.h"
#include "engine/errors.h"
#include "plugins/secure_storage/secure_storage_channel.h"
#include "plugins/secure_storage/secure_storage_plugin.h"

#include <QTest>

#include "tests/plugins/plugin_host.h"
#include "tests/support/await.h"

#include <functional>

using namespace quorvel;
using quorvel::test::await;

// Runs with a session bus address that leads nowhere, so the Secret
// Service cannot be reached and every call of the store fails.
class TestSecureStorageErrors : public QObject {
    Q_OBJECT
private:
    using Call = std::function<QCoro::Task<>(const app::SecureStorage &)>;

    // A function-local static, because the plain handler function collect has no object to write
    // into; it lives across rows, which is why each run clears it first.
    static QStringList &logged() {
        static QStringList lines;
        return lines;
    }
    static void collect(QtMsgType, const QMessageLogContext &, const QString &message) {
        logged().append(message);
    }

private Q_SLOTS:
    void storeFailureArrivesAsPlatformError_data() {
        QTest::addColumn<Call>("call");
        QTest::newRow("write") << Call([](const app::SecureStorage &s) {
            return s.write(QStringLiteral("access_token"), QStringLiteral("geheimer-wert-123"));
        });
        QTest::newRow("read") << Call([](const app::SecureStorage &s) -> QCoro::Task<> {
            // The optional result is dropped; the row only needs to know whether awaiting throws.
            QCoro::Task<std::optional<QString>> reading = s.read(QStringLiteral("access_token"));
            co_await reading;
        });
        QTest::newRow("delete") << Call(
            [](const app::SecureStorage &s) { return s.remove(QStringLiteral("access_token")); });
        QTest::newRow("deleteAll") << Call([](const app::SecureStorage &s) { return s.deleteAll(); });
    }

    void storeFailureArrivesAsPlatformError() {
        QFETCH(Call, call);
        test::PluginHost host;
        host.add(plugins::secure_storage::kPluginKey,
                 static_cast<void (*)(engine::PluginRegistrar *)>(plugins::registerSecureStoragePlugin));
        const app::SecureStorage storage(host.app());

        logged().clear();
        const QtMessageHandler previous = qInstallMessageHandler(collect);
        // Two calls in a row: a failure must not stall the calls behind it.
        for (int round = 0; round < 2; ++round) {
            try {
                await(call(storage));
                // Restored before QFAIL, because QFAIL returns from the function and would skip
                // the restore below, leaving collect installed for the rest of the run.
                qInstallMessageHandler(previous);
                QFAIL("expected PlatformException");
            } catch (const engine::PlatformException &e) {
                QCOMPARE(e.code(), QString::fromLatin1(plugins::secure_storage::kStoreError));
                QVERIFY(!e.message().isEmpty());
                QVERIFY(!e.message().contains(QStringLiteral("geheimer-wert-123")));
            }
        }
        qInstallMessageHandler(previous);
        // With an empty log the secret check below would pass vacuously, so at least one message
        // must have been collected.
        QVERIFY(!logged().isEmpty());
        for (const QString &line : std::as_const(logged()))
            QVERIFY2(!line.contains(QStringLiteral("geheimer-wert-123")), qPrintable(line));
    }
};

QTEST_MAIN(TestSecureStorageErrors)
#include "tst_secure_storage_errors.moc"
