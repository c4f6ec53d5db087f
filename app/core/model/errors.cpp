/*
 * Each constructor builds the error's fixed text and hands it to Error, which also keeps a UTF-8
 * copy for what(). Subclasses keep their parts beside the text. errorText prefers that text over
 * what().
 */
#include "app/core/model/errors.h"

namespace quorvel::app {

// m_what is made from m_text, so m_text must stay declared first in the class.
Error::Error(QString text)
    : m_text(std::move(text))
    , m_what(m_text.toUtf8()) {}

PlainError::PlainError(QString message)
    : Error(QStringLiteral("Exception: ") + message)
    , m_message(std::move(message)) {}

TypeError::TypeError(QString message)
    : Error(std::move(message)) {}

// Actual type first: unexpected("Map", "int", "x") gives "type 'int' is not a subtype of type
// 'Map' (x)".
TypeError TypeError::unexpected(const QString &expectedType, const QString &actualType,
                                const QString &where) {
    return TypeError(
        QStringLiteral("type '%1' is not a subtype of type '%2' (%3)").arg(actualType, expectedType, where));
}

ArgumentError::ArgumentError(QString name, QString message, QString invalidValue)
    : Error(QStringLiteral("Invalid argument (%1): %2: \"%3\"").arg(name, message, invalidValue))
    , m_name(std::move(name))
    , m_message(std::move(message))
    , m_invalidValue(std::move(invalidValue)) {}

// Example: ("created", 5, -1, 1) gives "RangeError (created): Invalid value: Not in inclusive
// range -1..1: 5".
RangeError::RangeError(QString name, qint64 value, qint64 minimum, qint64 maximum)
    : Error(QStringLiteral("RangeError (%1): Invalid value: Not in inclusive range %2..%3: %4")
                .arg(name)
                .arg(minimum)
                .arg(maximum)
                .arg(value))
    , m_value(value) {}

FormatError::FormatError(QString message, qsizetype offset)
    : Error(QStringLiteral("FormatException: %1 (at offset %2)").arg(message).arg(offset))
    , m_offset(offset) {}

FileError::FileError(QString message, QString path)
    : Error(QStringLiteral("FileSystemException: %1, path = '%2'").arg(message, path))
    , m_path(std::move(path)) {}

QString errorText(const std::exception &error) {
    // Returns an Error's text directly, skipping the UTF-8 round trip through what().
    if (const auto *own = dynamic_cast<const Error *>(&error))
        return own->text();
    return QString::fromUtf8(error.what());
}

} // namespace quorvel::app
