#include "app/core/model/json.h"

#include "app/core/model/errors.h"
#include "app/core/model/json_lexis.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborStreamWriter>
#include <QHash>

#include <simdjson.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace quorvel::app::json {

namespace {

namespace od = simdjson::ondemand;

// Deep enough for every real document, shallow enough for the stack.
constexpr int kMaxDepth = 512;
// Up to this many keys an object looks for a repeated key by comparing; a
// larger one keeps a hash index, so that reading stays linear in its keys.
constexpr qsizetype kKeysSearchedInLine = 16;
// QCborMap::insert searches the keys the map holds: an object with more keys
// than this collects them first and is handed to Qt in one piece (mapOf).
constexpr qsizetype kKeysInsertedInLine = 16;

bool isWhitespace(char c) {
    return lexis::isWhitespace(c);
}

// The text simdjson reads: the JSON text inside one list of our own, so that
// a scalar at the top and whatever follows the value are read as elements,
// and a bracket the text leaves open is closed by ours, never by the padding.
// Offsets of errors count UTF-16 units of the caller's text.
class Source {
public:
    // Valid UTF-8.
    explicit Source(QByteArrayView utf8)
        : m_buffer(size_t(utf8.size()) + 2) {
        char *data = start(utf8.size());
        if (!utf8.isEmpty())
            std::memcpy(data + 1, utf8.data(), size_t(utf8.size()));
    }

    // A text whose surrogates may lack their partner: UTF-8 cannot carry
    // them, an escape can. Inside a string the escape reads as the surrogate
    // did; elsewhere both are faults, reported where the surrogate stands.
    explicit Source(QStringView text)
        : m_buffer(0) {
        QByteArray utf8;
        utf8.reserve(text.size() * 3);
        const qsizetype n = text.size();
        qsizetype run = 0; // the first unit not yet written
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = text[i].unicode();
            if (!QChar::isSurrogate(c))
                continue;
            if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
                ++i;
                continue;
            }
            utf8.append(text.sliced(run, i - run).toUtf8());
            run = i + 1;
            if (escapedByBackslash(utf8)) {
                // "\" and a surrogate is no escape; neither is "\" and U+FFFD.
                utf8.append("\xEF\xBF\xBD");
            } else {
                m_escapes.push_back(utf8.size());
                utf8.append("\\u" + QByteArray::number(int(c), 16).rightJustified(4, '0'));
            }
        }
        utf8.append(text.sliced(run).toUtf8());
        m_buffer = simdjson::padded_string(size_t(utf8.size()) + 2);
        char *data = start(utf8.size());
        if (!utf8.isEmpty())
            std::memcpy(data + 1, utf8.constData(), size_t(utf8.size()));
    }

    simdjson::padded_string &buffer() { return m_buffer; }
    const char *begin() const { return m_begin; }
    const char *end() const { return m_end; } // our closing bracket

    qsizetype offset(const char *at) const {
        at = std::min(at, m_end);
        const qsizetype bytes = at - m_begin;
        const auto escapes = std::lower_bound(m_escapes.begin(), m_escapes.end(), bytes) - m_escapes.begin();
        // Each escape stands for one unit and takes six.
        return lexis::utf16Length(m_begin, at) - 5 * qsizetype(escapes);
    }

private:
    char *start(qsizetype size) {
        char *data = m_buffer.data();
        if (!data)
            throw FormatError(QStringLiteral("Text too large"), 0);
        data[0] = '[';
        data[size + 1] = ']';
        m_begin = data + 1;
        m_end = data + 1 + size;
        return data;
    }

    static bool escapedByBackslash(const QByteArray &before) {
        qsizetype backslashes = 0;
        while (backslashes < before.size() && before.at(before.size() - 1 - backslashes) == '\\')
            ++backslashes;
        return backslashes % 2 == 1;
    }

    simdjson::padded_string m_buffer;
    const char *m_begin = nullptr;
    const char *m_end = nullptr;
    std::vector<qsizetype> m_escapes; // byte offsets in the text, ascending
};

