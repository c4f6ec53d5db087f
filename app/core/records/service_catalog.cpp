/*
 * Reads the service catalogue, whose `hardware` and `service` lists hold items, either from a tree
 * or from the bytes of a body. ServiceCatalogData keeps the JSON text together with the lists read
 * from it. The byte route, CatalogSink fed by json::readBody, is tried first. Any exception it
 * throws, LeftToTree included, makes catalogFromBytes give none, and the tree route
 * readServiceCatalog then reads the parsed text and raises the TypeErrors. Both routes apply the
 * same item defaults and append the manual device item at the end of the hardware list.
 */
#include "app/core/records/service_catalog.h"

#include "app/core/model/errors.h"
#include "app/core/model/json.h"
#include "app/core/model/json_body.h"
#include "app/core/model/json_read.h"

#include <QCborArray>
#include <QCborMap>
#include <QHash>

namespace quorvel::app {

namespace {

// The values an item takes for each absent or null key; an icon of none maps to Devices in
// catalogIconFor.
struct ItemDefaults {
    QString name;
    QString type;
    QString category;
    std::optional<QString> icon;
};

// Tree route: absent or null gives the fallback, and any other value gives its text form, so a
// numeric name becomes text.
QString textOr(const QCborMap &element, const QString &key, const QString &fallback) {
    const QCborValue value = element.value(key);
    if (value.isUndefined() || value.isNull())
        return fallback;
    return json::textForm(value);
}

QList<CatalogItem> readItems(const QCborMap &catalog, const QString &key, const ItemDefaults &defaults) {
    const QCborValue list = catalog.value(key);
    // An absent or null list is an empty list, not an error; any other non-list throws TypeError
    // naming the key.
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
        // A present icon is mapped by its text form; only an absent or null one takes the default
        // keyword, which is none for hardware and "service" (mapping to Build) for services.
        item.icon = catalogIconFor(icon.isUndefined() || icon.isNull() ? defaults.icon
                                                                       : std::optional(json::textForm(icon)));
        items.append(item);
    }
    return items;
}

const ItemDefaults &hardwareDefaults() {
    static const ItemDefaults defaults{QStringLiteral("Unbekannt"), QStringLiteral("UNKNOWN"),
                                       QStringLiteral("Hardware"), std::nullopt};
    return defaults;
}

const ItemDefaults &serviceDefaults() {
    static const ItemDefaults defaults{QStringLiteral("Unbekannter Service"),
                                       QStringLiteral("SERVICE_UNKNOWN"), QStringLiteral("Service"),
                                       QStringLiteral("service")};
    return defaults;
}

// Both lists' elements share the keys of an item.
enum Key { Hardware, Service, Name, Type, Category, Icon, kKeyCount };
// Each list key names Name and 4, matching the item keys Name, Type, Category and Icon that
// element reads through f[k - Name].
constexpr json::BodyKey kKeys[kKeyCount] = {
    {"hardware", json::BodyKey::Content::Records, Name, 4},
    {"service", json::BodyKey::Content::Records, Name, 4},
    {"name"},
    {"type"},
    {"category"},
    {"icon"},
};
// The table's count is Name, which is 2, so only hardware and service are top-level keys.
constexpr json::KeyTable kTable{kKeys, Name};

// Byte-route counterpart of the tree textOr: a field that is not present gives the fallback.
QString textOr(const json::Field &field, const QString &fallback) {
    return field.present() ? json::textFormOrEmpty(field) : fallback;
}

// Reads the catalogue's lists from the bytes; throws where the tree must
// decide (a list or element of another kind, a text form of a container).
struct CatalogSink final : json::BodySink {
    ServiceCatalog catalog;
    // Any key other than Hardware selects the service list.
    QList<CatalogItem> &items(int key) { return key == Hardware ? catalog.hardware : catalog.service; }
    void list(int key, qsizetype count) override {
        // Clearing first means a repeated list key replaces the elements of an earlier occurrence.
        items(key).clear();
        items(key).reserve(count);
    }
    void element(int key, json::Field *f) override {
        const ItemDefaults &defaults = key == Hardware ? hardwareDefaults() : serviceDefaults();
        // The fields start at the item's first key.
        const auto at = [f](Key k) -> const json::Field & {
            return f[k - Name];
        };
        CatalogItem item;
        item.name = textOr(at(Name), defaults.name);
        item.type = textOr(at(Type), defaults.type);
        item.category = textOr(at(Category), defaults.category);
        // The same icon rule as the tree route: only a present icon overrides the default keyword.
        item.icon = catalogIconFor(at(Icon).present() ? std::optional(json::textFormOrEmpty(at(Icon)))
                                                      : defaults.icon);
        items(key).append(item);
    }
    void object(json::Field *f) override {
        // A list key that is absent or null leaves its list empty; one of another kind hands the
        // whole object back to the tree route through LeftToTree.
        for (const Key key : {Hardware, Service}) {
            // The last value of a repeated key counts: null empties its list.
            if (!f[key].present())
                items(key).clear();
            else if (f[key].kind() != json::Field::Kind::List)
                throw json::LeftToTree();
        }
        // The manual device item goes last in hardware, as in the tree route.
        catalog.hardware.append(manualDeviceItem());
    }
};

std::optional<ServiceCatalog> catalogFromBytes(const QByteArray &text) {
    // Every exception, not only LeftToTree, turns into none; any error is then raised, if at all,
    // by the tree route.
    try {
        CatalogSink sink;
        json::readBody(text, kTable, json::BodyShape::Object, sink);
        return std::move(sink.catalog);
    } catch (...) {
    }
    return std::nullopt;
}

QByteArray withoutByteOrderMark(const QByteArray &text) {
    // Drops a leading UTF-8 byte order mark, so the kept text starts at the JSON itself.
    return text.startsWith("\xEF\xBB\xBF") ? text.mid(3) : text;
}

} // namespace

