// The scanner's rules and state against a fake native half on the real
// channels: which reads are accepted, the pause after an acceptance, the
// camera controls and their failures, the start and the lifecycle.

#include "app/employee/scanner/barcode_scanner_controller.h"
#include "app/employee/scanner/scanner_rules.h"
#include "app/employee/scanner/scanner_state.h"
#include "tests/app/employee/scanner/fake_scanner_half.h"
#include "tests/support/await.h"
#include "tests/support/log_capture.h"

#include <QCborMap>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace quorvel;
using namespace quorvel::app;
using test::await;
using test::FakeScannerHalf;

// Registers ScannerLifecycle with the meta-type system so that QTest::addColumn and QFETCH in
// lifecycle_data and lifecycle can carry it inside a QVariant.
Q_DECLARE_METATYPE(quorvel::app::ScannerLifecycle)

namespace {

using Captures = QList<QStringList>;
// Marks a barcode that was seen but carries no text. rawValues turns it into std::nullopt, and the
// rows "barcodes without text" and "skipped reads keep the run" use it.
const QString kNoText = QStringLiteral("<no text>");

// Turns one capture into the optional values that FakeScannerHalf::detect takes. Each kNoText
// becomes nullopt and every other string is wrapped unchanged, so {"SNR-1", kNoText} becomes
// {"SNR-1", nullopt}.
QList<std::optional<QString>> rawValues(const QStringList &capture) {
    QList<std::optional<QString>> values;
    for (const QString &value : capture)
        values.append(value == kNoText ? std::nullopt : std::optional<QString>(value));
    return values;
}

// Joins a ScannerState to the fake native half over one MessageHub: the half works on the native
// side and the controller on the app side. The hub is declared first, so it is built before the
// half and the state that take its sides, and it is destroyed after them.
struct Fixture {
    engine::MessageHub hub;
    FakeScannerHalf half{hub.nativeSide()};
    std::unique_ptr<ScannerState> state =
        std::make_unique<ScannerState>(new BarcodeScannerController(hub.appSide(), nullptr));

    // Delivers the messages pending on the app-side channels, so calls, replies and detections
    // have arrived before a test asserts anything.
    void flush() { test::flushChannels(hub.appSide()); }
    // Opened, the camera running, the calls so far forgotten.
    void openRunning() {
        // Opening starts the camera, and the flush lets that start reach the fake. Clearing the
        // calls afterwards lets each test compare only the native calls that it causes itself.
        state->open();
        flush();
        QVERIFY(half.isListening());
        half.calls.clear();
    }
    // Each capture becomes one detection event. All the events are sent first and then delivered
    // by a single flush, so a test can check what the state concluded from the whole sequence.
    void read(const Captures &captures) {
        for (const QStringList &capture : captures)
            half.detect(rawValues(capture));
        flush();
    }
};

} // namespace