// The first control character inside a string, which simdjson refuses
// without saying where.
const char *firstControlInString(const char *p, const char *end) {
    bool inString = false;
    for (; p < end; ++p) {
        const auto c = uchar(*p);
        if (!inString) {
            inString = c == '"';
            continue;
        }
        if (c < 0x20)
            return p;
        if (c == '\\')
            ++p;
        else if (c == '"')
            inString = false;
    }
    return end;
}

// Builds the value tree from simdjson's walk. simdjson finds the structure
// (brackets, commas, colons); strings and numbers are decoded by the lexical
// rules (json_lexis.h), and no text goes through Qt's CBOR decoder, so that
// each stays exactly as written. Each string is consumed where it lies:
// simdjson lets a skipped string pass for a key ("[\"a\":1]").
class Reader {
public:
    Reader(Source &source, detail::ParseWork *work)
        : m_source(source)
        , m_work(work) {}

    QCborValue document() {
        od::document document;
        failOnStage(m_parser.iterate(m_source.buffer()).get(document));
        od::array outer;
        if (document.get_array().get(outer) != simdjson::SUCCESS)
            fail(QStringLiteral("Unexpected character"), m_source.begin());
        m_document = &document;
        m_next = skipWhitespace(m_source.begin());
        QCborValue value;
        bool read = false;
        for (auto element : outer) {
            od::value item;
            if (std::move(element).get(item) != simdjson::SUCCESS || read)
                failAfter(m_next, After::Document);
            value = readValue(item, 0, After::Document);
            read = true;
        }
        if (!read)
            fail(m_next == m_source.end() ? QStringLiteral("Unexpected end of input")
                                          : QStringLiteral("Unexpected character"),
                 m_next);
        // Our bracket must close the list: whatever closed it earlier followed the value.
        if (m_next != m_source.end())
            failAfter(m_next, After::Document);
        return value;
    }

private:
    // What may follow a value: the end of the text, or a list's or an object's next.
    enum class After : quint8 { Document, Element, Member };

    // One key of the object being read and its last value.
    struct Member {
        QString key;
        QCborValue value;
    };

    [[noreturn]] void fail(const QString &message, const char *at) const {
        throw FormatError(message, m_source.offset(at));
    }

    [[noreturn]] void failAfter(const char *at, After after) const {
        if (after == After::Document)
            fail(QStringLiteral("Unexpected character"), at);
        if (at >= m_source.end())
            fail(QStringLiteral("Unexpected end of input"), at);
        fail(after == After::Element ? QStringLiteral("Expected ',' or ']'")
                                     : QStringLiteral("Expected ',' or '}'"),
             at);
    }

    void failOnStage(simdjson::error_code error) const {
        switch (error) {
        case simdjson::SUCCESS:
            return;
        case simdjson::UNCLOSED_STRING:
            fail(QStringLiteral("Unterminated string"), m_source.end());
        case simdjson::UNESCAPED_CHARS:
            fail(QStringLiteral("Control character in string"),
                 firstControlInString(m_source.begin(), m_source.end()));
        default:
            fail(QString::fromUtf8(simdjson::error_message(error)), m_source.begin());
        }
    }

    const char *skipWhitespace(const char *p) const {
        while (p < m_source.end() && isWhitespace(*p))
            ++p;
        return p;
    }

    // The token after the containers just read, where simdjson stands now.
    const char *location() const {
        const char *at = nullptr;
        if (m_document->current_location().get(at) != simdjson::SUCCESS)
            return m_source.end() + 1;
        return at;
    }

