#pragma once

#include <QByteArrayView>
#include <QCborMap>
#include <QCborValue>
#include <QHash>
#include <QLatin1String>
#include <QSet>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// What the record readers read: the value under each key of a record's
// object, taken from a parsed tree or straight from the body bytes
// (json_body.h). One set of rules reads both, with one set of error texts.
namespace quorvel::app::json {

class TextPool;

// Thrown where a value read straight from bytes is left to the parsed tree:
// the bytes could read otherwise than the tree, or a rule needs the tree.
class LeftToTree : public std::exception {
public:
    const char *what() const noexcept override { return "left to the parsed tree"; }
};

// The value under one key. Null counts as absent, as everywhere in the readers.
class Field {
public:
    enum class Kind : quint8 { Absent, String, Integer, Double, Bool, List, Map, Other };

    Kind kind() const { return m_kind; }
    bool present() const { return m_kind != Kind::Absent; }
    // The kind's name in type errors, as typeName() names a tree value.
    QString typeName() const;

    // String: the text, shared through `pool` when one is given.
    QString text(TextPool *pool = nullptr) const;
    qint64 integer() const { return m_integer; }
    double real() const { return m_real; }
    bool flag() const { return m_integer != 0; }
    // The value as a tree, for a rule that needs a whole list or map (its
    // text form). Read straight from bytes it is not kept: the reader then
    // throws, and the caller reads the tree instead.
    QCborValue tree() const;
    // List read with its elements' text forms (see BodyKey::Content).
    QStringList elementTexts() const;
    // The bytes of a list's elements as the body holds them, when it was
    // read from bytes with its elements' text forms; a key for caching what
    // the elements read to.
    std::string_view elementBytes() const { return m_span; }
    // The JSON text of a list read from bytes with BodyKey::Content::Records,
    // as the body holds it; empty for any other value.
    std::string_view listText() const { return m_kind == Kind::List ? m_listText : std::string_view(); }

    void setTree(const QCborValue &value);
    void reset() {
        m_kind = Kind::Absent;
        m_fromBytes = false;
    }
    void setInteger(qint64 value);
    void setDouble(double value);
    void setBool(bool value);
    // The bytes between the quotes, checked already; `escaped` when they hold
    // a backslash.
    void setRawText(std::string_view raw, bool escaped);
    void setContainer(Kind kind);
    // A list of scalars kept as their raw tokens (strings with their
    // quotes): fill clearedTokens(), then call setTokenList() with the bytes
    // from the first token to the end of the last.
    std::vector<std::string_view> &clearedTokens() {
        m_tokens.clear();
        return m_tokens;
    }
    void setTokenList(std::string_view span);
    // A list of records, with its text.
    void setListText(std::string_view text);

private:
    Kind m_kind = Kind::Absent;
    bool m_fromBytes = false;
    bool m_escaped = false;
    qint64 m_integer = 0;
    double m_real = 0;
    std::string_view m_raw;
    QCborValue m_tree;
    std::string_view m_span;
    std::string_view m_listText;
    std::vector<std::string_view> m_tokens;
};

// Shares the data of repeated texts (status, type codes, account ids, names)
// between the records of one list, so that a long list holds each such text
// once. Bounded, so that a list of unique texts costs no more than the
// lookups. Texts read from bytes are found by their bytes, before a QString
// is made (and keep a copy of them).
class TextPool {
public:
    QString intern(const QString &text);
    QString intern(std::string_view raw, bool escaped);

private:
    static constexpr qsizetype kCapacity = 4096;
    QSet<QString> m_texts;
    QHash<QByteArray, QString> m_raw;
};

// The decoded text of a string's bytes between its quotes (checked already).
QString textOfRaw(std::string_view raw, bool escaped);
// The text form (textForm()) of a scalar's raw token.
QString textFormOfToken(std::string_view token);

// One key that a record reads, in the order of the record's field indexes.
struct BodyKey {
    enum class Content : quint8 {
        Kind,         // lists and maps: only their kind is kept
        SubKeys,      // a map: its keys `sub` .. `sub + subCount - 1` of the table are read too
        ElementTexts, // a list: its elements' text forms are kept
        Records,      // a list of objects, each read with keys `sub` .. `sub + subCount - 1`
    };
    std::string_view name;
    Content content = Content::Kind;
    int sub = 0;
    int subCount = 0;
};

// The keys of a record's objects: `mainCount` keys of the object itself,
// then those of its maps read with SubKeys.
struct KeyTable {
    std::span<const BodyKey> keys;
    int mainCount;
};

// Fills one field per key of the table from a tree object.
void fieldsFromTree(const QCborMap &map, const KeyTable &table, Field *fields);

// The rules of the readers, with their error texts: a value of the wrong
// kind throws TypeError naming the key.
[[noreturn]] void wrongKind(const char *expected, const Field &actual, QLatin1String key);
QString requiredText(const Field &field, QLatin1String key, TextPool *pool = nullptr);
std::optional<QString> optionalText(const Field &field, QLatin1String key, TextPool *pool = nullptr);
std::optional<bool> optionalBool(const Field &field, QLatin1String key);
// A number written without fraction or exponent; 25.0 is refused.
std::optional<qint64> optionalInteger(const Field &field, QLatin1String key);
qint64 requiredInteger(const Field &field, QLatin1String key);
// Any number.
std::optional<double> optionalNumber(const Field &field, QLatin1String key);
// Toward zero, held at the ends of the 64-bit range (NaN gives 0).
qint64 truncateTowardZero(double value);
// Any number, truncated toward zero (held at the 64-bit limits).
std::optional<qint64> optionalTruncated(const Field &field, QLatin1String key);
// A list or nothing.
void checkOptionalList(const Field &field, QLatin1String key);
// The text form of any value, "" when absent.
QString textFormOrEmpty(const Field &field);

} // namespace quorvel::app::json
