#pragma once

#include "app/employee/service_entry/service_catalog.h"
#include "app/employee/service_entry/service_entry_fields.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QScrollArea;

namespace quorvel::toolkit {
class Chip;
class ModalOverlay;
} // namespace quorvel::toolkit

namespace quorvel::app {

// One item of the picker's grid: the item's glyph above its name.
class CatalogTile : public HoverButton {
    Q_OBJECT
public:
    CatalogTile(const CatalogItem &item, QWidget *parent = nullptr);
    const CatalogItem &item() const { return m_item; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CatalogItem m_item;
};

// The searchable bottom sheet in which the technician picks one catalogue
// item: a search field, one chip per category (in first-seen order over all
// items) and a two-column grid of the items that pass the filter. A tap on a
// tile hands the item's name to `onSelected` and closes the sheet; the sheet
// itself reports no result.
class CatalogPickerSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kHeightFactor = 0.85;
    static constexpr int kMaxWidth = 640;

    using OnSelected = std::function<void(const QString &name)>;

    CatalogPickerSheet(QList<CatalogItem> items, QString title, QString hint, OnSelected onSelected,
                       QWidget *parent = nullptr);

    // Opens the sheet as a modal bottom sheet of the navigator that `context`
    // lies in (0.85 of the window's height, at most 640 wide).
    static toolkit::ModalOverlay *open(QWidget *context, QList<CatalogItem> items, QString title,
                                       QString hint, OnSelected onSelected);

    void setQuery(const QString &query);
    QString query() const { return m_query; }
    // A tap on the chip of `category`: selects it, or clears the selection when it is the selected one.
    void toggleCategory(const QString &category);
    std::optional<QString> selectedCategory() const { return m_category; }

    QList<QString> categories() const { return m_categories; }
    QList<CatalogItem> shownItems() const;
    QList<toolkit::Chip *> chips() const { return m_chips; }
    QList<CatalogTile *> shownTiles() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choose(const QString &name);
    void render();
    void layoutGrid();

    QList<CatalogItem> m_items;
    QList<QString> m_categories;
    OnSelected m_onSelected;
    QString m_query;
    std::optional<QString> m_category;
    bool m_chosen = false;

    QLineEdit *m_search = nullptr;
    QList<toolkit::Chip *> m_chips;
    QScrollArea *m_chipArea = nullptr;
    QScrollArea *m_gridArea = nullptr;
    QWidget *m_grid = nullptr;
    QList<CatalogTile *> m_tiles;
};

} // namespace quorvel::app
