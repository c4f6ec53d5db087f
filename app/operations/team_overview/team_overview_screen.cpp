/*
 * Builds the team overview page inside a scroll area: a load-failure card, then a figures block
 * with the greeting, period chips, today's counters, KPI grid, timeline, heatmap and the two
 * rankings. A TeamOverviewState owns the data and loading. Its changed signal, and window-width
 * band changes, call render(), which copies the state's current view into the widgets. The
 * rankings switch between stacked and side by side from the section's own width, seen through an
 * event filter. Card taps go to the admin menu scope, and long presses open the KPI history as a
 * dialog or a bottom sheet.
 */
#include "app/operations/team_overview/team_overview_screen.h"

#include "app/admin/common/admin_surface.h"
#include "app/operations/team_overview/kpi_history_view.h"
#include "app/operations/team_overview/overview_widgets.h"
#include "app/operations/team_overview/team_overview_services.h"
#include "app/ui/admin_menu_scope.h"
#include "app/ui/themed_text.h"
#include "toolkit/core/breakpoints.h"
#include "toolkit/core/clock.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/theme/icons.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/buttons.h"
#include "toolkit/widgets/chip.h"
#include "toolkit/widgets/flow_layout.h"
#include "toolkit/widgets/keyboard_groups.h"

#include <QButtonGroup>
#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quorvel::app::overview {

namespace {

// This is the window width from which render() uses 32 px side margins and full-size cards, and
// showKpiHistory() opens a dialog instead of a sheet.
constexpr int kWideWindow = 900;
// This is compared with the width of the rankings section, not the window: the two ranking cards
// go side by side from this width.
constexpr int kSideBySideRankings = 900;
constexpr int kHistoryMaxWidth = 420;

// The root navigator is preferred, so overlays are shown by the topmost navigator. Otherwise the
// nearest navigator of `context` is used. If both are null, showKpiHistory() does nothing.
toolkit::Navigator *topNavigator(const QWidget *context) {
    toolkit::Navigator *root = toolkit::Navigator::root();
    return root ? root : toolkit::Navigator::of(context);
}

// The text shown for an empty ranking, where `n` is the period in days.
QString emptyRankingText(int n) {
    return u"Keine Daten in den letzten " + QString::number(n) + u" Tagen.";
}

} // namespace

TeamOverviewScreen::TeamOverviewScreen(ApiService &api, QWidget *parent)
    : TeamOverviewScreen(apiTeamOverviewServices(api), parent) {}

