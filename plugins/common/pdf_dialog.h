#pragma once

#include "engine/method_channel.h"

#include <QCborValue>
#include <QPointer>
#include <QString>

class QFileDialog;
class QWidget;

namespace quorvel::engine {
class PluginRegistrar;
}

namespace quorvel::plugins {

// The answer for a chosen file: {path, name, size, bytes?}, or an error
// text when the bytes were asked for and cannot be read.
struct PickedFile {
    QCborValue value;
    QString error;
};
PickedFile describePickedFile(const QString &path, bool withData);

// Lets the user choose one PDF document in a file dialog over the window.
// The dialog is window-modal but never blocks the event loop: the call is
// answered from the dialog's signals, with null when the user cancels. One
// dialog at a time; a second request while one is open is refused.
class PdfDialog {
public:
    struct Options {
        QString title;
        QString nameFilter;
        QString objectName;
        bool withData = false;
    };
    void open(QWidget *parent, const Options &options, const engine::MethodResult &result);

private:
    QPointer<QFileDialog> m_dialog;
};

// Serves `method` of `channel` with a PdfDialog over the registrar's window:
// the call takes {withData?: flag} and answers as PdfDialog::open.
void servePdfDialog(engine::PluginRegistrar *registrar, const QString &channel, const QString &method,
                    const PdfDialog::Options &options);

} // namespace quorvel::plugins
