/*
 * Builds the dashboard's widget tree once and redraws it from DashboardState's data on each
 * changed signal. A stacked layout switches between a spinner page and a pull-to-refresh page that
 * holds the provision card, the queue banner, the tile grid and the ranking block. The public
 * constructor creates a live state and starts its initialisation, while preview uses a fixed state
 * that never loads. Taps on the card, banner and tiles call into the state or push pages through
 * the Navigator, and render shows or hides each part by the company switches.
 */
#include "app/employee/dashboard/dashboard_screen.h"

#include "app/employee/dashboard/dashboard_action_tile.h"
#include "app/employee/dashboard/dashboard_log.h"
#include "app/employee/dashboard/dashboard_paint.h"
#include "app/employee/dashboard/dashboard_state.h"
#include "app/employee/dashboard/provision_card.h"
#include "app/employee/dashboard/ranking_podium.h"
#include "app/employee/dashboard/sync_queue_banner.h"
#include "app/ui/screen_table.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/theme/icons.h"
#include "toolkit/widgets/pull_to_refresh.h"
#include "toolkit/widgets/spinner.h"
#include "toolkit/widgets/text_label.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace quorvel::app {

namespace glyphs = toolkit::glyphs;

namespace {

constexpr int kContentMaxWidth = 720;
constexpr int kTileColumns = 2;

// The spacer is a separate widget so that some gaps can be hidden with their neighbours, as render
// does with m_cardGap.
QWidget *gap(int height, QWidget *parent) {
    auto *spacer = new QWidget(parent);
    spacer->setFixedHeight(height);
    return spacer;
}

// Pushes a page of a tile; its result is not used.
void pushPage(QWidget *from, QWidget *page) {
    // Without a navigator above `from`, nothing takes the page, so it is deleted here.
    if (toolkit::Navigator *navigator = toolkit::Navigator::of(from))
        navigator->push(page, [](const QVariant &) {});
    else
        delete page;
}

} // namespace

DashboardScreen::DashboardScreen(ApiService &api, QWidget *parent)
    : DashboardScreen(new DashboardState(api), parent) {
    // The state is first handed to the private constructor, which parents, builds and renders, so
    // initialisation starts against a drawn screen.
    QCoro::Task<> init = m_state->initDashboard();
    Q_UNUSED(init) // runs on; every step redraws
}

DashboardScreen::DashboardScreen(DashboardState *state, QWidget *parent)
    : QWidget(parent)
    , m_state(state) {
    setObjectName(QStringLiteral("dashboardScreen"));
    // The screen owns the state. The destructor still deletes it explicitly, before the child
    // widgets go.
    m_state->setParent(this);
    build();
    // Connected before the first render, so every later change redraws.
    connect(m_state, &DashboardState::changed, this, &DashboardScreen::render);
    render();
}

DashboardScreen::~DashboardScreen() {
    // The state goes first, so that nothing it does reaches half-destroyed widgets.
    delete m_state;
    // render checks for null, so a redraw during the rest of destruction returns early.
    m_state = nullptr;
}

DashboardScreen *DashboardScreen::preview(ApiService &api, const DashboardData &data, QWidget *parent) {
    // No initDashboard here, so nothing loads or sends.
    return new DashboardScreen(DashboardState::fixed(api, data), parent);
}

