#include "app/core/model/json.h"

#include "app/core/model/errors.h"
#include "app/core/model/json_lexis.h"

#include <QCborArray>
#include <QCborMap>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <unordered_set>
#include <vector>

namespace quorvel::app::json {

namespace {

// Deep enough for every real document, shallow enough for the stack.
constexpr int kMaxDepth = 512;
// Up to this many keys an object looks for a repeated key by comparing; a
// larger one keeps a hash index, so that reading stays linear in its keys.
constexpr qsizetype kKeysSearchedInLine = 16;
// CBOR text must be valid UTF-8, which a lone surrogate is not: such a text
// travels as its UTF-16 units under this tag and becomes a text again after
// decoding.
constexpr quint64 kUtf16TextTag = 0x5155'4f52'5645'4cULL;

// The parser writes CBOR and lets Qt decode it once: QCborMap has no way to
// append a key without searching the ones it holds, which would make a large
// object quadratic. Containers are written with indefinite length.
void appendHead(QByteArray &out, quint8 major, quint64 value) {
    const char type = char(major << 5);
    if (value < 24) {
        out.append(char(type | char(value)));
        return;
    }
    int bytes = 8;
    char info = 27;
    if (value <= 0xff) {
        bytes = 1;
        info = 24;
    } else if (value <= 0xffff) {
        bytes = 2;
        info = 25;
    } else if (value <= 0xffffffffULL) {
        bytes = 4;
        info = 26;
    }
    out.append(char(type | info));
    for (int i = bytes - 1; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xff));
}

void appendDouble(QByteArray &out, double d) {
    quint64 bits = 0;
    std::memcpy(&bits, &d, sizeof bits);
    out.append(char(0xfb));
    for (int i = 7; i >= 0; --i)
        out.append(char((bits >> (8 * i)) & 0xff));
}

// A list or map is taken out of its parent before it changes, so that it
// holds its data alone and changes in place. (A text taken out of a
// container still refers to it, so texts stay where they are.)
QCborValue restoreUtf16Texts(QCborValue value);

QCborValue restoredText(const QCborValue &tagged) {
    const QByteArray units = tagged.taggedValue().toByteArray();
    QString text(units.size() / 2, Qt::Uninitialized);
    std::memcpy(text.data(), units.constData(), size_t(text.size()) * 2);
    return QCborValue(text);
}

bool isUtf16Text(const QCborValue &value) {
    return value.isTag() && quint64(value.tag()) == kUtf16TextTag;
}

QCborValue restoreUtf16Texts(QCborValue value) {
    if (isUtf16Text(value))
        return restoredText(value);
    if (value.isArray()) {
        QCborArray array = value.toArray();
        value = QCborValue();
        for (qsizetype i = 0; i < array.size(); ++i) {
            QCborValue element = array.at(i);
            if (isUtf16Text(element)) {
                array[i] = restoredText(element);
            } else if (element.isArray() || element.isMap()) {
                array[i] = QCborValue();
                array[i] = restoreUtf16Texts(std::move(element));
            }
        }
        return array;
    }
    if (value.isMap()) {
        QCborMap map = value.toMap();
        value = QCborValue();
        bool keys = false;
        for (auto it = map.begin(); it != map.end(); ++it) {
            keys = keys || isUtf16Text(it.key());
            QCborValue element = it.value();
            if (isUtf16Text(element)) {
                it.value() = restoredText(element);
            } else if (element.isArray() || element.isMap()) {
                it.value() = QCborValue();
                it.value() = restoreUtf16Texts(std::move(element));
            }
        }
        if (!keys)
            return map;
        // A key cannot change in place. The keys are distinct already, but
        // QCborMap searches them on every insert: such maps (keys holding a
        // lone surrogate) are rare enough to pay for it.
        QCborMap rebuilt;
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            rebuilt.insert(isUtf16Text(it.key()) ? restoredText(it.key()) : QCborValue(it.key()),
                           QCborValue(it.value()));
        return rebuilt;
    }
    return value;
}

class Parser {
public:
    Parser(const QByteArray &text, detail::ParseWork *work)
        : m_begin(text.constData())
        , m_pos(text.constData())
        , m_end(text.constData() + text.size())
        , m_work(work) {
        m_out.reserve(text.size() + 16);
    }

    QCborValue document() {
        skipWhitespace();
        parseValue(0);
        skipWhitespace();
        if (m_pos != m_end)
            fail(QStringLiteral("Unexpected character"));
        QCborParserError error;
        QCborValue value = QCborValue::fromCbor(m_out, &error);
        Q_ASSERT(error.error == QCborError::NoError);
        return m_utf16Texts ? restoreUtf16Texts(std::move(value)) : value;
    }

private:
    // One key of the object being read: its CBOR item and its value's end.
    struct Member {
        qsizetype keyStart;
        qsizetype keyEnd; // also where the value starts
        qsizetype valueEnd = 0;
        qsizetype lastValue = -1; // a later member with the same key, whose value counts
        bool repeat = false;      // this member repeats an earlier key
    };

