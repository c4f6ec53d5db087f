/*
 * Checks the scanner's rules without a camera or a channel. The rules covered are how a scan
 * window laid out over a covering view maps to frame pixels, which camera a start chooses and
 * which one a switch goes to, and how start and zoom arguments are read from CBOR or refused with
 * bad-args. It also checks how detections and symbology names are written. Each data slot feeds
 * its rows to one function and compares the result. The cameras come from the test helper
 * camera(), and QTEST_GUILESS_MAIN runs everything without a GUI application.
 */
#include "plugins/barcode_scanner/barcode_scanner_channel.h"
#include "plugins/barcode_scanner/scanner/frame_source.h"
#include "plugins/barcode_scanner/scanner/scan_window.h"
#include "plugins/barcode_scanner/scanner/scanner_messages.h"

#include "tests/plugins/barcode_scanner/fake_frame_source.h"

#include "engine/errors.h"

#include <QCborArray>
#include <QCborMap>
#include <QTest>

using namespace quorvel::plugins::barcode_scanner;
using quorvel::test::camera;

// Registered so these types can serve as QTest data columns.
Q_DECLARE_METATYPE(std::optional<quorvel::plugins::barcode_scanner::ScanWindow>)
Q_DECLARE_METATYPE(quorvel::plugins::barcode_scanner::CameraFacing)

namespace {

using Cameras = QList<CameraDescription>;

// Only kUsbDefault passes the extra true argument, and the choosing rows expect it to win when no
// camera has the preferred facing.
const CameraDescription kBack = camera("back", CameraFacing::Back);
const CameraDescription kFront = camera("front", CameraFacing::Front);
const CameraDescription kBack2 = camera("back2", CameraFacing::Back);
const CameraDescription kUsb = camera("usb", CameraFacing::Unknown);
const CameraDescription kUsbDefault = camera("usb-default", CameraFacing::Unknown, true);

// The CBOR form of a scanWindow in the start arguments.
QCborMap rect(double left, double top, double width, double height) {
    return {{QStringLiteral("left"), left},
            {QStringLiteral("top"), top},
            {QStringLiteral("width"), width},
            {QStringLiteral("height"), height}};
}

// The CBOR form of the viewSize argument.
QCborMap size(double width, double height) {
    return {{QStringLiteral("width"), width}, {QStringLiteral("height"), height}};
}

} // namespace

class TestScannerRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The window the application lays out over the covering view, in the
    // frame's pixels.
    void mapsTheScanWindow_data() {
        QTest::addColumn<std::optional<ScanWindow>>("window");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QRect>("expected");
        // Without a window the whole frame is scanned.
        QTest::newRow("no window: whole frame")
            << std::optional<ScanWindow>() << QSize(1280, 720) << QRect(0, 0, 1280, 720);
        // Without a view size the rectangle is in frame pixels and only clipped: 1200 + 200 runs
        // past 1280, leaving 80 wide, and 600 + 200 runs past 720, leaving 120 high.
        QTest::newRow("frame pixels, clipped")
            << std::optional<ScanWindow>(ScanWindow{QRectF(1200, 600, 200, 200), {}}) << QSize(1280, 720)
            << QRect(1200, 600, 80, 120);
        // A view the same size as the frame maps one to one.
        QTest::newRow("same size as the view")
            << std::optional<ScanWindow>(ScanWindow{QRectF(64, 300, 512, 120), QSizeF(640, 720)})
            << QSize(640, 720) << QRect(64, 300, 512, 120);
        // A portrait view of 400 x 800 covered by a 1280 x 720 frame: the
        // frame is drawn 1422.2 x 800 at x -511.1, so 1.8 frame pixels per
        // view pixel.
        QTest::newRow("portrait view over a landscape frame")
            << std::optional<ScanWindow>(ScanWindow{QRectF(40, 340, 320, 120), QSizeF(400, 800)})
            << QSize(1280, 720) << QRect(496, 306, 288, 108);
        // A wide view of 1000 x 200 over 640 x 480: drawn 1000 x 750 at y -275,
        // so the window's edges fall at 201.6 and 278.4 and round to pixels.
        QTest::newRow("wide view over a 4:3 frame")
            << std::optional<ScanWindow>(ScanWindow{QRectF(100, 40, 800, 120), QSizeF(1000, 200)})
            << QSize(640, 480) << QRect(64, 202, 512, 76);
        // A window wholly outside the view maps to an empty rectangle.
        QTest::newRow("window outside the view")
            << std::optional<ScanWindow>(ScanWindow{QRectF(-500, -500, 100, 100), QSizeF(400, 800)})
            << QSize(1280, 720) << QRect();
    }
    void mapsTheScanWindow() {
        QFETCH(std::optional<ScanWindow>, window);
        QFETCH(QSize, frame);
        QFETCH(QRect, expected);
        // The expected rectangles follow from scaling the frame by the larger view-to-frame ratio
        // and centring it: in the portrait row, x = (40 + 511.1) × 0.9 = 496 and the width is 320
        // × 0.9 = 288; in the wide row, the edges 201.6 and 278.4 round to 202 and 278, giving a
        // height of 76.
        const QRect mapped = frameWindow(window, frame);
        // Empty rectangles may differ in position, so in that case only emptiness is checked.
        if (expected.isEmpty())
            QVERIFY2(mapped.isEmpty(), qPrintable(QDebug::toString(mapped)));
        else
            QCOMPARE(mapped, expected);
    }

    void choosesTheCamera_data() {
        QTest::addColumn<Cameras>("cameras");
        QTest::addColumn<CameraFacing>("preferred");
        QTest::addColumn<int>("expected");
        // With no cameras the choice is -1.
        QTest::newRow("none") << Cameras{} << CameraFacing::Back << -1;
        QTest::newRow("back preferred") << Cameras{kFront, kBack} << CameraFacing::Back << 1;
        QTest::newRow("front preferred") << Cameras{kBack, kFront} << CameraFacing::Front << 1;
        // No camera faces back, so the one marked as default wins over list order.
        QTest::newRow("facing unknown: default") << Cameras{kUsb, kUsbDefault} << CameraFacing::Back << 1;
        // With neither the preferred facing nor a default, the first camera is taken.
        QTest::newRow("no default: first") << Cameras{kUsb, kFront} << CameraFacing::Back << 0;
    }
    void choosesTheCamera() {
        QFETCH(Cameras, cameras);
        QFETCH(CameraFacing, preferred);
        QFETCH(int, expected);
        QCOMPARE(chooseCamera(cameras, preferred), expected);
    }

    void switchesToTheNextCamera_data() {
        QTest::addColumn<Cameras>("cameras");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("expected");
        // -1 means there is no camera to switch to.
        QTest::newRow("none") << Cameras{} << -1 << -1;
        QTest::newRow("only one") << Cameras{kBack} << 0 << -1;
        // From a back camera the switch skips the other back camera and goes to the first one with
        // another facing.
        QTest::newRow("back to front past another back") << Cameras{kBack, kBack2, kFront} << 0 << 2;
        // From the front camera it goes to the first back camera, index 0.
        QTest::newRow("front to the first back") << Cameras{kBack, kBack2, kFront} << 2 << 0;
        QTest::newRow("two backs: the next") << Cameras{kBack, kBack2} << 0 << 1;
        // Unknown facings give no other facing to look for, so the switch takes the next index and
        // wraps from 2 to 0.
        QTest::newRow("unknown facing: the next, wrapping") << Cameras{kUsb, kBack, kUsbDefault} << 2 << 0;
        // A current index of -1 switches to the first camera.
        QTest::newRow("current gone") << Cameras{kUsb} << -1 << 0;
    }
    void switchesToTheNextCamera() {
        QFETCH(Cameras, cameras);
        QFETCH(int, current);
        QFETCH(int, expected);
        QCOMPARE(nextCamera(cameras, current), expected);
    }

    void readsStartArguments() {
        // A null argument gives the defaults: no window, every symbology, back facing.
        const StartOptions defaults = readStartOptions(QCborValue(nullptr));
        QVERIFY(!defaults.scanWindow);
        QCOMPARE(defaults.formats, allSymbologies());
        QCOMPARE(defaults.facing, CameraFacing::Back);

        const StartOptions given = readStartOptions(QCborMap{
            {QStringLiteral("formats"),
             QCborArray{QStringLiteral("upcA"), QStringLiteral("code39"), QStringLiteral("upcA")}},
            {QStringLiteral("scanWindow"), rect(10, 20.5, 300, 120)},
            {QStringLiteral("viewSize"), size(320, 480)},
            {QStringLiteral("facing"), QStringLiteral("front")},
        });
        // The duplicate upcA collapses to one entry, and the given order is kept.
        QCOMPARE(given.formats, (QList<Symbology>{Symbology::UpcA, Symbology::Code39}));
        QCOMPARE(given.scanWindow,
                 std::optional<ScanWindow>(ScanWindow{QRectF(10, 20.5, 300, 120), QSizeF(320, 480)}));
        QCOMPARE(given.facing, CameraFacing::Front);
    }

    // Malformed arguments are refused with "bad-args" before anything runs.
    void refusesBadArguments_data() {
        QTest::addColumn<QCborValue>("arguments");
        QTest::newRow("not a map") << QCborValue(QStringLiteral("start"));
        // qrCode is no symbology the scanner names, as namesEverySymbology confirms, so it is
        // refused.
        QTest::newRow("qr code") << QCborValue(
            QCborMap{{QStringLiteral("formats"), QCborArray{QStringLiteral("qrCode")}}});
        // An empty formats list is refused rather than taken to mean every format.
        QTest::newRow("empty formats") << QCborValue(QCborMap{{QStringLiteral("formats"), QCborArray{}}});
        QTest::newRow("format not text") << QCborValue(QCborMap{{QStringLiteral("formats"), QCborArray{7}}});
        QTest::newRow("zero-width window")
            << QCborValue(QCborMap{{QStringLiteral("scanWindow"), rect(0, 0, 0, 120)}});
        QTest::newRow("window without top")
            << QCborValue(QCborMap{{QStringLiteral("scanWindow"), QCborMap{{QStringLiteral("left"), 0},
                                                                           {QStringLiteral("width"), 10},
                                                                           {QStringLiteral("height"), 10}}}});
        QTest::newRow("window not finite")
            << QCborValue(QCborMap{{QStringLiteral("scanWindow"), rect(qQNaN(), 0, 100, 120)}});
        // A view size is checked even when the window itself is valid.
        QTest::newRow("negative view size")
            << QCborValue(QCborMap{{QStringLiteral("scanWindow"), rect(0, 0, 100, 120)},
                                   {QStringLiteral("viewSize"), size(-1, 100)}});
        QTest::newRow("unknown facing")
            << QCborValue(QCborMap{{QStringLiteral("facing"), QStringLiteral("side")}});
    }
    void refusesBadArguments() {
        QFETCH(QCborValue, arguments);
        try {
            readStartOptions(arguments);
            // Reached only if readStartOptions accepted the arguments.
            QFAIL("expected bad-args");
        } catch (const quorvel::engine::PlatformException &e) {
            QCOMPARE(e.code(), QStringLiteral("bad-args"));
            // The refusal must carry an explaining message, not just its code.
            QVERIFY(!e.message().isEmpty());
        }
    }

    void readsTheZoomScale_data() {
        QTest::addColumn<QCborValue>("arguments");
        QTest::addColumn<double>("expected"); // negative: refused
        // Both bounds, 0 and 1, are accepted; values past them, a number sent as text, and a
        // missing argument map are refused.
        QTest::newRow("zero") << QCborValue(QCborMap{{QStringLiteral("zoom"), 0}}) << 0.0;
        QTest::newRow("half") << QCborValue(QCborMap{{QStringLiteral("zoom"), 0.5}}) << 0.5;
        QTest::newRow("one") << QCborValue(QCborMap{{QStringLiteral("zoom"), 1}}) << 1.0;
        QTest::newRow("above one") << QCborValue(QCborMap{{QStringLiteral("zoom"), 1.01}}) << -1.0;
        QTest::newRow("below zero") << QCborValue(QCborMap{{QStringLiteral("zoom"), -0.1}}) << -1.0;
        QTest::newRow("text") << QCborValue(QCborMap{{QStringLiteral("zoom"), QStringLiteral("0.5")}})
                              << -1.0;
        QTest::newRow("missing") << QCborValue(nullptr) << -1.0;
    }
    void readsTheZoomScale() {
        QFETCH(QCborValue, arguments);
        QFETCH(double, expected);
        if (expected >= 0) {
            QCOMPARE(readZoomScale(arguments), expected);
            return;
        }
        QVERIFY_THROWS_EXCEPTION(quorvel::engine::PlatformException, readZoomScale(arguments));
    }

    void writesDetections() {
        const QCborArray written =
            barcodesToCbor({DetectedBarcode{QStringLiteral("SNR-1"), Symbology::Code128},
                            DetectedBarcode{std::nullopt, Symbology::UpcA}});
        // A detection without a raw value leaves out the rawValue key instead of writing null, and
        // formats are written by their symbology names.
        QCOMPARE(written, (QCborArray{
                              QCborMap{{QStringLiteral("rawValue"), QStringLiteral("SNR-1")},
                                       {QStringLiteral("format"), QStringLiteral("code128")}},
                              QCborMap{{QStringLiteral("format"), QStringLiteral("upcA")}},
                          }));
    }

    void namesEverySymbology() {
        // Every symbology round-trips through its name.
        for (const Symbology symbology : allSymbologies())
            QCOMPARE(symbologyFromName(symbologyName(symbology)), std::optional<Symbology>(symbology));
        QCOMPARE(symbologyFromName(QStringLiteral("qrCode")), std::nullopt);
        // Names match exactly, so a different case counts as unknown.
        QCOMPARE(symbologyFromName(QStringLiteral("CODE128")), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestScannerRules)
#include "tst_scanner_rules.moc"
