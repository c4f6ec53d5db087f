#pragma once

// Test-only: a native half of the camera barcode scanner on its real channel
// names. It answers as the test sets it up, records the calls, and sends
// detection and error events when told.

#include "engine/binary_messenger.h"
#include "engine/event_channel.h"
#include "engine/texture_registry.h"

#include <QCborMap>
#include <QCborValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace quorvel::test {

struct FakeScannerCall {
    QString method;
    QCborValue arguments;
};

class FakeScannerHalf {
public:
    // Registers on the native side; frames go to `textures` when given.
    explicit FakeScannerHalf(engine::BinaryMessenger *native, engine::TextureRegistry *textures = nullptr);

    // Set: the method fails with this code (and the message "<code> message").
    QMap<QString, QString> failures;
    // Set: the next start fails with this code, later starts succeed.
    std::optional<QString> failNextStartWith;
    bool torchOn = false;

    QList<FakeScannerCall> calls;
    int count(const QString &method) const;
    QStringList methods() const;
    // The last call of `method` (null when none).
    QCborValue lastArguments(const QString &method) const;
    bool isListening() const { return m_sink && m_sink->isActive(); }
    qint64 textureId() const { return m_textureId; }

    // One detection event with these raw values (none: a barcode without text).
    void detect(const QList<std::optional<QString>> &rawValues) const;
    // The running camera fails.
    void fail(const QString &code, const QString &message) const;

private:
    engine::TextureRegistry *m_textures;
    std::shared_ptr<engine::EventSink> m_sink = std::make_shared<engine::EventSink>();
    qint64 m_textureId = 0;
};

// Lets every message already on its way between the two sides arrive.
void flushChannels(engine::BinaryMessenger *app);

} // namespace quorvel::test
