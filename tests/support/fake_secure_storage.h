#pragma once

// Test-only: an in-memory native half of the secure store on its real
// channel name, installed on the native side of a message hub.

#include "engine/method_channel.h"

#include <QCborMap>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace quorvel::engine {
class BinaryMessenger;
}

namespace quorvel::test {

class FakeSecureStorage {
public:
    explicit FakeSecureStorage(engine::BinaryMessenger *nativeSide);
    ~FakeSecureStorage();
    FakeSecureStorage(const FakeSecureStorage &) = delete;
    FakeSecureStorage &operator=(const FakeSecureStorage &) = delete;

    QHash<QString, QString> values;
    // "write access_token", "read access_token", "delete x", "deleteAll", in arrival order.
    QStringList calls;
    // The option set of the last call.
    QCborMap lastOptions;
    // While set, every call fails with the store's error code.
    bool failing = false;
    // While set, calls are recorded and never answered, as by a keychain job
    // that never finishes. They stay unanswered until the fake goes away.
    bool unanswering = false;
    int unansweredCount() const { return int(m_unanswered.size()); }
    // While set, reads are answered only by releaseOneRead(), oldest first.
    bool holdReads = false;
    int heldReadCount() const { return int(m_heldReads.size()); }
    void releaseOneRead();
    int readCount() const;

private:
    engine::BinaryMessenger *m_native;
    QList<std::pair<engine::MethodResult, QString>> m_heldReads;
    QList<engine::MethodResult> m_unanswered;
};

} // namespace quorvel::test