void DashboardScreen::build() {
    // Index 0 is the spinner and index 1 is the scroll page; render relies on this order of
    // addWidget.
    m_stack = new QStackedLayout(this);

    auto *loading = new QWidget(this);
    loading->setObjectName(QStringLiteral("dashboardLoading"));
    auto *loadingLayout = new QVBoxLayout(loading);
    loadingLayout->addWidget(new toolkit::Spinner(loading), 0, Qt::AlignCenter);
    m_stack->addWidget(loading);

    m_scroll = new toolkit::PullToRefreshArea(this);
    m_scroll->setObjectName(QStringLiteral("dashboardScroll"));
    m_scroll->setOnRefresh([this]() { return m_state->refreshDashboard(); });
    // Created without a parent; setWidget at the end of build gives it to the scroll area.
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("dashboardPage"));
    auto *pageLayout = new QHBoxLayout(page);
    pageLayout->setContentsMargins(20, 24, 20, 100); // 100 px free below the content
    auto *column = new QWidget(page);
    column->setMaximumWidth(kContentMaxWidth);
    pageLayout->addWidget(column);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_card = new ProvisionCard(
        [this]() {
            QCoro::Task<> toggling = m_state->toggleEarningsVisible();
            Q_UNUSED(toggling)
        },
        column);
    layout->addWidget(m_card);
    // Kept as a member because render shows it only when both the card and the banner are visible.
    m_cardGap = gap(16, column);
    layout->addWidget(m_cardGap);
    m_banner = new SyncQueueBanner(
        [this]() {
            QCoro::Task<> run = m_state->flushSyncQueue();
            Q_UNUSED(run)
        },
        column);
    layout->addWidget(m_banner);
    layout->addWidget(gap(32, column));

    auto *tiles = new QWidget(column);
    tiles->setObjectName(QStringLiteral("dashboardTiles"));
    m_tileGrid = new QGridLayout(tiles);
    m_tileGrid->setContentsMargins(0, 0, 0, 0);
    m_tileGrid->setSpacing(6); // the tiles keep room for their shadows themselves
    // The payslip tile lives outside m_alwaysTiles because layoutTiles puts it into the grid only
    // when the payslip switch is on.
    m_payslipTile = new DashboardActionTile(
        QStringLiteral("Abrechnungen"), QStringLiteral("Lohnbelege einsehen"), glyphs::receiptLong,
        [this]() { pushPage(this, createScreen(Screen::Payslips)); }, std::nullopt, tiles);
    m_payslipTile->setObjectName(QStringLiteral("dashboardTilePayslips"));
    auto *services = new DashboardActionTile(
        QStringLiteral("Leistungen"), QStringLiteral("Bonus sichern"), glyphs::handyman,
        [this]() {
            QCoro::Task<> opening = openServiceEntryFromDashboard();
            Q_UNUSED(opening)
        },
        dashboard_colors::kOrange700, tiles);
    services->setObjectName(QStringLiteral("dashboardTileServices"));
    auto *health = new DashboardActionTile(
        QStringLiteral("Gesundheit"), QStringLiteral("Meldung einreichen"), glyphs::medicalServices,
        [this]() { pushPage(this, createScreen(Screen::SickNotes)); }, dashboard_colors::kRedAccent, tiles);
    health->setObjectName(QStringLiteral("dashboardTileHealth"));
    auto *vacation = new DashboardActionTile(
        QStringLiteral("Urlaubsplaner"), QStringLiteral("Erholung finden"), glyphs::beachAccess,
        [this]() { pushPage(this, createScreen(Screen::VacationPlanner)); }, dashboard_colors::kGreen800,
        tiles);
    vacation->setObjectName(QStringLiteral("dashboardTileVacation"));
    m_alwaysTiles = {services, health, vacation};
    layout->addWidget(tiles);

    m_rankingBlock = new QWidget(column);
    m_rankingBlock->setObjectName(QStringLiteral("rankingBlock"));
    auto *rankingLayout = new QVBoxLayout(m_rankingBlock);
    rankingLayout->setContentsMargins(0, 0, 0, 0);
    rankingLayout->setSpacing(0);
    rankingLayout->addWidget(gap(32, m_rankingBlock));
    QLabel *heading =
        toolkit::makeLabel(QStringLiteral("Top 3 Techniker"), toolkit::TextRole::TitleLarge, m_rankingBlock);
    heading->setObjectName(QStringLiteral("rankingHeading"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    rankingLayout->addWidget(heading);
    rankingLayout->addWidget(gap(16, m_rankingBlock));
    m_ranking = new RankingSection(m_rankingBlock);
    rankingLayout->addWidget(m_ranking);
    layout->addWidget(m_rankingBlock);
    layout->addStretch(1);

    m_scroll->setWidget(page);
    m_stack->addWidget(m_scroll);
}

QList<DashboardActionTile *> DashboardScreen::tiles() const {
    QList<DashboardActionTile *> shown;
    // Only 1 includes the payslip tile; both -1 (not yet laid out) and 0 leave it out.
    if (m_tilesLaidOut == 1)
        shown.append(m_payslipTile);
    shown.append(m_alwaysTiles);
    return shown;
}

void DashboardScreen::layoutTiles(bool withPayslips) {
    // Repeated renders with the same switch skip the relayout. -1 never matches, so the first call
    // always lays the tiles out.
    if (m_tilesLaidOut == int(withPayslips))
        return;
    m_tilesLaidOut = int(withPayslips);
    // All tiles are removed and re-added because the payslip tile shifts the others. With it,
    // services sits at (0,1) and vacation at (1,1); without it, services sits at (0,0) and
    // vacation at (1,0).
    for (DashboardActionTile *tile : m_alwaysTiles)
        m_tileGrid->removeWidget(tile);
    m_tileGrid->removeWidget(m_payslipTile);
    // removeWidget leaves the tile a visible child of the grid's widget, so hiding it is needed
    // when it is left out.
    m_payslipTile->setVisible(withPayslips);
    const QList<DashboardActionTile *> shown = tiles();
    for (int i = 0; i < shown.size(); ++i)
        m_tileGrid->addWidget(shown.at(i), i / kTileColumns, i % kTileColumns);
    // Tab follows the order on screen.
    for (int i = 1; i < shown.size(); ++i)
        setTabOrder(shown.at(i - 1), shown.at(i));
}

void DashboardScreen::render() {
    if (!m_state)
        return;
    const DashboardData &data = m_state->data();
    // The spinner page stands alone while loading is set.
    m_stack->setCurrentIndex(data.loading ? 0 : 1);

    m_card->setVisible(data.flags.provision);
    // The card is rendered even when hidden, so it is current when the provision switch shows it.
    m_card->render(data);
    const std::optional<SyncBannerContent> banner = syncBannerContent(data.sync);
    m_banner->setVisible(banner.has_value());
    if (banner)
        m_banner->render(*banner);
    // The 16 px gap appears only between a visible card and a visible banner.
    m_cardGap->setVisible(data.flags.provision && banner.has_value());
    layoutTiles(data.flags.payslip);
    m_rankingBlock->setVisible(data.flags.ranking);
    if (data.flags.ranking)
        m_ranking->render(data.rankingLoaded, data.ranking);
}

QCoro::Task<> DashboardScreen::openServiceEntryFromDashboard() {
    // The guard notices whether the screen was destroyed while the pushed page was open.
    const QPointer<DashboardScreen> self(this);
    toolkit::Navigator *navigator = toolkit::Navigator::of(this);
    if (!navigator)
        co_return;
    QCoro::Task<QVariant> pushing = navigator->push(createScreen(Screen::ServiceEntry));
    const QVariant result = co_await std::move(pushing);
    // m_state is null once destruction has begun, so the state is not asked to reload.
    if (!self || !m_state)
        co_return;
    // The page's result goes to the state as is. It acts only on a bool and reloads figures only
    // when the entry was sent.
    QCoro::Task<> reloading = m_state->serviceEntryClosed(result);
    co_await std::move(reloading);
}

void DashboardScreen::finishAnimations() {
    m_card->finishAnimations();
    m_banner->finishAnimation();
    m_ranking->finishAnimations();
}

} // namespace quorvel::app
