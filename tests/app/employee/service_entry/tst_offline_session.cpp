// Whom the queue and the service entry form work for after a start: the
// kept account of the stored token, whether the backend answered fetchMe or
// not. A table over the start's fetchMe and the submit's own answer: what is
// queued, for which account, and what the dashboard's banner counts.

#include "app/core/queue/sync_queue_form.h"
#include "app/core/startup/app_start.h"
#include "app/employee/dashboard/dashboard_state.h"
#include "devserver/dev_data.h"
#include "tests/app/employee/service_entry/service_entry_rig.h"
#include "tests/support/await.h"
#include "tests/support/shell_fixture.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace quorvel;
using test::await;
using namespace Qt::StringLiterals;

namespace {

const QString kServicesPath = u"/services"_s;
const QString kTechnician = QString::fromLatin1(devserver::seed::kTechnicianId);

QString owner(const QCborMap &entry) {
    return app::syncQueueEntryAccount(entry).value_or(u"-"_s); // "-": stored without account
}

} // namespace

class TestOfflineSession : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ServiceEntryRig> rig;

    void fillHardware(app::ServiceEntryScreen *screen) {
        QTest::keyClicks(rig->find<QLineEdit>(u"orderNumberField"_s), u"123456789012"_s);
        screen->selectCatalogItem(u"DSL-Router DR-500"_s);
        QTest::keyClicks(rig->find<QLineEdit>(u"serialNumberField"_s), u"sn-4711"_s);
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { rig = std::make_unique<test::ServiceEntryRig>(); }
    void cleanup() { rig.reset(); }

    void whoTheQueueWorksFor_data() {
        QTest::addColumn<bool>("copy");         // the account's copy is stored beside the token
        QTest::addColumn<QString>("start");     // how the start's fetchMe ends
        QTest::addColumn<QString>("submit");    // "offline" or "401"
        QTest::addColumn<QStringList>("queue"); // owners, oldest first; yesterday's entry leads
        QTest::addColumn<int>("bannerAtStart");
        QTest::addColumn<int>("bannerAfter");
        QTest::addColumn<int>("afterNextSignIn"); // the technician signs in (again)

        const QStringList both{kTechnician, kTechnician};
        const QStringList yesterday{kTechnician};
        QTest::newRow("kept, fetchMe failed, offline")
            << true << u"failed"_s << u"offline"_s << both << 1 << 2 << 2;
        QTest::newRow("no copy, fetchMe failed, offline")
            << false << u"failed"_s << u"offline"_s << QStringList{kTechnician, u"-"_s} << 0 << 0 << 2;
        QTest::newRow("kept, fetchMe succeeded, offline")
            << true << u"succeeded"_s << u"offline"_s << both << 1 << 2 << 2;
        QTest::newRow("no copy, fetchMe succeeded, offline")
            << false << u"succeeded"_s << u"offline"_s << both << 1 << 2 << 2;
        QTest::newRow("kept, fetchMe 401, offline")
            << true << u"401"_s << u"offline"_s << yesterday << 0 << 0 << 1;
        QTest::newRow("no copy, fetchMe 401, offline")
            << false << u"401"_s << u"offline"_s << yesterday << 0 << 0 << 1;
        QTest::newRow("kept, fetchMe failed, submit 401")
            << true << u"failed"_s << u"401"_s << both << 1 << 0 << 2;
        QTest::newRow("no copy, fetchMe failed, submit 401")
            << false << u"failed"_s << u"401"_s << yesterday << 0 << 0 << 1;
        QTest::newRow("kept, fetchMe succeeded, submit 401")
            << true << u"succeeded"_s << u"401"_s << both << 1 << 0 << 2;
    }

    void whoTheQueueWorksFor() {
        QFETCH(bool, copy);
        QFETCH(QString, start);
        QFETCH(QString, submit);
        QFETCH(QStringList, queue);
        QFETCH(int, bannerAtStart);
        QFETCH(int, bannerAfter);
        QFETCH(int, afterNextSignIn);
        test::ApiBackend &backend = rig->backend;
        app::ApiService &api = backend.api;

        // Yesterday's entry of the technician waits in the queue.
        const app::QueuedServiceEntry earlier{u"111111111111"_s, u"HW_ONT_1"_s, {}, {}, false};
        backend.secureStorage.values.insert(
            QString(app::kSyncQueueKey),
            app::encodeSyncQueue({app::withSyncQueueAccount(
                app::syncQueueEntry(earlier, QDateTime(QDate(2025, 3, 3), QTime(16, 0))), kTechnician)}));
        // The form, filled in (its catalogue came while the backend answered).
        app::ServiceEntryScreen *screen = rig->openLoaded();
        QVERIFY(screen);
        fillHardware(screen);
        // What the last run left: the token, and the account's copy unless an
        // older version stored the token.
        await(api.fetchMe());
        QTRY_VERIFY(backend.secureStorage.values.contains(u"current_account"_s));
        if (!copy)
            backend.secureStorage.values.remove(u"current_account"_s);
        api.keptAccount().set(std::nullopt);
        api.currentAccount().set(std::nullopt);

        // The start.
        if (start == u"failed")
            backend.server.stopListening();
        else if (start == u"401")
            backend.server.answerWith(u"/auth/me"_s, 401);
        bool fetched = false;
        try {
            await(app::fetchStartAccount(api));
            fetched = true;
        } catch (const std::exception &) {
            // A failed fetchMe counts as no account for the shell.
        }
        QCOMPARE(fetched, start == u"succeeded");
        QCOMPARE(api.currentAccount().value().has_value(), fetched);
        QCOMPARE(api.keptAccount().value().has_value(), start != u"401" && (copy || fetched));
        app::DashboardState dashboard(api);
        QCOMPARE(await(dashboard.countSyncQueue()), bannerAtStart);

        // The submit.
        backend.server.clearFaults();
        if (submit == u"401") {
            QVERIFY(backend.server.isListening() || backend.server.resumeListening());
            backend.server.answerWith(kServicesPath, 401);
        } else if (backend.server.isListening()) {
            backend.server.stopListening();
        }
        QTest::mouseClick(rig->find<QPushButton>(u"serviceEntrySubmitButton"_s), Qt::LeftButton);
        // Queued, the form closes; otherwise it stays.
        const QPointer<app::ServiceEntryScreen> page(screen);
        QTRY_VERIFY(!page || !page->isBusy());
        test::settle();
        QStringList owners;
        for (const QCborMap &entry : rig->storedQueue())
            owners.append(owner(entry));
        QCOMPARE(owners, queue);
        QCOMPARE(rig->storedQueue().first().value(u"taskId"_s).toString(), earlier.taskId);
        QCOMPARE(await(dashboard.countSyncQueue()), bannerAfter);
        QCOMPARE(api.keptAccount().value().has_value(),
                 start != u"401" && submit != u"401" && (copy || fetched));

        // The technician signs in (again): the banner counts every entry
        // that waited, the form's among them, as soon as the account is known.
        backend.server.clearFaults();
        QVERIFY(backend.server.isListening() || backend.server.resumeListening());
        backend.signInAs(kTechnician);
        await(api.fetchMe());
        QTRY_COMPARE(dashboard.data().sync.queuedCount, afterNextSignIn);
        QCOMPARE(await(dashboard.countSyncQueue()), afterNextSignIn);
        for (const QCborMap &entry : rig->storedQueue())
            QCOMPARE(owner(entry), kTechnician);
    }
};

QTEST_MAIN(TestOfflineSession)
#include "tst_offline_session.moc"
