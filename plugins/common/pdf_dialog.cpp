/*
 * Opens a non-blocking file dialog for one existing file and answers the waiting method call from
 * the dialog's signals. The answer is the chosen file's description, or null when the user
 * cancels. servePdfDialog shares one PdfDialog among all calls of its channel, so the QPointer
 * that refuses a second dialog lasts between calls. The QPointer turns null once the dialog, set
 * to delete on close, is destroyed.
 */
#include "plugins/common/pdf_dialog.h"

#include "plugins/common/call_args.h"
#include "plugins/common/channel_codes.h"

#include "engine/plugin_registry.h"

#include <QCborMap>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include <memory>

namespace quorvel::plugins {

PickedFile describePickedFile(const QString &path, bool withData) {
    const QFileInfo info(path);
    QCborMap file{
        {QStringLiteral("path"), info.absoluteFilePath()},
        {QStringLiteral("name"), info.fileName()},
        {QStringLiteral("size"), info.size()},
    };
    if (withData) {
        QFile source(path);
        // Reading is tried only when the bytes are asked for. A failure leaves the value empty and
        // carries the system's reason in the error text.
        if (!source.open(QIODevice::ReadOnly))
            return {{}, QStringLiteral("The file could not be read: ") + source.errorString()};
        file.insert(QStringLiteral("bytes"), source.readAll());
    }
    return {file, {}};
}

void PdfDialog::open(QWidget *parent, const Options &options, const engine::MethodResult &result) {
    // A live dialog is still open, so the second request gets already-active and the first call
    // keeps its answer pending.
    if (m_dialog) {
        result.error(QStringLiteral("already-active"), QStringLiteral("A file dialog is already open."));
        return;
    }
    auto *dialog = new QFileDialog(parent, options.title);
    dialog->setObjectName(options.objectName);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilter(options.nameFilter);
    const bool withData = options.withData;
    // The dialog is the connection's context, so the connection ends with the dialog. The result
    // is captured by value to answer after open() has returned.
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [result, withData](const QString &path) {
        const PickedFile picked = describePickedFile(path, withData);
        if (picked.error.isEmpty())
            result.success(picked.value);
        else
            result.error(QStringLiteral("read-error"), picked.error);
    });
    // Cancelling answers with success and null, not with an error.
    QObject::connect(dialog, &QDialog::rejected, dialog, [result]() { result.success(QCborValue(nullptr)); });
    m_dialog = dialog;
    // open() shows the dialog window-modal and returns at once, leaving the call unanswered until
    // one of the signals fires.
    dialog->open();
}

void servePdfDialog(engine::PluginRegistrar *registrar, const QString &channel, const QString &method,
                    const PdfDialog::Options &options) {
    auto dialog = std::make_shared<PdfDialog>();
    // The view is held weakly; once it is gone, the dialog opens with no parent.
    QPointer<QWidget> view = registrar->view();
    engine::MethodChannel(registrar->messenger(), channel)
        .setMethodCallHandler([dialog, view, method, options](const engine::MethodCall &call,
                                                              const engine::MethodResult &result) {
            if (call.method != method) {
                result.notImplemented();
                return;
            }
            CallArgs args(call.arguments);
            PdfDialog::Options chosen = options;
            // An absent flag means false, and a non-bool marks the arguments invalid, which is
            // checked right after.
            chosen.withData = args.flag(QStringLiteral("withData")).value_or(false);
            if (!args.valid()) {
                result.error(QString::fromLatin1(kBadArguments), QStringLiteral("withData must be a flag."));
                return;
            }
            dialog->open(view ? view->window() : nullptr, chosen, result);
        });
}

} // namespace quorvel::plugins
