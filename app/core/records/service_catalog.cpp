#include "app/core/records/service_catalog.h"

#include "app/core/model/errors.h"
#include "app/core/model/json.h"
#include "app/core/model/json_read.h"

#include <QCborArray>
#include <QCborMap>
#include <QHash>

namespace quorvel::app {

namespace {

struct ItemDefaults {
    QString name;
    QString type;
    QString category;
    std::optional<QString> icon;
};

QString textOr(const QCborMap &element, const QString &key, const QString &fallback) {
    const QCborValue value = element.value(key);
    if (value.isUndefined() || value.isNull())
        return fallback;
    return json::textForm(value);
}

QList<CatalogItem> readItems(const QCborMap &catalog, const QString &key, const ItemDefaults &defaults) {
    const QCborValue list = catalog.value(key);
    if (list.isUndefined() || list.isNull())
        return {};
    if (!list.isArray())
        throw TypeError::unexpected(QStringLiteral("List<dynamic>"), json::typeName(list), key);
    QList<CatalogItem> items;
    for (const QCborValue &element : list.toArray()) {
        if (!element.isMap())
            throw TypeError::unexpected(QStringLiteral("Map<String, dynamic>"), json::typeName(element), key);
        const QCborMap map = element.toMap();
        CatalogItem item;
        item.name = textOr(map, QStringLiteral("name"), defaults.name);
        item.type = textOr(map, QStringLiteral("type"), defaults.type);
        item.category = textOr(map, QStringLiteral("category"), defaults.category);
        const QCborValue icon = map.value(QStringLiteral("icon"));
        item.icon = catalogIconFor(icon.isUndefined() || icon.isNull() ? defaults.icon
                                                                       : std::optional(json::textForm(icon)));
        items.append(item);
    }
    return items;
}

} // namespace

CatalogIcon catalogIconFor(const std::optional<QString> &keyword) {
    if (!keyword)
        return CatalogIcon::Devices;
    static const QHash<QString, CatalogIcon> table = {
        {QStringLiteral("router"), CatalogIcon::Router},
        {QStringLiteral("wifi"), CatalogIcon::Wifi},
        {QStringLiteral("repeater"), CatalogIcon::Wifi},
        {QStringLiteral("tv"), CatalogIcon::Tv},
        {QStringLiteral("phone"), CatalogIcon::Phone},
        {QStringLiteral("installation"), CatalogIcon::Installation},
        {QStringLiteral("home"), CatalogIcon::Home},
        {QStringLiteral("network"), CatalogIcon::Network},
        {QStringLiteral("cable"), CatalogIcon::Cable},
        {QStringLiteral("build"), CatalogIcon::Build},
        {QStringLiteral("service"), CatalogIcon::Build},
    };
    return table.value(keyword->toLower(), CatalogIcon::Devices);
}

CatalogItem manualDeviceItem() {
    return CatalogItem{kManualDeviceName.toString(), kManualDeviceType.toString(),
                       kManualDeviceCategory.toString(), CatalogIcon::Manual};
}

std::optional<ServiceCatalog> readServiceCatalog(const QCborValue &value) {
    if (!value.isMap())
        return std::nullopt;
    const QCborMap catalog = value.toMap();
    ServiceCatalog result;
    result.hardware = readItems(
        catalog, QStringLiteral("hardware"),
        {QStringLiteral("Unbekannt"), QStringLiteral("UNKNOWN"), QStringLiteral("Hardware"), std::nullopt});
    result.hardware.append(manualDeviceItem());
    result.service = readItems(catalog, QStringLiteral("service"),
                               {QStringLiteral("Unbekannter Service"), QStringLiteral("SERVICE_UNKNOWN"),
                                QStringLiteral("Service"), QStringLiteral("service")});
    return result;
}

ServiceCatalogData ServiceCatalogData::fromJson(const QCborValue &value) {
    return ServiceCatalogData(json::requireMap(value, QStringLiteral("response")));
}

ServiceCatalog ServiceCatalogData::lists() const {
    return *readServiceCatalog(copy());
}

} // namespace quorvel::app
