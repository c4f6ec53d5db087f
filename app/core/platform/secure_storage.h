#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quorvel::engine {
class BinaryMessenger;
}

namespace quorvel::app {

// Application half of the secure key-value store. Every call passes the same
// fixed option set; a failure of the store arrives as engine::PlatformException.
class SecureStorage {
public:
    // On Platform::messenger().
    SecureStorage();
    explicit SecureStorage(engine::BinaryMessenger *messenger);

    QCoro::Task<> write(QString key, QString value) const;
    QCoro::Task<std::optional<QString>> read(QString key) const; // none for an absent key
    QCoro::Task<> remove(QString key) const;
    QCoro::Task<> deleteAll() const; // every key this application wrote

private:
    engine::BinaryMessenger *m_messenger;
};

} // namespace quorvel::app
