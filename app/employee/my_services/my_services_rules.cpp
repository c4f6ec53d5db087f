/*
 * Pure rules for the own services list: type names read from the catalogue, the check for a card's
 * optional lines, and the push reload request with its throttle.
 */
#include "app/employee/my_services/my_services_rules.h"

#include "app/core/records/service_catalog.h"
#include "app/core/vocabulary/service_status.h"

#include <QCborArray>
#include <QCborMap>

namespace quorvel::app {

namespace {

// The text form of a catalogue field; a missing field or null has none.
std::optional<QString> textOf(const QCborValue &value) {
    // Numbers and booleans also count as text, so a numeric type 42 becomes the key "42".
    if (value.isString())
        return value.toString();
    if (value.isInteger())
        return QString::number(value.toInteger());
    if (value.isDouble())
        return QString::number(value.toDouble());
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return std::nullopt;
}

} // namespace

ServiceTypeNames serviceTypeNamesFromCatalog(const std::optional<QCborValue> &catalog) {
    ServiceTypeNames names;
    // With no catalogue the names stay empty and every code is shown as it is.
    if (!catalog)
        return names;
    forEachCatalogName(*catalog, [&names](const QCborValue &typeValue, const QCborValue &nameValue) {
        const std::optional<QString> type = textOf(typeValue);
        const std::optional<QString> name = textOf(nameValue);
        if (type && name && !type->isEmpty() && !name->isEmpty())
            names.insert(*type, *name);
    });
    return names;
}

QString serviceTypeName(const ServiceTypeNames &names, const QString &code) {
    const QString trimmed = code.trimmed();
    // Both the lookup and the fallback use the trimmed code: " RT-5G " looks up "RT-5G", and an
    // unknown code comes back trimmed.
    return names.value(trimmed, trimmed);
}

QString myServiceStatusLabel(const ServiceEntry &entry) {
    return serviceStatusLabel(entry.status);
}

bool showsSerialLine(const ServiceEntry &entry) {
    // The "-" comparison is made on the untrimmed serial, so only an exact "-" hides the line.
    return !entry.serial.trimmed().isEmpty() && entry.serial != QLatin1String("-");
}

bool showsNoteLine(const ServiceEntry &entry) {
    return !entry.note.trimmed().isEmpty();
}

bool asksForServicesReload(const QMap<QString, QString> &data) {
    // A message without a reload key yields an empty string and so asks for nothing.
    return data.value(QStringLiteral("reload")).toLower() == QLatin1String("services");
}

bool PushReloadThrottle::tryStart(const QDateTime &now) {
    // The first call always starts. With the last start at 0 ms, a call at 1999 ms is refused and
    // one at 2000 ms starts. A refused call leaves m_last unchanged, and a `now` before m_last
    // gives a negative gap and is refused.
    if (m_last && m_last->msecsTo(now) < kWindowMs)
        return false;
    m_last = now;
    return true;
}

} // namespace quorvel::app
