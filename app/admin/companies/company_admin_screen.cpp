/*
 * Builds the company administration page: a header card with icon, title, count and create button,
 * a flow of six counter chips, a search field, and a tile grid that a stacked widget swaps for an
 * empty-state card. CompanyAdminState holds the companies, the search text and the permission; its
 * changed signal re-runs render, which pushes visibility, counters and the filtered list into the
 * widgets. A BreakpointWatcher on the window width drives arrange, which sets margins, gaps and
 * where the create button sits, and then layoutTiles, which sizes the grid cells and also runs on
 * every resize of the list. Creating a company goes through a dialog shown by the navigator and
 * then through the state.
 */
#include "app/admin/companies/company_admin_screen.h"

#include "app/admin/common/admin_layout.h"
#include "app/admin/common/admin_surface.h"
#include "app/admin/companies/company_admin_state.h"
#include "app/admin/companies/company_tiles.h"
#include "app/ui/themed_text.h"
#include "toolkit/core/breakpoints.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/icons.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/alert_dialog.h"
#include "toolkit/widgets/buttons.h"
#include "toolkit/widgets/flow_layout.h"
#include "toolkit/widgets/text_field.h"

#include <QAction>
#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSpacerItem>
#include <QStackedWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace quorvel::app::admin {

namespace glyphs = toolkit::glyphs;

namespace {

// Window width in px from which the create button sits in the header's row; it is also one of the
// watcher's breakpoints.
constexpr int kNarrowHeader = 600;
// Diameter of the dot painted at the start of each chip.
constexpr int kChipDot = 8;
// Horizontal and vertical padding inside a chip, used by both sizeHint and paintEvent.
const QSize kChipPadding(14, 8);

// The company icon in a rounded tile tinted with the primary colour.
class IconTile : public QWidget {
public:
    explicit IconTile(QWidget *parent)
        : QWidget(parent) {
        // Starts at the wide header size; arrange switches the header's tile to 40 px below
        // kNarrowHeader.
        setSide(46);
    }
    void setSide(int side) { setFixedSize(side, side); }

protected:
    void paintEvent(QPaintEvent *) override {
        const QColor primary = toolkit::currentTheme().colors.primary;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(toolkit::withOpacity(primary, 0.16));
        p.drawRoundedRect(QRectF(rect()), 12, 12);
        // The glyph is half the tile's side and centred: a 46 px tile draws a 23 px glyph at (46 -
        // 23) / 2 = 11 px from each edge.
        const int glyph = width() / 2;
        p.drawPixmap((width() - glyph) / 2, (height() - glyph) / 2,
                     toolkit::glyphPixmap(glyphs::business, primary, glyph, devicePixelRatioF()));
    }
};

// All chip text is 13 pt in the current theme, so sizeHint and paintEvent measure with the same
// fonts; only the weight differs between label and value.
QFont chipFont(QFont::Weight weight) {
    return styledFont(toolkit::currentTheme(), 13, weight);
}

} // namespace

CompanyStatChip::CompanyStatChip(const QString &label, QWidget *parent)
    : QWidget(parent)
    , m_label(label)
    , m_value(QStringLiteral("0")) {
    setObjectName(QStringLiteral("companyStatChip"));
    // The accessible name reads as label and value, such as "Gesamt: 0", and setValue rebuilds it.
    setAccessibleName(m_label + u": " + m_value);
    // Fixed policy makes the flow layout give each chip exactly its sizeHint.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CompanyStatChip::setValue(qint64 value) {
    m_value = QString::number(value);
    setAccessibleName(m_label + u": " + m_value);
    // The width depends on the number of digits, so the layout must ask for a new size hint.
    updateGeometry();
    update();
}

QSize CompanyStatChip::sizeHint() const {
    const QFontMetrics label(chipFont(QFont::DemiBold));
    const QFontMetrics value(chipFont(QFont::Bold));
    // The sum follows paintEvent's x steps in order: dot, 8 px gap, label advance plus 1 px, 8 px
    // gap, value advance plus 1 px; changing one without the other lets the value run past the
    // pill.
    const int width =
        kChipDot + 8 + label.horizontalAdvance(m_label) + 1 + 8 + value.horizontalAdvance(m_value) + 1;
    // Height is the taller of the two fonts plus the vertical padding above and below.
    return {width + 2 * kChipPadding.width(),
            std::max(label.height(), value.height()) + 2 * kChipPadding.height()};
}

