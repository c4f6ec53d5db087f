#pragma once

#include "app/core/model/json.h"
#include "app/core/model/json_field.h"
#include "app/core/model/json_read.h"

#include <QByteArray>
#include <QCborArray>
#include <QCborMap>
#include <QList>
#include <QString>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

// Reading records straight from the bytes of a response body, with
// simdjson's On-Demand API: no tree in between, each value read where it
// lies. Its number type keeps the integer-versus-fraction rule that Qt's JSON
// classes lose.
//
// A body read this way gives exactly what parsing it (json.h) and reading
// the tree gives. Where the bytes could read otherwise than the tree
// (malformed text, invalid UTF-8, numbers beyond 64 bits, nesting near the
// parser's limit, a rule that needs a value's tree), it gives up
// (LeftToTree), and the tree is read instead: it then decides the record or
// the error. Giving up is rare and costs one parse more. A record that fails,
// or a root of the other kind, fails as the tree would: with the error found,
// once the whole body is known to be JSON, and the body is never read as a
// tree after it.
namespace quorvel::app::json {

// Receives what readBody() reads, in the body's order. The bytes that a
// field's texts and views lie in last while the sink takes that value (a
// large list is read in batches): a sink that keeps them copies them.
class BodySink {
public:
    virtual ~BodySink() = default;
    // For a list: the number of its elements, before the first.
    virtual void reserve(qsizetype count) { Q_UNUSED(count); }
    // An object: one field per key of the table.
    virtual void object(Field *fields) = 0;
    // A list element that is a text. Refused unless the sink takes texts.
    virtual void text(const QString &text);
    // A list read with BodyKey::Content::Records, under the key of table
    // index `key`: list() with the number of its elements before its first
    // (again for a repeated key), then element() with the element's fields
    // (those from the key's `sub`). Refused unless the sink takes them. The
    // key's field then holds the list's text (Field::listText()).
    virtual void list(int key, qsizetype count);
    virtual void element(int key, Field *fields);
};

enum class BodyShape : quint8 { Object, List };

// Reads `body` (one object, or a list of objects) into `sink`. Throws
// LeftToTree when it gives up (see above), the tree's TypeError for a root of
// the other kind, and what the sink throws: as CheckedFailure when the sink
// threw after its value was read whole (the rest of the body is then checked
// in the same pass), as it is otherwise. simdjson reads a little past the end of the bytes: a
// body with SIMDJSON_PADDING (64) bytes of spare capacity is read in place,
// any other is copied first (the fields' texts then lie in the copy, which
// lives while readBody runs).
// A list larger than `batchBytes` is parsed in batches of elements of about
// that size, so that simdjson's index never covers the whole body.
inline constexpr qsizetype kListBatchBytes = qsizetype(1) << 20;
void readBody(const QByteArray &body, const KeyTable &table, BodyShape shape, BodySink &sink,
              qsizetype batchBytes = kListBatchBytes);

// Checks that `body` is one JSON text, as parse() would, without its tree:
// throws FormatError as parse() does. Whether the text is null.
bool checkJsonText(const QByteArray &body);

// The name of a whole body in type errors.
inline QString bodyName() {
    return QStringLiteral("response");
}

// An error of the sink, thrown by readBody() only once the whole body has
// been checked as one JSON text.
class CheckedFailure : public std::exception {
public:
    explicit CheckedFailure(std::exception_ptr error)
        : m_error(std::move(error)) {}
    const char *what() const noexcept override { return "record error of a checked body"; }
    [[noreturn]] void rethrow() const { std::rethrow_exception(m_error); }

private:
    std::exception_ptr m_error;
};

// Throws `error` once `body` is known to be one JSON text (FormatError
// otherwise, as the tree would throw first).
[[noreturn]] void rethrowAsTheTree(const QByteArray &body, const std::exception_ptr &error);

// What `read` reads straight from `body`; none where it leaves the body to
// the tree (LeftToTree). Any other error is the tree's as well: thrown as
// found (rethrowAsTheTree).
template <typename Read>
auto fromBytes(const QByteArray &body, Read &&read) -> std::optional<std::invoke_result_t<Read &>> {
    try {
        return read();
    } catch (const LeftToTree &) {
        return std::nullopt;
    } catch (const CheckedFailure &failure) {
        failure.rethrow();
    } catch (...) {
        rethrowAsTheTree(body, std::current_exception());
    }
}

// A list of records read straight from `body` with `make(fields, pool)`;
// where that gives up, the parsed tree read with `fromTree`.
template <typename Record, typename Make>
QList<Record> recordsFromBody(const QByteArray &body, const KeyTable &table, Make make,
                              QList<Record> (*fromTree)(const QCborArray &)) {
    std::optional<QList<Record>> read = fromBytes(body, [&]() {
        struct Sink final : BodySink {
            Make &make;
            QList<Record> records;
            TextPool pool;
            explicit Sink(Make &m)
                : make(m) {}
            void reserve(qsizetype count) override { records.reserve(count); }
            void object(Field *fields) override { records.append(make(fields, &pool)); }
        } sink(make);
        readBody(body, table, BodyShape::List, sink);
        return std::move(sink.records);
    });
    if (read)
        return std::move(*read);
    return fromTree(requireList(parse(body), bodyName()));
}

// One record read straight from `body`, which is one object; where that
// gives up, the parsed tree read with `fromTree`.
template <typename Record, typename Make>
Record recordFromBody(const QByteArray &body, const KeyTable &table, Make make,
                      Record (*fromTree)(const QCborMap &)) {
    std::optional<Record> read = fromBytes(body, [&]() {
        struct Sink final : BodySink {
            Make &make;
            std::optional<Record> record;
            explicit Sink(Make &m)
                : make(m) {}
            void object(Field *fields) override { record = make(fields, nullptr); }
        } sink(make);
        readBody(body, table, BodyShape::Object, sink);
        return std::move(*sink.record);
    });
    if (read)
        return std::move(*read);
    return fromTree(requireMap(parse(body), bodyName()));
}

} // namespace quorvel::app::json
