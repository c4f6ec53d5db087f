#pragma once

// Test-only: an in-memory native half of the preferences store on its real
// channel name, installed on the native side of a message hub.

#include <QCborValue>
#include <QHash>
#include <QString>
#include <QStringList>

namespace quorvel::engine {
class BinaryMessenger;
}

namespace quorvel::test {

class FakePreferences {
public:
    explicit FakePreferences(engine::BinaryMessenger *nativeSide);
    ~FakePreferences();
    FakePreferences(const FakePreferences &) = delete;
    FakePreferences &operator=(const FakePreferences &) = delete;

    // Text, flag, integer or list of texts, as written.
    QHash<QString, QCborValue> values;
    QStringList calls; // "getAll", "setString api_base_url", ...
    // While set, every write and removal fails with the store's error code
    // (as QSettings on a full disk); reading all still works.
    bool failingWrites = false;

private:
    engine::BinaryMessenger *m_native;
};

} // namespace quorvel::test
