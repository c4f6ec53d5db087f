// The plug-in's registration makes nothing of Qt Multimedia: its backend
// (GStreamer on Linux) loads once the scanner starts for the first time.
// A program of its own, so that no other test has loaded the backend before.

#include "plugins/barcode_scanner/barcode_scanner_channel.h"
#include "plugins/barcode_scanner/barcode_scanner_plugin.h"

#include "tests/support/await.h"

#include "engine/binary_messenger.h"
#include "engine/errors.h"
#include "engine/method_channel.h"
#include "engine/plugin_registry.h"
#include "engine/texture_registry.h"

#include <QCborMap>
#include <QFile>
#include <QTest>

using namespace quorvel::engine;

namespace {

class Registrar final : public PluginRegistrar {
public:
    MessageHub hub;
    mutable TextureRegistry registry;
    QString key() const override {
        return QString::fromLatin1(quorvel::plugins::barcode_scanner::kPluginKey);
    }
    BinaryMessenger *messenger() const override { return hub.nativeSide(); }
    TextureRegistry *textures() const override { return &registry; }
    QWidget *view() const override { return nullptr; }
    void addApplicationEventListener(ApplicationEventListener *) override {}
};

// Whether a Qt Multimedia backend or GStreamer is mapped into this process.
bool mediaBackendLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    const QByteArray all = maps.readAll();
    return all.contains("mediaplugin") || all.contains("libgst");
}

} // namespace

class TestScannerRegistration : public QObject {
    Q_OBJECT
private slots:
    void registrationLoadsNoMediaBackend() {
        QVERIFY(!mediaBackendLoaded());
        Registrar registrar;
        quorvel::plugins::registerBarcodeScannerPlugin(&registrar);
        QVERIFY(!mediaBackendLoaded());

        // The first start looks for the system's cameras, which loads it.
        MethodChannel app(registrar.hub.appSide(),
                          QString::fromLatin1(quorvel::plugins::barcode_scanner::kChannel));
        try {
            quorvel::test::await(
                app.invokeMethod(QString::fromLatin1(quorvel::plugins::barcode_scanner::kStart), QCborMap()));
            quorvel::test::await(app.invokeMethod(
                QString::fromLatin1(quorvel::plugins::barcode_scanner::kStop), QCborValue(nullptr)));
        } catch (const PlatformException &) {
            // No camera on this machine.
        }
        QVERIFY(mediaBackendLoaded());
    }
};

QTEST_MAIN(TestScannerRegistration)
#include "tst_scanner_registration.moc"
