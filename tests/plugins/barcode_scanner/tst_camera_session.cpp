/*
 * Drives CameraSession against a fake camera and a real TextureRegistry, with no hardware. Each
 * test builds a Rig, which hands a FakeFrameSource to fakeMachinery and keeps a pointer to steer
 * it: its camera list, the first frame that completes a start, forced failures, the zoom range,
 * and feed() for later frames. Starts and switches are coroutines that await() runs to completion,
 * so errors surface as PlatformException codes. The tests check error codes, when textures appear
 * and go, the failed signal, dropping of frames during a decode, filtering by the scan window,
 * controls kept across a switch, and starts that are shared or cut short.
 */
#include "plugins/barcode_scanner/scanner/camera_session.h"

#include "tests/plugins/barcode_scanner/barcode_images.h"
#include "tests/plugins/barcode_scanner/fake_frame_source.h"
#include "tests/support/await.h"

#include "engine/errors.h"
#include "engine/texture_registry.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

using namespace quorvel::plugins::barcode_scanner;
using namespace quorvel::test;
using quorvel::engine::PlatformException;
using quorvel::engine::TextureRegistry;

namespace {

// kBack faces back, which the default start options prefer, so a plain start opens it; kFront
// serves rigs given both cameras, so switchCamera has another facing to go to.
const CameraDescription kBack = camera("back", CameraFacing::Back, true);
const CameraDescription kFront = camera("front", CameraFacing::Front);

// A session over a fake camera; the camera answers a start with a grey
// picture unless the test says otherwise.
struct Rig {
    // Declared before session, so it is built first and destroyed last; the registry therefore
    // still exists while the session releases its texture.
    TextureRegistry textures;
    // The test keeps this pointer to steer the fake after handing it to fakeMachinery.
    FakeFrameSource *source = new FakeFrameSource;
    CameraSession session{fakeMachinery(source), &textures};

    // Defaults to a single back camera; a row that needs no camera clears the list in its setup
    // step, which runs after this constructor.
    explicit Rig(QList<CameraDescription> cameras = {kBack}) {
        source->cameraList = std::move(cameras);
        // The grey first frame lets a start complete at once; tests that must hold a start open
        // set firstFrame to an empty QImage, so the start waits for a fed frame.
        source->firstFrame = plainFrame(Qt::gray);
    }
    // Runs the start coroutine to completion, so a failing start throws its PlatformException
    // here.
    SessionInfo start(StartOptions options = {}) { return await(session.start(std::move(options))); }
};

using Step = std::function<void(Rig &)>;

// The code of the platform error that `step` ends with, or "" when it succeeds.
QString errorOf(const std::function<void()> &step) {
    // Only a PlatformException is turned into its code; any other exception passes through and
    // fails the test.
    try {
        step();
    } catch (const PlatformException &e) {
        return e.code();
    }
    return {};
}

// A 560 x 160 Code128 label on an 800 x 400 canvas, with its top-left at `at`; the default puts it
// from row 120 to row 280.
QImage labelFrame(const char *text, QPoint at = QPoint(120, 120)) {
    return placeOnCanvas(renderBarcode(ZXing::BarcodeFormat::Code128, text, QSize(560, 160)), QSize(800, 400),
                         at);
}

// Each fed frame is a plain fill, so its pixel at 0,0 identifies it; the list shows which frames
// reached the decoder and in what order.
QList<QRgb> decodedColours(const QList<QImage> &frames) {
    QList<QRgb> colours;
    for (const QImage &frame : frames)
        colours.append(frame.pixel(0, 0));
    return colours;
}

} // namespace

// Lets steps that act on a Rig travel as QTest data columns.
Q_DECLARE_METATYPE(Step)

class TestCameraSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every way the camera or a control can fail, with its code. None of
    // them reports a failure of a running camera, and a failed start leaves
    // no texture behind.
    void failsWithClearCodes_data() {
        QTest::addColumn<Step>("setup");
        QTest::addColumn<Step>("action");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("runningAfter");

        // The setup for controls tried on a session that never started.
        const Step nothing = [](Rig &) {
        };
        const Step started = [](Rig &rig) {
            rig.start();
        };
        const Step start = [](Rig &rig) {
            rig.start();
        };
        // toggleTorch and setZoomScale return directly, so their refusals are thrown without
        // await.
        const Step toggleTorch = [](Rig &rig) {
            rig.session.toggleTorch();
        };
        const Step halfZoom = [](Rig &rig) {
            rig.session.setZoomScale(0.5);
        };
        const Step switchCamera = [](Rig &rig) {
            await(rig.session.switchCamera());
        };

        // With the list cleared there is nothing to choose, so the start fails with no-camera and
        // no camera opens.
        QTest::newRow("no camera at all")
            << Step([](Rig &rig) { rig.source->cameraList.clear(); }) << start << "no-camera" << false;
        QTest::newRow("camera refuses to start")
            << Step([](Rig &rig) { rig.source->failStartWith = QStringLiteral("Gerät belegt"); }) << start
            << "camera-error" << false;
        // No first frame and a zero timeout: the start gives up waiting for a picture and reports
        // camera-error.
        QTest::newRow("no picture in time") << Step([](Rig &rig) {
            rig.source->firstFrame = QImage();
            rig.session.setStartTimeout(0);
        }) << start << "camera-error" << false;
        // The empty first frame keeps the start pending; stop() ends it, and awaiting the pending
        // task afterwards throws camera-stopped.
        QTest::newRow("stopped while starting")
            << Step([](Rig &rig) { rig.source->firstFrame = QImage(); }) << Step([](Rig &rig) {
                   QCoro::Task<SessionInfo> starting = rig.session.start({});
                   rig.session.stop();
                   await(std::move(starting));
               })
            << "camera-stopped" << false;
        // Refused because failsWithClearCodes turns torchSupported off before setup; the camera
        // keeps running.
        QTest::newRow("no torch") << started << toggleTorch << "no-torch" << true;
        QTest::newRow("no zoom") << started << halfZoom << "no-zoom" << true;
        // With maxZoom 4 the camera has a zoom, so the refusal comes from 1.5 lying outside the
        // scale range 0 to 1.
        QTest::newRow("zoom out of range") << Step([](Rig &rig) {
            rig.source->maxZoom = 4;
            rig.start();
        }) << Step([](Rig &rig) { rig.session.setZoomScale(1.5); })
                                           << "bad-args" << true;
        // The default rig holds only kBack, so there is no other camera.
        QTest::newRow("no other camera") << started << switchCamera << "no-other-camera" << true;
        QTest::newRow("torch while stopped") << nothing << toggleTorch << "no-camera" << false;
        QTest::newRow("zoom while stopped") << nothing << halfZoom << "no-camera" << false;
        QTest::newRow("switch while stopped") << nothing << switchCamera << "no-camera" << false;
    }
    void failsWithClearCodes() {
        QFETCH(Step, setup);
        QFETCH(Step, action);
        QFETCH(QString, code);
        QFETCH(bool, runningAfter);
        Rig rig;
        // Set before setup, so the no-torch row needs no setup of its own.
        rig.source->torchSupported = false;
        setup(rig);
        QSignalSpy failures(&rig.session, &CameraSession::failed);
        QCOMPARE(errorOf([&]() { action(rig); }), code);
        QCOMPARE(rig.session.isRunning(), runningAfter);
        // A textureId of 0 means no texture; the first texture is expected to get id 1, so
        // contains(1) shows whether a failed start left one behind.
        QCOMPARE(rig.session.textureId() != 0, runningAfter);
        QCOMPARE(rig.textures.contains(1), runningAfter);
        // Errors of calls go to the caller only; failed must not fire for any of them.
        QCOMPARE(failures.count(), 0);
    }

    void startPublishesFramesAndStopReleasesThem() {
        Rig rig;
        const SessionInfo info = rig.start();
        QVERIFY(info.textureId != 0);
        // The size of the grey first frame that completed the start.
        QCOMPARE(info.frameSize, QSize(64, 48));
        QCOMPARE(info.facing, CameraFacing::Back);
        QCOMPARE(rig.source->startedIds, QByteArrayList{"back"});
        QCOMPARE(rig.textures.frame(info.textureId), plainFrame(Qt::gray));

        QSignalSpy published(&rig.textures, &TextureRegistry::frameAvailable);
        rig.source->feed(plainFrame(Qt::red));
        QCOMPARE(published.count(), 1);
        QCOMPARE(rig.textures.frame(info.textureId), plainFrame(Qt::red));

        rig.session.stop();
        QVERIFY(!rig.session.isRunning());
        QVERIFY(!rig.textures.contains(info.textureId));
        // The source is stopped once, and a frame fed after stop() is not published, so the count
        // stays at 1.
        QCOMPARE(rig.source->stopCount, 1);
        rig.source->feed(plainFrame(Qt::blue));
        QCOMPARE(published.count(), 1);
    }

    // One frame is decoded at a time; frames that arrive meanwhile replace
    // each other, and only the latest is decoded next.
    void dropsFramesWhileDecoding_data() {
        QTest::addColumn<QList<QColor>>("fedAtOnce");
        QTest::addColumn<QList<QColor>>("fedDuringFirstDecode");
        QTest::addColumn<QList<QColor>>("decoded");
        QTest::newRow("arriving during a decode")
            << QList<QColor>{Qt::red} << QList<QColor>{Qt::green, Qt::blue, Qt::yellow}
            << QList<QColor>{Qt::red, Qt::yellow};
        QTest::newRow("arriving before the decode runs")
            << QList<QColor>{Qt::red, Qt::green, Qt::blue} << QList<QColor>{} << QList<QColor>{Qt::blue};
    }
    void dropsFramesWhileDecoding() {
        QFETCH(QList<QColor>, fedAtOnce);
        QFETCH(QList<QColor>, fedDuringFirstDecode);
        QFETCH(QList<QColor>, decoded);
        Rig rig;
        // With no first frame, the start completes only with the first frame fed.
        rig.source->firstFrame = QImage();
        QList<QImage> seen;
        // The hook stands in for the decoder: it records each frame and, on its first call only,
        // feeds more frames while that decode is under way.
        rig.session.setDecodeHook([&](const QImage &frame, const QRect &) {
            seen.append(frame);
            if (seen.size() == 1)
                for (const QColor &colour : fedDuringFirstDecode)
                    rig.source->feed(plainFrame(colour));
            return QList<DetectedBarcode>{};
        });
        // Not awaited yet, so fedAtOnce arrives while the start is pending; in the second row red,
        // green and blue all arrive before any decode, and only blue is decoded.
        QCoro::Task<SessionInfo> starting = rig.session.start({});
        for (const QColor &colour : fedAtOnce)
            rig.source->feed(plainFrame(colour));
        await(std::move(starting));

        QList<QRgb> expected;
        for (const QColor &colour : decoded)
            expected.append(colour.rgb());
        // Decoding happens later, so QTRY_COMPARE keeps the event loop running until the lists
        // match.
        QTRY_COMPARE(decodedColours(seen), expected);
    }

    // The session's own decoder: of two labels in one frame only the one
    // inside the scan window is reported, and nothing is reported once the
    // session has stopped.
    void reportsCodesInsideTheScanWindow() {
        Rig rig;
        QSignalSpy detected(&rig.session, &CameraSession::barcodesDetected);
        StartOptions options;
        // The lower half of a 400 x 200 view that shows the 800 x 400 frames.
        options.scanWindow = ScanWindow{QRectF(0, 100, 400, 100), QSizeF(400, 200)};
        options.formats = {Symbology::Code128};
        rig.start(options);

        // The view shows the frames at half size, so the window maps to frame rows 200 to 400: the
        // upper label spans rows 20 to 180 and lies outside, and the lower one spans 220 to 380
        // and lies inside.
        QImage frame = labelFrame("UPPER-0001", QPoint(120, 20));
        QPainter(&frame).drawImage(
            QPoint(120, 220), renderBarcode(ZXing::BarcodeFormat::Code128, "LOWER-0002", QSize(560, 160)));
        rig.source->feed(frame);
        QTRY_COMPARE(detected.count(), 1);
        const QList<DetectedBarcode> expected{
            DetectedBarcode{QStringLiteral("LOWER-0002"), Symbology::Code128}};
        QCOMPARE(detected.at(0).at(0).value<QList<DetectedBarcode>>(), expected);

        // A frame fed just before stop() must not be reported once stop has run.
        rig.source->feed(frame);
        rig.session.stop();
        // Longer than any pause between two decodes.
        QTest::qWait(300);
        QCOMPARE(detected.count(), 1);
    }

    void reportsACameraThatStopsRunning_data() {
        QTest::addColumn<Step>("trouble");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("broken") << Step([](Rig &rig) { rig.source->breakDown(QStringLiteral("Lesefehler")); })
                                << "camera-error"
                                << "Lesefehler";
        // The true flag marks the camera as gone; the session then reports no-camera with its own
        // message, not the source's text.
        QTest::newRow("unplugged") << Step([](Rig &rig) {
            rig.source->breakDown(QStringLiteral("weg"), true);
        }) << "no-camera"
                                   << "Keine Kamera verfügbar";
        // An end the session did not ask for becomes camera-error with the session's own message.
        QTest::newRow("ends unasked") << Step([](Rig &rig) { rig.source->endUnasked(); }) << "camera-error"
                                      << "Die Kamera wurde unerwartet beendet.";
        // A front camera is added and made to refuse its start; the switch throws camera-error to
        // its caller, and the session also emits failed with the source's message and stops.
        QTest::newRow("switched-to camera fails") << Step([](Rig &rig) {
            rig.source->cameraList.append(kFront);
            rig.source->failStartWith = QStringLiteral("Gerät belegt");
            const QString code = errorOf([&rig]() { await(rig.session.switchCamera()); });
            QCOMPARE(code, QStringLiteral("camera-error"));
        }) << "camera-error"
                                                  << "Gerät belegt";
    }
    void reportsACameraThatStopsRunning() {
        QFETCH(Step, trouble);
        QFETCH(QString, code);
        QFETCH(QString, message);
        Rig rig;
        const qint64 texture = rig.start().textureId;
        // Created after the start, so it counts only the failure that `trouble` causes.
        QSignalSpy failures(&rig.session, &CameraSession::failed);
        trouble(rig);
        QCOMPARE(failures.count(), 1);
        QCOMPARE(failures.at(0).at(0).toString(), code);
        QCOMPARE(failures.at(0).at(1).toString(), message);
        QVERIFY(!rig.session.isRunning());
        QVERIFY(!rig.textures.contains(texture));
    }

    // The switch goes to the other facing, keeps the texture and carries the
    // torch and the zoom scale over; the zoom scale spans the camera's range.
    void switchesCameraKeepingItsControls() {
        Rig rig({kBack, kFront});
        rig.source->torchSupported = true;
        rig.source->minZoom = 1;
        rig.source->maxZoom = 5;
        const SessionInfo first = rig.start();
        QVERIFY(first.zoomSupported);
        // The scale maps linearly onto minZoom to maxZoom: 0 gives 1, 1 gives 5, and 0.25 gives 1
        // + 0.25 × 4 = 2.
        for (const auto &[scale, factor] :
             {std::pair(0.0, 1.0f), std::pair(1.0, 5.0f), std::pair(0.25, 2.0f)}) {
            rig.session.setZoomScale(scale);
            QCOMPARE(rig.source->zoom, factor);
        }
        // toggleTorch returns the torch's new state.
        QCOMPARE(rig.session.toggleTorch(), true);

        const SessionInfo second = await(rig.session.switchCamera());
        QCOMPARE(rig.source->startedIds, (QByteArrayList{"back", "front"}));
        QCOMPARE(second.facing, CameraFacing::Front);
        // The texture stays the same across the switch, so the view bound to it keeps showing
        // frames.
        QCOMPARE(second.textureId, first.textureId);
        QVERIFY(rig.textures.contains(first.textureId));
        QVERIFY(second.torchOn);
        QVERIFY(rig.source->torchOn);
        // The scale is what carries over, and on the new camera it again gives the factor 2.
        QCOMPARE(second.zoomScale, 0.25);
        QCOMPARE(rig.source->zoom, 2.0f);

        // The torch is turned off; the next switch, from the front camera, goes back to the back
        // camera.
        QCOMPARE(rig.session.toggleTorch(), false);
        await(rig.session.switchCamera());
        QCOMPARE(rig.source->startedIds.last(), QByteArray("back"));
    }

    // A second start while the camera runs only applies its options.
    void startWhileRunningKeepsTheCamera() {
        Rig rig;
        const SessionInfo first = rig.start();
        StartOptions options;
        options.formats = {Symbology::Ean13};
        QRect window;
        // The hook captures the window the session hands the decoder, which shows the new options
        // took effect without a restart.
        rig.session.setDecodeHook([&](const QImage &, const QRect &w) {
            window = w;
            return QList<DetectedBarcode>{};
        });
        // With an empty view size the rectangle is in frame pixels, so it reaches the decoder
        // unchanged.
        options.scanWindow = ScanWindow{QRectF(8, 8, 32, 16), {}};
        QCOMPARE(rig.start(options).textureId, first.textureId);
        // The second start did not open the camera again.
        QCOMPARE(rig.source->startedIds.size(), 1);
        rig.source->feed(plainFrame(Qt::white));
        QTRY_COMPARE(window, QRect(8, 8, 32, 16));
    }

    // Two callers waiting for the same start both get the running camera.
    void startsAreShared() {
        Rig rig;
        // Both starts stay pending until the red frame is fed.
        rig.source->firstFrame = QImage();
        QCoro::Task<SessionInfo> one = rig.session.start({});
        QCoro::Task<SessionInfo> two = rig.session.start({});
        rig.source->feed(plainFrame(Qt::red));
        const qint64 a = await(std::move(one)).textureId;
        const qint64 b = await(std::move(two)).textureId;
        QCOMPARE(a, b);
        // A single camera start served both callers.
        QCOMPARE(rig.source->startedIds.size(), 1);
    }

    // A session that goes away while a start waits ends that start.
    void endingTheSessionEndsAWaitingStart() {
        auto rig = std::make_unique<Rig>();
        rig->source->firstFrame = QImage();
        QCoro::Task<SessionInfo> starting = rig->session.start({});
        // Destroying the rig destroys the session while its start still waits.
        rig.reset();
        QCOMPARE(errorOf([&]() { await(std::move(starting)); }), QStringLiteral("camera-stopped"));
    }
};

QTEST_MAIN(TestCameraSession)
#include "tst_camera_session.moc"
