/*
 * Wraps a call's arguments for typed, optional reads of named entries. One flag records whether
 * the arguments, or any entry read so far, had the wrong kind.
 */
#include "plugins/common/call_args.h"

#include <QCborArray>

#include <algorithm>
#include <cmath>

namespace quorvel::plugins {

CallArgs::CallArgs(const QCborValue &arguments) {
    if (arguments.isMap())
        m_map = arguments.toMap();
    else if (!arguments.isNull() && !arguments.isUndefined())
        m_valid = false;
}

std::optional<QCborValue> CallArgs::entry(const QString &name, bool (*fits)(const QCborValue &)) {
    const QCborValue value = m_map.value(name);
    // Null and absent entries read as none and leave validity untouched.
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    if (!fits(value)) {
        // The flag only ever goes from true to false, so valid() reports any wrong entry read
        // earlier, not just the last one.
        m_valid = false;
        return std::nullopt;
    }
    return value;
}

std::optional<QString> CallArgs::text(const QString &name) {
    const auto value = entry(name, [](const QCborValue &v) { return v.isString(); });
    return value ? std::optional<QString>(value->toString()) : std::nullopt;
}

std::optional<double> CallArgs::number(const QString &name) {
    const auto value = entry(name, [](const QCborValue &v) {
        // NaN and infinities count as the wrong kind, so they mark the arguments invalid.
        return v.isInteger() || (v.isDouble() && std::isfinite(v.toDouble()));
    });
    return value ? std::optional<double>(value->toDouble()) : std::nullopt;
}

std::optional<bool> CallArgs::flag(const QString &name) {
    const auto value = entry(name, [](const QCborValue &v) { return v.isBool(); });
    return value ? std::optional<bool>(value->toBool()) : std::nullopt;
}

std::optional<QStringList> CallArgs::textList(const QString &name) {
    const auto value = entry(name, [](const QCborValue &v) {
        // toArray on a non-array gives an empty array, so the check relies on isArray. A single
        // non-string item refuses the whole list.
        const QCborArray items = v.toArray();
        return v.isArray() &&
               std::all_of(items.begin(), items.end(), [](const QCborValue &i) { return i.isString(); });
    });
    if (!value)
        return std::nullopt;
    QStringList list;
    for (const QCborValue &item : value->toArray())
        list.append(item.toString());
    return list;
}

} // namespace quorvel::plugins
