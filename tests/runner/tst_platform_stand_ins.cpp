/*
 * Runs the runner's complete plug-in set on a test host and checks how the push, permission,
 * image-picker, barcode-scanner and URL-launcher channels answer on a machine that lacks these
 * services. Each test function gets a fresh host from init, with the generated registrant applied.
 * The data rows hold calls that take the app-side messenger, so each case can go through a typed
 * wrapper or a raw MethodChannel. Push calls must fail with "not-initialized". Permission and
 * image-picker calls must fail as missing plug-ins. The scanner must report that it has no camera.
 */
#include "app/core/platform/image_picker.h"
#include "app/core/platform/permission_service.h"
#include "app/core/platform/push_messaging.h"
#include "app/core/platform/url_launcher.h"
#include "engine/binary_messenger.h"
#include "engine/errors.h"
#include "engine/event_channel.h"
#include "engine/method_channel.h"
#include "plugins/barcode_scanner/barcode_scanner_channel.h"
#include "plugins/push_core/push_core_channel.h"
#include "plugins/push_messaging/push_messaging_channel.h"
#include "runner/generated_plugin_registrant.h"

#include <QCborArray>
#include <QCborMap>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QTest>

#include "tests/plugins/plugin_host.h"
#include "tests/support/await.h"

#include <functional>
#include <memory>

using namespace quorvel;
using quorvel::test::await;

// What this machine lacks: a push service, a permission service, an image
// picker and a camera. The runner's full set of plug-ins is registered, as
// in the program.
class TestPlatformStandIns : public QObject {
    Q_OBJECT
private:
    using Call = std::function<void(engine::BinaryMessenger *)>;
    // Rebuilt in init and reset in cleanup, so each test function starts with a fresh engine.
    std::unique_ptr<test::PluginHost> m_host;

    engine::BinaryMessenger *app() const { return m_host->app(); }

private Q_SLOTS:
    void init() {
        m_host = std::make_unique<test::PluginHost>();
        // Registers the same plug-in table the program uses, not just the plug-ins under test.
        runner::RegisterGeneratedPlugins(&m_host->engine());
    }
    void cleanup() { m_host.reset(); }

    void pushServiceIsNotInitialised_data() {
        QTest::addColumn<Call>("call");
        // The first two rows go through PushMessaging; the last two call the push and push-core
        // channels directly by method name.
        QTest::newRow("request permission")
            << Call([](engine::BinaryMessenger *m) { await(app::PushMessaging(m).requestPermission()); });
        QTest::newRow("notification settings") << Call(
            [](engine::BinaryMessenger *m) { await(app::PushMessaging(m).getNotificationSettings()); });
        QTest::newRow("token") << Call([](engine::BinaryMessenger *m) {
            await(engine::MethodChannel(m, QString::fromLatin1(plugins::push_messaging::kChannel))
                      .invokeMethod(QString::fromLatin1(plugins::push_messaging::kGetToken)));
        });
        QTest::newRow("push core") << Call([](engine::BinaryMessenger *m) {
            await(engine::MethodChannel(m, QString::fromLatin1(plugins::push_core::kChannel))
                      .invokeMethod(QString::fromLatin1(plugins::push_core::kInitializeCore)));
        });
    }

    void pushServiceIsNotInitialised() {
        QFETCH(Call, call);
        try {
            call(app());
            QFAIL("expected PlatformException");
        } catch (const engine::PlatformException &e) {
            QCOMPARE(e.code(), QStringLiteral("not-initialized"));
            // The message is only checked for a substring, so its wording can change around it.
            QVERIFY2(e.message().contains(QStringLiteral("not initialised")), qPrintable(e.message()));
        }
    }

    void pushDeliversNothing() {
        const engine::MethodChannel channel(app(), QString::fromLatin1(plugins::push_messaging::kChannel));
        // With no push service, the initial message comes back as CBOR null and not as an error.
        QCOMPARE(
            await(channel.invokeMethod(QString::fromLatin1(plugins::push_messaging::kGetInitialMessage))),
            QCborValue(nullptr));

        app::PushMessaging push(app());
        QSignalSpy messages(&push, &app::PushMessaging::foregroundMessage);
        QSignalSpy errors(&push, &app::PushMessaging::streamError);
        // listen subscribes to the event stream; isListening is true right away, before any event
        // arrives.
        push.listen();
        QVERIFY(push.isListening());
        // A round trip on the same channel: the answer to listen came first.
        QVERIFY_THROWS_EXCEPTION(engine::PlatformException, await(push.getNotificationSettings()));
        // Subscribing must raise no stream error and deliver no message, even though the settings
        // call on the same channel throws.
        QCOMPARE(errors.count(), 0);
        QCOMPARE(messages.count(), 0);
    }

