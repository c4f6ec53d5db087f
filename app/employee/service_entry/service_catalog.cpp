/*
 * Linear scans over the item list: a lookup by exact name, the categories in first-seen order, and
 * the name and category filter that the picker applies to each tile.
 */
#include "app/employee/service_entry/service_catalog.h"

#include <QSet>

namespace quorvel::app {

const CatalogItem *findCatalogItem(const QList<CatalogItem> &items, const QString &name) {
    for (const CatalogItem &item : items) {
        if (item.name == name)
            return &item;
    }
    return nullptr;
}

QList<QString> catalogCategories(const QList<CatalogItem> &items) {
    QList<QString> categories;
    QSet<QString> seen;
    for (const CatalogItem &item : items) {
        // The set answers membership while the list keeps first-seen order.
        if (!seen.contains(item.category)) {
            seen.insert(item.category);
            categories.append(item.category);
        }
    }
    return categories;
}

bool passesCatalogFilter(const CatalogItem &item, const QString &query,
                         const std::optional<QString> &category) {
    // The match is a case-insensitive substring test: "rou" passes "Router", and an empty query
    // passes every name.
    if (!item.name.toLower().contains(query.toLower()))
        return false;
    return !category || item.category == *category;
}

QList<CatalogItem> filterCatalogItems(const QList<CatalogItem> &items, const QString &query,
                                      const std::optional<QString> &category) {
    QList<CatalogItem> passed;
    for (const CatalogItem &item : items) {
        if (passesCatalogFilter(item, query, category))
            passed.append(item);
    }
    return passed;
}

} // namespace quorvel::app
