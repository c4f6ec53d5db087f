#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

namespace quorvel::engine {
class BinaryMessenger;
}

namespace quorvel::app {

// Application half of the secure key-value store. Every call passes the same
// fixed option set; a failure of the store arrives as engine::PlatformException.
// A call that the store does not answer within the timeout fails with
// engine::PlatformException kTimeoutCode, so a stuck keychain job never keeps
// its caller (and everything queued behind that caller) waiting for ever.
class SecureStorage {
public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{10000};
    static constexpr char kTimeoutCode[] = "store-timeout";

    // On Platform::messenger().
    SecureStorage();
    explicit SecureStorage(engine::BinaryMessenger *messenger,
                           std::chrono::milliseconds timeout = kDefaultTimeout);

    QCoro::Task<> write(QString key, QString value) const;
    QCoro::Task<std::optional<QString>> read(QString key) const; // none for an absent key
    QCoro::Task<> remove(QString key) const;
    QCoro::Task<> deleteAll() const; // every key this application wrote

private:
    engine::BinaryMessenger *m_messenger;
    std::chrono::milliseconds m_timeout;
};

} // namespace quorvel::app
