/*
 * Registers the file selector plug-in by handing the shared PDF dialog helper the channel name,
 * the open-PDF method name and three dialog strings, the last being the dialog's object name from
 * the channel contract.
 */
#include "plugins/file_selector/file_selector_plugin.h"

#include "plugins/common/pdf_dialog.h"
#include "plugins/file_selector/file_selector_channel.h"

namespace quorvel::plugins {

void registerFileSelectorPlugin(engine::PluginRegistrar *registrar) {
    servePdfDialog(registrar, QString::fromLatin1(file_selector::kChannel),
                   QString::fromLatin1(file_selector::kOpenPdf),
                   {QStringLiteral("Datei öffnen"), QStringLiteral("PDF (*.pdf)"),
                    QString::fromLatin1(file_selector::kDialogObjectName)});
}

} // namespace quorvel::plugins