void CompanyStatChip::paintEvent(QPaintEvent *) {
    const toolkit::ThemeData &t = toolkit::currentTheme();
    const QColor primary = t.colors.primary;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(toolkit::withOpacity(primary, 0.28), 1));
    p.setBrush(toolkit::withOpacity(primary, 0.10));
    // The half-pixel inset puts the 1 px border on whole pixels, and a radius of half the height
    // turns the rectangle into a pill.
    const QRectF body = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.drawRoundedRect(body, body.height() / 2, body.height() / 2);
    int x = kChipPadding.width();
    p.setPen(Qt::NoPen);
    p.setBrush(primary);
    // The dot is centred vertically at the left padding.
    p.drawEllipse(QRectF(x, (height() - kChipDot) / 2.0, kChipDot, kChipDot));
    x += kChipDot + 8;
    const QFont labelFont = chipFont(QFont::DemiBold);
    p.setFont(labelFont);
    p.setPen(t.colors.onSurface);
    // On the baseline, unclipped: a rect as wide as the advance can cut the last letter.
    const QFontMetrics metrics(labelFont);
    // Centres the label font's line box vertically; the bold value reuses this baseline so both
    // texts sit on one line.
    const int baseline = (height() - metrics.height()) / 2 + metrics.ascent();
    p.drawText(x, baseline, m_label);
    // Steps past the label, its spare pixel and the 8 px gap, matching the sum in sizeHint.
    x += metrics.horizontalAdvance(m_label) + 1 + 8;
    p.setFont(chipFont(QFont::Bold));
    p.setPen(primary);
    p.drawText(x, baseline, m_value);
}

CompanyAdminScreen::CompanyAdminScreen(ApiService &api, QWidget *parent)
    : CompanyAdminScreen(apiCompanyServices(api), parent) {}

