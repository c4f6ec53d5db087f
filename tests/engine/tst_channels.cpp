/*
 * Exercises the engine's message hub, through which method calls made on one side of a MessageHub
 * are answered by a handler on the other side. Replies come back through the event loop, so tests
 * use await or the QTRY macros rather than checking at once. Other tests cover error replies,
 * calls with no handler, handlers that never answer, and calls still pending when the hub is
 * destroyed. Event streams, plugin registration and texture publishing complete the set. The
 * collect coroutine and CallOutcome let a test start a call and watch it finish after its hub is
 * gone.
 */
#include "engine/binary_messenger.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/event_channel.h"
#include "engine/method_channel.h"
#include "engine/texture_registry.h"
#include "engine/texture_view.h"

#include <QCborArray>
#include <QCborMap>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <memory>
#include <optional>

#include "tests/support/await.h"

using namespace quorvel::engine;
using quorvel::test::await;

namespace {
// Shared through a shared_ptr, so the test can read it even after the coroutine has finished.
struct CallOutcome {
    bool done = false;
    QString errorCode;
};

// Runs a call to its end. A PlatformException stores its code, another std::exception stores
// "other", and success leaves errorCode empty. done is then set; an exception not derived from
// std::exception escapes before that.
QCoro::Task<> collect(QCoro::Task<QCborValue> call, std::shared_ptr<CallOutcome> outcome) {
    try {
        co_await std::move(call);
    } catch (const PlatformException &e) {
        outcome->errorCode = e.code();
    } catch (const std::exception &) {
        outcome->errorCode = QStringLiteral("other");
    }
    outcome->done = true;
}
} // namespace

