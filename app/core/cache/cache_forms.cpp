/*
 * Turns the stored texts of the offline copies into JSON values and back with the json helpers.
 * Each reader passes an absent text straight through as none, before any parsing.
 */
#include "app/core/cache/cache_forms.h"

#include "app/core/model/json.h"
#include "app/core/model/json_body.h"
#include "app/core/model/json_read.h"

namespace quorvel::app::cache_forms {

std::optional<QCborArray> readList(const std::optional<QString> &stored, const QString &key) {
    if (!stored)
        return std::nullopt;
    return json::requireList(json::parse(QStringView(*stored)), key);
}

std::optional<QCborMap> readObject(const std::optional<QString> &stored, const QString &key) {
    if (!stored)
        return std::nullopt;
    return json::requireMap(json::parse(QStringView(*stored)), key);
}

std::optional<QCborMap> readObjectOrNull(const std::optional<QString> &stored, const QString &key) {
    if (!stored)
        return std::nullopt;
    const QCborValue value = json::parse(QStringView(*stored));
    // A stored null gives none here, before requireMap can see it; readObject has no such check.
    if (value.isNull())
        return std::nullopt;
    return json::requireMap(value, key);
}

std::optional<QByteArray> readAnyText(const std::optional<QString> &stored) {
    if (!stored)
        return std::nullopt;
    QByteArray text = stored->toUtf8();
    // A true result from checkJsonText gives none; otherwise the UTF-8 bytes come back as stored.
    if (json::checkJsonText(text))
        return std::nullopt;
    return text;
}

bool readFlag(const std::optional<QString> &stored, bool absent) {
    if (!stored)
        return absent;
    // Case-sensitive: "True", "1" or any other text reads as false.
    return *stored == u"true";
}

QString flagText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString writeJson(const QCborValue &value) {
    return QString::fromUtf8(json::write(value));
}

} // namespace quorvel::app::cache_forms
