// The scanner for the gallery: with a still camera picture, and in its error
// view. A small native half on a hub of its own stands in for the camera.

#include "app/employee/scanner/barcode_scanner_controller.h"
#include "app/employee/scanner/scanner_screen.h"
#include "plugins/barcode_scanner/barcode_scanner_channel.h"
#include "toolkit/navigation/navigator.h"
#include "tools/gallery/gallery_registry.h"

#include "engine/binary_messenger.h"
#include "engine/event_channel.h"
#include "engine/method_channel.h"
#include "engine/texture_registry.h"

#include <QCborMap>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>

namespace {

using namespace quorvel;
using gallery::GalleryContext;
namespace bs = plugins::barcode_scanner;

// A device label on a grey housing, as a camera would see it.
QImage stillFrame() {
    // Paints a 1280 by 720 picture of a label with bars and a printed serial, the same size the
    // start reply reports.
    QImage image(1280, 720, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient housing(0, 0, 1280, 720);
    housing.setColorAt(0, QColor(0x5A, 0x60, 0x66));
    housing.setColorAt(1, QColor(0x2E, 0x32, 0x36));
    painter.fillRect(image.rect(), housing);
    const QRect label(340, 250, 600, 220);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xF4, 0xF4, 0xF0));
    painter.drawRoundedRect(label, 10, 10);
    // A fixed seed draws the same bars on every run.
    QRandomGenerator bars(4711);
    // Each bar is 2, 4, 6 or 8 pixels wide and is followed by a gap of 2, 4 or 6 pixels. Bars
    // start 40 pixels inside the label's left edge and stop 40 inside its right.
    for (int x = label.left() + 40; x < label.right() - 40;) {
        const int width = 2 + int(bars.bounded(4)) * 2;
        painter.fillRect(QRect(x, label.top() + 40, width, 110), Qt::black);
        x += width + 2 + int(bars.bounded(3)) * 2;
    }
    QFont font(QStringLiteral("Roboto Mono"));
    font.setPixelSize(26);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(label.left(), label.top() + 160, label.width(), 40), Qt::AlignCenter,
                     QStringLiteral("SNR-4711-0815"));
    return image;
}

// A message hub whose native side answers the scanner's method and detection channels, with its
// own texture registry; the controller is given the app side.
struct StandIn {
    engine::MessageHub hub;
    engine::TextureRegistry textures;
    qint64 texture = 0;

    explicit StandIn(bool cameraWorks) {
        engine::MethodChannel(hub.nativeSide(), QLatin1String(bs::kChannel))
            .setMethodCallHandler([this, cameraWorks](const engine::MethodCall &call,
                                                      const engine::MethodResult &r) {
                // Every method other than start gets an empty success reply.
                if (call.method != QLatin1String(bs::kStart)) {
                    r.success();
                    return;
                }
                // With the camera broken, start fails with the no-camera code and message, which
                // the screen shows in its error view.
                if (!cameraWorks) {
                    r.error(QLatin1String(bs::kNoCamera), QString::fromUtf8(bs::kNoCameraMessage));
                    return;
                }
                // The texture is registered on the first start and reused after that; each start
                // publishes the still frame again.
                if (texture == 0)
                    texture = textures.registerTexture();
                textures.publishFrame(texture, stillFrame());
                r.success(
                    QCborMap{{QLatin1String(bs::kKeyTextureId), texture},
                             {QLatin1String(bs::kKeySize), QCborMap{{QLatin1String(bs::kKeyWidth), 1280},
                                                                    {QLatin1String(bs::kKeyHeight), 720}}},
                             {QLatin1String(bs::kKeyTorchAvailable), true}});
            });
        // Listening succeeds but no event is ever sent, so the gallery screen never detects a
        // code.
        engine::StreamHandler stream;
        stream.onListen = [](const QCborValue &,
                             const engine::EventSink &) -> std::optional<engine::StreamError> {
            return std::nullopt;
        };
        engine::EventChannel(hub.nativeSide(), QLatin1String(bs::kDetectionsChannel))
            .setStreamHandler(stream);
    }
};

// Function statics: each of the two is built on first use and then kept, so every gallery opening
// reuses its hub and texture.
StandIn &standIn(bool cameraWorks) {
    static StandIn working(true);
    static StandIn broken(false);
    return cameraWorks ? working : broken;
}

// The screen takes over the controller, which talks to the chosen hub's app side; the push expects
// no result.
void showScanner(const GalleryContext &c, bool cameraWorks) {
    StandIn &camera = standIn(cameraWorks);
    c.show(new QWidget);
    c.navigator()->push(
        new app::ScannerScreen(new app::BarcodeScannerController(camera.hub.appSide(), &camera.textures)),
        toolkit::ResultCallback());
}

} // namespace

// Registers the working and the failing camera screens.
QUORVEL_GALLERY_SCREEN(scanner, [](const GalleryContext &c) { showScanner(c, true); });

QUORVEL_GALLERY_SCREEN(scanner_error, [](const GalleryContext &c) { showScanner(c, false); });