TeamOverviewScreen::TeamOverviewScreen(TeamOverviewServices services, QWidget *parent)
    : AdminListPage(QStringLiteral("Team Übersicht"), parent) {
    setObjectName(QStringLiteral("teamOverviewScreen"));
    // The clock is passed as a lambda, so the state asks toolkit::Clock for the time on each call.
    // Parenting the state to the screen deletes it with the page.
    m_state = new TeamOverviewState(
        std::move(services), []() { return toolkit::Clock::now(); }, this);

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("teamOverviewScroll"));
    // With a resizable widget the page follows the viewport width. The horizontal scroll bar is
    // off, so the rows must wrap or shrink rather than scroll sideways.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("teamOverviewContent"));
    m_column = new QVBoxLayout(page);
    m_column->setSpacing(20);

    // A failed load keeps what was shown and says so, with a way to try again.
    auto *failure = new admin::AdminCard(page);
    failure->setObjectName(QStringLiteral("overviewLoadFailure"));
    auto *failureRow = new QHBoxLayout(failure);
    // The shadow margins come first, so the text and button sit inside the card's painted area,
    // plus 16/12 px of padding.
    failureRow->setContentsMargins(admin::adminCardShadowMargins() + QMargins(16, 12, 12, 12));
    auto *failureText = makeStyledLabel(QStringLiteral("Die Daten konnten nicht geladen werden."), 14,
                                        QFont::DemiBold, toolkit::colors::error(), failure);
    failureText->setWordWrap(true);
    failureRow->addWidget(failureText, 1);
    m_retry = toolkit::makeButton(toolkit::ButtonVariant::Tonal, QStringLiteral("Erneut versuchen"), failure,
                                  toolkit::glyphs::refresh);
    m_retry->setObjectName(QStringLiteral("overviewRetryButton"));
    // Retry starts another load through the state. Showing and hiding this card is left to
    // render(), which runs on the state's changed signal.
    connect(m_retry, &QAbstractButton::clicked, this, [this]() { QCoro::Task<> load = loadTeamOverview(); });
    failureRow->addWidget(m_retry);
    m_failure = failure;
    m_column->addWidget(failure);

    m_figures = new QWidget(page);
    m_figures->setObjectName(QStringLiteral("overviewFigures"));
    auto *figures = new QVBoxLayout(m_figures);
    figures->setContentsMargins(0, 0, 0, 0);
    figures->setSpacing(20);

    // The cards keep room for their shadow; the rest lines up with their edge.
    const QMargins shadow = admin::adminCardShadowMargins();
    // The inset is horizontal only. It moves rows without their own card in by the card shadow
    // width, so their text lines up with the card edges.
    const QMargins inset(shadow.left(), 0, shadow.right(), 0);
    auto *greeting = new QVBoxLayout;
    greeting->setContentsMargins(inset);
    greeting->setSpacing(4);
    greeting->addWidget(makeStyledLabel(QStringLiteral("Guten Tag,"), 30, QFont::ExtraBold,
                                        toolkit::colors::onSurface(), m_figures));
    greeting->addWidget(makeStyledLabel(QStringLiteral("hier sind die Echtzeit-Metriken für Ihr Team."), 15,
                                        QFont::Normal, hintColor(), m_figures));
    figures->addLayout(greeting);

    auto *period = new SectionCard(QStringLiteral("Zeitraum"), m_figures);
    period->setObjectName(QStringLiteral("periodFilterCard"));
    period->contentLayout()->addWidget(makeStyledLabel(QStringLiteral("Filtert Heatmap, Rankings und Trends"),
                                                       13, QFont::Normal, hintColor(), period));
    auto *segments = new QHBoxLayout;
    segments->setSpacing(8);
    // The exclusive group keeps at most one chip checked. render() also sets the selection from
    // the state, so a period set elsewhere, such as setPeriodDays(30) in code, still shows on the
    // chips.
    auto *choice = new QButtonGroup(this);
    choice->setExclusive(true);
    m_short = new toolkit::Chip(QStringLiteral("7 Tage"), period);
    m_long = new toolkit::Chip(QStringLiteral("30 Tage"), period);
    for (toolkit::Chip *chip : {m_short, m_long}) {
        chip->setSelectable(true);
        chip->setShowCheckmark(true);
        choice->addButton(chip);
        segments->addWidget(chip);
    }
    m_short->setObjectName(QStringLiteral("period7Chip"));
    m_long->setObjectName(QStringLiteral("period30Chip"));
    // One Tab stop, the arrows between the segments, read as radio buttons.
    toolkit::makeRadioGroup({m_short, m_long});
    segments->addStretch(1);
    period->contentLayout()->addLayout(segments);
    // A click only changes the state's period. The chips and figures follow when the resulting
    // changed signal re-renders.
    connect(m_short, &QAbstractButton::clicked, this,
            [this]() { m_state->setPeriodDays(TeamOverviewState::kShortPeriod); });
    connect(m_long, &QAbstractButton::clicked, this,
            [this]() { m_state->setPeriodDays(TeamOverviewState::kLongPeriod); });
    figures->addWidget(period);

    auto *counterRow = new QWidget(m_figures);
    counterRow->setObjectName(QStringLiteral("todayCounters"));
    auto *flow = new toolkit::FlowLayout(counterRow, 10, 10);
    flow->setContentsMargins(inset);
    // render() fills these by position: 0 gets pending services, 1 sick today, 2 vacation today.
    // Reordering the list means reordering those calls too.
    m_counters = {new CounterPill(QStringLiteral("Offene Services"), kpiColor(Kpi::Services), counterRow),
                  new CounterPill(QStringLiteral("Krank heute"), kpiColor(Kpi::Sick), counterRow),
                  new CounterPill(QStringLiteral("Urlaub heute"), kpiColor(Kpi::Vacations), counterRow)};
    for (CounterPill *pill : std::as_const(m_counters))
        flow->addWidget(pill);
    figures->addWidget(counterRow);

    m_grid = new KpiGrid(m_figures);
    m_grid->setContentsMargins(inset);
    // The grid creates its own cards, so the signals are wired here. tapped(page) goes to the
    // admin menu through selectPage(), and historyRequested opens the history overlay.
    for (KpiCard *card : m_grid->cards()) {
        connect(card, &KpiCard::tapped, this, &TeamOverviewScreen::selectPage);
        connect(card, &KpiCard::historyRequested, this,
                [this](Kpi kpi) { QCoro::Task<> history = showKpiHistory(kpi); });
    }
    figures->addWidget(m_grid);

    auto *timelineCard = new SectionCard(QStringLiteral("Heute Timeline"), m_figures);
    timelineCard->setObjectName(QStringLiteral("timelineCard"));
    m_timeline = new TimelineList(timelineCard);
    timelineCard->contentLayout()->addWidget(m_timeline);
    figures->addWidget(timelineCard);

    auto *heatmapCard = new SectionCard(QStringLiteral("Aktivität Heatmap"), m_figures);
    heatmapCard->setObjectName(QStringLiteral("heatmapCard"));
    m_heatmap = new ActivityHeatmap(heatmapCard);
    heatmapCard->contentLayout()->addWidget(m_heatmap);
    figures->addWidget(heatmapCard);

    // The title stays empty until render() writes it with the current period.
    m_rankingsTitle = makeStyledLabel(QString(), 18, QFont::Bold, toolkit::colors::onSurface(), m_figures);
    m_rankingsTitle->setObjectName(QStringLiteral("rankingsTitle"));
    m_rankingsTitle->setContentsMargins(inset);
    figures->addWidget(m_rankingsTitle);
    m_rankings = new QWidget(m_figures);
    m_rankings->setObjectName(QStringLiteral("rankingsSection"));
    // A QBoxLayout is used so layoutRankings() can later flip its direction. Stretch 1 on both
    // cards gives them equal widths side by side. The stretch inside each card keeps its list at
    // the top when the row makes the card taller.
    m_rankingsLayout = new QBoxLayout(QBoxLayout::TopToBottom, m_rankings);
    m_rankingsLayout->setContentsMargins(0, 0, 0, 0);
    m_rankingsLayout->setSpacing(12);
    auto *technicianCard = new SectionCard(QStringLiteral("Top Techniker"), m_rankings);
    m_technicians = new RankingList(technicianCard);
    m_technicians->setObjectName(QStringLiteral("technicianRanking"));
    m_technicians->setAccessibleName(QStringLiteral("Top Techniker"));
    technicianCard->contentLayout()->addWidget(m_technicians);
    technicianCard->contentLayout()->addStretch(1);
    auto *typeCard = new SectionCard(QStringLiteral("Top Services"), m_rankings);
    m_types = new RankingList(typeCard);
    m_types->setObjectName(QStringLiteral("typeRanking"));
    m_types->setAccessibleName(QStringLiteral("Top Services"));
    typeCard->contentLayout()->addWidget(m_types);
    typeCard->contentLayout()->addStretch(1);
    m_rankingsLayout->addWidget(technicianCard, 1);
    m_rankingsLayout->addWidget(typeCard, 1);
    figures->addWidget(m_rankings);
    // The filter reacts to the section's resize events, which come after the layout has assigned
    // it a width.
    m_rankings->installEventFilter(this);

    m_column->addWidget(m_figures);
    m_column->addStretch(1);
    scroll->setWidget(page);
    setContent(scroll);
    // The page's refresh action reloads through the same path as the retry button.
    setOnRefresh([this]() { QCoro::Task<> load = loadTeamOverview(); });

    connect(m_state, &TeamOverviewState::changed, this, [this]() { render(); });
    // The watcher has a single breakpoint at 900 px of window width. Crossing it re-renders the
    // margins and card sizes even when the state did not change.
    m_window = new toolkit::BreakpointWatcher(this, toolkit::WidthSource::Window, {kWideWindow});
    connect(m_window, &toolkit::BreakpointWatcher::bandChanged, this, [this]() { render(); });
    // A theme change only repaints; it does not re-render from the state.
    toolkit::onThemeChanged(this, [this](const toolkit::ThemeData &) { update(); });

    // render() runs before any data exists, so the figures start hidden. The load then drives the
    // later renders through the changed signal.
    render();
    QCoro::Task<> load = loadTeamOverview();
}

