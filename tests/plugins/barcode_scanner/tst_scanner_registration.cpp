// The plug-in's registration maps nothing of the camera machinery: Qt
// Multimedia, ZXing and the media backend (GStreamer on Linux) come with the
// camera module, which the first start opens. A program of its own, so that
// no other test has loaded any of them before.
//
// The test program lies in the build's bin/ folder beside the module, as
// the program does, so the plug-in finds it the way the product does (beside
// the executable); the module's own path serves only to see in the maps that
// it was this one that loaded.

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
#include <QFileInfo>
#include <QTest>

using namespace quorvel::engine;
namespace bs = quorvel::plugins::barcode_scanner;

namespace {

class Registrar final : public PluginRegistrar {
public:
    MessageHub hub;
    mutable TextureRegistry registry;
    QString key() const override { return QString::fromLatin1(bs::kPluginKey); }
    BinaryMessenger *messenger() const override { return hub.nativeSide(); }
    TextureRegistry *textures() const override { return &registry; }
    QWidget *view() const override { return nullptr; }
    void addApplicationEventListener(ApplicationEventListener *) override {}
};

QByteArray modulePath() {
    return QFileInfo(QStringLiteral(QUORVEL_CAMERA_MODULE_PATH)).canonicalFilePath().toUtf8();
}

// The pieces of the camera machinery that are mapped into this process.
QByteArrayList mappedMachinery() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        qFatal("/proc/self/maps cannot be read");
    const QByteArray all = maps.readAll();
    QByteArrayList found;
    for (const QByteArray &piece : {QByteArray("libQt6Multimedia"), QByteArray("libZXing"),
                                    QByteArray("mediaplugin"), QByteArray("libgst"), modulePath()})
        if (all.contains(piece))
            found.append(piece);
    return found;
}

} // namespace

class TestScannerRegistration : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstStartLoadsTheCameraModule() {
        QVERIFY2(!modulePath().isEmpty(), "the camera module is not built");
        QCOMPARE(mappedMachinery().join(' '), QByteArray());
        Registrar registrar;
        quorvel::plugins::registerBarcodeScannerPlugin(&registrar);
        QCOMPARE(mappedMachinery().join(' '), QByteArray());

        // The first start opens the module, which looks for the system's
        // cameras. Without one here the start fails as such, leaving no
        // texture behind; a missing module would fail it otherwise.
        MethodChannel app(registrar.hub.appSide(), QString::fromLatin1(bs::kChannel));
        try {
            const QCborMap info =
                quorvel::test::await(app.invokeMethod(QString::fromLatin1(bs::kStart), QCborMap())).toMap();
            QVERIFY(
                registrar.registry.contains(info.value(QString::fromLatin1(bs::kKeyTextureId)).toInteger()));
            quorvel::test::await(app.invokeMethod(QString::fromLatin1(bs::kStop), QCborValue(nullptr)));
        } catch (const PlatformException &e) {
            QCOMPARE(e.code(), QString::fromLatin1(bs::kNoCamera));
            QCOMPARE(e.message(), QString::fromUtf8(bs::kNoCameraMessage));
        }
        QVERIFY(!registrar.registry.contains(1));
        const QByteArrayList mapped = mappedMachinery();
        QVERIFY2(mapped.contains(modulePath()), mapped.join(' '));
        QVERIFY(mapped.contains("libQt6Multimedia"));
        QVERIFY(mapped.contains("libZXing"));
        QVERIFY(mapped.contains("mediaplugin") || mapped.contains("libgst"));
    }
};

QTEST_MAIN(TestScannerRegistration)
#include "tst_scanner_registration.moc"