    // The keys of a large object by their bytes in the output, which moves
    // as it grows: hence offsets, read when a key is compared.
    struct KeyHash {
        const Parser *parser;
        size_t operator()(qsizetype member) const {
            const Member &m = parser->m_members[size_t(member)];
            return qHash(QByteArrayView(parser->m_out.constData() + m.keyStart, m.keyEnd - m.keyStart));
        }
    };
    struct KeyEqual {
        const Parser *parser;
        bool operator()(qsizetype a, qsizetype b) const { return parser->sameKey(a, b); }
    };
    using KeyIndex = std::unordered_set<qsizetype, KeyHash, KeyEqual>;

    [[noreturn]] void fail(const QString &message) const {
        throw FormatError(message, lexis::utf16Length(m_begin, m_pos));
    }

    bool atEnd() const { return m_pos >= m_end; }
    char peek() const { return atEnd() ? '\0' : *m_pos; }

    void skipWhitespace() {
        while (m_pos < m_end && lexis::isWhitespace(*m_pos))
            ++m_pos;
    }

    bool sameKey(qsizetype a, qsizetype b) const {
        if (m_work)
            ++m_work->keySteps;
        const Member &x = m_members[size_t(a)];
        const Member &y = m_members[size_t(b)];
        const qsizetype size = x.keyEnd - x.keyStart;
        return size == y.keyEnd - y.keyStart &&
               std::memcmp(m_out.constData() + x.keyStart, m_out.constData() + y.keyStart, size_t(size)) == 0;
    }

    void expectWord(const char *word, qsizetype size) {
        if (m_end - m_pos < size || std::memcmp(m_pos, word, size_t(size)) != 0)
            fail(QStringLiteral("Unexpected character"));
        m_pos += size;
    }

    void parseValue(int depth) {
        if (depth > kMaxDepth)
            fail(QStringLiteral("Nesting too deep"));
        if (atEnd())
            fail(QStringLiteral("Unexpected end of input"));
        switch (*m_pos) {
        case '{':
            parseObject(depth + 1);
            return;
        case '[':
            parseArray(depth + 1);
            return;
        case '"':
            parseString();
            return;
        case 't':
            expectWord("true", 4);
            m_out.append(char(0xf5));
            return;
        case 'f':
            expectWord("false", 5);
            m_out.append(char(0xf4));
            return;
        case 'n':
            expectWord("null", 4);
            m_out.append(char(0xf6));
            return;
        default:
            parseNumber();
            return;
        }
    }

    // The earlier member of this object with the same key, or -1.
    qsizetype findKey(size_t first, qsizetype member, std::unique_ptr<KeyIndex> &index) {
        if (m_work)
            ++m_work->keySteps;
        const auto end = size_t(member);
        if (!index && qsizetype(end - first) >= kKeysSearchedInLine) {
            index = std::make_unique<KeyIndex>(0, KeyHash{this}, KeyEqual{this});
            for (size_t i = first; i < end; ++i) {
                if (!m_members[i].repeat)
                    index->insert(qsizetype(i));
            }
        }
        if (index) {
            const auto found = index->find(member);
            return found == index->end() ? -1 : *found;
        }
        for (size_t i = first; i < end; ++i) {
            if (!m_members[i].repeat && sameKey(qsizetype(i), member))
                return qsizetype(i);
        }
        return -1;
    }

    void parseObject(int depth) {
        ++m_pos; // {
        m_out.append(char(0xbf));
        const size_t first = m_members.size();
        std::unique_ptr<KeyIndex> index;
        bool repeated = false;
        skipWhitespace();
        if (peek() == '}') {
            ++m_pos;
            m_out.append(char(0xff));
            return;
        }
        for (;;) {
            skipWhitespace();
            if (peek() != '"')
                fail(QStringLiteral("Expected a text key"));
            const qsizetype keyStart = m_out.size();
            parseString();
            m_members.push_back(Member{keyStart, m_out.size()});
            const auto member = qsizetype(m_members.size() - 1);
            const qsizetype earlier = findKey(first, member, index);
            if (earlier >= 0) {
                m_members[size_t(earlier)].lastValue = member;
                m_members[size_t(member)].repeat = true;
                repeated = true;
            } else if (index) {
                index->insert(member);
            }
            skipWhitespace();
            if (peek() != ':')
                fail(QStringLiteral("Expected ':'"));
            ++m_pos;
            skipWhitespace();
            parseValue(depth);
            m_members[size_t(member)].valueEnd = m_out.size();
            skipWhitespace();
            if (peek() == ',') {
                ++m_pos;
                continue;
            }
            if (peek() == '}') {
                ++m_pos;
                break;
            }
            fail(atEnd() ? QStringLiteral("Unexpected end of input") : QStringLiteral("Expected ',' or '}'"));
        }
        if (repeated)
            keepFirstPlaceLastValue(first);
        m_members.resize(first);
        m_out.append(char(0xff));
    }

