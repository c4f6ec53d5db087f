/*
 * Tests BarcodeScannerHandler end to end over a MessageHub. The App side's MethodChannel calls
 * start, stop and the controls, and an EventChannel subscription records detections and stream
 * errors, while a FakeFrameSource supplies cameras and frames. Rig wires these together for each
 * test. Every call is awaited, so its answer or its PlatformException arrives before the next
 * step.
 */
#include "plugins/barcode_scanner/barcode_scanner_channel.h"
#include "plugins/barcode_scanner/scanner/barcode_scanner_handler.h"

#include "tests/plugins/barcode_scanner/barcode_images.h"
#include "tests/plugins/barcode_scanner/fake_frame_source.h"
#include "tests/support/await.h"

#include "engine/binary_messenger.h"
#include "engine/errors.h"
#include "engine/event_channel.h"
#include "engine/method_channel.h"
#include "engine/texture_registry.h"

#include <QCborArray>
#include <QCborMap>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace quorvel::plugins::barcode_scanner;
using namespace quorvel::engine;
using namespace quorvel::test;

namespace {

// Turns the channel's C-string constants into QString keys and values.
QString s(const char *text) {
    return QString::fromUtf8(text);
}

QCborMap startArguments() {
    // The scan window of a 400 x 200 view over the lower half of the frames.
    return QCborMap{
        {s(kArgFormats), QCborArray{s(kFormatCode128), s(kFormatEan13)}},
        {s(kArgScanWindow),
         QCborMap{{s(kKeyLeft), 40}, {s(kKeyTop), 110}, {s(kKeyWidth), 320}, {s(kKeyHeight), 80}}},
        {s(kArgViewSize), QCborMap{{s(kKeyWidth), 400}, {s(kKeyHeight), 200}}},
    };
}

QImage twoLabels(const char *upper, const char *lower) {
    // Code 128 on top (y 20..180) and EAN-13 below (y 220..380), so the window picks which label
    // is read.
    QImage frame = placeOnCanvas(renderBarcode(ZXing::BarcodeFormat::Code128, upper, QSize(560, 160)),
                                 QSize(800, 400), QPoint(120, 20));
    // The temporary QPainter ends at the close of this statement, before the frame is returned.
    QPainter(&frame).drawImage(QPoint(120, 220),
                               renderBarcode(ZXing::BarcodeFormat::EAN13, lower, QSize(560, 160)));
    return frame;
}

// The native half over a fake camera, and the App side's ends of its channels.
struct Rig {
    MessageHub hub;
    TextureRegistry textures;
    // Members initialise in declaration order, so hub, textures and source exist before the
    // handler is built from them; the handler owns the source and the rig keeps a raw pointer to
    // it.
    FakeFrameSource *source = new FakeFrameSource;
    BarcodeScannerHandler handler{hub.nativeSide(), &textures, fakeMachinery(source)};
    MethodChannel app{hub.appSide(), s(kChannel)};
    QObject owner;
    EventSubscription *detections = EventChannel(hub.appSide(), s(kDetectionsChannel)).listen(&owner);
    // The spies come after `detections` because they attach to that subscription.
    QSignalSpy events{detections, &EventSubscription::event};
    QSignalSpy errors{detections, &EventSubscription::error};

    Rig() {
        source->cameraList = {camera("back", CameraFacing::Back), camera("front", CameraFacing::Front)};
        // The first frame is 800 x 400, the size the start answer is expected to report.
        source->firstFrame = plainFrame(Qt::gray, QSize(800, 400));
    }
    QCborValue call(const char *method, const QCborValue &arguments = QCborValue(nullptr)) {
        // Blocks until the reply; a refusal arrives as a thrown PlatformException, which errorOf
        // catches.
        return await(app.invokeMethod(s(method), arguments));
    }
    QString errorOf(const char *method, const QCborValue &arguments = QCborValue(nullptr)) {
        try {
            call(method, arguments);
        } catch (const PlatformException &e) {
            return e.code();
        }
        // An empty code means the call succeeded.
        return {};
    }
};

} // namespace

