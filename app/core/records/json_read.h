#pragma once

// Readers that the records share. They keep the conventions and the error
// texts of the model's field readers (app/core/model/json_read.h): null counts
// as absent, an integer is a number written without fraction or exponent (as
// app/core/model/json.h parses it), a value of the wrong kind throws
// TypeError, a millisecond count outside the range of a date RangeError
// (both app/core/model/errors.h).

#include "app/core/model/errors.h"
#include "app/core/model/instant.h"
#include "app/core/model/json.h"
#include "app/core/model/json_field.h"
#include "app/core/model/json_read.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QList>
#include <QString>

#include <optional>
#include <type_traits>

namespace quorvel::app::records {

// The field readers of the records, with the conventions of the model's
// readers and their error texts. Keys are Latin-1 literals compared in place
// with the stored keys, and values are read where they lie, without a
// QCborValue copy: long lists spend most of their reading time here.
class Fields {
public:
    explicit Fields(const QCborMap &map)
        : m_map(map) {}

    // The value, or none when the key is absent or null.
    std::optional<QCborValue> value(QLatin1String key) const;

    QString requiredText(QLatin1String key) const;
    std::optional<QString> optionalText(QLatin1String key) const;
    std::optional<bool> optionalBool(QLatin1String key) const;
    // A number written without fraction or exponent.
    std::optional<qint64> optionalInteger(QLatin1String key) const;
    // Any number.
    std::optional<double> optionalNumber(QLatin1String key) const;
    // Any number, truncated toward zero.
    std::optional<qint64> optionalTruncated(QLatin1String key) const;
    std::optional<QCborArray> optionalList(QLatin1String key) const;
    Instant requiredInstant(QLatin1String key) const;
    std::optional<Instant> optionalInstant(QLatin1String key) const;

private:
    struct Found {
        QCborValueConstRef value;
        QCborValue::Type type; // read once: each type() of a reference is a call into Qt
    };
    // The stored value, or none when absent or null.
    std::optional<Found> find(QLatin1String key) const;
    [[noreturn]] static void wrongKind(const char *expected, QCborValueConstRef actual, QLatin1String key);

    const QCborMap &m_map;
};

// Instants: integer milliseconds since the epoch within ±8,640,000,000,000,000.
Instant instantFromMillis(qint64 milliseconds, const QString &name);

// The instants of the record rules (app/core/model/json_field.h).
Instant requiredInstant(const json::Field &field, QLatin1String key);
std::optional<Instant> optionalInstant(const json::Field &field, QLatin1String key);

// Fills the fields of a record's keys from a tree object.
template <std::size_t N> struct TreeFields {
    json::Field fields[N];
    TreeFields(const QCborMap &map, const json::KeyTable &table) { json::fieldsFromTree(map, table, fields); }
};

// Reads every element of a list, each of which must be an object, with
// `read`; the first bad element fails the whole list.
template <typename Read>
auto readList(const QCborArray &list, Read &&read) -> QList<std::invoke_result_t<Read &, const QCborMap &>> {
    QList<std::invoke_result_t<Read &, const QCborMap &>> records;
    records.reserve(list.size());
    for (const QCborValue &element : list) {
        if (!element.isMap())
            throw TypeError::unexpected(QStringLiteral("Map"), json::typeName(element),
                                        QStringLiteral("list element"));
        records.append(read(element.toMap()));
    }
    return records;
}

} // namespace quorvel::app::records
