#pragma once

#include <QCborValue>
#include <QString>

#include <optional>

namespace quorvel::plugins {

// QSettings' text backends keep every value as text, so the store writes
// each value as its kind and its text: "s:" text, "b:" true/false,
// "i:" decimal integer, "l:" a JSON list of texts. Anything else reads
// as none.
QString encodeSetting(const QCborValue &value);
std::optional<QCborValue> decodeSetting(const QString &stored);

} // namespace quorvel::plugins
