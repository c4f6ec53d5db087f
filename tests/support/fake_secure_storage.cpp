/*
 * Serves the secure-storage channel from the public values hash. It records each call and the
 * options of the last one before it decides how to answer. The switches are checked in a fixed
 * order: unanswering keeps the reply, then failing answers with the store's error, and only after
 * that does the method act. holdReads also parks reads until releaseOneRead answers them one at a
 * time, using the values present at release.
 */
#include "tests/support/fake_secure_storage.h"

#include "engine/binary_messenger.h"
#include "engine/method_channel.h"
#include "plugins/secure_storage/secure_storage_channel.h"

namespace quorvel::test {

namespace ss = plugins::secure_storage;

FakeSecureStorage::FakeSecureStorage(engine::BinaryMessenger *nativeSide)
    : m_native(nativeSide) {
    engine::MethodChannel(nativeSide, QString::fromLatin1(ss::kChannel))
        .setMethodCallHandler([this](const engine::MethodCall &call, const engine::MethodResult &result) {
            const QCborMap args = call.arguments.toMap();
            const QString key = args.value(QLatin1String("key")).toString();
            // Overwritten on every call, even calls that fail or stay unanswered; a call without
            // options leaves an empty map.
            lastOptions = args.value(QLatin1String("options")).toMap();
            calls.append(call.method == QLatin1String(ss::kDeleteAll) ? call.method
                                                                      : call.method + u' ' + key);
            // unanswering takes priority over failing and holdReads: the reply is kept and never
            // given.
            if (unanswering) {
                m_unanswered.append(result);
                return;
            }
            if (failing) {
                result.error(QString::fromLatin1(ss::kStoreError), QStringLiteral("Schlüsselbund gesperrt"));
                return;
            }
            if (call.method == QLatin1String(ss::kWrite)) {
                // A value that isn't text is stored as an empty string, because
                // QCborValue::toString gives that for non-text values.
                values.insert(key, args.value(QLatin1String("value")).toString());
                result.success();
            } else if (call.method == QLatin1String(ss::kRead)) {
                if (holdReads) {
                    m_heldReads.append({result, key});
                    return;
                }
                const auto it = values.constFind(key);
                // A missing key is answered with null, not an error.
                result.success(it == values.constEnd() ? QCborValue(nullptr) : QCborValue(*it));
            } else if (call.method == QLatin1String(ss::kDelete)) {
                values.remove(key);
                result.success();
            } else if (call.method == QLatin1String(ss::kDeleteAll)) {
                values.clear();
                result.success();
            } else {
                result.notImplemented();
            }
        });
}

void FakeSecureStorage::releaseOneRead() {
    if (m_heldReads.isEmpty())
        return;
    // The oldest held read goes first. Its value is looked up now, so a write made while the read
    // was held is what the read returns.
    const auto [result, key] = m_heldReads.takeFirst();
    const auto it = values.constFind(key);
    result.success(it == values.constEnd() ? QCborValue(nullptr) : QCborValue(*it));
}

int FakeSecureStorage::readCount() const {
    int count = 0;
    for (const QString &call : calls) {
        // Counts by the recorded text, so held, failed and unanswered reads are counted too.
        if (call.startsWith(QLatin1String(ss::kRead) + u' '))
            ++count;
    }
    return count;
}

FakeSecureStorage::~FakeSecureStorage() {
    engine::MethodChannel(m_native, QString::fromLatin1(ss::kChannel)).setMethodCallHandler({});
}

} // namespace quorvel::test
