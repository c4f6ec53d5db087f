// A start without a working camera module fails with its own error through
// the channel, logs why, and leaves the scanner able to try again.

#include "plugins/barcode_scanner/barcode_scanner_channel.h"
#include "plugins/barcode_scanner/scanner/barcode_scanner_handler.h"
#include "plugins/barcode_scanner/scanner/camera_module_loader.h"
#include "plugins/barcode_scanner/scanner/scanner_protocol.h"

#include "tests/support/await.h"

#include "engine/binary_messenger.h"
#include "engine/errors.h"
#include "engine/event_channel.h"
#include "engine/method_channel.h"
#include "engine/texture_registry.h"

#include <QCborMap>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace quorvel::plugins::barcode_scanner;
using namespace quorvel::engine;

namespace {

QString s(const char *text) {
    return QString::fromUtf8(text);
}

// The scanner on its channels with the module looked for among `candidates`.
struct Rig {
    MessageHub hub;
    TextureRegistry textures;
    BarcodeScannerHandler handler;
    MethodChannel app{hub.appSide(), s(kChannel)};
    QObject owner;
    EventSubscription *detections = EventChannel(hub.appSide(), s(kDetectionsChannel)).listen(&owner);
    QSignalSpy streamErrors{detections, &EventSubscription::error};

    explicit Rig(const QStringList &candidates)
        : handler(hub.nativeSide(), &textures, [candidates]() { return loadCameraMachinery(candidates); }) {}

    // The start's error code and message; empty when the camera started.
    QStringList startError() {
        try {
            quorvel::test::await(app.invokeMethod(s(kStart), QCborMap()));
            quorvel::test::await(app.invokeMethod(s(kStop), QCborValue(nullptr)));
        } catch (const PlatformException &e) {
            return {e.code(), e.message()};
        }
        return {};
    }
};

// The warnings of the scanner's logging category while it lives.
class ScannerWarnings {
public:
    ScannerWarnings() { s_previous = qInstallMessageHandler(&capture); }
    ~ScannerWarnings() {
        qInstallMessageHandler(s_previous);
        s_lines.clear();
    }
    const QStringList &lines() const { return s_lines; }

private:
    static void capture(QtMsgType type, const QMessageLogContext &context, const QString &text) {
        if (type == QtWarningMsg && qstrcmp(context.category, "quorvel.plugins.barcode_scanner") == 0)
            s_lines.append(text);
        s_previous(type, context, text);
    }
    static inline QtMessageHandler s_previous = nullptr;
    static inline QStringList s_lines;
};

void copyFile(const QString &from, const QString &to) {
    QVERIFY(QDir().mkpath(QFileInfo(to).path()));
    QVERIFY2(QFile::copy(from, to), qPrintable(from));
}

const QStringList kNoModule{s(native::kNoCameraModule), s(native::kNoCameraModuleMessage)};

} // namespace

using Place = std::function<void(const QString &modulePath)>;
Q_DECLARE_METATYPE(Place)

class TestCameraModuleLoader : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Whatever stands where the module should: the start fails with the
    // module's error (not the camera's, no stream event, no texture), one
    // line says why, and the next start fails the same way.
    void failsWithoutAWorkingModule_data() {
        QTest::addColumn<Place>("place");
        QTest::addColumn<QString>("logged");
        QTest::newRow("no module") << Place([](const QString &) {}) << "Camera module not found";
        QTest::newRow("a file that is no library") << Place([](const QString &path) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a shared object\n");
        }) << "Camera module cannot be loaded";
        QTest::newRow("a library without the entry point") << Place([](const QString &path) {
            copyFile(QStringLiteral(QUORVEL_MODULE_WITHOUT_ENTRY_PATH), path);
        }) << "Camera module has no entry point quorvel_camera_module";
        QTest::newRow("a module of another build") << Place([](const QString &path) {
            copyFile(QStringLiteral(QUORVEL_MODULE_OF_OTHER_BUILD_PATH), path);
        }) << "Camera module of another build";
    }
    void failsWithoutAWorkingModule() {
        QFETCH(Place, place);
        QFETCH(QString, logged);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QStringList candidates = CameraModuleLoader::candidatePaths(dir.path());
        place(candidates.first());
        if (QTest::currentTestFailed())
            return;

        Rig rig(candidates);
        const ScannerWarnings warnings;
        for (int attempt = 1; attempt <= 2; ++attempt) {
            QCOMPARE(rig.startError(), kNoModule);
            QCOMPARE(warnings.lines().size(), attempt);
            QVERIFY2(warnings.lines().last().contains(logged), qPrintable(warnings.lines().last()));
            QVERIFY2(warnings.lines().last().contains(candidates.first()),
                     qPrintable(warnings.lines().last()));
        }
        QVERIFY(!rig.handler.session()->source());
        QVERIFY(!rig.textures.contains(1));
        QCOMPARE(rig.streamErrors.count(), 0);
    }

    // A module that turns up later, here in the installed layout, is opened
    // by the next start, which then gets as far as the system's cameras.
    void triesAgainOnTheNextStart() {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QStringList candidates =
            CameraModuleLoader::candidatePaths(root.filePath(QStringLiteral("bin")));
        QCOMPARE(candidates.size(), 2);
        Rig rig(candidates);
        QCOMPARE(rig.startError(), kNoModule);

        copyFile(QStringLiteral(QUORVEL_CAMERA_MODULE_PATH), candidates.last());
        const QStringList error = rig.startError();
        // Without a camera on this machine the start fails as such.
        QVERIFY2(error.isEmpty() || error.first() == s(kNoCamera), qPrintable(error.join(u' ')));
        QVERIFY(rig.handler.session()->source());
    }
};

QTEST_MAIN(TestCameraModuleLoader)
#include "tst_camera_module_loader.moc"