CompanyAdminScreen::CompanyAdminScreen(CompanyServices services, QWidget *parent)
    : AdminListPage(QStringLiteral("Firmenverwaltung"), parent)
    , m_services(std::move(services)) {
    setObjectName(QStringLiteral("companyAdminScreen"));
    // The state must exist before the search field is connected to it and before the first render.
    m_state = new CompanyAdminState(m_services, this);
    m_model = new CompanyListModel(this);

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("companyAdminContent"));
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    // The denied label and the main column share the content with equal stretch; render shows
    // exactly one of them.
    m_denied = makeStyledLabel(QStringLiteral("Keine Berechtigung"), 16, QFont::Normal,
                               toolkit::colors::onSurface(), content);
    m_denied->setObjectName(QStringLiteral("companyDenied"));
    m_denied->setAlignment(Qt::AlignCenter);
    contentLayout->addWidget(m_denied, 1);

    m_main = new QWidget(content);
    m_main->setObjectName(QStringLiteral("companyMain"));
    m_column = new QVBoxLayout(m_main);
    m_column->setSpacing(0);
    m_column->addWidget(buildHeader());
    // The gaps are kept as members so arrange can resize them per breakpoint.
    m_gapHeader = new QSpacerItem(0, 18, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_column->addItem(m_gapHeader);

    auto *stats = new QWidget(m_main);
    stats->setObjectName(QStringLiteral("companyStats"));
    auto *flow = new toolkit::FlowLayout(stats, 12, 12);
    flow->setContentsMargins(0, 0, 0, 0);
    // render fills the chips by index from a six-entry array in this order, so a chip added here
    // needs its value there.
    for (const char *label : {"Gesamt", "Sub‑Holder", "Sub‑Aktiv", "Provision", "Ranking", "Payslip"}) {
        auto *chip = new CompanyStatChip(QString::fromUtf8(label), stats);
        flow->addWidget(chip);
        m_chips.append(chip);
    }
    m_column->addWidget(stats);
    m_gapStats = new QSpacerItem(0, 18, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_column->addItem(m_gapStats);

    m_search = new toolkit::TextField(toolkit::glyphIcon(glyphs::search), m_main);
    m_search->setObjectName(QStringLiteral("companySearchField"));
    m_search->setPlaceholderText(QStringLiteral("Firma oder ID suchen"));
    m_search->setAccessibleName(QStringLiteral("Firma oder ID suchen"));
    // Rounder than the other fields; the rest of its look is the theme's.
    m_search->setStyleSheet(QStringLiteral("QLineEdit#companySearchField { border-radius: 14px; }"));
    // The clear action is owned by the field; render shows it only while the search is not empty.
    m_clearSearch = new QAction(toolkit::glyphIcon(glyphs::close), QStringLiteral("Suche leeren"), m_search);
    m_clearSearch->setObjectName(QStringLiteral("clearCompanySearch"));
    m_clearSearch->setToolTip(QStringLiteral("Suche leeren"));
    m_search->addAction(m_clearSearch, QLineEdit::TrailingPosition);
    connect(m_clearSearch, &QAction::triggered, m_search, &QLineEdit::clear);
    // Every edit, clearing included, goes straight to the state's search.
    connect(m_search, &QLineEdit::textChanged, m_state, &CompanyAdminState::setSearch);
    m_column->addWidget(m_search);
    m_gapSearch = new QSpacerItem(0, 16, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_column->addItem(m_gapSearch);

    // Page 0 holds the tile grid and page 1 the empty state; render picks the page by whether the
    // filtered list is empty.
    m_tileStack = new QStackedWidget(m_main);
    m_tiles = new QListView(m_tileStack);
    m_tiles->setObjectName(QStringLiteral("companyTiles"));
    m_tiles->setAccessibleName(QStringLiteral("Firmen"));
    m_tiles->setViewMode(QListView::IconMode);
    m_tiles->setMovement(QListView::Static);
    // Adjust re-lays the items on resize, and uniform sizes let the view use one cell size, the
    // grid size set by layoutTiles.
    m_tiles->setResizeMode(QListView::Adjust);
    m_tiles->setWrapping(true);
    m_tiles->setFlow(QListView::LeftToRight);
    m_tiles->setUniformItemSizes(true);
    // No spacing between cells: layoutTiles puts the gap inside each cell.
    m_tiles->setSpacing(0);
    m_tiles->setSelectionMode(QAbstractItemView::NoSelection);
    m_tiles->setFrameShape(QFrame::NoFrame);
    m_tiles->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_tiles->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tiles->viewport()->setAutoFillBackground(false);
    m_delegate = new CompanyTileDelegate(m_tiles);
    m_tiles->setItemDelegate(m_delegate);
    m_tiles->setModel(m_model);
    // The page watches the list's own resizes so layoutTiles can recompute the cells.
    m_tiles->installEventFilter(this);
    m_tileStack->addWidget(m_tiles);
    m_tileStack->addWidget(buildEmptyState());
    m_column->addWidget(m_tileStack, 1);
    contentLayout->addWidget(m_main, 1);
    setContent(content);

    connect(m_state, &CompanyAdminState::changed, this, [this]() { render(); });
    connect(m_state, &CompanyAdminState::message, this,
            [this](const QString &text) { showLoadFailure(text); });
    // A refresh reloads the companies; the returned task is held only in a local.
    setOnRefresh([this]() { QCoro::Task<> load = loadCompanies(); });

    // Bands split at kNarrowHeader and the wide window width; crossing either re-arranges the page
    // and re-renders it.
    m_window = new toolkit::BreakpointWatcher(this, toolkit::WidthSource::Window,
                                              {kNarrowHeader, int(kWideWindowWidth)});
    connect(m_window, &toolkit::BreakpointWatcher::bandChanged, this, [this]() {
        arrange();
        render();
    });
    // Layout and first render happen before loading starts, and loading comes after every
    // connection, so the state's changes reach render.
    arrange();
    render();
    QCoro::Task<> load = loadCompanies();
}

QWidget *CompanyAdminScreen::buildHeader() {
    auto *panel = new AdminCard(m_main);
    panel->setObjectName(QStringLiteral("companyOverviewHeader"));
    m_headerColumn = new QVBoxLayout(panel);
    // Adds 16 px on every side to the card's own margins.
    m_headerColumn->setContentsMargins(panel->contentsMargins() + QMargins(16, 16, 16, 16));
    m_headerColumn->setSpacing(12);
    m_headerRow = new QHBoxLayout;
    m_headerRow->setSpacing(14);
    m_iconTile = new IconTile(panel);
    m_headerRow->addWidget(m_iconTile, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *title = makeStyledLabel(QStringLiteral("Firmenübersicht"), 18, QFont::Bold,
                                    toolkit::colors::onSurface(), panel);
    title->setObjectName(QStringLiteral("companyOverviewTitle"));
    // Shows a count of zero until the first render.
    m_count = makeStyledLabel(companyCountText(0), 13, QFont::Normal, hintColor(), panel);
    m_count->setObjectName(QStringLiteral("companyCount"));
    texts->addWidget(title);
    texts->addWidget(m_count);
    m_headerRow->addLayout(texts, 1);
    m_headerColumn->addLayout(m_headerRow);
    m_create = toolkit::makeButton(toolkit::ButtonVariant::Filled, QStringLiteral("Firma anlegen"), panel,
                                   glyphs::add);
    m_create->setObjectName(QStringLiteral("createCompanyButton"));
    // The button is not put in a layout here; arrange places it.
    connect(m_create, &QAbstractButton::clicked, this,
            [this]() { QCoro::Task<> flow = createCompanyFlow(); });
    return panel;
}

QWidget *CompanyAdminScreen::buildEmptyState() {
    // Stretches above and below centre the card vertically, and its width stops at 460 px.
    auto *holder = new QWidget(m_tileStack);
    auto *center = new QVBoxLayout(holder);
    auto *panel = new AdminCard(holder);
    panel->setObjectName(QStringLiteral("companyEmptyState"));
    panel->setMaximumWidth(460);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(panel->contentsMargins() + QMargins(24, 24, 24, 24));
    layout->setSpacing(10);
    auto *icon = new IconTile(panel);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    QLabel *title = makeStyledLabel(QStringLiteral("Keine Firmen gefunden"), 16, QFont::Bold,
                                    toolkit::colors::onSurface(), panel);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    QLabel *line = makeStyledLabel(QStringLiteral("Lege eine neue Firma an oder ändere den Suchbegriff."), 13,
                                   QFont::Normal, hintColor(), panel);
    line->setAlignment(Qt::AlignCenter);
    line->setWordWrap(true);
    layout->addWidget(line);
    QPushButton *create = toolkit::makeButton(toolkit::ButtonVariant::Filled, QStringLiteral("Firma anlegen"),
                                              panel, glyphs::add);
    create->setObjectName(QStringLiteral("emptyCreateCompanyButton"));
    connect(create, &QAbstractButton::clicked, this, [this]() { QCoro::Task<> flow = createCompanyFlow(); });
    layout->addWidget(create, 0, Qt::AlignHCenter);
    center->addStretch(1);
    center->addWidget(panel, 0, Qt::AlignHCenter);
    center->addStretch(1);
    // m_empty points at the card itself, not at the holder the stack shows.
    m_empty = panel;
    return holder;
}

QCoro::Task<> CompanyAdminScreen::loadCompanies() {
    return m_state->loadCompanies();
}

void CompanyAdminScreen::arrange() {
    // Without a watcher the width counts as 0, which gives the narrow layout.
    const int window = m_window ? m_window->width() : 0;
    const bool wide = window >= kWideWindowWidth;
    const int side = wide ? 28 : 16;
    m_column->setContentsMargins(side, 24, side, 16);
    m_gapHeader->changeSize(0, wide ? 18 : 14, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_gapStats->changeSize(0, wide ? 18 : 12, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_gapSearch->changeSize(0, wide ? 16 : 12, QSizePolicy::Minimum, QSizePolicy::Fixed);
    // Invalidating makes the changed spacer sizes take effect.
    m_column->invalidate();
    // From 600 px the button ends the header's row; below it follows at full width.
    const bool oneRow = window >= kNarrowHeader;
    static_cast<IconTile *>(m_iconTile)->setSide(oneRow ? 46 : 40);
    // Removing the button from both layouts before adding it to one keeps it in a single place
    // however often arrange runs.
    m_headerRow->removeWidget(m_create);
    m_headerColumn->removeWidget(m_create);
    if (oneRow)
        m_headerRow->addWidget(m_create, 0, Qt::AlignVCenter);
    else
        m_headerColumn->addWidget(m_create);
    // The cell size depends on the window band as well, so it is recomputed here.
    layoutTiles();
}

void CompanyAdminScreen::layoutTiles() {
    // Columns and tiles follow the width the page gives the grid, never the
    // viewport's: the scroll bar's room stays kept free whether the bar shows
    // or not, so its coming and going changes no tile and the grid comes to rest.
    const int available = m_tiles->width();
    // The scroll bar's hinted width is always taken off, whether the bar shows or not.
    const int usable = std::max(1, available - m_tiles->verticalScrollBar()->sizeHint().width());
    const bool wide = !m_window || m_window->width() >= kWideWindowWidth;
    // Narrow windows get a single column; wide ones as many as companyGridColumns allows for the
    // full width.
    m_columns = wide ? companyGridColumns(available) : 1;
    // QListView wraps a cell that would end exactly at the edge: keep a pixel free.
    const int cellWidth = std::max(1, (usable - 1) / m_columns);
    int cellHeight = CompanyTileDelegate::naturalTileHeight();
    if (wide) {
        // The cells carry half the gap on every side, so the tiles span the width less one gap.
        const QSizeF tile = companyTileSize(usable - kCompanyTileGap, m_columns);
        // The cell is at least the delegate's natural tile height; in wide mode a taller computed
        // tile plus one gap wins.
        cellHeight = std::max(cellHeight, int(std::floor(tile.height())) + int(kCompanyTileGap));
    }
    const QSize cell(cellWidth, cellHeight);
    // An unchanged size returns early, so neither the delegate nor the view is updated for it.
    if (m_tiles->gridSize() == cell)
        return;
    m_delegate->setCellSize(cell);
    m_tiles->setGridSize(cell);
}

void CompanyAdminScreen::render() {
    const bool permitted = m_state->isPermitted();
    // The loading indicator shows only for permitted users; the others see the denied label
    // instead.
    setLoading(m_state->isLoading() && permitted);
    m_denied->setVisible(!permitted);
    m_main->setVisible(permitted);

    const CompanyCounters c = m_state->counters();
    m_count->setText(companyCountText(c.total));
    const std::array<qint64, 6> values{c.total, c.subHolders, c.subActive, c.provision, c.ranking, c.payslip};
    // Chip i gets values[i], the order in which the constructor created the chips.
    for (qsizetype i = 0; i < m_chips.size(); ++i)
        m_chips.at(i)->setValue(values.at(std::size_t(i)));

    const QList<Company> filtered = m_state->filtered();
    m_model->setCompanies(filtered);
    m_tileStack->setCurrentIndex(filtered.isEmpty() ? 1 : 0);
    // The clear action appears only while there is search text.
    m_clearSearch->setVisible(!m_state->search().isEmpty());
}

bool CompanyAdminScreen::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_tiles && event->type() == QEvent::Resize)
        layoutTiles();
    return AdminListPage::eventFilter(watched, event);
}

QCoro::Task<> CompanyAdminScreen::createCompanyFlow() {
    // The page may be destroyed while the dialog is open; the guard is checked after resuming,
    // before m_state is used.
    const QPointer<CompanyAdminScreen> self(this);
    toolkit::Navigator *navigator = toolkit::Navigator::of(this);
    // Without a navigator the flow ends at once and shows nothing.
    if (!navigator)
        co_return;
    auto *dialog = new toolkit::AlertDialog;
    dialog->setObjectName(QStringLiteral("createCompanyDialog"));
    dialog->setTitle(QStringLiteral("Firma anlegen"));
    auto *form = new QWidget;
    auto *formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->setSpacing(4);
    QLabel *caption = makeStyledLabel(QStringLiteral("Firmenname"), 12, QFont::DemiBold, hintColor(), form);
    auto *field = new QLineEdit(form);
    field->setObjectName(QStringLiteral("companyNameField"));
    field->setAccessibleName(QStringLiteral("Firmenname"));
    field->setMinimumWidth(320);
    caption->setBuddy(field);
    formLayout->addWidget(caption);
    formLayout->addWidget(field);
    dialog->setContent(form);
    dialog->addAction(QStringLiteral("Abbrechen"), false)
        ->setObjectName(QStringLiteral("createCompanyCancel"));
    dialog->addAction(QStringLiteral("Anlegen"), true, true)
        ->setObjectName(QStringLiteral("createCompanyConfirm"));
    // The field goes with the dialog: keep what was typed.
    auto typed = std::make_shared<QString>();
    // The shared pointer keeps the text alive for this coroutine after the dialog and its field
    // are gone.
    connect(field, &QLineEdit::textChanged, dialog, [typed](const QString &text) { *typed = text; });
    toolkit::DialogOptions options;
    options.accessibleName = QStringLiteral("Firma anlegen");
    QCoro::Task<QVariant> shown = navigator->showDialog(dialog, options);
    // Focus is set once the dialog has been handed to the navigator, so typing goes straight into
    // the name field.
    field->setFocus(Qt::OtherFocusReason);
    const QVariant result = co_await std::move(shown);
    // Any result other than true, or a page destroyed meanwhile, ends the flow without creating
    // anything.
    if (!self || result != QVariant(true))
        co_return;
    // The state receives the name exactly as typed.
    QCoro::Task<> creating = m_state->createCompany(*typed);
    co_await std::move(creating);
}

} // namespace quorvel::app::admin