    // A repeated key keeps the place where it came first and the value it
    // got last: the object's members are written again in that form.
    void keepFirstPlaceLastValue(size_t first) {
        const qsizetype start = m_members[first].keyStart;
        QByteArray members;
        members.reserve(m_out.size() - start);
        for (size_t i = first; i < m_members.size(); ++i) {
            const Member &m = m_members[i];
            if (m.repeat)
                continue;
            const Member &value = m.lastValue >= 0 ? m_members[size_t(m.lastValue)] : m;
            members.append(m_out.constData() + m.keyStart, m.keyEnd - m.keyStart);
            members.append(m_out.constData() + value.keyEnd, value.valueEnd - value.keyEnd);
        }
        m_out.truncate(start);
        m_out.append(members);
    }

    void parseArray(int depth) {
        ++m_pos; // [
        m_out.append(char(0x9f));
        skipWhitespace();
        if (peek() == ']') {
            ++m_pos;
            m_out.append(char(0xff));
            return;
        }
        for (;;) {
            skipWhitespace();
            parseValue(depth);
            skipWhitespace();
            if (peek() == ',') {
                ++m_pos;
                continue;
            }
            if (peek() == ']') {
                ++m_pos;
                m_out.append(char(0xff));
                return;
            }
            fail(atEnd() ? QStringLiteral("Unexpected end of input") : QStringLiteral("Expected ',' or ']'"));
        }
    }

    void parseString() {
        ++m_pos; // opening quote
        const char *const start = m_pos;
        // Most texts hold no escape: they are copied as they stand.
        const char *p = start;
        while (p < m_end) {
            const auto c = uchar(*p);
            if (c == '"' || c == '\\' || c < 0x20 || c == 0xED)
                break;
            ++p;
        }
        if (p < m_end && *p == '"') {
            appendHead(m_out, 3, quint64(p - start));
            m_out.append(start, p - start);
            m_pos = p + 1;
            return;
        }
        m_scratch.clear();
        const lexis::StringScan scan = lexis::unescape(start, m_end, m_scratch);
        m_pos = scan.end;
        switch (scan.error) {
        case lexis::StringError::None:
            break;
        case lexis::StringError::Unterminated:
            fail(QStringLiteral("Unterminated string"));
        case lexis::StringError::ControlCharacter:
            fail(QStringLiteral("Control character in string"));
        case lexis::StringError::InvalidEscape:
            fail(QStringLiteral("Invalid escape"));
        case lexis::StringError::InvalidUnicodeEscape:
            fail(QStringLiteral("Invalid unicode escape"));
        }
        ++m_pos; // closing quote
        if (!scan.surrogateUnits) {
            appendHead(m_out, 3, quint64(m_scratch.size()));
            m_out.append(m_scratch);
            return;
        }
        // Surrogates pass through one unit at a time, so a pair joins again
        // and a lone one stays as it was sent.
        const QString text = lexis::utf16FromWtf8(m_scratch.constData(), m_scratch.size());
        if (text.isValidUtf16()) {
            const QByteArray utf8 = text.toUtf8();
            appendHead(m_out, 3, quint64(utf8.size()));
            m_out.append(utf8);
            return;
        }
        appendHead(m_out, 6, kUtf16TextTag);
        appendHead(m_out, 2, quint64(text.size()) * 2);
        m_out.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        m_utf16Texts = true;
    }

    void parseNumber() {
        const lexis::Number number = lexis::readNumber(m_pos, m_end);
        m_pos = number.end;
        switch (number.error) {
        case lexis::Number::Error::None:
            break;
        case lexis::Number::Error::NoDigits:
            fail(atEnd() ? QStringLiteral("Unexpected end of input")
                         : QStringLiteral("Unexpected character"));
        case lexis::Number::Error::NoFractionDigits:
            fail(QStringLiteral("Missing digits after decimal point"));
        case lexis::Number::Error::NoExponentDigits:
            fail(QStringLiteral("Missing exponent digits"));
        }
        if (!number.integral)
            appendDouble(m_out, number.real);
        else if (number.integer >= 0)
            appendHead(m_out, 0, quint64(number.integer));
        else
            appendHead(m_out, 1, ~quint64(number.integer)); // -1 - n
    }

    const char *m_begin;
    const char *m_pos;
    const char *m_end;
    detail::ParseWork *m_work;
    QByteArray m_out;
    QByteArray m_scratch;
    std::vector<Member> m_members; // of the objects being read, innermost last
    bool m_utf16Texts = false;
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

QCborValue parseText(const QByteArray &text, detail::ParseWork *work) {
    return Parser(text, work).document();
}

} // namespace

namespace detail {

QCborValue parse(const QByteArray &utf8, ParseWork *work) {
    // As QString::fromUtf8 decodes the bytes: invalid sequences read as
    // U+FFFD, a byte order mark at the start is dropped.
    if (!utf8.isValidUtf8())
        return parseText(QString::fromUtf8(utf8).toUtf8(), work);
    if (utf8.startsWith("\xEF\xBB\xBF"))
        return parseText(utf8.sliced(3), work);
    return parseText(utf8, work);
}

} // namespace detail

QCborValue parse(QStringView text) {
    // A text may hold surrogates without their partner: they are kept.
    return parseText(text.isValidUtf16() ? text.toUtf8() : lexis::wtf8FromUtf16(text), nullptr);
}

QCborValue parse(const QByteArray &utf8) {
    return detail::parse(utf8, nullptr);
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
