#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QtGlobal>

// The lexical rules of JSON text that simdjson 3.0 does not keep as the
// readers must (numbers beyond the double range read as infinity or zero, an
// escaped surrogate without its partner kept): the value tree (json.h) and
// the reading straight from body bytes (json_body.h) both decode their
// numbers and strings here, so that they read them to the same values.
//
// Text is UTF-8. Where an escape decodes to a surrogate without its partner,
// the decoded bytes carry it as a 3-byte unit of its own (the WTF-8 form);
// valid UTF-8 never holds such a unit, so the two cannot be confused.
namespace quorvel::app::json::lexis {

inline bool isWhitespace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

struct Number {
    enum class Error : quint8 {
        None,
        NoDigits,         // neither a digit nor a minus sign and a digit
        NoFractionDigits, // "1."
        NoExponentDigits, // "1e", "1e+"
    };
    const char *end = nullptr; // the first character after the literal, or where it failed
    Error error = Error::None;
    bool integral = false; // written without fraction or exponent and within 64 bits
    qint64 integer = 0;
    double real = 0;
};

// The longest number literal that starts at `p`: an optional minus, the
// integer digits (a leading zero stands alone), an optional fraction, an
// optional exponent. Without fraction or exponent and within 64 bits it is an
// integer; every other literal is a double, where an overflow reads as
// infinity and an underflow as zero, each with the literal's sign.
Number readNumber(const char *p, const char *end);

enum class StringError : quint8 {
    None,
    Unterminated,
    ControlCharacter,
    InvalidEscape,
    InvalidUnicodeEscape,
};

struct StringScan {
    const char *end = nullptr; // the closing quote, or the character where decoding failed
    StringError error = StringError::None;
    bool surrogateUnits = false; // `out` holds a surrogate unit of its own
};

// Decodes the string that starts after its opening quote at `p`, appending
// its characters to `out`. An escaped surrogate pair becomes its 4-byte
// character; any other escaped surrogate is written as a unit of its own.
StringScan unescape(const char *p, const char *end, QByteArray &out);

// The decoded text of valid UTF-8, every character kept: QString::fromUtf8
// (and Qt's CBOR decoder with it) drops a U+FEFF at the start of a text.
QString textOfUtf8(const char *p, qsizetype size);
// The decoded text of bytes that may hold surrogate units of their own.
QString utf16FromWtf8(const char *p, qsizetype size);

// How many UTF-16 units the (WTF-)UTF-8 bytes decode to: the offsets of
// FormatError count those, as the text a caller holds does.
qsizetype utf16Length(const char *p, const char *end);

} // namespace quorvel::app::json::lexis
