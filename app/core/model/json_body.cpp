#include "app/core/model/json_body.h"

#include "app/core/model/json_lexis.h"

#include <simdjson.h>

#include <cstring>
#include <exception>
#include <memory>

namespace quorvel::app::json {

namespace od = simdjson::ondemand;

namespace {

// As deep as the general parser reads (json.cpp): a value inside more
// containers than this is left to it.
constexpr int kMaxDepth = 512;

[[noreturn]] void giveUp() {
    throw LeftToTree();
}

// The body is an object where a list is asked for, or the other way round.
struct OtherRoot {
    bool list;
};

void check(simdjson::error_code error) {
    if (error != simdjson::SUCCESS)
        giveUp();
}

// A scalar's token without the white space up to the next token.
std::string_view trimmedToken(od::value &value) {
    std::string_view token = value.raw_json_token();
    while (!token.empty() && lexis::isWhitespace(token.back()))
        token.remove_suffix(1);
    if (token.empty())
        giveUp();
    return token;
}

// The bytes between the quotes of a string token, checked as the general
// parser checks them; `escaped` when they hold a backslash. simdjson has
// refused control characters already, and a token ends at its closing quote:
// only escapes are left to check.
std::string_view checkedText(std::string_view token, bool &escaped, QByteArray &scratch) {
    if (token.size() < 2 || token.front() != '"' || token.back() != '"')
        giveUp();
    const std::string_view raw = token.substr(1, token.size() - 2);
    escaped = std::memchr(raw.data(), '\\', raw.size()) != nullptr;
    if (!escaped)
        return raw;
    scratch.clear();
    const char *const end = raw.data() + raw.size();
    const lexis::StringScan scan = lexis::unescape(raw.data(), end, scratch);
    // Decoding must run to the end of the token without stopping early.
    if (scan.error != lexis::StringError::Unterminated || scan.end != end)
        giveUp();
    return raw;
}

// A string's token, the string consumed: simdjson takes a string that it
// skips and that a colon follows for a key, and would let "[1,\"a\":2]" pass.
std::string_view stringToken(od::value &value) {
    const std::string_view token = trimmedToken(value);
    od::raw_json_string consumed;
    check(value.get_raw_json_string().get(consumed));
    return token;
}

// The texts of a list's elements, in batches of whole elements that end at
// the first comma after `batchBytes` (without the list's brackets and the
// commas between batches), how many elements it holds, and where it closes.
struct ListSplit {
    std::vector<std::string_view> batches;
    qsizetype count = 0;
    const char *close = nullptr;
};

// The closing quote of the text that opens at `quote`, past escaped
// characters; none when the bytes end first.
const char *textEnd(const char *quote, const char *end) {
    for (const char *p = quote + 1; p != end; ++p) {
        if (*p == '"')
            return p;
        if (*p == '\\' && ++p == end)
            break;
    }
    return nullptr;
}

// A scan that knows only texts and brackets, so that the batches can be
// parsed one by one. A list is JSON only when each of its batches, in
// brackets, is a list with elements (or the one batch is an empty list);
// the scan gives up where the list at `opening` is not closed.
ListSplit splitList(const char *opening, const char *end, qsizetype batchBytes) {
    ListSplit split;
    const char *p = opening + 1;
    const char *batch = p;
    qsizetype commas = 0;
    bool empty = true;
    int depth = 0;
    for (;; ++p) {
        if (p == end)
            giveUp();
        const char c = *p;
        if (c == '"') {
            p = textEnd(p, end);
            if (!p)
                giveUp();
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if (c == ']' || c == '}') {
            if (depth == 0) {
                if (c != ']')
                    giveUp();
                break;
            }
            --depth;
        } else if (c == ',' && depth == 0) {
            ++commas;
            if (p - batch >= batchBytes) {
                split.batches.emplace_back(batch, size_t(p - batch));
                batch = p + 1;
            }
        } else if (lexis::isWhitespace(c)) {
            continue;
        }
        empty = false;
    }
    split.batches.emplace_back(batch, size_t(p - batch));
    split.count = empty ? 0 : commas + 1;
    split.close = p;
    return split;
}

// A list of records taken out of an object to be read in batches; the text
// that is parsed holds "[]" in its place.
struct CutList {
    qsizetype from = 0; // in the body
    qsizetype size = 0;
    std::string_view text; // bracket to bracket
    ListSplit split;
    const char *at = nullptr; // its "[]" in the parsed text
};

bool readsRecords(const KeyTable &table, std::string_view key) {
    for (int i = 0; i < table.mainCount; ++i) {
        const BodyKey &k = table.keys[size_t(i)];
        if (k.content == BodyKey::Content::Records && k.name == key)
            return true;
    }
    return false;
}

// The lists of records (keys read with BodyKey::Content::Records, written
// without escapes) among the members of the object at `opening` that are
// larger than a batch, by the same scan. Where the scan is lost, the parse
// decides.
std::vector<CutList> largeRecordLists(const QByteArray &body, qsizetype opening, const KeyTable &table,
                                      qsizetype batchBytes) {
    std::vector<CutList> cuts;
    const char *const begin = body.constData();
    const char *const end = begin + body.size();
    std::string_view key;
    bool colon = false; // a member's value comes next
    int depth = 0;
    for (const char *p = begin + opening + 1; p < end; ++p) {
        const char c = *p;
        if (lexis::isWhitespace(c))
            continue;
        const bool value = depth == 0 && colon;
        colon = false;
        if (c == '"') {
            const char *const close = textEnd(p, end);
            if (!close)
                break;
            if (depth == 0 && !value)
                key = std::string_view(p + 1, size_t(close - p - 1));
            p = close;
        } else if (depth == 0 && c == ':') {
            colon = true;
        } else if (value && c == '[' && readsRecords(table, key)) {
            ListSplit split = splitList(p, end, batchBytes);
            const char *const close = split.close;
            if (split.batches.size() > 1)
                cuts.push_back(
                    {p - begin, close + 1 - p, std::string_view(p, size_t(close + 1 - p)), std::move(split)});
            p = close;
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if (c == ']' || c == '}') {
            if (depth == 0)
                break;
            --depth;
        }
    }
    return cuts;
}

class Reader {
public:
    Reader(const KeyTable &table, BodySink &sink)
        : m_table(table)
        , m_sink(sink)
        , m_fields(table.keys.size()) {}

    void run(const QByteArray &body, BodyShape shape, qsizetype batchBytes) {
        // The tree drops a byte order mark as QString::fromUtf8 does; left to it.
        if (body.startsWith("\xEF\xBB\xBF"))
            giveUp();
        qsizetype first = 0;
        while (first < body.size() && lexis::isWhitespace(body.at(first)))
            ++first;
        const char opening = first < body.size() ? body.at(first) : '\0';
        if (shape == BodyShape::List && opening == '{')
            throw OtherRoot{false};
        if (shape == BodyShape::Object && opening == '[')
            throw OtherRoot{true};
        const char *const end = body.constData() + body.size();
        if (shape == BodyShape::List) {
            if (opening != '[')
                giveUp();
            const ListSplit split = splitList(body.constData() + first, end, batchBytes);
            for (const char *rest = split.close + 1; rest < end; ++rest) {
                if (!lexis::isWhitespace(*rest))
                    giveUp();
            }
            if (split.batches.size() > 1) {
                runBatches(split);
                return;
            }
        } else if (opening == '{' && body.size() > batchBytes) {
            m_cuts = largeRecordLists(body, first, m_table, batchBytes);
        }
        std::unique_ptr<simdjson::padded_string> copy;
        const auto size = size_t(body.size());
        const auto capacity = size_t(body.capacity());
        simdjson::padded_string_view view;
        if (!m_cuts.empty()) {
            view = withoutCuts(body);
        } else if (capacity >= size + simdjson::SIMDJSON_PADDING) {
            view = simdjson::padded_string_view(body.constData(), size, capacity);
        } else {
            copy = std::make_unique<simdjson::padded_string>(body.constData(), size);
            view = simdjson::padded_string_view(*copy);
        }

        od::parser parser;
        od::document document;
        check(parser.iterate(view).get(document));
        m_document = &document;
        if (shape == BodyShape::List) {
            od::array list;
            check(document.get_array().get(list));
            size_t count = 0;
            check(list.count_elements().get(count));
            m_sink.reserve(qsizetype(count));
            readElements(list);
        } else {
            od::object object;
            check(document.get_object().get(object));
            guarded([&]() {
                readObject(object, 1);
                m_consumed = true;
                m_sink.object(m_fields.data());
            });
        }
        // Nothing may follow the value, and each cut list was read where it stood.
        if (document.current_location().error() != simdjson::OUT_OF_BOUNDS || m_cutsRead != m_cuts.size())
            giveUp();
        if (m_failure)
            throw CheckedFailure(m_failure);
    }

private:
    // The elements of a list whose text is larger than a batch, read in
    // batches.
    void runBatches(const ListSplit &split) {
        m_sink.reserve(split.count);
        forEachBatch(split, [this](od::array &list) { readElements(list); });
        if (m_failure)
            throw CheckedFailure(m_failure);
    }

    // Parses each batch of `split` as a list of its own and hands it to
    // `read`: simdjson's index of the structure (four bytes for each
    // bracket, comma, colon, text and scalar) then covers one batch, never
    // the whole body.
    template <typename Read> void forEachBatch(const ListSplit &split, Read read) {
        od::document *const outer = m_document;
        for (const std::string_view batch : split.batches) {
            const auto size = qsizetype(batch.size()) + 2;
            m_batch.reserve(size + qsizetype(simdjson::SIMDJSON_PADDING));
            m_batch.resize(size);
            char *const data = m_batch.data();
            data[0] = '[';
            std::memcpy(data + 1, batch.data(), batch.size());
            data[size - 1] = ']';
            od::document document;
            check(m_batchParser
                      .iterate(simdjson::padded_string_view(data, size_t(size), size_t(m_batch.capacity())))
                      .get(document));
            m_document = &document;
            od::array list;
            check(document.get_array().get(list));
            // An empty batch stands for two commas in a row, or one after the bracket.
            size_t count = 0;
            check(list.count_elements().get(count));
            if (count == 0 && split.batches.size() > 1)
                giveUp();
            read(list);
            if (document.current_location().error() != simdjson::OUT_OF_BOUNDS)
                giveUp();
        }
        m_document = outer;
    }

    // The body with "[]" in place of each cut list, padded.
    simdjson::padded_string_view withoutCuts(const QByteArray &body) {
        qsizetype size = body.size();
        for (const CutList &cut : m_cuts)
            size -= cut.size - 2;
        m_withoutCuts.reserve(size + qsizetype(simdjson::SIMDJSON_PADDING));
        qsizetype from = 0;
        std::vector<qsizetype> places;
        for (const CutList &cut : m_cuts) {
            m_withoutCuts.append(body.constData() + from, cut.from - from);
            places.push_back(m_withoutCuts.size());
            m_withoutCuts.append("[]");
            from = cut.from + cut.size;
        }
        m_withoutCuts.append(body.constData() + from, body.size() - from);
        for (size_t i = 0; i < m_cuts.size(); ++i)
            m_cuts[i].at = m_withoutCuts.constData() + places[i];
        return simdjson::padded_string_view(m_withoutCuts.constData(), size_t(m_withoutCuts.size()),
                                            size_t(m_withoutCuts.capacity()));
    }

    void readElements(od::array &list) {
        for (auto element : list) {
            od::value value;
            check(std::move(element).get(value));
            // After a record's error the rest is only checked, so that
            // the error needs no second pass over the body.
            if (m_failure)
                skip(value, 1);
            else
                guarded([&]() { readElement(value); });
        }
    }

    // Runs `read`; keeps an error of the sink thrown once its value was read
    // whole, so that the rest of the body can still be checked.
    template <typename Read> void guarded(Read read) {
        m_consumed = false;
        try {
            read();
        } catch (const LeftToTree &) {
            throw;
        } catch (...) {
            if (!m_consumed)
                throw;
            m_failure = std::current_exception();
        }
    }

    void readElement(od::value &value) {
        od::json_type type;
        check(value.type().get(type));
        if (type == od::json_type::object) {
            od::object object;
            check(value.get_object().get(object));
            readObject(object, 2);
            m_consumed = true;
            m_sink.object(m_fields.data());
            return;
        }
        if (type == od::json_type::string) {
            bool escaped = false;
            const std::string_view raw = checkedText(stringToken(value), escaped, m_scratch);
            m_consumed = true;
            m_sink.text(textOfRaw(raw, escaped));
            return;
        }
        giveUp();
    }

    // The key's index among keys [first, first + count) of the table, or -1.
    int matchKey(const char *key, int first, int count) {
        const char *p = key;
        while (uchar(*p) >= 0x20 && *p != '"' && *p != '\\')
            ++p;
        std::string_view name(key, size_t(p - key));
        if (*p != '"') {
            if (*p != '\\')
                giveUp();
            name = unescapedKey(key);
        }
        // Keys mostly come in the table's order: start after the last match.
        for (int n = 0; n < count; ++n) {
            const int i = first + (m_hint + 1 + n) % count;
            if (m_table.keys[size_t(i)].name == name) {
                m_hint = i - first;
                return i;
            }
        }
        return -1;
    }

    // A key that holds escapes, decoded (a surrogate unit of its own stays
    // as such, and matches no key of a table).
    std::string_view unescapedKey(const char *key) {
        const char *end = key;
        while (*end != '"') {
            if (uchar(*end) < 0x20)
                giveUp();
            end += *end == '\\' ? 2 : 1;
        }
        m_key.clear();
        const lexis::StringScan scan = lexis::unescape(key, end, m_key);
        if (scan.error != lexis::StringError::Unterminated || scan.end != end)
            giveUp();
        return std::string_view(m_key.constData(), size_t(m_key.size()));
    }

    // Reads the fields of an object whose values lie at `depth`.
    void readObject(od::object &object, int depth) {
        for (Field &field : m_fields)
            field.reset();
        m_hint = -1;
        readKeys(object, 0, m_table.mainCount, depth);
    }

    void readKeys(od::object &object, int first, int count, int depth) {
        for (auto member : object) {
            od::field field;
            check(std::move(member).get(field));
            const int index = matchKey(field.key().raw(), first, count);
            od::value &value = field.value();
            if (index < 0)
                skip(value, depth);
            else
                readField(value, index, depth);
        }
    }

    void readField(od::value &value, int index, int depth) {
        if (depth > kMaxDepth)
            giveUp();
        Field &field = m_fields[size_t(index)];
        const BodyKey &key = m_table.keys[size_t(index)];
        od::json_type type;
        check(value.type().get(type));
        switch (type) {
        case od::json_type::string: {
            bool escaped = false;
            const std::string_view raw = checkedText(stringToken(value), escaped, m_scratch);
            field.setRawText(raw, escaped);
            return;
        }
        case od::json_type::number: {
            const std::string_view token = trimmedToken(value);
            const lexis::Number number = lexis::readNumber(token.data(), token.data() + token.size());
            if (number.error != lexis::Number::Error::None || number.end != token.data() + token.size())
                giveUp();
            if (number.integral)
                field.setInteger(number.integer);
            else
                field.setDouble(number.real);
            return;
        }
        case od::json_type::boolean: {
            const std::string_view token = trimmedToken(value);
            if (token == "true")
                field.setBool(true);
            else if (token == "false")
                field.setBool(false);
            else
                giveUp();
            return;
        }
        case od::json_type::null:
            if (trimmedToken(value) != "null")
                giveUp();
            field.reset();
            return;
        case od::json_type::array:
            if (key.content == BodyKey::Content::ElementTexts) {
                readTokenList(value, field, depth);
            } else if (key.content == BodyKey::Content::Records) {
                field.setListText(readRecords(value, index, depth));
            } else {
                skip(value, depth);
                field.setContainer(Field::Kind::List);
            }
            return;
        case od::json_type::object:
            if (key.content == BodyKey::Content::SubKeys) {
                od::object object;
                check(value.get_object().get(object));
                readSubKeys(object, key, depth + 1);
            } else {
                skip(value, depth);
            }
            field.setContainer(Field::Kind::Map);
            return;
        }
        giveUp();
    }

    // A list of objects, each handed to the sink; anything else is left to
    // the tree. The list's text, from its bracket to its bracket.
    std::string_view readRecords(od::value &value, int index, int depth) {
        const char *const first = value.raw_json_token().data();
        od::array list;
        check(value.get_array().get(list));
        for (const CutList &cut : m_cuts) {
            if (cut.at != first)
                continue;
            // The "[]" that stands for it.
            for (auto element : list) {
                Q_UNUSED(element);
                giveUp();
            }
            m_sink.list(index, cut.split.count);
            forEachBatch(cut.split, [&](od::array &batch) { readRecordElements(batch, index, depth); });
            ++m_cutsRead;
            return cut.text;
        }
        size_t count = 0;
        check(list.count_elements().get(count));
        m_sink.list(index, qsizetype(count));
        readRecordElements(list, index, depth);
        // The walk stands on the token after the closing bracket; a list
        // inside an object is followed by one.
        const char *last = nullptr;
        check(m_document->current_location().get(last));
        while (last > first && lexis::isWhitespace(last[-1]))
            --last;
        if (last - first < 2 || last[-1] != ']')
            giveUp();
        return std::string_view(first, size_t(last - first));
    }

    void readRecordElements(od::array &list, int index, int depth) {
        const BodyKey &key = m_table.keys[size_t(index)];
        for (auto element : list) {
            od::value item;
            check(std::move(element).get(item));
            if (depth + 1 > kMaxDepth)
                giveUp();
            od::json_type type;
            check(item.type().get(type));
            if (type != od::json_type::object)
                giveUp();
            od::object object;
            check(item.get_object().get(object));
            readSubKeys(object, key, depth + 2);
            m_sink.element(index, &m_fields[size_t(key.sub)]);
        }
    }

    // The fields of `key`'s sub-keys from `object`, whose values lie at `depth`.
    void readSubKeys(od::object &object, const BodyKey &key, int depth) {
        for (int i = key.sub; i < key.sub + key.subCount; ++i)
            m_fields[size_t(i)].reset();
        const int hint = m_hint;
        m_hint = -1;
        readKeys(object, key.sub, key.subCount, depth);
        m_hint = hint;
    }

    // A list of scalars, kept as their tokens; anything else is left to the tree.
    void readTokenList(od::value &value, Field &field, int depth) {
        od::array list;
        check(value.get_array().get(list));
        std::vector<std::string_view> &tokens = field.clearedTokens();
        for (auto element : list) {
            od::value item;
            check(std::move(element).get(item));
            if (depth + 1 > kMaxDepth)
                giveUp();
            od::json_type type;
            check(item.type().get(type));
            if (type == od::json_type::array || type == od::json_type::object)
                giveUp();
            const std::string_view token =
                type == od::json_type::string ? stringToken(item) : trimmedToken(item);
            checkScalar(type, token);
            tokens.push_back(token);
        }
        if (tokens.empty()) {
            field.setTokenList(std::string_view(value.raw_json_token().data(), 0));
            return;
        }
        const char *first = tokens.front().data();
        const char *last = tokens.back().data() + tokens.back().size();
        field.setTokenList(std::string_view(first, size_t(last - first)));
    }

    void checkScalar(od::json_type type, std::string_view token) {
        switch (type) {
        case od::json_type::string: {
            bool escaped = false;
            checkedText(token, escaped, m_scratch);
            return;
        }
        case od::json_type::number: {
            const lexis::Number number = lexis::readNumber(token.data(), token.data() + token.size());
            if (number.error != lexis::Number::Error::None || number.end != token.data() + token.size())
                giveUp();
            return;
        }
        case od::json_type::boolean:
            if (token != "true" && token != "false")
                giveUp();
            return;
        case od::json_type::null:
            if (token != "null")
                giveUp();
            return;
        default:
            giveUp();
        }
    }

    // A value no key of the table asks for: read through, so that the body
    // is checked as the general parser checks it.
    void skip(od::value &value, int depth) {
        if (depth > kMaxDepth)
            giveUp();
        od::json_type type;
        check(value.type().get(type));
        switch (type) {
        case od::json_type::array: {
            od::array list;
            check(value.get_array().get(list));
            for (auto element : list) {
                od::value item;
                check(std::move(element).get(item));
                skip(item, depth + 1);
            }
            return;
        }
        case od::json_type::object: {
            od::object object;
            check(value.get_object().get(object));
            for (auto member : object) {
                od::field field;
                check(std::move(member).get(field));
                skipKey(field.key().raw());
                skip(field.value(), depth + 1);
            }
            return;
        }
        case od::json_type::string:
            checkScalar(type, stringToken(value));
            return;
        default:
            checkScalar(type, trimmedToken(value));
            return;
        }
    }

    void skipKey(const char *key) {
        const char *p = key;
        while (uchar(*p) >= 0x20 && *p != '"' && *p != '\\')
            ++p;
        if (*p == '"')
            return;
        if (*p != '\\')
            giveUp();
        unescapedKey(key);
    }

    const KeyTable &m_table;
    BodySink &m_sink;
    od::document *m_document = nullptr; // the one being walked
    od::parser m_batchParser;
    QByteArray m_batch;
    std::vector<CutList> m_cuts;
    size_t m_cutsRead = 0;
    QByteArray m_withoutCuts;
    bool m_consumed = false;      // the value that the sink takes now was read whole
    std::exception_ptr m_failure; // the sink's first error, kept while the rest is checked
    std::vector<Field> m_fields;
    int m_hint = -1;
    QByteArray m_scratch;
    QByteArray m_key;
};

} // namespace

void BodySink::text(const QString &text) {
    Q_UNUSED(text);
    giveUp();
}

void BodySink::list(int key, qsizetype count) {
    Q_UNUSED(key);
    Q_UNUSED(count);
    giveUp();
}

void BodySink::element(int key, Field *fields) {
    Q_UNUSED(key);
    Q_UNUSED(fields);
    giveUp();
}

void readBody(const QByteArray &body, const KeyTable &table, BodyShape shape, BodySink &sink,
              qsizetype batchBytes) {
    bool rootIsList = false;
    try {
        Reader(table, sink).run(body, shape, batchBytes);
        return;
    } catch (const OtherRoot &other) {
        rootIsList = other.list;
    }
    // The tree's error for a root of the other kind.
    if (rootIsList)
        requireMap(QCborValue(QCborArray()), bodyName());
    requireList(QCborValue(QCborMap()), bodyName());
}

void rethrowAsTheTree(const QByteArray &body, const std::exception_ptr &error) {
    // The tree sees a malformed body before any record.
    checkJsonText(body);
    std::rethrow_exception(error);
}

bool checkJsonText(const QByteArray &body) {
    // An object or a list of objects, read with no key, checks every byte;
    // anything else is left to the parser.
    struct Sink final : BodySink {
        void object(Field *) override {}
    } sink;
    const KeyTable none{{}, 0};
    qsizetype first = 0;
    while (first < body.size() && lexis::isWhitespace(body.at(first)))
        ++first;
    const BodyShape shape =
        first < body.size() && body.at(first) == '[' ? BodyShape::List : BodyShape::Object;
    try {
        readBody(body, none, shape, sink);
        return false;
    } catch (...) {
    }
    return parse(body).isNull();
}

} // namespace quorvel::app::json