class TestBarcodeScannerHandler : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The start answers with the texture and the picture's size; a frame's
    // codes inside the window reach the App's subscription as one event.
    void startsAndReportsDetections() {
        Rig rig;
        const QCborMap info = rig.call(kStart, startArguments()).toMap();
        const qint64 texture = info.value(s(kKeyTextureId)).toInteger();
        QVERIFY(rig.textures.contains(texture));
        // Width and height come back as doubles, and the torch is unavailable because
        // torchSupported keeps its default of false.
        QCOMPARE(info, (QCborMap{{s(kKeyTextureId), texture},
                                 {s(kKeySize), QCborMap{{s(kKeyWidth), 800.0}, {s(kKeyHeight), 400.0}}},
                                 {s(kKeyTorchAvailable), false}}));

        rig.source->feed(twoLabels("SNR-0001", "4006381333931"));
        // QTRY_COMPARE runs the event loop until the count matches or it times out, since the
        // detection arrives asynchronously.
        QTRY_COMPARE(rig.events.count(), 1);
        QCOMPARE(rig.events.at(0).at(0).value<QCborValue>(),
                 QCborValue(QCborArray{QCborMap{{s(kKeyRawValue), QStringLiteral("4006381333931")},
                                                {s(kKeyFormat), s(kFormatEan13)}}}));

        // Moving the window to the upper half reads the other label.
        rig.call(
            kUpdateScanWindow,
            QCborMap{
                {s(kArgScanWindow),
                 QCborMap{{s(kKeyLeft), 40}, {s(kKeyTop), 10}, {s(kKeyWidth), 320}, {s(kKeyHeight), 80}}},
                {s(kArgViewSize), QCborMap{{s(kKeyWidth), 400}, {s(kKeyHeight), 200}}}});
        rig.source->feed(twoLabels("SNR-0001", "4006381333931"));
        QTRY_COMPARE(rig.events.count(), 2);
        QCOMPARE(rig.events.at(1).at(0).value<QCborValue>(),
                 QCborValue(QCborArray{QCborMap{{s(kKeyRawValue), QStringLiteral("SNR-0001")},
                                                {s(kKeyFormat), s(kFormatCode128)}}}));

        QCOMPARE(rig.call(kStop), QCborValue(nullptr));
        // Stopping also unregisters the texture.
        QVERIFY(!rig.textures.contains(texture));
        QCOMPARE(rig.errors.count(), 0);
    }

    void answersControls() {
        Rig rig;
        rig.source->torchSupported = true;
        rig.source->maxZoom = 3;
        rig.call(kStart, startArguments());
        // Each toggle answers with the torch's new state.
        QCOMPARE(rig.call(kToggleTorch), QCborValue(true));
        QCOMPARE(rig.call(kToggleTorch), QCborValue(false));
        QCOMPARE(rig.call(kSetZoomScale, QCborMap{{s(kArgZoom), 0.5}}), QCborValue(nullptr));
        // A scale of 0.5 is expected to land halfway between minZoom 1 and maxZoom 3.
        QCOMPARE(rig.source->zoom, 2.0f);
        // With two cameras, each switch answers the facing of the one it moved to: back, then
        // front, then back.
        QCOMPARE(rig.call(kSwitchCamera), QCborValue(s(kFacingFront)));
        QCOMPARE(rig.call(kSwitchCamera), QCborValue(s(kFacingBack)));
    }

    // Refusals reach the caller as platform errors with their codes.
    void refusesWithCodes_data() {
        QTest::addColumn<bool>("started");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QCborValue>("arguments");
        QTest::addColumn<QString>("code");
        QTest::newRow("qr code asked for")
            << false << s(kStart)
            << QCborValue(QCborMap{{s(kArgFormats), QCborArray{QStringLiteral("qrCode")}}}) << "bad-args";
        QTest::newRow("window of no height")
            << false << s(kStart)
            << QCborValue(QCborMap{
                   {s(kArgScanWindow),
                    QCborMap{{s(kKeyLeft), 0}, {s(kKeyTop), 0}, {s(kKeyWidth), 10}, {s(kKeyHeight), 0}}}})
            << "bad-args";
        QTest::newRow("zoom above one")
            << true << s(kSetZoomScale) << QCborValue(QCborMap{{s(kArgZoom), 2}}) << "bad-args";
        // Before any start there is no camera to light.
        QTest::newRow("torch while stopped") << false << s(kToggleTorch) << QCborValue() << "no-camera";
        // torchSupported keeps its default of false.
        QTest::newRow("no torch") << true << s(kToggleTorch) << QCborValue() << "no-torch";
        // minZoom and maxZoom are both 1, so there is no zoom range.
        QTest::newRow("no zoom") << true << s(kSetZoomScale) << QCborValue(QCborMap{{s(kArgZoom), 0.5}})
                                 << "no-zoom";
    }
    void refusesWithCodes() {
        QFETCH(bool, started);
        QFETCH(QString, method);
        QFETCH(QCborValue, arguments);
        QFETCH(QString, code);
        Rig rig;
        if (started)
            rig.call(kStart);
        QCOMPARE(rig.errorOf(method.toLatin1().constData(), arguments), code);
        // Refusals reach only the caller, never the event stream.
        QCOMPARE(rig.errors.count(), 0);
    }

    void startWithoutCameraFails() {
        Rig rig;
        rig.source->cameraList.clear();
        try {
            rig.call(kStart, startArguments());
            QFAIL("expected no-camera");
        } catch (const PlatformException &e) {
            QCOMPARE(e.code(), s(kNoCamera));
            QCOMPARE(e.message(), s(kNoCameraMessage));
        }
        // An unknown method name is answered as a missing plugin, not as a platform error.
        QVERIFY_THROWS_EXCEPTION(MissingPluginException, rig.call("scanHarder"));
    }

    // A camera that breaks while it runs reports on the stream, which stays
    // open: a new start reports detections again.
    void reportsABrokenCameraOnTheStream() {
        Rig rig;
        rig.call(kStart, startArguments());
        // Without unplug the cameras stay listed, so the later start can succeed.
        rig.source->breakDown(QStringLiteral("Lesefehler"));
        QTRY_COMPARE(rig.errors.count(), 1);
        QCOMPARE(rig.errors.at(0).at(0).toString(), QStringLiteral("camera-error"));
        QCOMPARE(rig.errors.at(0).at(1).toString(), QStringLiteral("Lesefehler"));
        // After the failure the handler treats the camera as stopped, so the torch answers
        // no-camera.
        QCOMPARE(rig.errorOf(kToggleTorch), s(kNoCamera));

        rig.call(kStart, startArguments());
        rig.source->feed(twoLabels("SNR-0001", "4006381333931"));
        // The same subscription receives events again; it was never reopened.
        QTRY_COMPARE(rig.events.count(), 1);
    }

    // The camera machinery is made on the first start, not with the
    // handler, and kept for the starts after it.
    void makesTheCameraSourceOnFirstStart() {
        MessageHub hub;
        TextureRegistry textures;
        int made = 0;
        FakeFrameSource *source = nullptr;
        // The factory runs lazily; `made` counts its calls and `source` keeps the camera it built.
        BarcodeScannerHandler handler(hub.nativeSide(), &textures, [&]() {
            ++made;
            source = new FakeFrameSource;
            source->cameraList = {camera("back", CameraFacing::Back)};
            source->firstFrame = plainFrame(Qt::gray, QSize(800, 400));
            return fakeMachinery(source);
        });
        MethodChannel app(hub.appSide(), s(kChannel));
        QCOMPARE(made, 0);
        // Before any start the session holds no source.
        QVERIFY(!handler.session()->source());

        const QCborMap info = await(app.invokeMethod(s(kStart), startArguments())).toMap();
        QCOMPARE(made, 1);
        QVERIFY(textures.contains(info.value(s(kKeyTextureId)).toInteger()));
        // "back" is the only listed camera, so it is the one started.
        QCOMPARE(source->startedIds, QByteArrayList{"back"});
        await(app.invokeMethod(s(kStop), QCborValue(nullptr)));
        await(app.invokeMethod(s(kStart), startArguments()));
        QCOMPARE(made, 1);
        // The second start reuses the same source; the factory is not called again.
        QCOMPARE(source->startedIds, (QByteArrayList{"back", "back"}));
    }
};

QTEST_MAIN(TestBarcodeScannerHandler)
#include "tst_barcode_scanner_handler.moc"
