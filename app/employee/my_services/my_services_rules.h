#pragma once

#include "app/core/records/service_entry.h"

#include <QCborValue>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QString>

#include <optional>

namespace quorvel::app {

using ServiceTypeNames = QHash<QString, QString>;

// The names of the catalogue's type codes: its `hardware` list, then its
// `service` list, so a code in both takes its service name. Elements that
// are no object, or lack a non-empty `type` or `name`, are passed over;
// anything but an object gives no names.
ServiceTypeNames serviceTypeNamesFromCatalog(const std::optional<QCborValue> &catalog);

// The name shown for a type code: the name of the trimmed code, else the
// trimmed code.
QString serviceTypeName(const ServiceTypeNames &names, const QString &code);

// The German label of the entry's status (a status outside the table as given).
QString myServiceStatusLabel(const ServiceEntry &entry);

// The card's optional lines.
bool showsSerialLine(const ServiceEntry &entry);
bool showsNoteLine(const ServiceEntry &entry);

// Whether a foreground push message asks for the own services to reload:
// its `reload` reads "services" in any letter case.
bool asksForServicesReload(const QMap<QString, QString> &data);

// At most one push reload per 2 s, by comparing the start times.
class PushReloadThrottle {
public:
    static constexpr qint64 kWindowMs = 2000;

    // Takes `now` as the start of a reload unless the last one started less
    // than 2 s before it.
    bool tryStart(const QDateTime &now);
    const std::optional<QDateTime> &lastReload() const { return m_last; }

private:
    std::optional<QDateTime> m_last;
};

} // namespace quorvel::app
