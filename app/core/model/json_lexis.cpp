/*
 * Decodes JSON number and string literals from raw bytes, and turns decoded UTF-8 or WTF-8 bytes
 * into QString text and UTF-16 lengths. readNumber checks the literal's grammar first and only
 * then converts it with from_chars, calling outOfRange when a double overflows or underflows.
 * unescape copies a string's bytes into an output buffer, folds escapes and pairs escaped
 * surrogates. It flags lone surrogate units, whose bytes utf16FromWtf8 decodes while textOfUtf8
 * takes valid UTF-8. The helpers hold no state.
 */
#include "app/core/model/json_lexis.h"

#include <QStringDecoder>

#include <charconv>
#include <cstring>
#include <limits>

namespace quorvel::app::json::lexis {

namespace {

bool isDigit(const char *p, const char *end) {
    return p < end && *p >= '0' && *p <= '9';
}

// from_chars reports over- and underflow alike: tell them apart by the
// decimal exponent of the first significant digit.
double outOfRange(const char *first, const char *last) {
    // Called only with a literal that readNumber has already scanned, so `first` points at a minus
    // sign or a digit.
    const bool negative = *first == '-';
    const char *p = negative ? first + 1 : first;
    qint64 magnitude = 0;
    bool seenSignificant = false;
    qint64 integerDigits = 0;
    // Counts the integer digits from the first nonzero one. For "123e400" that gives 3, so the
    // first significant digit sits at 10^2.
    for (; p < last && *p >= '0' && *p <= '9'; ++p) {
        if (*p != '0')
            seenSignificant = true;
        if (seenSignificant)
            ++integerDigits;
    }
    if (seenSignificant) {
        magnitude = integerDigits - 1;
    } else if (p < last && *p == '.') {
        ++p;
        qint64 zeros = 0;
        while (p < last && *p == '0') {
            ++zeros;
            ++p;
        }
        magnitude = -(zeros + 1);
    }
    // Finds the exponent marker. Without one, the magnitude stays as the digits gave it.
    const char *e = first;
    while (e < last && *e != 'e' && *e != 'E')
        ++e;
    if (e < last) {
        // The text after the marker, sign included. Texts longer than 15 characters are not parsed
        // but replaced by ±2^50, so only their sign counts.
        const QByteArray exponent(e + 1, last - e - 1);
        // Saturates: only the sign of the sum matters here.
        const qint64 value = exponent.size() > 15
                                 ? (exponent.startsWith('-') ? -(qint64(1) << 50) : (qint64(1) << 50))
                                 : exponent.toLongLong();
        magnitude += value;
    }
    // For "123e400" the magnitude is 2 + 400 = 402, so infinity. A magnitude of zero or below
    // reads as an underflow, so zero with the literal's sign.
    const double result = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -result : result;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The four hex digits at p, or -1 when they are not all there.
int hexQuad(const char *p, const char *end) {
    // Needs four bytes left. For example, "00e9" gives 14*16 + 9 = 233.
    if (end - p < 4)
        return -1;
    int code = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = hexDigit(p[i]);
        if (digit < 0)
            return -1;
        code = code * 16 + digit;
    }
    return code;
}

void appendCodePoint(QByteArray &out, char32_t c) {
    // Standard UTF-8 by code point range. For example, U+E9 gives C3 A9.
    if (c < 0x80) {
        out.append(char(c));
    } else if (c < 0x800) {
        out.append(char(0xC0 | (c >> 6)));
        out.append(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        // Surrogates too: as units of their own.
        out.append(char(0xE0 | (c >> 12)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    } else {
        out.append(char(0xF0 | (c >> 18)));
        out.append(char(0x80 | ((c >> 12) & 0x3F)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    }
}

bool isSurrogate(int code) {
    return code >= 0xD800 && code <= 0xDFFF;
}

} // namespace

Number readNumber(const char *p, const char *end) {
    Number number;
    const char *const start = p;
    if (p < end && *p == '-')
        ++p;
    // A leading zero takes one character only, so for "012" the literal ends after the 0 and the
    // caller sees the 1 next.
    if (p < end && *p == '0') {
        ++p;
    } else if (isDigit(p, end)) {
        while (isDigit(p, end))
            ++p;
    } else {
        number.end = p;
        number.error = Number::Error::NoDigits;
        return number;
    }
    // Stays true only without fraction and exponent, and only such literals try the 64-bit path
    // first.
    bool integral = true;
    if (p < end && *p == '.') {
        integral = false;
        ++p;
        if (!isDigit(p, end)) {
            number.end = p;
            number.error = Number::Error::NoFractionDigits;
            return number;
        }
        while (isDigit(p, end))
            ++p;
    }
    if (p < end && (*p == 'e' || *p == 'E')) {
        integral = false;
        ++p;
        if (p < end && (*p == '+' || *p == '-'))
            ++p;
        if (!isDigit(p, end)) {
            number.end = p;
            number.error = Number::Error::NoExponentDigits;
            return number;
        }
        while (isDigit(p, end))
            ++p;
    }
    number.end = p;
    if (integral) {
        qint64 value = 0;
        // from_chars must consume every scanned byte. It fails on overflow, so 9223372036854775808
        // reads as a double instead.
        const auto [last, ec] = std::from_chars(start, p, value);
        if (ec == std::errc() && last == p) {
            number.integral = true;
            number.integer = value;
            return number;
        }
        // Too large for 64 bits: a double, as the backend's own JSON
        // libraries read it.
    }
    double value = 0;
    const auto [last, ec] = std::from_chars(start, p, value);
    // On a range error from_chars leaves `value` untouched, so outOfRange decides between infinity
    // and zero.
    number.real = ec == std::errc::result_out_of_range ? outOfRange(start, p) : value;
    return number;
}

StringScan unescape(const char *p, const char *end, QByteArray &out) {
    StringScan scan;
    const char *run = p; // plain bytes not yet copied
    // Every path has flushed the pending plain run into `out` before it returns, so `out` holds
    // all text decoded up to the error.
    const auto fail = [&](const char *at, StringError error) {
        scan.end = at;
        scan.error = error;
        return scan;
    };
    for (;;) {
        if (p >= end) {
            out.append(run, p - run);
            return fail(end, StringError::Unterminated);
        }
        // Plain bytes are not copied one at a time. They stay in the run [run, p) until an escape,
        // the closing quote or an error flushes them.
        const auto c = uchar(*p);
        if (c == '"') {
            out.append(run, p - run);
            scan.end = p;
            return scan;
        }
        if (c < 0x20) {
            out.append(run, p - run);
            return fail(p, StringError::ControlCharacter);
        }
        // Other bytes pass unchecked apart from the surrogate test: ED followed by A0 to BF starts
        // the 3-byte form of U+D800 to U+DFFF.
        if (c != '\\') {
            // A surrogate unit of its own in the text itself.
            if (c == 0xED && p + 1 < end && uchar(p[1]) >= 0xA0)
                scan.surrogateUnits = true;
            ++p;
            continue;
        }
        out.append(run, p - run);
        ++p;
        if (p >= end)
            return fail(end, StringError::Unterminated);
        // `p` already points past the escape letter, so the default case reports p - 1, the letter
        // itself.
        const char escape = *p++;
        switch (escape) {
        case '"':
        case '\\':
        case '/':
            out.append(escape);
            break;
        case 'b':
            out.append('\b');
            break;
        case 'f':
            out.append('\f');
            break;
        case 'n':
            out.append('\n');
            break;
        case 'r':
            out.append('\r');
            break;
        case 't':
            out.append('\t');
            break;
        case 'u': {
            const int code = hexQuad(p, end);
            if (code < 0) {
                // The first character that is no hex digit, or the end.
                const char *at = p;
                while (at < end && at < p + 4 && hexDigit(*at) >= 0)
                    ++at;
                return fail(at, StringError::InvalidUnicodeEscape);
            }
            p += 4;
            if (code >= 0xD800 && code <= 0xDBFF && end - p >= 6 && p[0] == '\\' && p[1] == 'u') {
                const int low = hexQuad(p + 2, end);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    appendCodePoint(out,
                                    0x10000 + ((char32_t(code) - 0xD800) << 10) + (char32_t(low) - 0xDC00));
                    p += 6;
                    break;
                }
            }
            // Otherwise a following escape is read on the next pass, and each lone surrogate
            // becomes its own 3-byte unit.
            if (isSurrogate(code))
                scan.surrogateUnits = true;
            appendCodePoint(out, char32_t(code));
            break;
        }
        default:
            return fail(p - 1, StringError::InvalidEscape);
        }
        // Plain bytes after the escape start a new run.
        run = p;
    }
}

QString utf16FromWtf8(const char *p, qsizetype size) {
    QString text;
    // No byte decodes to more than one UTF-16 unit, so `size` is enough to reserve.
    text.reserve(size);
    const auto *b = reinterpret_cast<const uchar *>(p);
    qsizetype i = 0;
    while (i < size) {
        const uchar c = b[i];
        // The length comes from the lead byte alone. Continuation bytes are taken as they are.
        const qsizetype length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // A sequence cut off by the end adds one U+FFFD and ends the text.
        if (i + length > size) {
            text.append(QChar::ReplacementCharacter);
            break;
        }
        switch (length) {
        case 1:
            text.append(QChar(char16_t(c)));
            break;
        case 2:
            text.append(QChar(char16_t(((c & 0x1F) << 6) | (b[i + 1] & 0x3F))));
            break;
        // Three bytes may carry a surrogate, which is appended as a lone unit.
        case 3:
            text.append(QChar(char16_t(((c & 0x0F) << 12) | ((b[i + 1] & 0x3F) << 6) | (b[i + 2] & 0x3F))));
            break;
        // Four bytes become a surrogate pair. F0 9F 98 80 gives U+1F600, so D83D DE00.
        default: {
            const char32_t code = (char32_t(c & 0x07) << 18) | (char32_t(b[i + 1] & 0x3F) << 12) |
                                  (char32_t(b[i + 2] & 0x3F) << 6) | char32_t(b[i + 3] & 0x3F);
            text.append(QChar(QChar::highSurrogate(code)));
            text.append(QChar(QChar::lowSurrogate(code)));
            break;
        }
        }
        i += length;
    }
    return text;
}

QString textOfUtf8(const char *p, qsizetype size) {
    // Only a text that starts with EF BB BF needs the decoder, whose flag keeps those bytes as
    // U+FEFF.
    if (size < 3 || std::memcmp(p, "\xEF\xBB\xBF", 3) != 0)
        return QString::fromUtf8(p, size);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(p, size));
}

qsizetype utf16Length(const char *p, const char *end) {
    qsizetype units = 0;
    for (; p < end; ++p) {
        const auto c = uchar(*p);
        // Each non-continuation byte starts a character: one unit, or two when it leads four
        // bytes. For example, C3 A9 F0 9F 98 80 counts 3.
        if ((c & 0xC0) != 0x80)
            units += c >= 0xF0 ? 2 : 1;
    }
    return units;
}

} // namespace quorvel::app::json::lexis
