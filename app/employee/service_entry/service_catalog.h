#pragma once

#include "app/core/records/service_catalog.h"

#include <QList>
#include <QString>

#include <optional>

// The catalogue picker's filter over the catalogue's items.
namespace quorvel::app {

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
