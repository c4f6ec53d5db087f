/*
 * Gives the file picker and the file-open panel one call path and one reader, which differ only in
 * channel and method names. Both send a map holding the withData flag under the file picker's
 * argument key, the panel's channel included, and read null or a picked file back.
 */
#include "app/core/platform/file_picker.h"

#include "app/core/platform/platform.h"
#include "app/core/platform/platform_call.h"
#include "plugins/file_picker/file_picker_channel.h"
#include "plugins/file_selector/file_selector_channel.h"

#include <QCborMap>

namespace quorvel::app {

namespace {

namespace fp = plugins::file_picker;

// null for a cancelled choice, else {path, name, size, bytes?}.
std::optional<std::optional<PickedFile>> readPicked(const QCborValue &reply) {
    // The outer optional tells whether the reply had a valid shape, and the inner one whether a
    // file was chosen. A null reply counts as a valid cancel: it is a present outer holding an
    // empty inner, so callAndRead does not throw bad-reply.
    if (reply.isNull())
        return std::optional<PickedFile>();
    const QCborMap map = reply.toMap();
    const QCborValue path = map.value(QLatin1String(fp::kResultPath));
    const QCborValue name = map.value(QLatin1String(fp::kResultName));
    const QCborValue size = map.value(QLatin1String(fp::kResultSize));
    const QCborValue bytes = map.value(QLatin1String(fp::kResultBytes));
    // The bytes may be absent, which reads as undefined, or a byte string. Any other type rejects
    // the whole reply.
    if (!path.isString() || !name.isString() || !size.isInteger() ||
        !(bytes.isUndefined() || bytes.isByteArray()))
        return std::nullopt;
    PickedFile file{path.toString(), name.toString(), size.toInteger(), std::nullopt};
    if (bytes.isByteArray())
        file.bytes = bytes.toByteArray();
    return std::optional<PickedFile>(file);
}

QCoro::Task<std::optional<PickedFile>> choose(engine::BinaryMessenger *messenger, const char *channel,
                                              const char *method, bool withData) {
    // withData asks the native half to include the file's contents as bytes.
    return platform_call::callAndRead<std::optional<PickedFile>>(
        messenger, QString::fromLatin1(channel), QString::fromLatin1(method),
        QCborMap{{QLatin1String(fp::kArgWithData), withData}}, readPicked);
}

} // namespace

FilePicker::FilePicker()
    : FilePicker(Platform::messenger()) {}

FilePicker::FilePicker(engine::BinaryMessenger *messenger)
    : m_messenger(messenger) {}

QCoro::Task<std::optional<PickedFile>> FilePicker::pickPdf(bool withData) const {
    return choose(m_messenger, fp::kChannel, fp::kPickPdf, withData);
}

QCoro::Task<std::optional<PickedFile>> FilePicker::openPdfPanel(bool withData) const {
    return choose(m_messenger, plugins::file_selector::kChannel, plugins::file_selector::kOpenPdf, withData);
}

} // namespace quorvel::app
