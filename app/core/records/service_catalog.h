#pragma once

#include <QByteArray>
#include <QCborValue>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

// The service catalogue: GET /services/types and its copy under
// service_catalog_cache.
namespace quorvel::app {

// The catalogue item that stands for a device outside the catalogue.
// UTF-16 literals: the name holds a non-Latin-1 source byte sequence.
inline constexpr QStringView kManualDeviceName = u"Anderes Gerät (Manuell)";
inline constexpr QStringView kManualDeviceType = u"MANUAL";
inline constexpr QStringView kManualDeviceCategory = u"Andere";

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

    friend bool operator==(const ServiceCatalog &, const ServiceCatalog &) = default;
};

// The manual device entry that ends every hardware list.
CatalogItem manualDeviceItem();

// Both lists of a catalogue value; none when the value is no JSON object. A
// missing list counts as empty; a list that is not a list, or an element
// that is not an object, throws TypeError (the whole value is refused). Each
// key takes the text form of its value; a missing one (or null) its list's
// default.
std::optional<ServiceCatalog> readServiceCatalog(const QCborValue &value);
// The same, read straight from a JSON text (a body or a stored copy), with
// the same results and errors; FormatError when it is no JSON.
std::optional<ServiceCatalog> readServiceCatalog(const QByteArray &text);

// Hands `take` the `type` and `name` values of each element that is an
// object, of the "hardware" list, then of the "service" list; a list of
// another kind counts as empty, and a catalogue that is no object has none.
void forEachCatalogName(const QCborValue &catalog,
                        const std::function<void(const QCborValue &type, const QCborValue &name)> &take);

// The names of the catalogue's type codes: its "hardware" list, then its
// "service" list, so a code in both takes its service name. The names only
// label tiles: an element that is no object, or whose type or name is no
// text, is passed over, a list of another kind counts as empty, and anything
// but an object gives no names.
QHash<QString, QString> serviceTypeNamesOf(const QCborValue &catalog);

// The catalogue object as it came, kept whole as its bytes: its copy is
// stored as received, and the service entry form and the own services list
// read it each by their own rule.
class ServiceCatalogData {
public:
    // The body of GET /services/types: FormatError when it is no JSON,
    // TypeError when it is no object.
    static ServiceCatalogData fromJsonBody(const QByteArray &body);
    // TypeError when the value is no JSON object.
    static ServiceCatalogData fromJson(const QCborValue &value);
    // A stored copy: none when it holds JSON of another kind than an object,
    // FormatError when it is no JSON.
    static std::optional<ServiceCatalogData> fromCopy(const QByteArray &stored);

    // The object's JSON text as received: what service_catalog_cache stores.
    QByteArray copy() const { return m_text; }
    // Both lists by readServiceCatalog (TypeError for a list or an element
    // of the wrong kind).
    ServiceCatalog lists() const;
    // By serviceTypeNamesOf.
    QHash<QString, QString> typeNames() const;

private:
    ServiceCatalogData(QByteArray text, std::optional<ServiceCatalog> lists)
        : m_text(std::move(text))
        , m_lists(std::move(lists)) {}

    QByteArray m_text;
    std::optional<ServiceCatalog> m_lists; // read with the bytes; none when the tree decides
};

} // namespace quorvel::app
