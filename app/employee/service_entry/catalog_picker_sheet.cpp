/*
 * Builds the catalogue picker: a title, a search field, a sideways chip row and a grid of tiles.
 * Every tile is created once in the constructor and is never destroyed while filtering. Search
 * text and chip taps update the query or category and call render(), which shows or hides each
 * tile by the shared filter and marks the selected chip. layoutGrid() then places the visible
 * tiles by hand in two columns and sets the grid's minimum height so its scroll area can scroll. A
 * tile tap goes through choose(), which hands the name over once and closes the enclosing overlay.
 */
#include "app/employee/service_entry/catalog_picker_sheet.h"

#include "app/employee/service_entry/catalog_glyphs.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/icons.h"
#include "toolkit/theme/style_sheet.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/theme/theme_data.h"
#include "toolkit/widgets/chip.h"
#include "toolkit/widgets/text_field.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace quorvel::app {

using toolkit::ThemeData;

namespace {

constexpr int kSheetRadius = 32;
constexpr int kGridSpacing = 16;
constexpr int kGridInset = 24;
constexpr int kGridTop = 8;
constexpr int kGridBottom = 40;
// Tile height is the width divided by 1.1, truncated: a 168 wide tile is 152 high.
constexpr qreal kTileAspect = 1.1; // width : height
constexpr int kTileRadius = 20;
constexpr int kTileGlyph = 40;

} // namespace

