/*
 * Converts between CBOR values and the tagged texts kept in QSettings. Decoding accepts only the
 * four tags and payloads that parse, and returns none for anything else, which is how readAll
 * tells a damaged entry from a real one.
 */
#include "plugins/preferences/settings_codec.h"

#include <QCborArray>
#include <QJsonArray>
#include <QJsonDocument>

namespace quorvel::plugins {

QString encodeSetting(const QCborValue &value) {
    if (value.isString())
        return QStringLiteral("s:") + value.toString();
    if (value.isBool())
        return value.toBool() ? QStringLiteral("b:true") : QStringLiteral("b:false");
    // For example, the integer 42 is stored as "i:42".
    if (value.isInteger())
        return QStringLiteral("i:") + QString::number(value.toInteger());
    // Any value that is not text, flag or integer is written as a list. Callers must already have
    // checked it with isTextList; a non-array would turn into the empty array and be stored as
    // "l:[]".
    QJsonArray list;
    for (const QCborValue &item : value.toArray())
        list.append(item.toString());
    return QStringLiteral("l:") + QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

std::optional<QCborValue> decodeSetting(const QString &stored) {
    // The shortest accepted text is "s:", which decodes to an empty text.
    if (stored.size() < 2 || stored.at(1) != QLatin1Char(':'))
        return std::nullopt;
    const QString payload = stored.mid(2);
    switch (stored.at(0).unicode()) {
    case 's':
        return QCborValue(payload);
    case 'b':
        // Only the exact lowercase words are accepted, so "b:True" decodes to none.
        if (payload == QLatin1String("true") || payload == QLatin1String("false"))
            return QCborValue(payload == QLatin1String("true"));
        return std::nullopt;
    case 'i': {
        bool ok = false;
        // Payloads with anything but a decimal number, or numbers outside 64 bits, fail; for
        // example "i:12x" gives none.
        const qint64 number = payload.toLongLong(&ok);
        return ok ? std::optional<QCborValue>(QCborValue(number)) : std::nullopt;
    }
    case 'l': {
        const QJsonDocument document = QJsonDocument::fromJson(payload.toUtf8());
        if (!document.isArray())
            return std::nullopt;
        QCborArray list;
        // A single non-text item makes the whole list unreadable instead of dropping that one
        // item.
        for (const QJsonValue &item : document.array()) {
            if (!item.isString())
                return std::nullopt;
            list.append(item.toString());
        }
        return QCborValue(list);
    }
    default:
        return std::nullopt;
    }
}

} // namespace quorvel::plugins
