#pragma once

#include <QByteArray>
#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QString>

#include <optional>

// How the offline copies read back from their stored texts. An absent key
// (none) gives none; a text that is not JSON throws FormatError, one of the
// wrong kind TypeError (app/core/model/errors.h).
namespace quorvel::app::cache_forms {

std::optional<QCborArray> readList(const std::optional<QString> &stored, const QString &key);
std::optional<QCborMap> readObject(const std::optional<QString> &stored, const QString &key);
// As readObject, and a stored JSON null gives none as well.
std::optional<QCborMap> readObjectOrNull(const std::optional<QString> &stored, const QString &key);
// Any JSON text, checked but not decoded; a stored JSON null is none, as an
// absent key.
std::optional<QByteArray> readAnyText(const std::optional<QString> &stored);

// True only for the exact text "true"; `absent` when nothing is stored.
bool readFlag(const std::optional<QString> &stored, bool absent);
QString flagText(bool value);

// Compact JSON text, keys in the maps' own order.
QString writeJson(const QCborValue &value);

} // namespace quorvel::app::cache_forms