    QCborValue readValue(od::value &value, int depth, After after) {
        const std::string_view token = value.raw_json_token();
        const char *const at = token.data();
        if (depth > kMaxDepth)
            fail(QStringLiteral("Nesting too deep"), at);
        if (at >= m_source.end())
            fail(QStringLiteral("Unexpected end of input"), at);
        const char *tokenEnd = at + token.size();
        const char *last = tokenEnd;
        while (last > at && isWhitespace(last[-1]))
            --last;
        switch (*at) {
        case '{':
            return readObject(value, skipWhitespace(at + 1), depth + 1);
        case '[':
            return readArray(value, skipWhitespace(at + 1), depth + 1);
        case '"': {
            const char *closing = nullptr;
            const std::optional<QLatin1StringView> ascii = plainAscii(at, closing);
            QCborValue text = ascii ? QCborValue(*ascii) : QCborValue(readString(at, closing));
            od::raw_json_string consumed;
            if (value.get_raw_json_string().get(consumed) != simdjson::SUCCESS)
                fail(QStringLiteral("Unexpected character"), at);
            finishScalar(skipWhitespace(closing + 1), tokenEnd, after);
            return text;
        }
        case 't':
            return QCborValue(readWord(at, last, "true", tokenEnd, after));
        case 'f':
            return QCborValue(readWord(at, last, "false", tokenEnd, after));
        case 'n':
            readWord(at, last, "null", tokenEnd, after);
            return QCborValue(nullptr);
        default:
            return readNumber(at, last, tokenEnd, after);
        }
    }

    // A scalar ends where its token does; anything else is what follows it.
    void finishScalar(const char *end, const char *tokenEnd, After after) {
        if (skipWhitespace(end) != tokenEnd)
            failAfter(end, after);
        m_next = tokenEnd;
    }

    // True for "true"; a literal's faults are its own.
    bool readWord(const char *at, const char *last, const char *word, const char *tokenEnd, After after) {
        const auto size = qsizetype(std::strlen(word));
        if (last - at < size || std::memcmp(at, word, size_t(size)) != 0)
            fail(QStringLiteral("Unexpected character"), at);
        finishScalar(at + size, tokenEnd, after);
        return *at == 't';
    }

    QCborValue readNumber(const char *at, const char *last, const char *tokenEnd, After after) {
        const lexis::Number number = lexis::readNumber(at, last);
        switch (number.error) {
        case lexis::Number::Error::None:
            break;
        case lexis::Number::Error::NoDigits:
            fail(number.end >= m_source.end() ? QStringLiteral("Unexpected end of input")
                                              : QStringLiteral("Unexpected character"),
                 number.end);
        case lexis::Number::Error::NoFractionDigits:
            fail(QStringLiteral("Missing digits after decimal point"), number.end);
        case lexis::Number::Error::NoExponentDigits:
            fail(QStringLiteral("Missing exponent digits"), number.end);
        }
        finishScalar(number.end, tokenEnd, after);
        return number.integral ? QCborValue(number.integer) : QCborValue(number.real);
    }

    // The string whose opening quote is at `at` when it is plain ASCII without
    // escapes (most keys are); `closing` is then set to its closing quote.
    std::optional<QLatin1StringView> plainAscii(const char *at, const char *&closing) const {
        const char *const start = at + 1;
        const char *p = start;
        while (p < m_source.end() && *p != '"' && *p != '\\' && uchar(*p) >= 0x20 && uchar(*p) < 0x80)
            ++p;
        if (p >= m_source.end() || *p != '"')
            return std::nullopt;
        closing = p;
        return QLatin1StringView(start, p - start);
    }