    void foregroundMessagesCarryTheirTextData() {
        // A native half that does deliver, on the real channel name.
        engine::MessageHub hub;
        // Shared so the handler can hand the sink out to the test when the app side starts
        // listening.
        auto sink = std::make_shared<engine::EventSink>();
        engine::EventChannel(hub.nativeSide(),
                             QString::fromLatin1(plugins::push_messaging::kForegroundChannel))
            .setStreamHandler({[sink](const QCborValue &, const engine::EventSink &s) {
                                   *sink = s;
                                   // An empty optional means the subscription is accepted without
                                   // a stream error.
                                   return std::optional<engine::StreamError>();
                               },
                               {}});
        app::PushMessaging push(hub.appSide());
        QSignalSpy messages(&push, &app::PushMessaging::foregroundMessage);
        push.listen();
        // The subscription reaches the native side asynchronously, so the test waits until the
        // sink is active before sending.
        QTRY_VERIFY(sink->isActive());

        // Only the string entries of "data" are kept: in the check below, "count" with value 3 is
        // dropped and "reload" remains.
        sink->success(QCborMap{
            {QStringLiteral("messageId"), QStringLiteral("m1")},
            {QStringLiteral("data"),
             QCborMap{{QStringLiteral("reload"), QStringLiteral("Services")}, {QStringLiteral("count"), 3}}},
            {QStringLiteral("notification"), QCborMap{{QStringLiteral("title"), QStringLiteral("Neu")}}}});
        // A message without a data map still emits foregroundMessage, with an empty map.
        sink->success(QCborMap{{QStringLiteral("notification"), QCborMap{}}});
        QTRY_COMPARE(messages.count(), 2);
        using Data = QMap<QString, QString>;
        QCOMPARE(messages.at(0).at(0).value<Data>(),
                 (Data{{QStringLiteral("reload"), QStringLiteral("Services")}}));
        QCOMPARE(messages.at(1).at(0).value<Data>(), Data());

        push.cancel();
        QVERIFY(!push.isListening());
        // Cancelling ends the subscription on the native side as well, seen when the sink turns
        // inactive.
        QTRY_VERIFY(!sink->isActive());
    }

    void permissionServiceAndImagePickerHaveNoNativeHalf_data() {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QString>("method");
        // The exception must name the channel and method that found no handler, so the rows list
        // the expected pair.
        const QString permissions = QStringLiteral("quorvel/permissions");
        QTest::newRow("camera status") << Call([](engine::BinaryMessenger *m) {
            await(app::PermissionService(m).status(app::Permission::Camera));
        }) << permissions << QStringLiteral("status");
        QTest::newRow("notification request") << Call([](engine::BinaryMessenger *m) {
            await(app::PermissionService(m).request(app::Permission::Notification));
        }) << permissions << QStringLiteral("request");
        QTest::newRow("open the settings")
            << Call([](engine::BinaryMessenger *m) { await(app::PermissionService(m).openAppSettings()); })
            << permissions << QStringLiteral("openAppSettings");
        QTest::newRow("photo from the camera") << Call([](engine::BinaryMessenger *m) {
            // A camera pick at most 1920 wide with quality 70; the source, device and numbers only
            // fill the request, which goes unanswered.
            await(
                app::ImagePicker(m).pickImage({app::ImageSource::Camera, app::CameraDevice::Rear, 1920, 70}));
        }) << QStringLiteral("quorvel/image_picker")
                                               << QStringLiteral("pickImage");
    }

    void permissionServiceAndImagePickerHaveNoNativeHalf() {
        QFETCH(Call, call);
        QFETCH(QString, channel);
        QFETCH(QString, method);
        try {
            call(app());
            QFAIL("expected MissingPluginException");
        } catch (const engine::MissingPluginException &e) {
            QCOMPARE(e.channel(), channel);
            QCOMPARE(e.method(), method);
        }
    }

    void scannerHasNoCamera() {
        namespace bs = plugins::barcode_scanner;
        const engine::MethodChannel channel(app(), QString::fromLatin1(bs::kChannel));
        // The formats argument is a list of format names; the start call must still fail because
        // there is no camera.
        const QCborMap arguments{
            {QString::fromLatin1(bs::kArgFormats),
             QCborArray{QString::fromLatin1(bs::kFormatCode128), QString::fromLatin1(bs::kFormatEan8)}}};
        try {
            await(channel.invokeMethod(QString::fromLatin1(bs::kStart), arguments));
            QFAIL("expected PlatformException");
        } catch (const engine::PlatformException &e) {
            QCOMPARE(e.code(), QStringLiteral("no-camera"));
            QCOMPARE(e.message(), QStringLiteral("Keine Kamera verfügbar"));
        }
    }

    void urlLauncherChecksTheUrl_data() {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<bool>("launchable");
        QTest::newRow("https") << QUrl(QStringLiteral("https://portal.example/hilfe")) << true;
        QTest::newRow("mail") << QUrl(QStringLiteral("mailto:support@portal.example")) << true;
        QTest::newRow("relative") << QUrl(QStringLiteral("hilfe/index.html")) << false;
        // An empty URL and a relative path cannot be launched; a file URL can be launched only
        // when the file exists.
        QTest::newRow("empty") << QUrl() << false;
        QTest::newRow("missing file")
            << QUrl::fromLocalFile(QStringLiteral("/nonexistent/quorvel.pdf")) << false;
    }

    void urlLauncherChecksTheUrl() {
        QFETCH(QUrl, url);
        QFETCH(bool, launchable);
        const app::UrlLauncher launcher(app());
        QCOMPARE(await(launcher.canLaunch(url)), launchable);
        // Only what cannot be opened is tried here: the rest would open an
        // application.
        if (!launchable)
            QVERIFY(!await(launcher.launch(url)));
    }

    void urlLauncherFindsAnExistingFile() {
        // A temporary file that really exists, so canLaunch must accept its file URL, unlike the
        // missing file above.
        QTemporaryFile file;
        QVERIFY(file.open());
        QVERIFY(await(app::UrlLauncher(app()).canLaunch(QUrl::fromLocalFile(file.fileName()))));
    }
};

QTEST_MAIN(TestPlatformStandIns)
#include "tst_platform_stand_ins.moc"
