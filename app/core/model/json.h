#pragma once

#include <QByteArray>
#include <QCborValue>
#include <QString>
#include <QStringView>

// JSON as the backend and the caches speak it. Values are held as QCborValue
// because QJsonValue cannot tell 25 from 25.0 (it stores both as an integer),
// and the record readers must. QCborMap also keeps its keys in insertion
// order, which the request bodies and cache forms depend on.
namespace quorvel::app::json {

// Parses exactly one JSON text (RFC 8259) with simdjson, as the bodies are
// read (json_body.h). Objects become QCborMap with text keys in the order of
// the text (a repeated key keeps its first place and its last value), arrays
// QCborArray. A number written without fraction or exponent that fits 64
// bits is an integer, every other number a double. Every text stays exactly
// as written, a U+FEFF at its start included; an escaped surrogate without
// its partner stays in its text as it is. Linear in the size of the text,
// however many keys an object has (but for an object of many keys that
// begin with U+FEFF or hold a lone surrogate, which Qt's map can only take
// one search at a time). Throws FormatError; its offset counts UTF-16 units.
QCborValue parse(QStringView text);
// Invalid UTF-8 sequences read as U+FFFD before parsing, and a byte order
// mark before the text is dropped, as QString::fromUtf8 decodes them.
QCborValue parse(const QByteArray &utf8);

namespace detail {
// The steps the parser spent on object keys (each key looked up, each pair
// of keys compared), for tests that hold it to linear work.
struct ParseWork {
    qint64 keySteps = 0;
};
QCborValue parse(const QByteArray &utf8, ParseWork *work);
} // namespace detail

// Compact JSON without white space, map keys in their stored order, texts
// escaped as JSON demands (non-ASCII written as UTF-8). Throws ArgumentError
// for what JSON cannot hold: byte arrays, tags, non-text keys, NaN, infinity.
QByteArray write(const QCborValue &value);

// The text form of a value: a text itself; numbers, flags and null as
// written in source ("42", "7.5", "7.0", "true", "null"); lists and maps as
// "[a, b]" and "{key: value}".
QString textForm(const QCborValue &value);

// The name of a value's kind in type errors: String, int, double, bool, Null,
// List, Map.
QString typeName(const QCborValue &value);

} // namespace quorvel::app::json