    // The string whose opening quote is at `at`; `closing` is set to its closing quote.
    QString readString(const char *at, const char *&closing) {
        const char *const start = at + 1;
        const char *p = start;
        while (p < m_source.end() && *p != '"' && *p != '\\' && uchar(*p) >= 0x20)
            ++p;
        if (p < m_source.end() && *p == '"') {
            closing = p;
            return lexis::textOfUtf8(start, p - start);
        }
        m_scratch.clear();
        const lexis::StringScan scan = lexis::unescape(start, m_source.end(), m_scratch);
        switch (scan.error) {
        case lexis::StringError::None:
            break;
        case lexis::StringError::Unterminated:
            fail(QStringLiteral("Unterminated string"), scan.end);
        case lexis::StringError::ControlCharacter:
            fail(QStringLiteral("Control character in string"), scan.end);
        case lexis::StringError::InvalidEscape:
            fail(QStringLiteral("Invalid escape"), scan.end);
        case lexis::StringError::InvalidUnicodeEscape:
            fail(QStringLiteral("Invalid unicode escape"), scan.end);
        }
        closing = scan.end;
        if (scan.surrogateUnits)
            return lexis::utf16FromWtf8(m_scratch.constData(), m_scratch.size());
        return lexis::textOfUtf8(m_scratch.constData(), m_scratch.size());
    }

    QCborValue readArray(od::value &value, const char *first, int depth) {
        od::array array;
        if (value.get_array().get(array) != simdjson::SUCCESS)
            fail(QStringLiteral("Unexpected character"), first);
        QCborArray list;
        m_next = first;
        bool empty = true;
        for (auto element : array) {
            od::value item;
            if (std::move(element).get(item) != simdjson::SUCCESS)
                failAfter(m_next, After::Element);
            list.append(readValue(item, depth, After::Element));
            empty = false;
        }
        // Our own bracket closes no list of the text.
        if ((empty ? first : m_next) >= m_source.end())
            fail(QStringLiteral("Unexpected end of input"), m_source.end());
        m_next = location();
        return list;
    }

    QCborValue readObject(od::value &value, const char *first, int depth) {
        od::object object;
        if (value.get_object().get(object) != simdjson::SUCCESS)
            fail(QStringLiteral("Unexpected character"), first);
        // A small object goes straight into its map, whose insert keeps a
        // repeated key in its first place with its last value. A larger one
        // collects its members above those of the objects around it.
        QCborMap small;
        const size_t base = m_members.size();
        bool collected = false;
        std::unique_ptr<QHash<QStringView, qsizetype>> index;
        m_next = first;
        bool firstMember = true;
        for (auto entry : object) {
            od::field field;
            if (std::move(entry).get(field) != simdjson::SUCCESS)
                failMember(firstMember ? first : m_next, !firstMember);
            firstMember = false;
            const char *const keyAt = field.key().raw() - 1;
            const char *closing = nullptr;
            const std::optional<QLatin1StringView> ascii = plainAscii(keyAt, closing);
            QString key = ascii ? QString() : readString(keyAt, closing);
            const char *colon = skipWhitespace(closing + 1);
            if (colon >= m_source.end() || *colon != ':')
                fail(QStringLiteral("Expected ':'"), colon);
            QCborValue element = readValue(field.value(), depth, After::Member);
            if (!collected) {
                if (m_work)
                    m_work->keySteps += 1 + small.size();
                if (ascii)
                    small.insert(*ascii, element);
                else
                    small.insert(key, element);
                if (small.size() <= kKeysInsertedInLine)
                    continue;
                collected = true;
                for (auto it = small.cbegin(); it != small.cend(); ++it)
                    m_members.push_back(Member{it.key().toString(), it.value()});
                small = QCborMap();
                continue;
            }
            if (ascii)
                key = *ascii;
            const qsizetype earlier = findKey(std::span(m_members).subspan(base), index, key);
            if (earlier >= 0) {
                // A repeated key keeps the place where it came first and the value it got last.
                m_members[base + size_t(earlier)].value = std::move(element);
            } else {
                m_members.push_back(Member{std::move(key), std::move(element)});
                if (index)
                    index->insert(m_members.back().key, qsizetype(m_members.size() - 1 - base));
            }
        }
        m_next = location();
        if (!collected)
            return small;
        QCborMap map = mapOf(std::span(m_members).subspan(base));
        m_members.resize(base);
        return map;
    }

