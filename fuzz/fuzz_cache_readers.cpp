// The readers of the stored texts of the offline copies and the offline
// queue on arbitrary text: a value, none, or FormatError / TypeError, never
// anything else. A queue that reads stores and reads back the same entries,
// and any value that reads is written and read back unchanged.

#include "app/core/cache/cache_forms.h"
#include "app/core/model/errors.h"
#include "app/core/queue/sync_queue_form.h"
#include "fuzz/json_round_trip.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>
#include <functional>

using namespace quorvel::app;

namespace {

void expectStoredFormErrorsOnly(const std::function<void()> &read) {
    try {
        read();
    } catch (const FormatError &) {
    } catch (const TypeError &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::optional<QString> stored =
        QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString key = QStringLiteral("fuzz_cache");
    quorvel::fuzz::readAndRoundTrip(QStringView(*stored));

    expectStoredFormErrorsOnly([&] { cache_forms::readList(stored, key); });
    expectStoredFormErrorsOnly([&] { cache_forms::readObject(stored, key); });
    expectStoredFormErrorsOnly([&] { cache_forms::readObjectOrNull(stored, key); });
    expectStoredFormErrorsOnly([&] { cache_forms::readAnyText(stored); });
    if (cache_forms::readFlag(stored, false) != (*stored == QLatin1String("true")))
        std::abort();

    expectStoredFormErrorsOnly([&] {
        const QList<QCborMap> queue = decodeSyncQueue(stored);
        for (const QCborMap &entry : queue)
            expectStoredFormErrorsOnly([&] { queuedServiceEntryFromJson(entry); });
        QString encoded;
        try {
            encoded = encodeSyncQueue(queue);
        } catch (const ArgumentError &) {
            // A number literal beyond the double range reads as infinity,
            // which JSON cannot hold: the writer refuses it.
            return;
        }
        // What is stored once reads back and stores again as the same text,
        // entry for entry.
        const QList<QCborMap> again = decodeSyncQueue(encoded);
        if (again.size() != queue.size() || encodeSyncQueue(again) != encoded)
            std::abort();
    });
    return 0;
}
