#include "app/core/model/json.h"

#include "app/core/model/errors.h"

#include <QCborArray>
#include <QCborMap>

#include <charconv>
#include <cmath>
#include <limits>

namespace quorvel::app::json {

namespace {

// Deep enough for every real document, shallow enough for the stack.
constexpr int kMaxDepth = 512;

class Parser {
public:
    explicit Parser(QStringView text)
        : m_text(text) {}

    QCborValue document() {
        skipWhitespace();
        QCborValue value = parseValue(0);
        skipWhitespace();
        if (m_pos != m_text.size())
            fail(QStringLiteral("Unexpected character"));
        return value;
    }

private:
    [[noreturn]] void fail(const QString &message) const { throw FormatError(message, m_pos); }

    bool atEnd() const { return m_pos >= m_text.size(); }
    char16_t peek() const { return atEnd() ? u'\0' : m_text[m_pos].unicode(); }

    void skipWhitespace() {
        while (!atEnd()) {
            const char16_t c = peek();
            if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
                return;
            ++m_pos;
        }
    }

    void expectWord(QStringView word) {
        if (m_text.mid(m_pos, word.size()) != word)
            fail(QStringLiteral("Unexpected character"));
        m_pos += word.size();
    }

    QCborValue parseValue(int depth) {
        if (depth > kMaxDepth)
            fail(QStringLiteral("Nesting too deep"));
        if (atEnd())
            fail(QStringLiteral("Unexpected end of input"));
        switch (peek()) {
        case u'{':
            return parseObject(depth + 1);
        case u'[':
            return parseArray(depth + 1);
        case u'"':
            return parseString();
        case u't':
            expectWord(u"true");
            return QCborValue(true);
        case u'f':
            expectWord(u"false");
            return QCborValue(false);
        case u'n':
            expectWord(u"null");
            return QCborValue(nullptr);
        default:
            return parseNumber();
        }
    }

    QCborValue parseObject(int depth) {
        ++m_pos; // {
        QCborMap map;
        skipWhitespace();
        if (peek() == u'}') {
            ++m_pos;
            return map;
        }
        for (;;) {
            skipWhitespace();
            if (peek() != u'"')
                fail(QStringLiteral("Expected a text key"));
            const QString key = parseString();
            skipWhitespace();
            if (peek() != u':')
                fail(QStringLiteral("Expected ':'"));
            ++m_pos;
            skipWhitespace();
            map.insert(key, parseValue(depth));
            skipWhitespace();
            if (peek() == u',') {
                ++m_pos;
                continue;
            }
            if (peek() == u'}') {
                ++m_pos;
                return map;
            }
            fail(atEnd() ? QStringLiteral("Unexpected end of input") : QStringLiteral("Expected ',' or '}'"));
        }
    }

    QCborValue parseArray(int depth) {
        ++m_pos; // [
        QCborArray array;
        skipWhitespace();
        if (peek() == u']') {
            ++m_pos;
            return array;
        }
        for (;;) {
            skipWhitespace();
            array.append(parseValue(depth));
            skipWhitespace();
            if (peek() == u',') {
                ++m_pos;
                continue;
            }
            if (peek() == u']') {
                ++m_pos;
                return array;
            }
            fail(atEnd() ? QStringLiteral("Unexpected end of input") : QStringLiteral("Expected ',' or ']'"));
        }
    }

    int hexDigit(char16_t c) const {
        if (c >= u'0' && c <= u'9')
            return c - u'0';
        if (c >= u'a' && c <= u'f')
            return c - u'a' + 10;
        if (c >= u'A' && c <= u'F')
            return c - u'A' + 10;
        return -1;
    }

    QString parseString() {
        ++m_pos; // opening quote
        QString out;
        for (;;) {
            if (atEnd())
                fail(QStringLiteral("Unterminated string"));
            const char16_t c = peek();
            if (c == u'"') {
                ++m_pos;
                return out;
            }
            if (c < 0x20)
                fail(QStringLiteral("Control character in string"));
            if (c != u'\\') {
                out.append(QChar(c));
                ++m_pos;
                continue;
            }
            ++m_pos;
            if (atEnd())
                fail(QStringLiteral("Unterminated string"));
            const char16_t e = peek();
            ++m_pos;
            switch (e) {
            case u'"':
                out.append(u'"');
                break;
            case u'\\':
                out.append(u'\\');
                break;
            case u'/':
                out.append(u'/');
                break;
            case u'b':
                out.append(u'\b');
                break;
            case u'f':
                out.append(u'\f');
                break;
            case u'n':
                out.append(u'\n');
                break;
            case u'r':
                out.append(u'\r');
                break;
            case u't':
                out.append(u'\t');
                break;
            case u'u': {
                int code = 0;
                for (int i = 0; i < 4; ++i) {
                    const int digit = hexDigit(peek());
                    if (atEnd() || digit < 0)
                        fail(QStringLiteral("Invalid unicode escape"));
                    code = code * 16 + digit;
                    ++m_pos;
                }
                // Surrogates pass through one unit at a time, so a pair
                // joins again and a lone one stays as it was sent.
                out.append(QChar(char16_t(code)));
                break;
            }
            default:
                --m_pos;
                fail(QStringLiteral("Invalid escape"));
            }
        }
    }

