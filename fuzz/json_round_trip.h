#pragma once

#include "app/core/model/errors.h"
#include "app/core/model/json.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>

#include <cstdlib>

namespace quorvel::fuzz {

// The same value: the same kinds, texts, keys and their order. The writer
// writes a whole double in its shortest digits ("25" for 25.0), which read
// back as an integer: the one change a round trip may make.
inline bool sameValue(const QCborValue &read, const QCborValue &back) {
    if (read.isDouble() && back.isInteger())
        return double(back.toInteger()) == read.toDouble();
    if (read.type() != back.type())
        return false;
    if (read.isArray()) {
        const QCborArray a = read.toArray();
        const QCborArray b = back.toArray();
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i) {
            if (!sameValue(a.at(i), b.at(i)))
                return false;
        }
        return true;
    }
    if (read.isMap()) {
        const QCborMap a = read.toMap();
        const QCborMap b = back.toMap();
        if (a.size() != b.size())
            return false;
        for (auto x = a.cbegin(), y = b.cbegin(); x != a.cend(); ++x, ++y) {
            if (x.key().toString() != y.key().toString() || !sameValue(x.value(), y.value()))
                return false;
        }
        return true;
    }
    if (read.isString())
        return read.toString() == back.toString();
    return read == back;
}

// What the reader gave, written and read again, is the same value, and
// writing that gives the same bytes. Anything else is a finding.
inline void checkRoundTrip(const QCborValue &value) {
    QByteArray written;
    try {
        written = app::json::write(value);
    } catch (const app::ArgumentError &) {
        // A number literal beyond the double range reads as infinity,
        // which JSON cannot hold: the writer refuses it.
        return;
    }
    const QCborValue again = app::json::parse(written);
    if (!sameValue(value, again) || app::json::write(again) != written)
        std::abort();
}

// The reader on `text` (bytes or a QString): a value that survives the round
// trip, or FormatError, never anything else.
template <typename Text> void readAndRoundTrip(const Text &text) {
    QCborValue value;
    try {
        value = app::json::parse(text);
    } catch (const app::FormatError &) {
        return;
    }
    checkRoundTrip(value);
}

} // namespace quorvel::fuzz