    // Why simdjson refused the member at `at`: after a member, `at` is where
    // its comma should be.
    [[noreturn]] void failMember(const char *at, bool afterMember) {
        if (afterMember) {
            if (at >= m_source.end() || *at != ',')
                failAfter(at, After::Member);
            at = skipWhitespace(at + 1);
        }
        if (at >= m_source.end() || *at != '"')
            fail(QStringLiteral("Expected a text key"), at);
        // The key is read again, to fail with its own fault or say where its colon is missing.
        const char *closing = nullptr;
        readString(at, closing);
        fail(QStringLiteral("Expected ':'"), skipWhitespace(closing + 1));
    }

    // The member of `members` with `key`, or -1.
    qsizetype findKey(std::span<const Member> members, std::unique_ptr<QHash<QStringView, qsizetype>> &index,
                      const QString &key) {
        if (m_work)
            ++m_work->keySteps;
        if (!index && qsizetype(members.size()) >= kKeysSearchedInLine) {
            index = std::make_unique<QHash<QStringView, qsizetype>>();
            index->reserve(qsizetype(members.size()) * 2);
            for (size_t i = 0; i < members.size(); ++i)
                index->insert(members[i].key, qsizetype(i));
        }
        if (index)
            return index->value(key, -1);
        for (size_t i = 0; i < members.size(); ++i) {
            if (m_work)
                ++m_work->keySteps;
            if (members[i].key == key)
                return qsizetype(i);
        }
        return -1;
    }

    // A large object's map. Qt's CBOR decoder appends keys without searching
    // them, but reads a text that begins with U+FEFF without it, and cannot
    // hold a lone surrogate: an object whose keys it carries exactly gets them
    // from it, with null values, and its values are then set in place. One
    // with such keys is inserted key by key, which searches the map each time.
    static QCborMap mapOf(std::span<Member> members) {
        const auto carried = [](const Member &m) {
            return m.key.isValidUtf16() && !m.key.startsWith(QChar(0xFEFF));
        };
        QCborMap map;
        if (!std::all_of(members.begin(), members.end(), carried)) {
            for (Member &m : members)
                map.insert(m.key, std::move(m.value));
            return map;
        }
        QByteArray keys;
        QCborStreamWriter writer(&keys);
        writer.startMap(quint64(members.size()));
        for (const Member &m : members) {
            writer.append(QStringView(m.key));
            writer.append(nullptr);
        }
        writer.endMap();
        map = QCborValue::fromCbor(keys).toMap();
        Q_ASSERT(map.size() == qsizetype(members.size()));
        auto it = map.begin();
        for (Member &m : members) {
            it.value() = std::move(m.value);
            ++it;
        }
        return map;
    }

    Source &m_source;
    detail::ParseWork *m_work;
    od::parser m_parser;
    od::document *m_document = nullptr;
    const char *m_next = nullptr; // the token after the value just read
    QByteArray m_scratch;
    std::vector<Member> m_members; // of the objects being read, innermost last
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

namespace detail {

QCborValue parse(const QByteArray &utf8, ParseWork *work) {
    // As QString::fromUtf8 decodes the bytes: invalid sequences read as
    // U+FFFD, a byte order mark at the start is dropped.
    if (!utf8.isValidUtf8()) {
        Source source(QByteArrayView(QString::fromUtf8(utf8).toUtf8()));
        return Reader(source, work).document();
    }
    Source source(utf8.startsWith("\xEF\xBB\xBF") ? QByteArrayView(utf8).sliced(3) : QByteArrayView(utf8));
    return Reader(source, work).document();
}

} // namespace detail

QCborValue parse(QStringView text) {
    if (text.isValidUtf16()) {
        Source source(QByteArrayView(text.toUtf8()));
        return Reader(source, nullptr).document();
    }
    Source source(text);
    return Reader(source, nullptr).document();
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
