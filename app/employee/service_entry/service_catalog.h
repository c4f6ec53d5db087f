#pragma once

#include <QCborValue>
#include <QList>
#include <QString>

#include <optional>

// The catalogue of the service entry form (GET /services/types and its copy
// under service_catalog_cache) and the picker's filter.
namespace quorvel::app {

// Which picture a catalogue item shows; the screens map it to a glyph.
enum class CatalogIcon {
    Devices,
    Router,
    Wifi,
    Tv,
    Phone,
    Installation,
    Home,
    Network,
    Cable,
    Build,
    Manual
};

// By the whole keyword in lower case (no substring match); anything else,
// or none, gives the devices icon of the hardware half.
CatalogIcon catalogIconFor(const std::optional<QString> &keyword);

struct CatalogItem {
    QString name;
    QString type;
    QString category;
    CatalogIcon icon = CatalogIcon::Devices;

    friend bool operator==(const CatalogItem &, const CatalogItem &) = default;
};

struct ServiceCatalog {
    QList<CatalogItem> hardware; // the manual device last
    QList<CatalogItem> service;
};

// The manual device entry that ends every hardware list.
CatalogItem manualDeviceItem();

// Both lists of a catalogue value; none when the value is no JSON object. A
// missing list counts as empty; a list that is not a list, or an element
// that is not an object, throws TypeError (the whole value is refused). Each
// key takes the text form of its value; a missing one (or null) its list's
// default.
std::optional<ServiceCatalog> readServiceCatalog(const QCborValue &value);

// The first item with exactly this name, or null.
const CatalogItem *findCatalogItem(const QList<CatalogItem> &items, const QString &name);

// The distinct categories of all items in the order of first occurrence.
QList<QString> catalogCategories(const QList<CatalogItem> &items);

// The name in lower case contains the query in lower case (untrimmed; the
// empty query is in every name), and no category or exactly this one is chosen.
bool passesCatalogFilter(const CatalogItem &item, const QString &query,
                         const std::optional<QString> &category);
QList<CatalogItem> filterCatalogItems(const QList<CatalogItem> &items, const QString &query,
                                      const std::optional<QString> &category);

} // namespace quorvel::app
