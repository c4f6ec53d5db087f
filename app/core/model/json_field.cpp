/*
 * Holds one field of a record, read either straight from the bytes (as a number, a flag or a view
 * of raw string bytes) or from a parsed CBOR tree, and gives the same texts, numbers and type
 * errors on both paths. fieldsFromTree fills a field table from a parsed map, so one record
 * builder serves both readers. The required/optional helpers check a field's kind and throw
 * TypeError with the tree's type names. Where a rule needs a whole value that the bytes do not
 * keep, NotKept (LeftToTree) makes the caller read the tree instead. TextPool shares repeated
 * texts across records.
 */
#include "app/core/model/json_field.h"

#include "app/core/model/errors.h"
#include "app/core/model/json.h"
#include "app/core/model/json_lexis.h"

#include <QCborArray>

#include <cmath>
#include <cstring>
#include <exception>
#include <limits>

namespace quorvel::app::json {

namespace {

// A whole list or map read straight from bytes is not kept; the rule that
// asks for it makes the reader read the tree instead.
using NotKept = LeftToTree;

// Tells textOfRaw whether a string's raw bytes need unescaping at all.
bool holdsBackslash(std::string_view bytes) {
    return std::memchr(bytes.data(), '\\', bytes.size()) != nullptr;
}

} // namespace

// Example: -3.7 gives -3, NaN gives 0, and 1e300 clamps to the qint64 maximum.
qint64 truncateTowardZero(double value) {
    // Casting a real outside the 64-bit range is undefined.
    constexpr double kTwoTo63 = 9223372036854775808.0;
    if (std::isnan(value))
        return 0;
    // 2^63 itself does not fit in qint64, so it clamps with >=; -2^63 does fit, so the lower bound
    // is strict.
    if (value >= kTwoTo63)
        return std::numeric_limits<qint64>::max();
    if (value < -kTwoTo63)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(std::trunc(value));
}

// Absent reads as "Null"; Other uses the held tree's own name.
QString Field::typeName() const {
    switch (m_kind) {
    case Kind::Absent:
        return QStringLiteral("Null");
    case Kind::String:
        return QStringLiteral("String");
    case Kind::Integer:
        return QStringLiteral("int");
    case Kind::Double:
        return QStringLiteral("double");
    case Kind::Bool:
        return QStringLiteral("bool");
    case Kind::List:
        return QStringLiteral("List");
    case Kind::Map:
        return QStringLiteral("Map");
    case Kind::Other:
        break;
    }
    return json::typeName(m_tree);
}

// `pool` may be null; the single-record reader passes none.
QString Field::text(TextPool *pool) const {
    if (m_fromBytes)
        return pool ? pool->intern(m_raw, m_escaped) : textOfRaw(m_raw, m_escaped);
    const QString text = m_tree.toString();
    return pool ? pool->intern(text) : text;
}

// A field read from bytes keeps no tree, so any rule that asks for one makes the whole read give
// up and go to the tree.
QCborValue Field::tree() const {
    if (m_fromBytes)
        throw NotKept();
    return m_tree;
}

QStringList Field::elementTexts() const {
    QStringList texts;
    if (m_fromBytes) {
        // Only a list set by setTokenList has a span whose element tokens can be turned into
        // texts; other byte-read lists give up.
        if (m_kind != Kind::List || m_span.data() == nullptr)
            throw NotKept();
        texts.reserve(qsizetype(m_tokens.size()));
        for (const std::string_view token : m_tokens)
            texts.append(textFormOfToken(token));
        return texts;
    }
    const QCborArray list = m_tree.toArray();
    texts.reserve(list.size());
    for (const QCborValue &element : list)
        texts.append(textForm(element));
    return texts;
}

// Clears every byte-read state first, so a field reused across records never mixes the two
// sources.
void Field::setTree(const QCborValue &value) {
    m_fromBytes = false;
    m_span = {};
    m_listText = {};
    m_tree = value;
    switch (value.type()) {
    case QCborValue::Undefined:
    case QCborValue::Null:
        m_kind = Kind::Absent;
        // Null and undefined both become an empty value, so a missing key and an explicit null
        // read alike.
        m_tree = QCborValue();
        return;
    case QCborValue::String:
        m_kind = Kind::String;
        return;
    case QCborValue::Integer:
        m_kind = Kind::Integer;
        m_integer = value.toInteger();
        return;
    case QCborValue::Double:
        m_kind = Kind::Double;
        m_real = value.toDouble();
        return;
    case QCborValue::True:
    case QCborValue::False:
        m_kind = Kind::Bool;
        // A flag is kept in the integer slot as 1 or 0.
        m_integer = value.isTrue() ? 1 : 0;
        return;
    case QCborValue::Array:
        m_kind = Kind::List;
        return;
    case QCborValue::Map:
        m_kind = Kind::Map;
        return;
    default:
        // Nothing that JSON holds; a map built in code may.
        m_kind = Kind::Other;
        return;
    }
}

void Field::setInteger(qint64 value) {
    m_kind = Kind::Integer;
    m_fromBytes = true;
    m_integer = value;
}

void Field::setDouble(double value) {
    m_kind = Kind::Double;
    m_fromBytes = true;
    m_real = value;
}

void Field::setBool(bool value) {
    m_kind = Kind::Bool;
    m_fromBytes = true;
    m_integer = value ? 1 : 0;
}

// `escaped` says whether textOfRaw must unescape the bytes before decoding them.
void Field::setRawText(std::string_view raw, bool escaped) {
    m_kind = Kind::String;
    m_fromBytes = true;
    m_raw = raw;
    m_escaped = escaped;
}

void Field::setContainer(Kind kind) {
    m_kind = kind;
    m_fromBytes = true;
    m_span = {};
    m_listText = {};
}

void Field::setTokenList(std::string_view span) {
    m_kind = Kind::List;
    m_fromBytes = true;
    m_span = span;
    m_listText = {};
}

void Field::setListText(std::string_view text) {
    // setContainer clears m_listText, so the text must be set after it.
    setContainer(Kind::List);
    m_listText = text;
}

// Returns the stored equal text, so repeated values share one string. After kCapacity entries, new
// texts are still returned but no longer stored.
QString TextPool::intern(const QString &text) {
    if (text.isEmpty())
        return text;
    const auto found = m_texts.constFind(text);
    if (found != m_texts.constEnd())
        return *found;
    if (m_texts.size() < kCapacity)
        m_texts.insert(text);
    return text;
}

QString TextPool::intern(std::string_view raw, bool escaped) {
    if (raw.empty())
        return QString();
    // The lookup wraps the bytes without copying them. A hit skips decoding altogether.
    const auto found = m_raw.constFind(QByteArray::fromRawData(raw.data(), qsizetype(raw.size())));
    if (found != m_raw.constEnd())
        return *found;
    QString text = textOfRaw(raw, escaped);
    // The key is copied: the bytes of a batch are gone after it.
    if (m_raw.size() < kCapacity)
        m_raw.insert(QByteArray(raw.data(), qsizetype(raw.size())), text);
    return text;
}

// Unescaped bytes decode directly as UTF-8; escaped bytes are first unescaped into a buffer.
QString textOfRaw(std::string_view raw, bool escaped) {
    if (!escaped)
        return lexis::textOfUtf8(raw.data(), qsizetype(raw.size()));
    QByteArray decoded;
    decoded.reserve(qsizetype(raw.size()));
    // The bytes were checked: decoding runs to their end without a failure.
    const lexis::StringScan scan = lexis::unescape(raw.data(), raw.data() + raw.size(), decoded);
    // `raw` has no closing quote, so a checked string's scan ends at its last byte with
    // Unterminated.
    Q_ASSERT(scan.error == lexis::StringError::Unterminated && scan.end == raw.data() + raw.size());
    // Escapes that produced surrogate units make the buffer WTF-8, which needs its own decoding.
    if (scan.surrogateUnits)
        return lexis::utf16FromWtf8(decoded.constData(), decoded.size());
    return lexis::textOfUtf8(decoded.constData(), decoded.size());
}

QString textFormOfToken(std::string_view token) {
    // The token's first byte picks its kind; string tokens have their quotes stripped. Numbers go
    // through the same textForm as the tree path, so "12" gives "12" on both paths.
    switch (token.front()) {
    case '"': {
        const std::string_view raw = token.substr(1, token.size() - 2);
        return textOfRaw(raw, holdsBackslash(raw));
    }
    case 't':
        return QStringLiteral("true");
    case 'f':
        return QStringLiteral("false");
    case 'n':
        return QStringLiteral("null");
    default: {
        const lexis::Number number = lexis::readNumber(token.data(), token.data() + token.size());
        return number.integral ? QString::number(number.integer) : textForm(QCborValue(number.real));
    }
    }
}

// The first mainCount keys are the record's own fields. A SubKeys key reads keys[sub] through
// keys[sub+subCount-1] from its nested map into the same index positions. If the field is not a
// map, every sub field is read as absent.
void fieldsFromTree(const QCborMap &map, const KeyTable &table, Field *fields) {
    for (int i = 0; i < table.mainCount; ++i) {
        const BodyKey &key = table.keys[size_t(i)];
        const QLatin1String name(key.name.data(), qsizetype(key.name.size()));
        const auto it = map.constFind(name);
        fields[i].setTree(it == map.constEnd() ? QCborValue() : QCborValue(it.value()));
        if (key.content != BodyKey::Content::SubKeys)
            continue;
        const QCborMap sub = fields[i].kind() == Field::Kind::Map ? fields[i].tree().toMap() : QCborMap();
        for (int j = key.sub; j < key.sub + key.subCount; ++j) {
            const std::string_view subName = table.keys[size_t(j)].name;
            fields[j].setTree(sub.value(QLatin1String(subName.data(), qsizetype(subName.size()))));
        }
    }
}

// Never returns; the helpers below rely on that after a wrong kind.
void wrongKind(const char *expected, const Field &actual, QLatin1String key) {
    throw TypeError::unexpected(QString::fromLatin1(expected), actual.typeName(), QString(key));
}

// An absent field fails here too, reported as "Null".
QString requiredText(const Field &field, QLatin1String key, TextPool *pool) {
    if (field.kind() != Field::Kind::String)
        wrongKind("String", field, key);
    return field.text(pool);
}

// The expected names ending in "?" mark optional values in the error message; absent gives none.
std::optional<QString> optionalText(const Field &field, QLatin1String key, TextPool *pool) {
    if (!field.present())
        return std::nullopt;
    if (field.kind() != Field::Kind::String)
        wrongKind("String?", field, key);
    return field.text(pool);
}

std::optional<bool> optionalBool(const Field &field, QLatin1String key) {
    if (!field.present())
        return std::nullopt;
    if (field.kind() != Field::Kind::Bool)
        wrongKind("bool?", field, key);
    return field.flag();
}

std::optional<qint64> optionalInteger(const Field &field, QLatin1String key) {
    if (!field.present())
        return std::nullopt;
    if (field.kind() != Field::Kind::Integer)
        wrongKind("int?", field, key);
    return field.integer();
}

qint64 requiredInteger(const Field &field, QLatin1String key) {
    if (field.kind() != Field::Kind::Integer)
        wrongKind("int", field, key);
    return field.integer();
}

// Accepts both number kinds; an integer 3 comes back as 3.0.
std::optional<double> optionalNumber(const Field &field, QLatin1String key) {
    switch (field.kind()) {
    case Field::Kind::Absent:
        return std::nullopt;
    case Field::Kind::Integer:
        return double(field.integer());
    case Field::Kind::Double:
        return field.real();
    default:
        wrongKind("num?", field, key);
    }
}

// A fraction truncates toward zero: 2.9 gives 2, and -2.9 gives -2.
std::optional<qint64> optionalTruncated(const Field &field, QLatin1String key) {
    switch (field.kind()) {
    case Field::Kind::Absent:
        return std::nullopt;
    case Field::Kind::Integer:
        return field.integer();
    case Field::Kind::Double:
        return truncateTowardZero(field.real());
    default:
        wrongKind("num?", field, key);
    }
}

// An absent field passes; any other non-list value is a type error.
void checkOptionalList(const Field &field, QLatin1String key) {
    if (field.present() && field.kind() != Field::Kind::List)
        wrongKind("List?", field, key);
}

// An absent field gives an empty text, and a flag gives "true" or "false".
QString textFormOrEmpty(const Field &field) {
    switch (field.kind()) {
    case Field::Kind::Absent:
        return QString();
    case Field::Kind::String:
        return field.text();
    case Field::Kind::Integer:
        return QString::number(field.integer());
    case Field::Kind::Double:
        return textForm(QCborValue(field.real()));
    case Field::Kind::Bool:
        return field.flag() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        // Lists and maps need the tree, so a byte-read one makes the reader give up here.
        return textForm(field.tree());
    }
}

} // namespace quorvel::app::json
