#include "plugins/common/call_args.h"

#include <QCborArray>

#include <cmath>

namespace quorvel::plugins {

CallArgs::CallArgs(const QCborValue &arguments)
{
    if (arguments.isMap())
        m_map = arguments.toMap();
    else if (!arguments.isNull() && !arguments.isUndefined())
        m_valid = false;
}

QCborValue CallArgs::entry(const QString &name) const
{
    return m_map.value(name);
}

std::optional<QString> CallArgs::text(const QString &name)
{
    const QCborValue value = entry(name);
    if (value.isString())
        return value.toString();
    if (!value.isNull() && !value.isUndefined())
        m_valid = false;
    return std::nullopt;
}

std::optional<double> CallArgs::number(const QString &name)
{
    const QCborValue value = entry(name);
    if (value.isInteger() || (value.isDouble() && std::isfinite(value.toDouble())))
        return value.toDouble();
    if (!value.isNull() && !value.isUndefined())
        m_valid = false;
    return std::nullopt;
}

std::optional<bool> CallArgs::flag(const QString &name)
{
    const QCborValue value = entry(name);
    if (value.isBool())
        return value.toBool();
    if (!value.isNull() && !value.isUndefined())
        m_valid = false;
    return std::nullopt;
}

std::optional<QStringList> CallArgs::textList(const QString &name)
{
    const QCborValue value = entry(name);
    if (value.isArray()) {
        QStringList list;
        for (const QCborValue &item : value.toArray()) {
            if (!item.isString()) {
                m_valid = false;
                return std::nullopt;
            }
            list.append(item.toString());
        }
        return list;
    }
    if (!value.isNull() && !value.isUndefined())
        m_valid = false;
    return std::nullopt;
}

} // namespace quorvel::plugins