// The item is kept by value; its name becomes the button text that paintEvent draws under the
// glyph.
CatalogTile::CatalogTile(const CatalogItem &item, QWidget *parent)
    : HoverButton(parent)
    , m_item(item) {
    setText(item.name);
    setObjectName(QStringLiteral("catalogTile"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void CatalogTile::paintEvent(QPaintEvent *) {
    const ThemeData &theme = toolkit::currentTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts a 1 px pen on pixel centres, so the outline is not cut off at the
    // widget's edges.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = theme.colors.surface;
    // Pressed wins over hovered: 12% of the primary colour over the surface when down, 6% when
    // only hovered.
    if (isDown())
        fill = toolkit::blend(fill, toolkit::withOpacity(theme.colors.primary, 0.12));
    else if (isHovered())
        fill = toolkit::blend(fill, toolkit::withOpacity(theme.colors.primary, 0.06));
    p.setBrush(fill);
    // Focus gives a 2 px ring in the theme's focus colour; otherwise the tile has a 1 px grey edge
    // at 25% opacity.
    p.setPen(QPen(hasFocus() ? theme.focusRing : toolkit::withOpacity(QColor(0x9E, 0x9E, 0x9E), 0.25),
                  hasFocus() ? 2 : 1));
    p.drawRoundedRect(box, kTileRadius, kTileRadius);

    QFont font = toolkit::TextStyle{13, QFont::Bold}.font(theme.fontFamily);
    const QFontMetrics metrics(font);
    const QRect textArea = rect().adjusted(10, 0, -10, 0);
    // The 1000 high box leaves the height free, so the wrapped text's full height is measured
    // before it is capped at three lines.
    const QRect textBounds = metrics.boundingRect(QRect(0, 0, textArea.width(), 1000),
                                                  Qt::AlignHCenter | Qt::TextWordWrap, text());
    const int textHeight = std::min(textBounds.height(), metrics.lineSpacing() * 3);
    // Glyph, an 8 px gap and the text are centred as one block, never starting above y 4. For
    // example, height 150 with two 17 px lines gives a block of 40 + 8 + 34 = 82 and a top of 34.
    const int block = kTileGlyph + 8 + textHeight;
    const int top = std::max(4, (height() - block) / 2);
    const QPixmap glyph = toolkit::glyphPixmap(entry_glyphs::catalogGlyph(m_item.icon), theme.colors.primary,
                                               kTileGlyph, devicePixelRatioF());
    p.drawPixmap(QRect((width() - kTileGlyph) / 2, top, kTileGlyph, kTileGlyph), glyph);
    p.setFont(font);
    p.setPen(theme.colors.onSurface);
    // The text rectangle is only textHeight high, so at most three lines fit under the glyph.
    p.drawText(QRect(textArea.left(), top + kTileGlyph + 8, textArea.width(), textHeight),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text());
}

// m_items is declared before m_categories, so it is already filled when the categories are
// computed from it; reordering the fields would compute them from an empty list.
CatalogPickerSheet::CatalogPickerSheet(QList<CatalogItem> items, QString title, QString hint,
                                       OnSelected onSelected, QWidget *parent)
    : QWidget(parent)
    , m_items(std::move(items))
    , m_categories(catalogCategories(m_items))
    , m_onSelected(std::move(onSelected)) {
    setObjectName(QStringLiteral("catalogPickerSheet"));
    setAccessibleName(title);
    // The widget paints its own rounded surface in paintEvent; the ground around the top corners
    // stays transparent.
    setAttribute(Qt::WA_TranslucentBackground);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(0);

    // The drag handle is painted; keep its room.
    column->addSpacing(4 + 16);

    auto *heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("catalogPickerTitle"));
    toolkit::setTextStyle(heading, toolkit::TextRole::HeadlineLarge);
    heading->setContentsMargins(kGridInset, 0, kGridInset, 0);
    column->addWidget(heading);
    column->addSpacing(16);

    m_search = new toolkit::TextField(
        toolkit::glyphIcon(toolkit::glyphs::search, toolkit::colors::onSurfaceVariant()), this);
    m_search->setObjectName(QStringLiteral("catalogSearchField"));
    m_search->setPlaceholderText(hint);
    m_search->setAccessibleName(hint);
    // The style sheet is rebuilt on every theme change, so the field's fill follows the current
    // theme's colour.
    toolkit::onThemeChanged(m_search, [search = m_search](const ThemeData &t) {
        // Filled and rounded, without an outline.
        search->setStyleSheet(u"QLineEdit#catalogSearchField, QLineEdit#catalogSearchField:focus, "
                              u"QLineEdit#catalogSearchField:hover { border: none; border-radius: 16px; "
                              u"padding: 14px 12px; background-color: " %
                              toolkit::cssColor(t.colors.surfaceContainerHighest) % u"; }");
    });
    // Typing calls setQuery; its equality check ends the round trip when setQuery itself writes
    // the field.
    connect(m_search, &QLineEdit::textChanged, this, &CatalogPickerSheet::setQuery);
    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(kGridInset, 0, kGridInset, 0);
    searchRow->addWidget(m_search);
    column->addLayout(searchRow);
    column->addSpacing(12);

    auto *chipArea = new QScrollArea(this);
    chipArea->setObjectName(QStringLiteral("catalogCategoryRow"));
    chipArea->setFrameShape(QFrame::NoFrame);
    chipArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scrolled by wheel, drag of the focus and Tab; a bar would crowd the chips.
    chipArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipArea->setWidgetResizable(true);
    chipArea->viewport()->setAutoFillBackground(false);
    auto *chipStrip = new QWidget(chipArea);
    chipStrip->setAutoFillBackground(false);
    auto *chipRow = new QHBoxLayout(chipStrip);
    chipRow->setContentsMargins(kGridInset, 0, kGridInset, 0);
    chipRow->setSpacing(8);
    // One chip per category in first-seen order; each click lambda holds its own copy of the
    // category string.
    for (const QString &category : std::as_const(m_categories)) {
        auto *chip = new toolkit::Chip(category, chipStrip);
        chip->setObjectName(QStringLiteral("catalogCategoryChip"));
        chip->setSelectable(true);
        connect(chip, &QAbstractButton::clicked, this, [this, category]() { toggleCategory(category); });
        chipRow->addWidget(chip);
        m_chips.append(chip);
    }
    chipRow->addStretch(1);
    chipArea->setWidget(chipStrip);
    // Chips are polished before the strip is measured, so their size hints include their style;
    // the row is at least 36 high plus 4.
    for (toolkit::Chip *chip : std::as_const(m_chips))
        chip->ensurePolished();
    chipArea->setFixedHeight(std::max(36, chipStrip->sizeHint().height()) + 4);
    // The viewport's wheel events are caught in eventFilter and turned into sideways scrolling.
    chipArea->viewport()->installEventFilter(this);
    m_chipArea = chipArea;
    column->addWidget(chipArea);
    column->addSpacing(8);

    m_gridArea = new QScrollArea(this);
    m_gridArea->setObjectName(QStringLiteral("catalogGrid"));
    m_gridArea->setFrameShape(QFrame::NoFrame);
    m_gridArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_gridArea->setWidgetResizable(true);
    m_gridArea->viewport()->setAutoFillBackground(false);
    m_grid = new QWidget(m_gridArea);
    m_grid->setAutoFillBackground(false);
    // Tiles are made for all items, including those the filter hides later; each click lambda
    // keeps a copy of the item's name.
    for (const CatalogItem &item : std::as_const(m_items)) {
        auto *tile = new CatalogTile(item, m_grid);
        connect(tile, &QAbstractButton::clicked, this, [this, name = item.name]() { choose(name); });
        m_tiles.append(tile);
    }
    // The grid has no layout, so its resizes are caught to place the tiles again for the new
    // width.
    m_grid->installEventFilter(this);
    m_gridArea->setWidget(m_grid);
    column->addWidget(m_gridArea, 1);

    // Focusing the sheet puts the focus into the search field.
    setFocusProxy(m_search);
    // With an empty query and no category every tile passes, so all are shown at first.
    render();
}

toolkit::ModalOverlay *CatalogPickerSheet::open(QWidget *context, QList<CatalogItem> items, QString title,
                                                QString hint, OnSelected onSelected) {
    // Without a navigator around `context` nothing is created and null is returned.
    toolkit::Navigator *navigator = toolkit::Navigator::of(context);
    if (!navigator)
        return nullptr;
    auto *sheet = new CatalogPickerSheet(std::move(items), title, std::move(hint), std::move(onSelected));
    toolkit::BottomSheetOptions options;
    options.heightFactor = kHeightFactor;
    options.maxWidth = kMaxWidth;
    options.scrollControlled = true;
    options.surface = false; // the sheet paints its own rounded surface on a transparent ground
    options.background = Qt::transparent;
    options.accessibleName = title;
    return navigator->overlays()->openBottomSheet(sheet, options);
}

void CatalogPickerSheet::setQuery(const QString &query) {
    // setText below emits textChanged, which calls this again; the early return stops that second
    // pass.
    if (m_query == query)
        return;
    m_query = query;
    if (m_search->text() != query)
        m_search->setText(query);
    render();
}

void CatalogPickerSheet::toggleCategory(const QString &category) {
    if (m_category == category)
        m_category.reset();
    else
        m_category = category;
    render();
}

QList<CatalogItem> CatalogPickerSheet::shownItems() const {
    return filterCatalogItems(m_items, m_query, m_category);
}

QList<CatalogTile *> CatalogPickerSheet::shownTiles() const {
    QList<CatalogTile *> shown;
    // isHidden reflects only the filter's setVisible, so the result is right even before the sheet
    // is on screen.
    for (CatalogTile *tile : m_tiles) {
        if (!tile->isHidden())
            shown.append(tile);
    }
    return shown;
}

void CatalogPickerSheet::choose(const QString &name) {
    // A second tap while the sheet closes chooses nothing more.
    if (m_chosen)
        return;
    m_chosen = true;
    if (m_onSelected)
        m_onSelected(name);
    // The callback runs even when no overlay encloses the sheet; closing happens only when one is
    // found.
    if (toolkit::ModalOverlay *overlay = toolkit::ModalOverlay::of(this))
        overlay->close();
}

void CatalogPickerSheet::render() {
    // A chip is selected when its text equals the chosen category; with no category none is.
    for (toolkit::Chip *chip : std::as_const(m_chips))
        chip->setSelected(m_category == chip->text());
    for (CatalogTile *tile : std::as_const(m_tiles))
        tile->setVisible(passesCatalogFilter(tile->item(), m_query, m_category));
    layoutGrid();
}

void CatalogPickerSheet::layoutGrid() {
    const int width = m_grid->width();
    // Two columns share the width left after both insets and one gap: width 400 gives (400 - 48 -
    // 16) / 2 = 168, with columns at x 24 and 208. The floor of 1 keeps narrow or zero widths from
    // giving negative sizes.
    const int tileWidth = std::max(1, (width - 2 * kGridInset - kGridSpacing) / 2);
    const int tileHeight = int(tileWidth / kTileAspect);
    int index = 0;
    for (CatalogTile *tile : std::as_const(m_tiles)) {
        if (tile->isHidden())
            continue;
        // The index counts only visible tiles, so hidden ones leave no gaps in the grid.
        const int row = index / 2;
        const int col = index % 2;
        tile->setGeometry(kGridInset + col * (tileWidth + kGridSpacing),
                          kGridTop + row * (tileHeight + kGridSpacing), tileWidth, tileHeight);
        ++index;
    }
    // Rows round up: five tiles take three rows, and with 152 high tiles the height is 8 + 40 + 3
    // * 152 + 2 * 16 = 536; no tiles leave 48.
    const int rows = (index + 1) / 2;
    const int height = kGridTop + kGridBottom + rows * tileHeight + std::max(0, rows - 1) * kGridSpacing;
    // Only a changed height is set, so a resize caused by setting it finds the same height and
    // stops there.
    if (m_grid->minimumHeight() != height)
        m_grid->setMinimumHeight(height);
}

bool CatalogPickerSheet::eventFilter(QObject *watched, QEvent *event) {
    // The resize is not consumed and still reaches the grid.
    if (watched == m_grid && event->type() == QEvent::Resize)
        layoutGrid();
    if (m_chipArea && watched == m_chipArea->viewport() && event->type() == QEvent::Wheel) {
        // The row has no vertical extent: a vertical wheel moves it sideways.
        const auto *wheel = static_cast<QWheelEvent *>(event);
        const QPoint delta = wheel->angleDelta();
        // A horizontal delta is used when present, otherwise the vertical one; subtracting it
        // moves the row right when the wheel turns down.
        const int step = delta.x() != 0 ? delta.x() : delta.y();
        QScrollBar *bar = m_chipArea->horizontalScrollBar();
        bar->setValue(bar->value() - step);
        // The wheel event is consumed, so the chip row's scroll area does not handle it as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CatalogPickerSheet::paintEvent(QPaintEvent *) {
    const ThemeData &theme = toolkit::currentTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Rounded at the top only: the lower corners run off the window's edge.
    QPainterPath path;
    const QRectF r = QRectF(rect());
    // The path runs kSheetRadius below the widget and is clipped to the widget, so only the top
    // corners show as rounded.
    path.addRoundedRect(r.adjusted(0, 0, 0, kSheetRadius), kSheetRadius, kSheetRadius);
    p.setClipRect(rect());
    p.fillPath(path, theme.colors.surface);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x9E, 0x9E, 0x9E));
    // The 40 by 4 drag handle sits at y 12, inside the 12 px top margin and the 4 + 16 spacing
    // kept for it in the constructor.
    p.drawRoundedRect(QRectF((width() - 40) / 2.0, 12, 40, 4), 2, 2);
}

} // namespace quorvel::app
