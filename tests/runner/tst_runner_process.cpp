/*
 * Starts the built runner as a separate process from a temporary directory, with the test app
 * beside it as libApp.so, a broken libApp.so, or none. It checks the output, the exit code and the
 * error line for each case. A separate check reads the runner's dynamic section to show that it
 * loads the App library at run time rather than linking it. The binary paths come from the
 * QUORVEL_RUNNER_PATH and QUORVEL_TEST_APP_PATH macros.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Starts the real program, as a user would, with a stand-in App beside it.
class TestRunnerProcess : public QObject {
    Q_OBJECT
private:
    // Copies the runner into the directory as "quorvel" and, when withApp is set, the test app
    // beside it as libApp.so; an empty result means a copy failed.
    static QString placeRunner(const QTemporaryDir &dir, bool withApp) {
        const QString runner = dir.filePath(QStringLiteral("quorvel"));
        if (!QFile::copy(QStringLiteral(QUORVEL_RUNNER_PATH), runner))
            return {};
        if (withApp &&
            !QFile::copy(QStringLiteral(QUORVEL_TEST_APP_PATH), dir.filePath(QStringLiteral("libApp.so"))))
            return {};
        return runner;
    }

private Q_SLOTS:
    void runsTheAppAndQuitsWhenTheWindowCloses() {
        QTemporaryDir dir;
        const QString runner = placeRunner(dir, true);
        QVERIFY(!runner.isEmpty());
        QProcess process;
        process.start(runner, {});
        QVERIFY(process.waitForStarted());
        // The process only ends once the test app closes its window, about 100 ms after the round
        // trip; 60 seconds is an upper bound for a hung run.
        QVERIFY2(process.waitForFinished(60000), "the program did not quit after its window closed");
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        // On failure the message also includes stderr, where the reason for a failed round trip
        // would appear.
        QVERIFY2(out.contains(QStringLiteral("roundtrip ok")),
                 qPrintable(out + QString::fromUtf8(process.readAllStandardError())));
        QVERIFY2(out.contains(QStringLiteral("window visible 1")), qPrintable(out));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
    }

    void missingAppStopsWithOneLine() {
        QTemporaryDir dir;
        const QString runner = placeRunner(dir, false);
        QVERIFY(!runner.isEmpty());
        QProcess process;
        process.start(runner, {});
        QVERIFY(process.waitForFinished(60000));
        // A missing library ends the program with exit code 1 and one line on stderr that names
        // the full path it looked for.
        QCOMPARE(process.exitCode(), 1);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(err.contains(QStringLiteral("quorvel: App library not found: ") +
                              dir.filePath(QStringLiteral("libApp.so"))),
                 qPrintable(err));
    }

    void brokenAppStopsWithOneLine() {
        QTemporaryDir dir;
        const QString runner = placeRunner(dir, false);
        QFile broken(dir.filePath(QStringLiteral("libApp.so")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // Text in place of an ELF file, so the library is found but cannot be loaded, which gives
        // a different message from the missing case.
        broken.write("not a library");
        broken.close();
        QProcess process;
        process.start(runner, {});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 1);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(err.contains(QStringLiteral("App library cannot be loaded: ") + broken.fileName()),
                 qPrintable(err));
    }

    void runnerDoesNotLinkApp() {
        QProcess readelf;
        // readelf -d lists the dynamic section, where each linked library appears as a NEEDED
        // entry.
        readelf.start(QStringLiteral("readelf"), {QStringLiteral("-d"), QStringLiteral(QUORVEL_RUNNER_PATH)});
        QVERIFY(readelf.waitForFinished());
        const QString dynamic = QString::fromUtf8(readelf.readAllStandardOutput());
        // Making sure NEEDED entries were printed at all keeps the final check from passing on
        // empty or failed output.
        QVERIFY(dynamic.contains(QStringLiteral("(NEEDED)")));
        QVERIFY(dynamic.contains(QStringLiteral("libquorvel_engine")));
        QVERIFY2(!dynamic.contains(QStringLiteral("libApp")), qPrintable(dynamic));
    }
};

// No QApplication is needed, since this test only starts other processes.
QTEST_GUILESS_MAIN(TestRunnerProcess)
#include "tst_runner_process.moc"
