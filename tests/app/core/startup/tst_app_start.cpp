/*
 * Checks the start-up steps that read stored settings and tidy up before the first screen.
 * applyStoredApiBaseUrl sets the api's base URL only when a non-empty text is stored under
 * api_base_url, and loadPreferDesktopMode reads prefer_desktop_mode, falling back to true.
 * prepareStart removes the private download folder that an earlier session left, deleting a link
 * in its place but not the link's target. Each test builds a test::ApiBackend and awaits
 * Preferences::open on the hub's app side before applying settings. prepareStart needs
 * Platform::install first.
 */
#include "app/core/api/api_service.h"
#include "app/core/platform/platform.h"
#include "app/core/platform/preferences.h"
#include "app/core/platform/private_downloads.h"
#include "app/core/startup/app_start.h"
#include "devserver/dev_data.h"
#include "tests/support/api_backend.h"
#include "tests/support/await.h"

#include <QCborValue>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace quorvel;
using app::ApiService;
using quorvel::test::await;

// The settings that start-up restores before the first screen is built.
class TestAppStart : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The start clears a folder under the cache location: the test's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The SERVER/ marker stands for the test server's URL, which is known only once the backend
    // exists; the test stores that URL in its place.
    void storedBaseUrl_data() {
        QTest::addColumn<QCborValue>("stored");
        QTest::addColumn<bool>("applied");
        QTest::newRow("absent") << QCborValue() << false;
        QTest::newRow("empty") << QCborValue(QString()) << false;
        QTest::newRow("stored") << QCborValue(QStringLiteral("SERVER/")) << true;
    }
    void storedBaseUrl() {
        QFETCH(QCborValue, stored);
        QFETCH(bool, applied);
        test::ApiBackend backend;
        // The server's own URL stands for a user's override; the default is
        // something else, so a request that reaches the server proves it.
        const QString serverUrl = backend.server.baseUrl() + QStringLiteral("/");
        // The api starts from the default and the key starts absent, so only what the row stores
        // can change the URL.
        await(backend.api.setApiBaseUrl(ApiService::defaultApiBaseUrl()));
        backend.preferences.values.remove(QStringLiteral("api_base_url"));
        if (!stored.isUndefined())
            backend.preferences.values.insert(
                QStringLiteral("api_base_url"),
                stored.toString() == QLatin1String("SERVER/") ? QCborValue(serverUrl) : stored);
        // Clearing the call log leaves only the start-up's own calls for the check that nothing
        // was written back.
        backend.preferences.calls.clear();

        const auto preferences = await(app::Preferences::open(backend.hub.appSide()));
        await(app::applyStoredApiBaseUrl(backend.api, *preferences));
        // Absent and empty both keep the default and must not write the key.
        if (!applied) {
            QCOMPARE(backend.api.apiBaseUrl().value(), ApiService::defaultApiBaseUrl());
            QVERIFY(!backend.preferences.calls.contains(QStringLiteral("setString api_base_url")));
            return;
        }
        QCOMPARE(backend.api.apiBaseUrl().value(), serverUrl);
        // The first request goes to the stored URL.
        backend.signInAs(QString::fromLatin1(devserver::seed::kTechnicianId));
        const app::Account me = await(backend.api.fetchMe());
        QCOMPARE(me.id, QString::fromLatin1(devserver::seed::kTechnicianId));
    }

    void preferDesktopMode_data() {
        QTest::addColumn<QCborValue>("stored");
        QTest::addColumn<bool>("expected");
        QTest::newRow("absent") << QCborValue() << true;
        QTest::newRow("false") << QCborValue(false) << false;
        QTest::newRow("true") << QCborValue(true) << true;
    }
    void preferDesktopMode() {
        QFETCH(QCborValue, stored);
        QFETCH(bool, expected);
        test::ApiBackend backend;
        if (!stored.isUndefined())
            backend.preferences.values.insert(QStringLiteral("prefer_desktop_mode"), stored);
        // The opposite value is set first, so a load that changed nothing fails the comparison.
        backend.api.preferDesktopMode().set(!expected);
        const auto preferences = await(app::Preferences::open(backend.hub.appSide()));
        app::loadPreferDesktopMode(backend.api, *preferences);
        QCOMPARE(backend.api.preferDesktopMode().value(), expected);
    }

    // What an earlier session left in the private download folder (one that
    // ended without a sign-out) is gone once the start has run; a link found
    // in the folder's place goes, never what it points to.
    void startRemovesEarlierDownloads_data() {
        QTest::addColumn<QString>("left");
        QTest::newRow("payslips, a hidden file among them") << QStringLiteral("files");
        QTest::newRow("a folder inside") << QStringLiteral("nested");
        QTest::newRow("a link in the folder's place") << QStringLiteral("link");
    }
    void startRemovesEarlierDownloads() {
        QFETCH(QString, left);
        // True only when the file opened and at least one byte was written.
        const auto write = [](const QString &path) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write("%PDF-1.4") > 0;
        };
        // The link case points at this folder; its file must survive the start.
        QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        QVERIFY(write(elsewhere.filePath(QStringLiteral("fremd.pdf"))));
        const QString folder = app::PrivateDownloads::folder();
        // The real folder is removed first so the link can take its path.
        if (left == u"link") {
            QVERIFY(QDir(folder).removeRecursively());
            QVERIFY(QFile::link(elsewhere.path(), folder));
        } else if (left == u"nested") {
            QVERIFY(QDir(folder).mkpath(QStringLiteral("2024")));
            QVERIFY(write(folder + QStringLiteral("/2024/Lohnabrechnung-01.pdf")));
        } else {
            QVERIFY(write(folder + QStringLiteral("/Lohnabrechnung-01.pdf")));
            QVERIFY(write(folder + QStringLiteral("/.Lohnabrechnung-02.pdf")));
        }

        test::ApiBackend backend;
        // prepareStart needs the platform installed from the hub's app side; it is reset to
        // nullptr before the backend leaves scope.
        app::Platform::install(backend.hub.appSide());
        await(app::prepareStart(backend.api));
        app::Platform::install(nullptr);

        const QFileInfo gone(folder);
        // exists() follows a link, so isSymLink() is what catches a link left in place whose
        // target is gone.
        QVERIFY2(!gone.exists() && !gone.isSymLink(), qPrintable(folder));
        // The link's target keeps its one file; only the link went.
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files), QStringList{QStringLiteral("fremd.pdf")});
        // The next download finds a fresh private folder.
        QCOMPARE(app::PrivateDownloads::folder(), folder);
        QVERIFY(QDir(folder).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestAppStart)
#include "tst_app_start.moc"