class TestScannerState : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The rows imply the window rule: 80 % of the body width, centred with 10 % margins, a fixed
    // height of 120 and a vertically centred top. For 1000 x 600 that gives left 100, width 800
    // and top (600-120)/2 = 240. For a body 100 high the top is (100-120)/2 = -10, so the window
    // is not clamped into the body.
    void scanWindow_data() {
        QTest::addColumn<QSizeF>("body");
        QTest::addColumn<QRectF>("window");
        QTest::newRow("1000 x 600") << QSizeF(1000, 600) << QRectF(100, 240, 800, 120);
        QTest::newRow("portrait") << QSizeF(400, 800) << QRectF(40, 340, 320, 120);
        QTest::newRow("lower than the window") << QSizeF(500, 100) << QRectF(50, -10, 400, 120);
    }
    void scanWindow() {
        QFETCH(QSizeF, body);
        QFETCH(QRectF, window);
        QCOMPARE(scanWindowFor(body.width(), body.height()), window);
    }

    // Together the rows say that whitespace is removed, including tabs, line breaks and the
    // no-break space. The rest must be at least eight characters of ASCII letters, digits or
    // hyphens, and case is kept. Thirteen digits are refused even with blanks in between, while 8,
    // 12 and 14 digits pass.
    void plausibility_data() {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("value"); // empty: not plausible
        QTest::newRow("serial") << QStringLiteral("SNR-4711-AB") << QStringLiteral("SNR-4711-AB");
        QTest::newRow("case kept") << QStringLiteral("snr-abcd") << QStringLiteral("snr-abcd");
        QTest::newRow("13 digits") << QStringLiteral("4006381333931") << QString();
        QTest::newRow("13 digits with blanks") << QStringLiteral(" 4006381 333931 ") << QString();
        QTest::newRow("12 digits (UPC-A)")
            << QStringLiteral("036000291452") << QStringLiteral("036000291452");
        QTest::newRow("14 digits") << QStringLiteral("40063813339310") << QStringLiteral("40063813339310");
        QTest::newRow("8 digits (EAN-8)") << QStringLiteral("96385074") << QStringLiteral("96385074");
        QTest::newRow("seven characters") << QStringLiteral("SNR-123") << QString();
        QTest::newRow("eight characters") << QStringLiteral("SNR-1234") << QStringLiteral("SNR-1234");
        // With the two blanks removed, "SN R-12 3" is "SNR-123", which is seven characters and
        // therefore too short.
        QTest::newRow("seven after the blanks go") << QStringLiteral("SN R-12 3") << QString();
        QTest::newRow("blanks, tabs and line breaks")
            << QStringLiteral(" SNR 4711\tAB\n") << QStringLiteral("SNR4711AB");
        QTest::newRow("no-break space") << QStringLiteral("SNR\u00A047110") << QStringLiteral("SNR47110");
        QTest::newRow("slash") << QStringLiteral("SNR/4711") << QString();
        QTest::newRow("underscore") << QStringLiteral("SNR_4711") << QString();
        QTest::newRow("umlaut") << QStringLiteral("SNRÄ4711") << QString();
        QTest::newRow("Arabic-Indic digits") << QStringLiteral("SNR-\u0661\u0662\u0663\u0664") << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void plausibility() {
        QFETCH(QString, raw);
        QFETCH(QString, value);
        // value_or(QString()) maps nullopt to an empty string, so an empty "value" cell stands for
        // "not plausible". This only works because no plausible value can be empty.
        QCOMPARE(plausibleScanValue(raw).value_or(QString()), value);
    }

    // Detection events from the native half, one table row per sequence.
    void acceptance_data() {
        QTest::addColumn<Captures>("captures");
        QTest::addColumn<QString>("accepted"); // empty: nothing accepted
        const QString one = QStringLiteral("SNR-0001");
        const QString two = QStringLiteral("SNR-0002");
        const QString ean13 = QStringLiteral("4006381333931");
        // Thirteen digits are never plausible, so even four events, the last holding two equal
        // reads, produce no acceptance.
        QTest::newRow("13 digits never") << Captures{{ean13}, {ean13}, {ean13}, {ean13, ean13}} << QString();
        QTest::newRow("UPC-A twice") << Captures{{QStringLiteral("036000291452")},
                                                 {QStringLiteral("036000291452")}}
                                     << QStringLiteral("036000291452");
        QTest::newRow("EAN-8 twice") << Captures{{QStringLiteral("96385074")}, {QStringLiteral("96385074")}}
                                     << QStringLiteral("96385074");
        QTest::newRow("seven characters ignored")
            << Captures{{QStringLiteral("SNR-123")}, {QStringLiteral("SNR-123")}, {QStringLiteral("SNR-123")}}
            << QString();
        // "SNR 4711 AB" loses its blanks and becomes "SNR4711AB", so the two reads are equal and
        // the second one completes the run.
        QTest::newRow("blanks removed")
            << Captures{{QStringLiteral("SNR 4711 AB")}, {QStringLiteral("SNR4711AB")}}
            << QStringLiteral("SNR4711AB");
        QTest::newRow("slash never") << Captures{{QStringLiteral("SNR/4711")}, {QStringLiteral("SNR/4711")}}
                                     << QString();
        QTest::newRow("once only") << Captures{{one}} << QString();
        QTest::newRow("two equal values in one event") << Captures{{one, one}} << one;
        QTest::newRow("alternating values never")
            << Captures{{one}, {two}, {one}, {two}, {one, two}} << QString();
        // Trace: one (run 1), the 13-digit read (skipped), no text (skipped), "SNR-1" (too short,
        // skipped), then one (run 2), so one is accepted.
        QTest::newRow("skipped reads keep the run")
            << Captures{{one}, {ean13}, {kNoText}, {QStringLiteral("SNR-1")}, {one}} << one;
        // The event {two, one} leaves the run at one with count 1, and the next event's one brings
        // it to 2.
        QTest::newRow("count runs into the next event") << Captures{{two, one}, {one}} << one;
        // The run reaches one, one before two, two. Only a single acceptance follows, because the
        // pause begun by the first blocks the rest.
        QTest::newRow("the first pair of an event wins") << Captures{{one, one, two, two}} << one;
        QTest::newRow("barcodes without text") << Captures{{kNoText}, {kNoText, kNoText}} << QString();
        QTest::newRow("empty events") << Captures{{}, {}} << QString();
        QTest::newRow("case kept") << Captures{{QStringLiteral("snr-abcd")}, {QStringLiteral("snr-abcd")}}
                                   << QStringLiteral("snr-abcd");
        QTest::newRow("case differs: not equal")
            << Captures{{QStringLiteral("snr-abcd")}, {QStringLiteral("SNR-ABCD")}} << QString();
    }
    // Without an acceptance the state must neither pause nor stop the camera. With one, exactly
    // one accepted signal carries the value, and the only native call made since opening is stop.
    void acceptance() {
        QFETCH(Captures, captures);
        QFETCH(QString, accepted);
        Fixture f;
        f.openRunning();
        QSignalSpy spy(f.state.get(), &ScannerState::accepted);
        f.read(captures);
        if (accepted.isEmpty()) {
            QCOMPARE(spy.count(), 0);
            QVERIFY(!f.state->isPaused());
            QCOMPARE(f.half.count(QStringLiteral("stop")), 0);
        } else {
            QCOMPARE(spy.count(), 1);
            QCOMPARE(spy.at(0).at(0).toString(), accepted);
            // The camera is stopped before the screen closes.
            QCOMPARE(f.half.methods(), QStringList{QStringLiteral("stop")});
        }
    }

    // After an acceptance the state pauses on a single-shot precise timer of 900 ms. While it
    // runs, reads leave the run untouched and no second stop is sent. endPause stops the timer and
    // resets the run.
    void readsDuringThePauseAreIgnored() {
        Fixture f;
        f.openRunning();
        QSignalSpy spy(f.state.get(), &ScannerState::accepted);
        f.read({{QStringLiteral("SNR-0001")}, {QStringLiteral("SNR-0001")}});
        QCOMPARE(spy.count(), 1);
        QVERIFY(f.state->isPaused());
        const QTimer &timer = f.state->pauseTimer();
        QVERIFY(timer.isActive());
        QVERIFY(timer.isSingleShot());
        QCOMPARE(timer.interval(), 900);
        QCOMPARE(timer.timerType(), Qt::PreciseTimer);

        // Even an event with two equal reads of a new plausible value is ignored during the pause:
        // there is no signal, and lastValue and sameReadCount keep the accepted value.
        f.read({{QStringLiteral("SNR-0002")}, {QStringLiteral("SNR-0002"), QStringLiteral("SNR-0002")}});
        QCOMPARE(spy.count(), 1);
        QCOMPARE(f.half.count(QStringLiteral("stop")), 1);
        QCOMPARE(f.state->lastValue(), std::optional<QString>(QStringLiteral("SNR-0001")));
        QCOMPARE(f.state->sameReadCount(), 2);
        // A second acceptance asked for directly is refused too.
        await(f.state->acceptScannedCode(QStringLiteral("SNR-0003")));
        QCOMPARE(spy.count(), 1);

        // The pause ends: the run starts afresh.
        f.state->endPause();
        QVERIFY(!f.state->isPaused());
        QVERIFY(!timer.isActive());
        QCOMPARE(f.state->lastValue(), std::nullopt);
        QCOMPARE(f.state->sameReadCount(), 0);
        // After endPause one read is not enough; the second makes the count 2. Had the run stayed
        // at SNR-0001 with count 2, the first of these reads would already have been accepted.
        f.read({{QStringLiteral("SNR-0001")}});
        QCOMPARE(spy.count(), 1);
        f.read({{QStringLiteral("SNR-0001")}});
        QCOMPARE(spy.count(), 2);
    }

    // Stopping the camera fails: the screen stays, and after the pause the
    // reads are judged again.
    void failedStopKeepsTheScreen() {
        Fixture f;
        f.openRunning();
        // failures maps a native method name to the error code the fake answers that call with;
        // here it makes stop fail with "camera-error".
        f.half.failures.insert(QStringLiteral("stop"), QStringLiteral("camera-error"));
        QSignalSpy spy(f.state.get(), &ScannerState::accepted);
        f.read({{QStringLiteral("SNR-0001"), QStringLiteral("SNR-0001")}});
        QCOMPARE(f.half.count(QStringLiteral("stop")), 1);
        QCOMPARE(spy.count(), 0);
        QVERIFY(f.state->isPaused());
        f.state->endPause();
        f.half.failures.clear();
        f.read({{QStringLiteral("SNR-0001")}, {QStringLiteral("SNR-0001")}});
        QCOMPARE(spy.count(), 1);
    }

    // Both "no-torch" and "no-camera" show the same German message that the torch is not supported
    // on this device, and the torch stays off in both cases.
    void torch_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("supported") << QString() << true << QStringList();
        QTest::newRow("no torch") << QStringLiteral("no-torch") << false
                                  << QStringList{QStringLiteral(
                                         "Taschenlampe wird auf diesem Gerät nicht unterstützt.")};
        QTest::newRow("no camera running")
            << QStringLiteral("no-camera") << false
            << QStringList{QStringLiteral("Taschenlampe wird auf diesem Gerät nicht unterstützt.")};
    }
    void torch() {
        QFETCH(QString, failure);
        QFETCH(bool, on);
        QFETCH(QStringList, messages);
        Fixture f;
        f.openRunning();
        if (!failure.isEmpty())
            f.half.failures.insert(QStringLiteral("toggleTorch"), failure);
        QSignalSpy shown(f.state.get(), &ScannerState::message);
        QSignalSpy changed(f.state.get(), &ScannerState::changed);
        await(f.state->toggleTorch());
        QCOMPARE(f.half.count(QStringLiteral("toggleTorch")), 1);
        QCOMPARE(f.state->isTorchOn(), on);
        // changed fires only when the torch really switches. A refused toggle changes no state and
        // sends no notification, only the message.
        QCOMPARE(changed.count(), on ? 1 : 0);
        QStringList texts;
        for (const QList<QVariant> &args : shown)
            texts.append(args.at(0).toString());
        QCOMPARE(texts, messages);
        // On success a second toggle turns the torch off again, so toggleTorch flips the state
        // rather than only switching it on.
        if (on) {
            await(f.state->toggleTorch());
            QVERIFY(!f.state->isTorchOn());
        }
    }

    // The success row expects no message. Only "no-other-camera" makes the state report that
    // switching cameras is not supported.
    void switchCamera_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("two cameras") << QString() << QStringList();
        QTest::newRow("one camera") << QStringLiteral("no-other-camera")
                                    << QStringList{QStringLiteral(
                                           "Kamera wechseln wird auf diesem Gerät nicht unterstützt.")};
    }
    void switchCamera() {
        QFETCH(QString, failure);
        QFETCH(QStringList, messages);
        Fixture f;
        f.openRunning();
        if (!failure.isEmpty())
            f.half.failures.insert(QStringLiteral("switchCamera"), failure);
        QSignalSpy shown(f.state.get(), &ScannerState::message);
        await(f.state->switchCamera());
        QCOMPARE(f.half.count(QStringLiteral("switchCamera")), 1);
        QStringList texts;
        for (const QList<QVariant> &args : shown)
            texts.append(args.at(0).toString());
        QCOMPARE(texts, messages);
    }

    // The slider's value holds at once, and also where the camera cannot zoom.
    void zoom_data() {
        QTest::addColumn<QString>("failure");
        QTest::newRow("zooms") << QString();
        QTest::newRow("no zoom") << QStringLiteral("no-zoom");
    }
    // setZoom stores the value before its task finishes, since it is checked before the await. The
    // value stays 0.4 even when the native side answers "no-zoom", and no message is shown, so the
    // slider never jumps back.
    void zoom() {
        QFETCH(QString, failure);
        Fixture f;
        f.openRunning();
        if (!failure.isEmpty())
            f.half.failures.insert(QStringLiteral("setZoomScale"), failure);
        QSignalSpy shown(f.state.get(), &ScannerState::message);
        QCoro::Task<> zooming = f.state->setZoom(0.4);
        QCOMPARE(f.state->zoom(), 0.4);
        await(std::move(zooming));
        QCOMPARE(f.state->zoom(), 0.4);
        // The value reaches the native side as the "zoom" entry of the setZoomScale argument map.
        QCOMPARE(f.half.lastArguments(QStringLiteral("setZoomScale"))
                     .toMap()
                     .value(QStringLiteral("zoom"))
                     .toDouble(),
                 0.4);
        QCOMPARE(shown.count(), 0);
    }

    // failNextStartWith makes only the next start fail. The state keeps the code and the message
    // as its error. description() joins them as "Fehlercode: <code>" followed by a line break and
    // the message, and the failure is also written to the log.
    void startFailureAndRetry() {
        Fixture f;
        f.half.failNextStartWith = QStringLiteral("no-camera");
        test::LogCapture log;
        QSignalSpy changed(f.state.get(), &ScannerState::changed);
        f.state->open();
        f.flush();
        QCOMPARE(f.state->error(), std::optional<ScannerError>(ScannerError{
                                       QStringLiteral("no-camera"), QStringLiteral("no-camera message")}));
        QCOMPARE(f.state->error()->description(), QStringLiteral("Fehlercode: no-camera\nno-camera message"));
        QVERIFY(changed.count() > 0);
        QVERIFY(log.anyContains(QStringLiteral("Fehler beim Starten des Scanners: ")));

        // "Erneut versuchen": the error goes while the camera starts again.
        QCoro::Task<> retry = f.state->startScanner();
        QCOMPARE(f.state->error(), std::nullopt);
        await(std::move(retry));
        QCOMPARE(f.state->error(), std::nullopt);
        QCOMPARE(f.state->textureId(), 7);
        // There are two starts: the failed one from open and the retry.
        QCOMPARE(f.half.count(QStringLiteral("start")), 2);
        // Exactly the five symbologies of serial labels.
        QCOMPARE(f.half.lastArguments(QStringLiteral("start"))
                     .toMap()
                     .value(QStringLiteral("formats"))
                     .toVariant()
                     .toStringList(),
                 (QStringList{QStringLiteral("code128"), QStringLiteral("code39"), QStringLiteral("ean13"),
                              QStringLiteral("ean8"), QStringLiteral("upcA")}));
    }

    // A start that a stop ended on purpose is no camera failure.
    void stoppedStartShowsNoError() {
        Fixture f;
        f.half.failNextStartWith = QStringLiteral("camera-stopped");
        f.state->open();
        f.flush();
        QCOMPARE(f.state->error(), std::nullopt);
    }

    // A failure pushed by the native half while the camera runs, not as the answer to a call,
    // still sets the state's error with the code that was sent.
    void cameraFailureWhileRunning() {
        Fixture f;
        f.openRunning();
        f.half.fail(QStringLiteral("camera-error"), QStringLiteral("Die Kamera wurde unerwartet beendet."));
        f.flush();
        QVERIFY(f.state->error().has_value());
        QCOMPARE(f.state->error()->code, QStringLiteral("camera-error"));
    }

    // Nothing answers on the native side of this hub. startScanner turns that into the error code
    // "missing-plugin", and torch and switch each show their not-supported message, which makes
    // two messages.
    void noNativeHalf() {
        engine::MessageHub hub;
        ScannerState state(new BarcodeScannerController(hub.appSide(), nullptr));
        await(state.startScanner());
        QVERIFY(state.error().has_value());
        QCOMPARE(state.error()->code, QStringLiteral("missing-plugin"));
        // Torch and switch fail as on a device without them.
        QSignalSpy shown(&state, &ScannerState::message);
        await(state.toggleTorch());
        await(state.switchCamera());
        QCOMPARE(shown.count(), 2);
    }

    // Inactive and Paused stop the camera, Resumed starts it, and Hidden and Detached send
    // nothing.
    void lifecycle_data() {
        QTest::addColumn<ScannerLifecycle>("change");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("inactive") << ScannerLifecycle::Inactive << QStringList{QStringLiteral("stop")};
        QTest::newRow("paused") << ScannerLifecycle::Paused << QStringList{QStringLiteral("stop")};
        QTest::newRow("resumed") << ScannerLifecycle::Resumed << QStringList{QStringLiteral("start")};
        QTest::newRow("hidden") << ScannerLifecycle::Hidden << QStringList();
        QTest::newRow("detached") << ScannerLifecycle::Detached << QStringList();
    }
    void lifecycle() {
        QFETCH(ScannerLifecycle, change);
        QFETCH(QStringList, calls);
        Fixture f;
        f.openRunning();
        f.state->onScannerLifecycleChange(change);
        f.flush();
        QCOMPARE(f.half.methods(), calls);
    }

    // Both changes happen before a single flush, and the native side still sees stop and then
    // start in that order. The restart leaves no error behind.
    void stopAndStartWithTheLifecycle() {
        Fixture f;
        f.openRunning();
        f.state->onScannerLifecycleChange(ScannerLifecycle::Inactive);
        f.state->onScannerLifecycleChange(ScannerLifecycle::Resumed);
        f.flush();
        QCOMPARE(f.half.methods(), (QStringList{QStringLiteral("stop"), QStringLiteral("start")}));
        QCOMPARE(f.state->error(), std::nullopt);
    }

    // Closed: the controller is released (camera stopped, stream ended) and
    // nothing reacts any more.
    void ignoredAfterClose() {
        Fixture f;
        f.openRunning();
        QSignalSpy spy(f.state.get(), &ScannerState::accepted);
        f.state->pauseScanning();
        f.state->close();
        QVERIFY(f.state->isClosed());
        QVERIFY(!f.state->pauseTimer().isActive());
        f.flush();
        QCOMPARE(f.half.methods(), QStringList{QStringLiteral("stop")});
        QVERIFY(!f.half.isListening());

        // Every later entry point is tried after close: endPause, both lifecycle changes, a direct
        // detection of two equal plausible reads, startScanner and toggleTorch. None of them
        // reaches the native side or emits accepted.
        f.half.calls.clear();
        f.state->endPause();
        f.state->onScannerLifecycleChange(ScannerLifecycle::Resumed);
        f.state->onScannerLifecycleChange(ScannerLifecycle::Inactive);
        f.state->onBarcodeDetected(
            {ScannedBarcode{QStringLiteral("SNR-0001"), {}}, ScannedBarcode{QStringLiteral("SNR-0001"), {}}});
        await(f.state->startScanner());
        await(f.state->toggleTorch());
        f.flush();
        QCOMPARE(f.half.methods(), QStringList());
        QCOMPARE(spy.count(), 0);
    }

    // The window goes with the start, and anew when the body is laid out again.
    void scanAreaReachesTheCamera() {
        Fixture f;
        const ScanArea first{scanWindowFor(1000, 600), QSizeF(1000, 600)};
        f.state->setScanArea(first);
        f.state->open();
        f.flush();
        const QCborMap started = f.half.lastArguments(QStringLiteral("start")).toMap();
        const QCborMap window = started.value(QStringLiteral("scanWindow")).toMap();
        QCOMPARE(window.value(QStringLiteral("left")).toDouble(), 100.0);
        QCOMPARE(window.value(QStringLiteral("top")).toDouble(), 240.0);
        QCOMPARE(window.value(QStringLiteral("width")).toDouble(), 800.0);
        QCOMPARE(window.value(QStringLiteral("height")).toDouble(), 120.0);
        QCOMPARE(started.value(QStringLiteral("viewSize")).toMap().value(QStringLiteral("width")).toDouble(),
                 1000.0);

        f.half.calls.clear();
        // Setting the same area again sends nothing, because the expected calls hold just the one
        // updateScanWindow that belongs to the second area.
        f.state->setScanArea(first);
        const ScanArea second{scanWindowFor(500, 400), QSizeF(500, 400)};
        f.state->setScanArea(second);
        f.flush();
        QCOMPARE(f.half.methods(), QStringList{QStringLiteral("updateScanWindow")});
        // 500 x 400 gives a window 80 % of 500 wide, so 400.
        QCOMPARE(f.half.lastArguments(QStringLiteral("updateScanWindow"))
                     .toMap()
                     .value(QStringLiteral("scanWindow"))
                     .toMap()
                     .value(QStringLiteral("width"))
                     .toDouble(),
                 400.0);
    }
};

// Runs the tests with a QCoreApplication, so nothing in them may need a GUI.
QTEST_GUILESS_MAIN(TestScannerState)
#include "tst_scanner_state.moc"
