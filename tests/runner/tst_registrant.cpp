/*
 * Checks the generated plug-in table: its key order, that MainWindow registers every entry exactly
 * once during construction, and that running the registrant again adds nothing. The repeat call is
 * expected to log one "second registration" warning per plug-in, and ignoreMessage declares each
 * of them in advance.
 */
#include "engine/engine.h"
#include "engine/view_controller.h"
#include "runner/generated_plugin_registrant.h"
#include "runner/main_window.h"

#include <QTest>

using namespace quorvel;

class TestRegistrant : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void orderOfTheTable() {
        const QStringList expected{
            QStringLiteral("DeviceInfoPlugin"),     QStringLiteral("FilePickerPlugin"),
            QStringLiteral("FileSelectorPlugin"),   QStringLiteral("PushCorePlugin"),
            QStringLiteral("PushMessagingPlugin"),  QStringLiteral("SecureStoragePlugin"),
            QStringLiteral("BarcodeScannerPlugin"), QStringLiteral("DisplayQueryPlugin"),
            QStringLiteral("PreferencesPlugin"),    QStringLiteral("UrlLauncherPlugin"),
            QStringLiteral("WindowManagerPlugin")};
        // The order is checked, not just membership, because registration follows this list.
        QCOMPARE(runner::generatedPluginKeys(), expected);

        // The main window registers them during its set-up, each once.
        runner::MainWindow window;
        QCOMPARE(window.viewController()->engine()->pluginKeys(), expected);
        QCOMPARE(window.centralWidget(), window.viewController());
        // The window must open at the size of the runner's initial frame.
        QCOMPARE(window.geometry().size(), runner::MainWindow::initialFrame().size());

        // A second run registers nothing more.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("second registration")));
        for (int i = 1; i < expected.size(); ++i)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("second registration")));
        runner::RegisterGeneratedPlugins(window.viewController());
        // The key list is unchanged, so the second run added no duplicates.
        QCOMPARE(window.viewController()->engine()->pluginKeys(), expected);
    }
};

QTEST_MAIN(TestRegistrant)
#include "tst_registrant.moc"