class TestChannels : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void missingPlugin() {
        MessageHub hub;
        // No handler is registered on the other side for this channel name.
        MethodChannel channel(hub.appSide(), QStringLiteral("nobody/home"));
        try {
            await(channel.invokeMethod(QStringLiteral("ping")));
            QFAIL("expected MissingPluginException");
        } catch (const MissingPluginException &e) {
            QCOMPARE(e.channel(), QStringLiteral("nobody/home"));
            QCOMPARE(e.method(), QStringLiteral("ping"));
        }
    }

    void registeredHalfAnswers() {
        MessageHub hub;
        QList<QCborValue> seen;
        // The temporary channel is destroyed at the end of the statement, but the handler it set
        // keeps answering the calls below.
        MethodChannel(hub.nativeSide(), QStringLiteral("echo"))
            .setMethodCallHandler([&](const MethodCall &call, const MethodResult &result) {
                seen.append(call.arguments);
                if (call.method == QLatin1String("echo"))
                    result.success(QCborMap{{QStringLiteral("got"), call.arguments}});
                else if (call.method == QLatin1String("fail"))
                    result.error(QStringLiteral("E42"), QStringLiteral("Unable to do it."), QCborArray{1});
                else
                    result.notImplemented();
            });
        MethodChannel app(hub.appSide(), QStringLiteral("echo"));

        const QCborValue args = QCborArray{QStringLiteral("x"), 2, QByteArray("b")};
        const QCborValue result = await(app.invokeMethod(QStringLiteral("echo"), args));
        // The arguments, including the byte array, arrive at the handler and come back unchanged
        // inside the reply map.
        QCOMPARE(result.toMap().value(QStringLiteral("got")), args);

        try {
            await(app.invokeMethod(QStringLiteral("fail")));
            QFAIL("expected PlatformException");
        } catch (const PlatformException &e) {
            QCOMPARE(e.code(), QStringLiteral("E42"));
            QCOMPARE(e.message(), QStringLiteral("Unable to do it."));
            QCOMPARE(e.details(), QCborValue(QCborArray{1}));
        }
        QVERIFY_THROWS_EXCEPTION(MissingPluginException, await(app.invokeMethod(QStringLiteral("unknown"))));
        // All three calls reached the handler, including the unimplemented one.
        QCOMPARE(seen.size(), 3);
    }

    void handlerThatNeverAnswersStillReplies() {
        MessageHub hub;
        MethodChannel(hub.nativeSide(), QStringLiteral("silent"))
            .setMethodCallHandler([](const MethodCall &, const MethodResult &) {});
        MethodChannel app(hub.appSide(), QStringLiteral("silent"));
        QVERIFY_THROWS_EXCEPTION(PlatformException, await(app.invokeMethod(QStringLiteral("x"))));
    }

    void sidesAreSeparate() {
        // A handler on the App side does not answer calls made from the App side.
        MessageHub hub;
        MethodChannel(hub.appSide(), QStringLiteral("c"))
            .setMethodCallHandler([](const MethodCall &, const MethodResult &r) { r.success(1); });
        QVERIFY_THROWS_EXCEPTION(
            MissingPluginException,
            await(MethodChannel(hub.appSide(), QStringLiteral("c")).invokeMethod(QStringLiteral("m"))));
        // The same handler answers a call made from the native side, so calls cross from one side
        // to the other.
        QCOMPARE(
            await(MethodChannel(hub.nativeSide(), QStringLiteral("c")).invokeMethod(QStringLiteral("m"))),
            QCborValue(1));
    }

    // A call must never be left suspended: when the hub goes away, the
    // waiting caller is resumed with the channel-closed error.
    void callResumesWhenHubGoesAway_data() {
        // The rows differ in when the hub is destroyed: before the handler runs, after the handler
        // has answered, or after it has dropped the call.
        QTest::addColumn<QString>("when");
        QTest::newRow("before delivery") << QStringLiteral("before delivery");
        QTest::newRow("handler answers after the hub went") << QStringLiteral("late answer");
        QTest::newRow("handler drops the call after the hub went") << QStringLiteral("late drop");
    }
    void callResumesWhenHubGoesAway() {
        QFETCH(QString, when);
        std::optional<MethodResult> kept; // outlives the hub, as a slow native half would
        auto hub = std::make_unique<MessageHub>();
        // The handler only keeps the result, leaving the call open.
        MethodChannel(hub->nativeSide(), QStringLiteral("slow"))
            .setMethodCallHandler([&](const MethodCall &, const MethodResult &result) { kept = result; });

        auto outcome = std::make_shared<CallOutcome>();
        // The task is started without being awaited; its outcome is checked later with QTRY.
        collect(MethodChannel(hub->appSide(), QStringLiteral("slow")).invokeMethod(QStringLiteral("wait")),
                outcome);
        // For the late rows, waits until the handler holds the call. The "before delivery" row
        // destroys the hub before the handler ever runs.
        if (when != QLatin1String("before delivery"))
            QTRY_VERIFY(kept.has_value());
        hub.reset();
        if (when == QLatin1String("late answer"))
            kept->success(1);
        // Dropping the kept result is the "late drop" case; it must not resume the caller a second
        // time.
        kept.reset();

        QTRY_VERIFY(outcome->done);
        // All three rows end in the same error.
        QCOMPARE(outcome->errorCode, QLatin1String(kChannelClosed));
    }

    void callbackCallResumesWhenHubGoesAway() {
        auto hub = std::make_unique<MessageHub>();
        int calls = 0;
        MethodReply reply;
        // Without a handler on the native side, this call stays pending until the hub goes away.
        MethodChannel(hub->appSide(), QStringLiteral("any"))
            .invokeMethod(QStringLiteral("m"), {}, [&](const MethodReply &r, bool) {
                ++calls;
                reply = r;
            });
        hub.reset();
        QCOMPARE(calls, 0); // still on the event loop, never from inside the teardown
        QTRY_COMPARE(calls, 1);
        QVERIFY(!reply.ok);
        QCOMPARE(reply.errorCode, QLatin1String(kChannelClosed));
        // Waiting further shows the callback runs exactly once.
        QTest::qWait(20);
        QCOMPARE(calls, 1);
    }

    void repliesAreAsynchronous() {
        MessageHub hub;
        // The handler answers synchronously, from inside the delivery.
        MethodChannel(hub.nativeSide(), QStringLiteral("sync"))
            .setMethodCallHandler([](const MethodCall &, const MethodResult &r) { r.success(true); });
        bool answered = false;
        MethodChannel(hub.appSide(), QStringLiteral("sync"))
            .invokeMethod(QStringLiteral("m"), {}, [&](const MethodReply &, bool) { answered = true; });
        // Even so, the callback has not run when invokeMethod returns.
        QVERIFY(!answered);
        QTRY_VERIFY(answered);
    }

    void eventStream() {
        MessageHub hub;
        EventSink sink;
        int listens = 0;
        int cancels = 0;
        EventChannel(hub.nativeSide(), QStringLiteral("events"))
            .setStreamHandler({[&](const QCborValue &args, const EventSink &s) -> std::optional<StreamError> {
                                   ++listens;
                                   if (args == QCborValue(QStringLiteral("refuse")))
                                       return StreamError{QStringLiteral("no"), QStringLiteral("refused")};
                                   // Only an accepted listen stores its sink; later events go to
                                   // the latest accepted subscription.
                                   sink = s;
                                   return std::nullopt;
                               },
                               [&](const QCborValue &) {
                                   ++cancels;
                               }});

        EventChannel app(hub.appSide(), QStringLiteral("events"));
        QObject owner;
        auto *sub = app.listen(&owner);
        QSignalSpy events(sub, &EventSubscription::event);
        QSignalSpy errors(sub, &EventSubscription::error);
        QSignalSpy done(sub, &EventSubscription::done);
        QTRY_COMPARE(listens, 1);
        sink.success(1);
        sink.success(QCborArray{QStringLiteral("two")});
        sink.error(QStringLiteral("E"), QStringLiteral("bad frame"));
        QTRY_COMPARE(events.size(), 2);
        // The first signal argument carries the event as a QCborValue.
        QCOMPARE(events.at(0).at(0).value<QCborValue>(), QCborValue(1));
        QCOMPARE(events.at(1).at(0).value<QCborValue>(), QCborValue(QCborArray{QStringLiteral("two")}));
        QTRY_COMPARE(errors.size(), 1);
        // Error signals carry the code at index 0 and the message at index 1.
        QCOMPARE(errors.at(0).at(1).toString(), QStringLiteral("bad frame"));

        sub->cancel();
        // cancel() reaches the native half's cancel handler once.
        QTRY_COMPARE(cancels, 1);
        sink.success(3); // after cancel: never delivered
        QTest::qWait(20);
        QCOMPARE(events.size(), 2);

        // A refused subscription reports the native half's error.
        auto *refused = app.listen(&owner, QStringLiteral("refuse"));
        QSignalSpy refusedErrors(refused, &EventSubscription::error);
        QTRY_COMPARE(refusedErrors.size(), 1);
        QCOMPARE(refusedErrors.at(0).at(0).toString(), QStringLiteral("no"));

        // End of stream.
        auto *third = app.listen(&owner);
        QSignalSpy thirdDone(third, &EventSubscription::done);
        // Three listens confirm that the stored sink now belongs to the third subscription.
        QTRY_COMPARE(listens, 3);
        sink.endOfStream();
        QTRY_COMPARE(thirdDone.size(), 1);
    }

    void eventChannelWithoutNativeHalf() {
        MessageHub hub;
        QObject owner;
        auto *sub = EventChannel(hub.appSide(), QStringLiteral("none")).listen(&owner);
        QSignalSpy errors(sub, &EventSubscription::error);
        // With no native half, the subscription reports the "missing-plugin" error code.
        QTRY_COMPARE(errors.size(), 1);
        QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("missing-plugin"));
    }

    void registryRefusesSecondKey() {
        QWidget host;
        Engine engine(&host);
        auto *first = engine.registrarForPlugin(QStringLiteral("A"));
        QVERIFY(first);
        QCOMPARE(first->key(), QStringLiteral("A"));
        // A registrar reports the engine's host widget and its native-side messenger.
        QCOMPARE(first->view(), &host);
        QCOMPARE(first->messenger(), engine.nativeMessenger());
        QVERIFY(engine.registrarForPlugin(QStringLiteral("B")));
        // ignoreMessage must come before the call; QTest fails the test if the expected warning is
        // never printed.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("second registration")));
        // A key already registered gets no registrar.
        QVERIFY(!engine.registrarForPlugin(QStringLiteral("A")));
        // The keys are listed in registration order, without the refused duplicate.
        QCOMPARE(engine.pluginKeys(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    }

    void textures() {
        TextureRegistry registry;
        const qint64 id = registry.registerTexture();
        QSignalSpy available(&registry, &TextureRegistry::frameAvailable);
        QImage frame(40, 20, QImage::Format_RGB32);
        frame.fill(Qt::red);
        registry.publishFrame(id, frame);
        // The signal arrives synchronously, without an event loop turn.
        QCOMPARE(available.size(), 1);
        QCOMPARE(registry.frame(id).pixelColor(5, 5), QColor(Qt::red));
        registry.publishFrame(id + 100, frame); // unknown id: ignored
        QCOMPARE(available.size(), 1);

        // The 40 x 20 red frame is drawn into a 100 x 100 view.
        TextureView view(&registry, id);
        view.resize(100, 100);
        const QImage shot = view.grab().toImage();
        QCOMPARE(shot.pixelColor(50, 50), QColor(Qt::red));
        QCOMPARE(shot.pixelColor(1, 1), QColor(Qt::red)); // cover: no black bars
        // Cover scaling takes the larger factor, max(100 / 40, 100 / 20) = 5, giving 200 x 100,
        // centred at x = (100 − 200) / 2 = −50.
        QCOMPARE(coverRect(QSizeF(40, 20), QSizeF(100, 100)), QRectF(-50, 0, 200, 100));

        registry.unregisterTexture(id);
        // After unregistering, the id yields a null image.
        QVERIFY(registry.frame(id).isNull());
    }
};

// QTEST_MAIN provides the QApplication that QWidget and TextureView need.
QTEST_MAIN(TestChannels)
#include "tst_channels.moc"
