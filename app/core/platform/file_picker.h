#pragma once

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quorvel::engine {
class BinaryMessenger;
}

namespace quorvel::app {

struct PickedFile {
    QString path; // absolute
    QString name; // last path component, with its extension
    qint64 size = 0;
    std::optional<QByteArray> bytes; // only when asked for
};

// Application half of the file picker and of the system's file-open panel:
// both let the user choose one PDF document and give none when the user
// cancels. Failures arrive as engine::PlatformException ("already-active",
// "read-error") or engine::MissingPluginException.
class FilePicker {
public:
    // On Platform::messenger().
    FilePicker();
    explicit FilePicker(engine::BinaryMessenger *messenger);

    QCoro::Task<std::optional<PickedFile>> pickPdf(bool withData = false) const;      // the file picker
    QCoro::Task<std::optional<PickedFile>> openPdfPanel(bool withData = false) const; // the file-open panel

private:
    engine::BinaryMessenger *m_messenger;
};

} // namespace quorvel::app