QCoro::Task<> TeamOverviewScreen::loadTeamOverview() {
    return m_state->loadTeamOverview();
}

toolkit::Chip *TeamOverviewScreen::periodChip(int days) const {
    return days == TeamOverviewState::kLongPeriod ? m_long : m_short;
}

// When the state is loading or has no data, render() stops after the margins and visibility. The
// widgets keep their last values, so a failed reload still shows the earlier figures under the
// failure card. Worked margins: on a wide window with a 6 px left shadow, the margin is 32 - 6 =
// 26, so the card's visible edge sits 32 px in.
void TeamOverviewScreen::render() {
    setLoading(m_state->isLoading());
    const bool wide = m_window && m_window->width() >= kWideWindow;
    const QMargins shadow = admin::adminCardShadowMargins();
    const int side = wide ? 32 : 16;
    m_column->setContentsMargins(side - shadow.left(), 24, side - shadow.right(), 32);
    m_failure->setVisible(m_state->loadFailed());
    m_figures->setVisible(m_state->hasData());
    if (m_state->isLoading() || !m_state->hasData())
        return;

    const TeamOverviewView view = m_state->view();
    const int n = view.periodDays;
    m_short->setSelected(n == TeamOverviewState::kShortPeriod);
    m_long->setSelected(n == TeamOverviewState::kLongPeriod);
    m_counters.at(0)->setValue(view.counters.pendingServices);
    m_counters.at(1)->setValue(view.counters.sickToday);
    m_counters.at(2)->setValue(view.counters.vacationToday);
    for (KpiCard *card : m_grid->cards()) {
        // The KPI list is indexed by the numeric value of each card's Kpi, so view.kpis needs an
        // entry for every Kpi the grid holds.
        card->setFigure(view.kpis.at(std::size_t(card->kpi())));
        card->setCompact(!wide);
    }
    m_timeline->setItems(view.timeline);
    m_heatmap->setDays(view.heatmap, view.heatMax);
    m_rankingsTitle->setText(u"Top Rankings (Letzte " + QString::number(n) + u" Tage)");
    m_technicians->setRanking(view.technicians, emptyRankingText(n));
    m_types->setRanking(view.types, emptyRankingText(n));
    // This covers a section that already has its width when new data arrives; later width changes
    // come through eventFilter().
    layoutRankings();
}