    bool isDigit(char16_t c) const { return c >= u'0' && c <= u'9'; }

    QCborValue parseNumber() {
        const qsizetype start = m_pos;
        if (peek() == u'-')
            ++m_pos;
        if (peek() == u'0') {
            ++m_pos;
        } else if (isDigit(peek())) {
            while (isDigit(peek()))
                ++m_pos;
        } else {
            fail(atEnd() ? QStringLiteral("Unexpected end of input")
                         : QStringLiteral("Unexpected character"));
        }
        bool integral = true;
        if (peek() == u'.') {
            integral = false;
            ++m_pos;
            if (!isDigit(peek()))
                fail(QStringLiteral("Missing digits after decimal point"));
            while (isDigit(peek()))
                ++m_pos;
        }
        if (peek() == u'e' || peek() == u'E') {
            integral = false;
            ++m_pos;
            if (peek() == u'+' || peek() == u'-')
                ++m_pos;
            if (!isDigit(peek()))
                fail(QStringLiteral("Missing exponent digits"));
            while (isDigit(peek()))
                ++m_pos;
        }
        const QByteArray literal = m_text.mid(start, m_pos - start).toLatin1();
        const char *first = literal.constData();
        const char *last = first + literal.size();
        if (integral) {
            qint64 n = 0;
            const auto [end, ec] = std::from_chars(first, last, n);
            if (ec == std::errc() && end == last)
                return QCborValue(n);
            // Too large for 64 bits: read it as a double, as the backend's
            // own JSON libraries do.
        }
        double d = 0;
        const auto [end, ec] = std::from_chars(first, last, d);
        if (ec == std::errc::result_out_of_range)
            return QCborValue(outOfRange(literal));
        if (ec != std::errc() || end != last)
            fail(QStringLiteral("Invalid number"));
        return QCborValue(d);
    }

    // from_chars reports over- and underflow alike: tell them apart by the
    // decimal exponent of the first significant digit.
    static double outOfRange(const QByteArray &literal) {
        const bool negative = literal.startsWith('-');
        qsizetype i = negative ? 1 : 0;
        qint64 magnitude = 0;
        bool seenSignificant = false;
        qint64 integerDigits = 0;
        for (; i < literal.size() && literal[i] >= '0' && literal[i] <= '9'; ++i) {
            if (literal[i] != '0')
                seenSignificant = true;
            if (seenSignificant)
                ++integerDigits;
        }
        if (seenSignificant) {
            magnitude = integerDigits - 1;
        } else if (i < literal.size() && literal[i] == '.') {
            ++i;
            qint64 zeros = 0;
            while (i < literal.size() && literal[i] == '0') {
                ++zeros;
                ++i;
            }
            magnitude = -(zeros + 1);
        }
        const qsizetype e = literal.indexOf('e') >= 0 ? literal.indexOf('e') : literal.indexOf('E');
        if (e >= 0) {
            const QByteArray exponent = literal.mid(e + 1);
            // Saturates: only the sign of the sum matters here.
            const qint64 value = exponent.size() > 15
                                     ? (exponent.startsWith('-') ? -(qint64(1) << 50) : (qint64(1) << 50))
                                     : exponent.toLongLong();
            magnitude += value;
        }
        const double result = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        return negative ? -result : result;
    }

    QStringView m_text;
    qsizetype m_pos = 0;
};

void writeString(QByteArray &out, const QString &text) {
    out.append('"');
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        switch (c) {
        case u'"':
            out.append("\\\"");
            continue;
        case u'\\':
            out.append("\\\\");
            continue;
        case u'\b':
            out.append("\\b");
            continue;
        case u'\f':
            out.append("\\f");
            continue;
        case u'\n':
            out.append("\\n");
            continue;
        case u'\r':
            out.append("\\r");
            continue;
        case u'\t':
            out.append("\\t");
            continue;
        default:
            break;
        }
        const bool high = QChar::isHighSurrogate(c);
        const bool pairedHigh = high && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode());
        if (c < 0x20 || (QChar::isSurrogate(c) && !pairedHigh)) {
            // Control characters and lone surrogates: UTF-8 cannot carry
            // the latter, the escape can.
            out.append(QByteArrayLiteral("\\u") + QByteArray::number(int(c), 16).rightJustified(4, '0'));
            continue;
        }
        if (pairedHigh) {
            out.append(text.mid(i, 2).toUtf8());
            ++i;
            continue;
        }
        if (c < 0x80)
            out.append(char(c));
        else
            out.append(QString(QChar(c)).toUtf8());
    }
    out.append('"');
}

QByteArray shortestDouble(double d) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d);
    Q_ASSERT(ec == std::errc());
    return QByteArray(buffer, end - buffer);
}

