// The scanner screen on a navigator, with a fake native half on the
// scanner's real channels, and its overlay painter.

#include "app/core/platform/platform.h"
#include "app/employee/scanner/barcode_scanner_controller.h"
#include "app/employee/scanner/scanner_overlay_painter.h"
#include "app/employee/scanner/scanner_rules.h"
#include "app/employee/scanner/scanner_screen.h"
#include "app/employee/scanner/scanner_state.h"
#include "tests/app/employee/scanner/fake_scanner_half.h"
#include "tests/support/shell_fixture.h"

#include "engine/texture_view.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/widgets/buttons.h"

#include <QCborMap>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <memory>

using namespace quorvel;
using namespace quorvel::app;

namespace {

struct Fixture {
    engine::MessageHub hub;
    engine::TextureRegistry textures;
    // Members are built in declaration order, so the fake half registers on the hub's native side,
    // with the registry, before any screen sends a start.
    test::FakeScannerHalf half{hub.nativeSide(), &textures};
    test::ShellWindow window{QSize(800, 900)};
    ScannerScreen *screen = nullptr;
    bool closed = false;
    // Starts as "unset", so a close without a value (an invalid QVariant) can be told apart from
    // no close at all.
    QVariant result = QStringLiteral("unset");

    // The scanner above a first page, as the service entry form pushes it.
    void open() {
        // An empty first page under the scanner, so popping the scanner leaves a depth of one.
        window.show(new QWidget);
        screen = new ScannerScreen(new BarcodeScannerController(hub.appSide(), &textures));
        // The push's callback records that the screen closed and the value it closed with.
        window.navigator()->push(screen, [this](const QVariant &value) {
            closed = true;
            result = value;
        });
        // settle lets the screen lay out and show; the flush then lets the start call and its
        // answer cross the channels.
        test::settle();
        flush();
    }
    void flush() {
        // The flush only gets the messages across; the settle after it lets the widgets act on the
        // answers.
        test::flushChannels(hub.appSide());
        test::settle();
    }
    QWidget *body() const { return screen->findChild<QWidget *>(QStringLiteral("scannerBody")); }
    QString snackText() const {
        const toolkit::SnackBar *bar = window.navigator()->snackBars()->current();
        // An empty string when no snack bar is shown.
        return bar ? bar->text() : QString();
    }
    template <typename T = QWidget> T *find(const char *name) const {
        return screen->findChild<T *>(QLatin1String(name));
    }
};

QRectF windowOf(const QCborValue &arguments) {
    // Reads the scanWindow map out of the arguments of a start or updateScanWindow call; a missing
    // key reads as 0.
    const QCborMap window = arguments.toMap().value(QStringLiteral("scanWindow")).toMap();
    return QRectF(
        window.value(QStringLiteral("left")).toDouble(), window.value(QStringLiteral("top")).toDouble(),
        window.value(QStringLiteral("width")).toDouble(), window.value(QStringLiteral("height")).toDouble());
}

QSizeF viewSizeOf(const QCborValue &arguments) {
    const QCborMap size = arguments.toMap().value(QStringLiteral("viewSize")).toMap();
    return QSizeF(size.value(QStringLiteral("width")).toDouble(),
                  size.value(QStringLiteral("height")).toDouble());
}

} // namespace

class TestScannerScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The camera starts once shown, with the window of the laid-out body, and
    // its picture fills the body.
    void startsWithTheBodysWindow() {
        Fixture f;
        f.open();
        QCOMPARE(f.half.count(QStringLiteral("start")), 1);
        const QSize body = f.body()->size();
        QVERIFY(!body.isEmpty());
        const QCborValue started = f.half.lastArguments(QStringLiteral("start"));
        // The window sent with start must be scanWindowFor the body's laid-out size, so the camera
        // may only start once the body has its size.
        QCOMPARE(windowOf(started), scanWindowFor(body.width(), body.height()));
        QCOMPARE(viewSizeOf(started), QSizeF(body));

        auto *view = f.find<engine::TextureView>("scannerCameraView");
        QVERIFY(view && view->isVisible());
        QCOMPARE(view->textureId(), f.half.textureId());
        // The camera view fills the whole body.
        QCOMPARE(view->geometry(), f.body()->rect());
        QVERIFY(!view->currentFrame().isNull());
        QVERIFY(!f.find("scannerErrorView")->isVisible());
        QCOMPARE(f.find<QLabel>("scannerHint")->text(), QStringLiteral("SNR-Barcode in den Rahmen halten"));
        QCOMPARE(
            f.find<QLabel>("scannerNote")->text(),
            QStringLiteral("Hinweis: Auf Desktop/Simulator kann die Kamera-Erkennung eingeschränkt sein."));
        // The overlay lets every touch through to what lies below.
        QVERIFY(f.find("scannerOverlay")->testAttribute(Qt::WA_TransparentForMouseEvents));

        // A new layout sends the new window.
        f.window.resize(QSize(1000, 700));
        // The resize gives the body a new size, and after the flush the last updateScanWindow must
        // carry the window for it.
        f.flush();
        const QSize resized = f.body()->size();
        QCOMPARE(windowOf(f.half.lastArguments(QStringLiteral("updateScanWindow"))),
                 scanWindowFor(resized.width(), resized.height()));
    }

    // The screen as others open it: on the platform's messenger and textures.
    void usesThePlatformsScanner() {
        engine::MessageHub hub;
        engine::TextureRegistry textures;
        test::FakeScannerHalf half(hub.nativeSide(), &textures);
        Platform::install(hub.appSide());
        Platform::installTextures(&textures);
        {
            test::ShellWindow window(QSize(800, 900));
            window.show(new QWidget);
            // Built without a controller, the screen must take its messenger and textures from
            // Platform.
            auto *screen = new ScannerScreen;
            window.navigator()->push(screen, toolkit::ResultCallback());
            test::settle();
            test::flushChannels(hub.appSide());
            QCOMPARE(half.count(QStringLiteral("start")), 1);
            QCOMPARE(
                screen->findChild<engine::TextureView *>(QStringLiteral("scannerCameraView"))->textureId(),
                half.textureId());
        }
        // The inner scope has already destroyed the window and its screen, so the platform's
        // messenger and textures are cleared only after nothing on screen still uses them.
        Platform::install(nullptr);
        Platform::installTextures(nullptr);
    }

    void acceptedCodeClosesTheScreenWithIt() {
        Fixture f;
        f.open();
        // Two detections in a row; the test expects the screen to close with the second code, the
        // one without a space.
        f.half.detect({QStringLiteral("SNR 4711-ab")});
        f.half.detect({QStringLiteral("SNR4711-ab")});
        f.flush();
        QTRY_VERIFY(f.closed);
        QCOMPARE(f.result, QVariant(QStringLiteral("SNR4711-ab")));
        // Only the first page is left on the navigator.
        QCOMPARE(f.window.navigator()->depth(), 1);
        QVERIFY(f.half.count(QStringLiteral("stop")) >= 1);
    }

    // Leaving gives no code and releases the camera.
    void leavingGivesNothing() {
        Fixture f;
        f.open();
        // Cleared so the checks below see only the calls made by leaving.
        f.half.calls.clear();
        QVERIFY(f.window.navigator()->pop());
        f.flush();
        QTRY_VERIFY(f.closed);
        QVERIFY(!f.result.isValid());
        QVERIFY(f.half.methods().contains(QStringLiteral("stop")));
        // The detection stream was cancelled, so the fake's sink is empty again.
        QVERIFY(!f.half.isListening());
        QVERIFY(!f.half.methods().contains(QStringLiteral("start")));
    }

    void torchButton() {
        Fixture f;
        f.open();
        auto *torch = f.find<toolkit::IconButton>("scannerTorchButton");
        QCOMPARE(torch->toolTip(), QStringLiteral("Taschenlampe an"));
        // Before any toggle the tooltip offers to switch the torch on and the glyph shows it off.
        QCOMPARE(torch->glyph(), toolkit::glyphs::flashOff);
        torch->click();
        f.flush();
        QCOMPARE(torch->toolTip(), QStringLiteral("Taschenlampe aus"));
        QCOMPARE(torch->accessibleName(), QStringLiteral("Taschenlampe aus"));
        QCOMPARE(torch->glyph(), toolkit::glyphs::flashOn);

        // From now on every toggle fails; the screen shows a snack bar and keeps its last torch
        // state.
        f.half.failures.insert(QStringLiteral("toggleTorch"), QStringLiteral("no-torch"));
        torch->click();
        f.flush();
        QCOMPARE(f.snackText(), QStringLiteral("Taschenlampe wird auf diesem Gerät nicht unterstützt."));
        QCOMPARE(torch->toolTip(), QStringLiteral("Taschenlampe aus"));
    }

    void cameraButton() {
        Fixture f;
        f.open();
        auto *camera = f.find<toolkit::IconButton>("scannerCameraButton");
        QCOMPARE(camera->toolTip(), QStringLiteral("Kamera wechseln"));
        // The switch is still sent once, and its failure is reported in a snack bar.
        f.half.failures.insert(QStringLiteral("switchCamera"), QStringLiteral("no-other-camera"));
        camera->click();
        f.flush();
        QCOMPARE(f.half.count(QStringLiteral("switchCamera")), 1);
        QCOMPARE(f.snackText(), QStringLiteral("Kamera wechseln wird auf diesem Gerät nicht unterstützt."));
    }

    void zoomSlider() {
        Fixture f;
        f.open();
        auto *slider = f.find<QSlider>("scannerZoomSlider");
        QCOMPARE(slider->value(), 0);
        f.half.failures.insert(QStringLiteral("setZoomScale"), QStringLiteral("no-zoom"));
        // The slider's midpoint is sent as zoom 0.5.
        slider->setValue(slider->maximum() / 2);
        f.flush();
        QCOMPARE(f.half.lastArguments(QStringLiteral("setZoomScale"))
                     .toMap()
                     .value(QStringLiteral("zoom"))
                     .toDouble(),
                 0.5);
        // Not supported: the slider keeps its value, nothing is said.
        QCOMPARE(slider->value(), slider->maximum() / 2);
        // The screen's state keeps the zoom the native half rejected.
        QCOMPARE(f.screen->state()->zoom(), 0.5);
        QCOMPARE(f.snackText(), QString());
    }

    void errorViewAndRetry() {
        Fixture f;
        // Only the first start fails; the retry's start succeeds.
        f.half.failNextStartWith = QStringLiteral("no-camera");
        f.open();
        QWidget *error = f.find("scannerErrorView");
        QVERIFY(error->isVisible());
        QVERIFY(!f.find("scannerCameraView")->isVisible());
        QCOMPARE(f.find<QLabel>("scannerErrorTitle")->text(),
                 QStringLiteral("Kamera konnte nicht gestartet werden."));
        QCOMPARE(f.find<QLabel>("scannerErrorDetails")->text(),
                 QStringLiteral("Fehlercode: no-camera\nno-camera message"));
        auto *retry = f.find<QPushButton>("scannerRetryButton");
        QCOMPARE(retry->text(), QStringLiteral("Erneut versuchen"));
        retry->click();
        f.flush();
        // The retry sends a second start, and its success swaps the error view for the camera
        // view.
        QCOMPARE(f.half.count(QStringLiteral("start")), 2);
        QVERIFY(!error->isVisible());
        QVERIFY(f.find("scannerCameraView")->isVisible());
    }

    void overlayPaint() {
        QImage image(1000, 600, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        const QColor frame(0xE2, 0x00, 0x74);
        // The painter is drawn alone on a transparent 1000x600 image, with the window
        // scanWindowFor gives for that size.
        const ScannerOverlayPainter overlay(scanWindowFor(1000, 600), frame);
        QPainter painter(&image);
        overlay.paint(painter, QRectF(image.rect()));
        painter.end();
        const auto alpha = [&](int x, int y) {
            return qAlpha(image.pixel(x, y));
        };
        // Scrim: black at 75 % outside the window, also in its rounded corners.
        QVERIFY(qAbs(alpha(50, 50) - 191) <= 1);
        QCOMPARE(qRed(image.pixel(50, 50)), 0);
        QVERIFY(qAbs(alpha(101, 241) - 191) <= 2);
        // Inside the window: open, but for the centre line.
        QCOMPARE(alpha(500, 270), 0);
        QCOMPARE(alpha(105, 300), 0);
        // The centre line at y 300 is partly opaque and drawn in the reddish frame colour.
        QVERIFY(alpha(500, 300) > 0 && alpha(500, 300) < 255);
        QVERIFY(qRed(image.pixel(500, 300)) > qBlue(image.pixel(500, 300)));
        // Frame on the window's edge, 3 wide.
        QCOMPARE(image.pixelColor(500, 240).rgb(), frame.rgb());
        // Frame pixels at y 240 and x 100 put the window's top and left edges there.
        QCOMPARE(image.pixelColor(100, 300).rgb(), frame.rgb());
    }

    void overlayRepaint() {
        const QColor primary(0xE2, 0x00, 0x74);
        const ScannerOverlayPainter base(QRectF(100, 240, 800, 120), primary);
        // A painter with the same window and colour needs no repaint; a window moved by one pixel
        // or another colour does.
        QVERIFY(!ScannerOverlayPainter(QRectF(100, 240, 800, 120), primary).shouldRepaint(base));
        QVERIFY(ScannerOverlayPainter(QRectF(100, 241, 800, 120), primary).shouldRepaint(base));
        QVERIFY(ScannerOverlayPainter(QRectF(100, 240, 800, 120), Qt::red).shouldRepaint(base));
    }
};

QTEST_MAIN(TestScannerScreen)
#include "tst_scanner_screen.moc"
