#include "app/core/queue/sync_queue_form.h"

#include "app/core/model/json.h"
#include "app/core/model/json_read.h"
#include "app/core/records/instant.h"
#include "app/core/records/json_read.h"

#include <QCborArray>

namespace quorvel::app {

QCborMap syncQueueEntry(const QueuedServiceEntry &entry, const QDateTime &attempt) {
    QCborMap json;
    json.insert(QStringLiteral("taskId"), entry.taskId);
    json.insert(QStringLiteral("type"), entry.type);
    json.insert(QStringLiteral("serial"), entry.serial.value_or(QString()));
    json.insert(QStringLiteral("note"), entry.note.value_or(QString()));
    json.insert(QStringLiteral("express"), entry.express);
    json.insert(QStringLiteral("timestamp"), localIsoText(attempt));
    return json;
}

QueuedServiceEntry queuedServiceEntryFromJson(const QCborMap &stored) {
    QueuedServiceEntry entry;
    entry.taskId = json::requireText(stored, QStringLiteral("taskId"));
    entry.type = json::requireText(stored, QStringLiteral("type"));
    entry.serial = json::optionalText(stored, QStringLiteral("serial"));
    entry.note = json::optionalText(stored, QStringLiteral("note"));
    entry.express = json::optionalBool(stored, QStringLiteral("express")).value_or(false);
    return entry;
}

QList<QCborMap> decodeSyncQueue(const std::optional<QString> &stored) {
    if (!stored)
        return {};
    const QCborArray list = json::requireList(json::parse(QStringView(*stored)), QString(kSyncQueueKey));
    return records::readList(list, [](const QCborMap &entry) { return entry; });
}

QString encodeSyncQueue(const QList<QCborMap> &entries) {
    QCborArray list;
    for (const QCborMap &entry : entries)
        list.append(entry);
    return QString::fromUtf8(json::write(list));
}

bool sameSyncQueueEntry(const QCborMap &a, const QCborMap &b) {
    if (a.size() != b.size())
        return false;
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        const auto found = b.constFind(it.key());
        if (found == b.cend() || QCborValue(found.value()) != QCborValue(it.value()))
            return false;
    }
    return true;
}

} // namespace quorvel::app