void writeValue(QByteArray &out, const QCborValue &value) {
    switch (value.type()) {
    case QCborValue::Null:
        out.append("null");
        return;
    case QCborValue::True:
        out.append("true");
        return;
    case QCborValue::False:
        out.append("false");
        return;
    case QCborValue::Integer:
        out.append(QByteArray::number(value.toInteger()));
        return;
    case QCborValue::Double: {
        const double d = value.toDouble();
        if (!std::isfinite(d))
            throw ArgumentError(QStringLiteral("value"), QStringLiteral("JSON cannot hold this number"),
                                textForm(value));
        // "-0" would read back as the integer 0: keep minus zero a double,
        // so that what is stored reads back and stores again as the same text.
        if (d == 0 && std::signbit(d))
            out.append("-0.0");
        else
            out.append(shortestDouble(d));
        return;
    }
    case QCborValue::String:
        writeString(out, value.toString());
        return;
    case QCborValue::Array: {
        out.append('[');
        bool first = true;
        for (const QCborValue &element : value.toArray()) {
            if (!first)
                out.append(',');
            first = false;
            writeValue(out, element);
        }
        out.append(']');
        return;
    }
    case QCborValue::Map: {
        out.append('{');
        bool first = true;
        const QCborMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            if (!it.key().isString())
                throw ArgumentError(QStringLiteral("key"), QStringLiteral("JSON keys must be texts"),
                                    textForm(it.key()));
            if (!first)
                out.append(',');
            first = false;
            writeString(out, it.key().toString());
            out.append(':');
            writeValue(out, it.value());
        }
        out.append('}');
        return;
    }
    default:
        throw ArgumentError(QStringLiteral("value"), QStringLiteral("JSON cannot hold this value"),
                            typeName(value));
    }
}

// Doubles print as in source: the shortest digits that read back the same,
// in decimal notation from 1e-6 up to below 1e21 with at least one
// fractional digit ("7.0"), in exponent notation otherwise ("1e+21").
QString doubleText(double d) {
    if (std::isnan(d))
        return QStringLiteral("NaN");
    if (std::isinf(d))
        return d > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (d == 0)
        return std::signbit(d) ? QStringLiteral("-0.0") : QStringLiteral("0.0");
    char buffer[64];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(d), std::chars_format::scientific);
    Q_ASSERT(ec == std::errc());
    const QByteArray scientific(buffer, end - buffer); // "1.2345e+20"
    const qsizetype e = scientific.indexOf('e');
    QByteArray digits = scientific.left(e);
    digits.replace(".", "");
    const int k = int(digits.size());
    const int n = scientific.mid(e + 1).toInt() + 1; // digits before the decimal point
    QByteArray out = d < 0 ? QByteArray("-") : QByteArray();
    if (k <= n && n <= 21)
        out += digits + QByteArray(n - k, '0') + ".0";
    else if (0 < n && n <= 21)
        out += digits.left(n) + '.' + digits.mid(n);
    else if (-6 < n && n <= 0)
        out += "0." + QByteArray(-n, '0') + digits;
    else
        out += digits.left(1) + (k > 1 ? '.' + digits.mid(1) : QByteArray()) + 'e' + (n - 1 < 0 ? "-" : "+") +
               QByteArray::number(std::abs(n - 1));
    return QString::fromLatin1(out);
}

} // namespace

QCborValue parse(QStringView text) {
    return Parser(text).document();
}

QCborValue parse(const QByteArray &utf8) {
    const QString text = QString::fromUtf8(utf8);
    return parse(QStringView(text));
}

QByteArray write(const QCborValue &value) {
    QByteArray out;
    writeValue(out, value);
    return out;
}

QString textForm(const QCborValue &value) {
    switch (value.type()) {
    case QCborValue::String:
        return value.toString();
    case QCborValue::Integer:
        return QString::number(value.toInteger());
    case QCborValue::Double:
        return doubleText(value.toDouble());
    case QCborValue::True:
        return QStringLiteral("true");
    case QCborValue::False:
        return QStringLiteral("false");
    case QCborValue::Array: {
        QStringList parts;
        for (const QCborValue &element : value.toArray())
            parts.append(textForm(element));
        return u'[' + parts.join(QStringLiteral(", ")) + u']';
    }
    case QCborValue::Map: {
        QStringList parts;
        const QCborMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            parts.append(textForm(it.key()) + QStringLiteral(": ") + textForm(it.value()));
        return u'{' + parts.join(QStringLiteral(", ")) + u'}';
    }
    default:
        return QStringLiteral("null");
    }
}

QString typeName(const QCborValue &value) {
    switch (value.type()) {
    case QCborValue::String:
        return QStringLiteral("String");
    case QCborValue::Integer:
        return QStringLiteral("int");
    case QCborValue::Double:
        return QStringLiteral("double");
    case QCborValue::True:
    case QCborValue::False:
        return QStringLiteral("bool");
    case QCborValue::Array:
        return QStringLiteral("List");
    case QCborValue::Map:
        return QStringLiteral("Map");
    case QCborValue::ByteArray:
        return QStringLiteral("Bytes");
    default:
        return QStringLiteral("Null");
    }
}

} // namespace quorvel::app::json
