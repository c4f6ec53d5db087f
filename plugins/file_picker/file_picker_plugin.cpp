/*
 * Registers the file picker channel by serving pickPdf with the shared PDF dialog, titled,
 * filtered to *.pdf and named for tests.
 */
#include "plugins/file_picker/file_picker_plugin.h"

#include "plugins/common/pdf_dialog.h"
#include "plugins/file_picker/file_picker_channel.h"

namespace quorvel::plugins {

void registerFilePickerPlugin(engine::PluginRegistrar *registrar) {
    // withData keeps its default here, because each call sets it from its own arguments.
    servePdfDialog(registrar, QString::fromLatin1(file_picker::kChannel),
                   QString::fromLatin1(file_picker::kPickPdf),
                   {QStringLiteral("PDF-Dokument auswählen"), QStringLiteral("PDF-Dokumente (*.pdf)"),
                    QString::fromLatin1(file_picker::kDialogObjectName)});
}

} // namespace quorvel::plugins