void forEachCatalogName(const QCborValue &catalog,
                        const std::function<void(const QCborValue &type, const QCborValue &name)> &take) {
    // A tolerant walk: a catalogue that is not an object, a key that is not a list and an element
    // that is not an object are all skipped, never thrown.
    if (!catalog.isMap())
        return;
    const QCborMap map = catalog.toMap();
    for (const QLatin1String key : {QLatin1String("hardware"), QLatin1String("service")}) {
        const QCborValue list = map.value(key);
        if (!list.isArray())
            continue;
        for (const QCborValue &element : list.toArray()) {
            if (!element.isMap())
                continue;
            const QCborMap item = element.toMap();
            take(item.value(QLatin1String("type")), item.value(QLatin1String("name")));
        }
    }
}

QHash<QString, QString> serviceTypeNamesOf(const QCborValue &catalog) {
    QHash<QString, QString> names;
    forEachCatalogName(catalog, [&names](const QCborValue &type, const QCborValue &name) {
        // Only string pairs count. Because service is walked after hardware, a type repeated in
        // service keeps the service name.
        if (type.isString() && name.isString())
            names.insert(type.toString(), name.toString());
    });
    return names;
}

CatalogIcon catalogIconFor(const std::optional<QString> &keyword) {
    // Both an absent keyword and an unknown one give Devices. Lookup is by the lowered text, so
    // "WiFi" maps to Wifi.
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
    // A value that is not an object gives none; a list of the wrong kind inside an object still
    // throws.
    if (!value.isMap())
        return std::nullopt;
    const QCborMap catalog = value.toMap();
    ServiceCatalog result;
    result.hardware = readItems(catalog, QStringLiteral("hardware"), hardwareDefaults());
    result.hardware.append(manualDeviceItem());
    result.service = readItems(catalog, QStringLiteral("service"), serviceDefaults());
    return result;
}

std::optional<ServiceCatalog> readServiceCatalog(const QByteArray &text) {
    if (std::optional<ServiceCatalog> read = catalogFromBytes(text))
        return read;
    // When the byte route gives none, the text is parsed and the tree reader decides, throwing for
    // bad lists or giving none for a non-object.
    return readServiceCatalog(json::parse(text));
}

ServiceCatalogData ServiceCatalogData::fromJsonBody(const QByteArray &body) {
    std::optional<ServiceCatalog> read = catalogFromBytes(body);
    // requireMap is called only for its throw: a body that is no object fails here. An object
    // whose lists the tree reader rejects is kept without lists, and the error surfaces in
    // lists().
    if (!read)
        json::requireMap(json::parse(body), json::bodyName());
    return ServiceCatalogData(withoutByteOrderMark(body), std::move(read));
}

ServiceCatalogData ServiceCatalogData::fromJson(const QCborValue &value) {
    // The tree is written back to JSON text, which is kept and read through the byte route like a
    // body.
    QByteArray text = json::write(json::requireMap(value, QStringLiteral("response")));
    std::optional<ServiceCatalog> read = catalogFromBytes(text);
    return ServiceCatalogData(std::move(text), std::move(read));
}

std::optional<ServiceCatalogData> ServiceCatalogData::fromCopy(const QByteArray &stored) {
    const QCborValue parsed = json::parse(stored);
    // A stored copy that parses to anything but an object gives none.
    if (!parsed.isMap())
        return std::nullopt;
    return fromJson(parsed);
}

QHash<QString, QString> ServiceCatalogData::typeNames() const {
    // Parses the kept text on every call and collects names through the tolerant walk.
    return serviceTypeNamesOf(json::parse(m_text));
}

ServiceCatalog ServiceCatalogData::lists() const {
    if (m_lists)
        return *m_lists;
    // Without lists from the byte route, the tree reader runs on every call and throws for bad
    // lists; fromJsonBody and fromJson both checked that the text is an object.
    return *readServiceCatalog(json::parse(m_text));
}

} // namespace quorvel::app
