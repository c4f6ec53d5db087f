/*
 * Drives the App-side FilePicker's two ways of choosing a PDF, the file picker and the file-open
 * panel, against their real native halves on a PluginHost whose window is shown. Each test starts
 * a choose call as a coroutine task and waits for the plugin's QFileDialog to appear under the
 * host window with the plugin's object name. It then accepts, rejects or deletes that dialog and
 * awaits the task's result. A fresh host per test, made in init and dropped in cleanup, keeps
 * dialogs and registrations from carrying over; the sample PDF is written once into a temporary
 * directory.
 */
#include "app/core/platform/file_picker.h"
#include "engine/errors.h"
#include "plugins/file_picker/file_picker_channel.h"
#include "plugins/file_picker/file_picker_plugin.h"
#include "plugins/file_selector/file_selector_channel.h"
#include "plugins/file_selector/file_selector_plugin.h"

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "tests/plugins/plugin_host.h"
#include "tests/support/await.h"

#include <functional>
#include <memory>

using namespace quorvel;
using quorvel::test::await;

namespace {
using Choose =
    std::function<QCoro::Task<std::optional<app::PickedFile>>(const app::FilePicker &, bool withData)>;
}

// The file picker and the file-open panel, driven through their real
// dialogs over a real window.
class TestFilePicker : public QObject {
    Q_OBJECT
private:
    // Recreated for each test function; destroying it in cleanup also destroys any dialog still
    // parented under its window.
    std::unique_ptr<test::PluginHost> m_host;
    QTemporaryDir m_dir;
    // Path of the sample file, whose upper-case .PDF suffix the picked name must keep unchanged.
    QString m_pdf;

    // QTRY_VERIFY returns from its enclosing function on failure, so it sits in an immediately
    // called lambda; on timeout the lambda returns, dialog stays null and the caller's QVERIFY
    // fails.
    QFileDialog *openDialog(const QString &objectName) const {
        QFileDialog *dialog = nullptr;
        // The dialog opens when the native half receives the call.
        [&] {
            QTRY_VERIFY((dialog = m_host->window.findChild<QFileDialog *>(objectName)));
        }();
        return dialog;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_pdf = m_dir.filePath(QStringLiteral("Abrechnung.PDF"));
        QFile file(m_pdf);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 23 bytes in all (8 for the header mark, 1 space, 14 for the word), the exact size and
        // content choosesOnePdfOrNone expects back.
        file.write("%PDF-1.4 Lohnabrechnung");
    }

    void init() {
        m_host = std::make_unique<test::PluginHost>();
        m_host->add(plugins::file_picker::kPluginKey, plugins::registerFilePickerPlugin);
        m_host->add(plugins::file_selector::kPluginKey, plugins::registerFileSelectorPlugin);
        m_host->window.show();
    }
    void cleanup() { m_host.reset(); }

    void choosesOnePdfOrNone_data() {
        QTest::addColumn<Choose>("choose");
        QTest::addColumn<QString>("dialogName");
        QTest::addColumn<bool>("withData");
        QTest::addColumn<bool>("cancel");
        // Both choosers are wrapped to one signature so a single test body covers picker and
        // panel; rows vary whether bytes are requested and whether the user cancels.
        const Choose picker = [](const app::FilePicker &p, bool data) {
            return p.pickPdf(data);
        };
        const Choose panel = [](const app::FilePicker &p, bool data) {
            return p.openPdfPanel(data);
        };
        const QString pickerName = QString::fromLatin1(plugins::file_picker::kDialogObjectName);
        const QString panelName = QString::fromLatin1(plugins::file_selector::kDialogObjectName);
        QTest::newRow("file picker") << picker << pickerName << false << false;
        QTest::newRow("file picker with bytes") << picker << pickerName << true << false;
        QTest::newRow("file picker cancelled") << picker << pickerName << true << true;
        QTest::newRow("file-open panel") << panel << panelName << false << false;
        QTest::newRow("file-open panel with bytes") << panel << panelName << true << false;
        QTest::newRow("file-open panel cancelled") << panel << panelName << false << true;
    }

    void choosesOnePdfOrNone() {
        QFETCH(Choose, choose);
        QFETCH(QString, dialogName);
        QFETCH(bool, withData);
        QFETCH(bool, cancel);
        // QCoro tasks start at once, so the call reaches the native half and its dialog opens
        // before openDialog looks for it.
        QCoro::Task<std::optional<app::PickedFile>> choosing =
            choose(app::FilePicker(m_host->app()), withData);
        QFileDialog *dialog = openDialog(dialogName);
        QVERIFY(dialog);
        QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
        QVERIFY(dialog->nameFilters().join(QLatin1Char(' ')).contains(QStringLiteral("*.pdf")));
        // Opened with open(), never exec(): modal to the window, no loop of its own.
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);

        if (cancel) {
            dialog->reject();
            // Rejecting gives an empty optional, not an exception.
            QCOMPARE(await(std::move(choosing)), std::nullopt);
            return;
        }
        // As the user types it into the dialog's file name field.
        auto *fileName = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(fileName);
        fileName->setText(m_pdf);
        // accept() reads the typed file name; the QVERIFY checks that the slot was found and
        // invoked.
        QVERIFY(QMetaObject::invokeMethod(dialog, "accept"));
        const std::optional<app::PickedFile> picked = await(std::move(choosing));
        QVERIFY(picked);
        QCOMPARE(picked->path, m_pdf);
        QCOMPARE(picked->name, QStringLiteral("Abrechnung.PDF"));
        QCOMPARE(picked->size, qint64(23));
        // bytes is filled only when withData was asked for, otherwise it stays empty even though
        // the file was chosen.
        QCOMPARE(picked->bytes,
                 withData ? std::optional<QByteArray>("%PDF-1.4 Lohnabrechnung") : std::nullopt);
    }

    void oneDialogAtATime() {
        const app::FilePicker picker(m_host->app());
        // The first call's dialog stays open while the second call is made.
        QCoro::Task<std::optional<app::PickedFile>> first = picker.pickPdf();
        QFileDialog *dialog = openDialog(QString::fromLatin1(plugins::file_picker::kDialogObjectName));
        QVERIFY(dialog);
        // A second call while a dialog is open is refused at once with already-active, and the
        // first call still ends normally once its dialog is rejected.
        try {
            await(picker.pickPdf());
            QFAIL("expected PlatformException");
        } catch (const engine::PlatformException &e) {
            QCOMPARE(e.code(), QStringLiteral("already-active"));
        }
        dialog->reject();
        QCOMPARE(await(std::move(first)), std::nullopt);
    }

    void windowGoneWhileTheDialogIsOpen() {
        // The call still ends, with an error, when the dialog goes with its window.
        QCoro::Task<std::optional<app::PickedFile>> choosing = app::FilePicker(m_host->app()).openPdfPanel();
        QFileDialog *dialog = openDialog(QString::fromLatin1(plugins::file_selector::kDialogObjectName));
        QVERIFY(dialog);
        // The dialog is destroyed without being accepted or rejected, so no finished signal gives
        // a result; await must still return, by throwing.
        delete dialog;
        QVERIFY_THROWS_EXCEPTION(engine::PlatformException, await(std::move(choosing)));
    }
};

QTEST_MAIN(TestFilePicker)
#include "tst_file_picker.moc"