void TeamOverviewScreen::layoutRankings() {
    // A section 1100 px wide gets LeftToRight and one 700 px wide gets TopToBottom. The direction
    // is set only when it differs, which avoids a relayout on every resize.
    const QBoxLayout::Direction direction =
        m_rankings->width() >= kSideBySideRankings ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (m_rankingsLayout->direction() != direction)
        m_rankingsLayout->setDirection(direction);
}

bool TeamOverviewScreen::eventFilter(QObject *watched, QEvent *event) {
    // The section's own width decides, once its layout has given it one.
    if (watched == m_rankings && event->type() == QEvent::Resize)
        layoutRankings();
    return AdminListPage::eventFilter(watched, event);
}

// Without an admin menu scope, or without its onSelectPage callback, a tap does nothing.
void TeamOverviewScreen::selectPage(int page) {
    const std::optional<AdminMenuScope> scope = adminMenuScopeOf(this);
    if (scope && scope->onSelectPage)
        scope->onSelectPage(page);
}

// The history is read from the state once, when the overlay opens, and does not follow later loads
// or period changes while it is open.
QCoro::Task<> TeamOverviewScreen::showKpiHistory(Kpi kpi) {
    toolkit::Navigator *navigator = topNavigator(this);
    if (!navigator)
        co_return;
    const KpiSpec spec = kpiSpec(kpi);
    const TeamOverviewState::History history = m_state->history(kpi);
    auto *view = new KpiHistoryView(kpi, spec.historyTitle, history.last7, history.last30);
    const int window = toolkit::windowWidth(this);
    if (window >= kWideWindow) {
        // The dialog view is fixed at 420 px or 48 px less than the window, whichever is smaller.
        view->setFixedWidth(std::min(kHistoryMaxWidth, window - 48));
        toolkit::DialogOptions options;
        options.accessibleName = spec.historyTitle;
        QCoro::Task<QVariant> shown = navigator->showDialog(view, options);
        co_await std::move(shown);
    } else {
        // On narrow windows the view goes into a scroll area, so a sheet shorter than the content
        // can still scroll. Its minimum height is the view's preferred height, capped at 480 px.
        auto *scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("kpiHistoryScroll"));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        view->setContentsMargins(0, 0, 0, 16); // the bottom inset, clamped to 16 .. 64 px
        scroll->setWidget(view);
        scroll->setMinimumHeight(std::min(view->sizeHint().height(), 480));
        toolkit::BottomSheetOptions options;
        options.showDragHandle = true;
        // The sheet background is black on a dark theme and white otherwise.
        options.background = toolkit::currentTheme().isDark() ? QColor(Qt::black) : QColor(Qt::white);
        options.accessibleName = spec.historyTitle;
        QCoro::Task<QVariant> shown = navigator->showBottomSheet(scroll, options);
        co_await std::move(shown);
    }
    // Nothing of the page is touched after the overlay closed.
}

} // namespace quorvel::app::overview
