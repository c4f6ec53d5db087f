/*
 * Builds the calendar page's widgets, connects their signals to the page's CalendarState, and
 * redraws the whole page from that state whenever it emits changed() or the window crosses the
 * menu-button breakpoint. A stack shows the spinner page at index 0 while a load runs, and the
 * scroll area otherwise. arrange() puts the month card and day panel side by side or in one
 * column, and it runs on each resize of the scroll viewport, which the screen watches through its
 * event filter. The BAE override runs as a coroutine: dialog, value check, save through the
 * injected services, then a reload.
 */
#include "app/operations/calendar/calendar_screen.h"

#include "app/core/model/errors.h"
#include "app/core/model/user_scope.h"
#include "app/operations/calendar/bae_concept_card.h"
#include "app/operations/calendar/bae_override_dialog.h"
#include "app/operations/calendar/bae_override_rules.h"
#include "app/operations/calendar/calendar_day_panel.h"
#include "app/operations/calendar/calendar_month_view.h"
#include "app/operations/calendar/calendar_state.h"
#include "app/operations/calendar/calendar_toolbar.h"
#include "app/operations/calendar/calendar_view_rules.h"
#include "app/ui/admin_menu_scope.h"
#include "app/ui/server_url_tap_title.h"
#include "toolkit/core/breakpoints.h"
#include "toolkit/core/clock.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/theme/icons.h"
#include "toolkit/widgets/app_bar.h"
#include "toolkit/widgets/buttons.h"
#include "toolkit/widgets/card.h"
#include "toolkit/widgets/spinner.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>

namespace quorvel::app {

namespace glyphs = toolkit::glyphs;

namespace {

constexpr int kSnackMs = 4000;
// Least height of the two-column row, in pixels; the row grows to the viewport's height less 32 px
// when that is taller.
constexpr int kMinRowHeight = 760;

void snack(QWidget *page, const QString &text) {
    toolkit::SnackBarOptions options;
    options.durationMs = kSnackMs;
    toolkit::showSnackBar(page, text, options);
}

} // namespace

// The callables built over `api` capture it by reference, so `api` must outlive the screen.
CalendarScreen::CalendarScreen(ApiService &api, QWidget *parent)
    : CalendarScreen(apiCalendarServices(api), parent) {}

CalendarScreen::CalendarScreen(CalendarServices services, QWidget *parent)
    : toolkit::Scaffold(parent)
    , m_services(std::move(services)) {
    setObjectName(QStringLiteral("calendarScreen"));
    setAccessibleName(QStringLiteral("Kalender"));
    // The clock is read on every call, so "now" and "today" are never cached; the state is
    // parented to the screen and is destroyed with it.
    m_state = new CalendarState(
        m_services.source, []() { return toolkit::Clock::now(); }, m_services.openPreferences, this);

    m_bar = new toolkit::AppBar;
    m_bar->setTitleWidget(new ServerUrlTapTitle(QStringLiteral("Kalender")));
    m_menu = m_bar->setLeadingIcon(glyphs::menu, QStringLiteral("Menü"));
    m_menu->setObjectName(QStringLiteral("adminMenuButton"));
    connect(m_menu, &QAbstractButton::clicked, this, [this]() { openAdminMenu(this); });
    m_refresh = m_bar->addIconAction(glyphs::refresh, QStringLiteral("Aktualisieren"));
    m_refresh->setObjectName(QStringLiteral("calendarRefreshButton"));
    // The returned task is kept only in a local and is never awaited, so the click starts the load
    // and returns at once; using m_state as the context ends the connection with the state.
    connect(m_refresh, &QAbstractButton::clicked, m_state,
            [this]() { QCoro::Task<> load = m_state->loadCalendar(); });
    setAppBar(m_bar);

    m_stack = new QStackedWidget;
    m_stack->setObjectName(QStringLiteral("calendarStack"));
    auto *spinnerPage = new QWidget;
    auto *spinnerLayout = new QVBoxLayout(spinnerPage);
    m_spinner = new toolkit::Spinner(spinnerPage);
    m_spinner->setObjectName(QStringLiteral("calendarSpinner"));
    spinnerLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
    // The spinner page is index 0, which render() selects by index while loading.
    m_stack->addWidget(spinnerPage);

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("calendarScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_page = new QWidget;
    m_page->setObjectName(QStringLiteral("calendarPage"));
    auto *pageLayout = new QVBoxLayout(m_page);
    pageLayout->setContentsMargins(0, 16, 0, 16);
    pageLayout->setSpacing(16);
    m_row = new QWidget(m_page);
    m_rowLayout = new QBoxLayout(QBoxLayout::LeftToRight, m_row);
    m_rowLayout->setSpacing(16);
    m_monthCard = new toolkit::Card(m_row);
    m_monthCard->setObjectName(QStringLiteral("calendarMonthCard"));
    auto *cardLayout = new QVBoxLayout(m_monthCard);
    cardLayout->setContentsMargins(16, 16, 16, 16);
    cardLayout->setSpacing(12);
    m_toolbar = new CalendarToolbar(m_monthCard);
    cardLayout->addWidget(m_toolbar);
    m_month = new CalendarMonthView(m_monthCard);
    cardLayout->addWidget(m_month, 1);
    m_dayPanel = new CalendarDayPanel(m_row);
    m_rowLayout->addWidget(m_monthCard, 1);
    m_rowLayout->addWidget(m_dayPanel);
    pageLayout->addWidget(m_row);
    m_concept = new BaeConceptCard(false, m_page);
    pageLayout->addWidget(m_concept);
    pageLayout->addStretch(1);
    m_scroll->setWidget(m_page);
    m_stack->addWidget(m_scroll);
    setBody(m_stack);
    // Resizes of the viewport reach eventFilter, which calls arrange() to reflow the columns.
    m_scroll->viewport()->installEventFilter(this);

    // The month view pulls each day's entries on demand from the state's filtered day index, not
    // from a copy held here.
    m_month->setLoader([this](QDate day) { return m_state->dayEntries(day); });
    connect(m_month, &CalendarMonthView::daySelected, m_state, &CalendarState::selectDay);
    connect(m_month, &CalendarMonthView::monthChanged, m_state, &CalendarState::showMonth);
    connect(m_month, &CalendarMonthView::keyPressed, m_state, &CalendarState::handleCalendarKey);
    connect(m_toolbar, &CalendarToolbar::todayRequested, m_state, &CalendarState::jumpToToday);
    connect(m_toolbar, &CalendarToolbar::nextWeekRequested, m_state, &CalendarState::jumpToNextWeek);
    connect(m_toolbar, &CalendarToolbar::nextVacationRequested, m_state, &CalendarState::jumpToNextVacation);
    connect(m_toolbar, &CalendarToolbar::typeToggled, m_state, &CalendarState::toggleTypeFilter);
    connect(m_toolbar, &CalendarToolbar::resetRequested, m_state, &CalendarState::resetCalendarFilters);
    connect(m_toolbar, &CalendarToolbar::retryRequested, m_state,
            [this]() { QCoro::Task<> load = m_state->loadCalendar(); });
    connect(m_toolbar, &CalendarToolbar::overrideRequested, this,
            [this]() { QCoro::Task<> dialog = showBaeOverrideDialog(); });
    connect(m_toolbar->searchField(), &QLineEdit::textChanged, m_state, &CalendarState::setSearchText);
    // Only a text set by the state (restore, reset) that differs from the field is written back.
    // The textChanged this emits reaches setSearchText, which returns early because its text
    // already matches.
    connect(m_state, &CalendarState::searchTextChanged, this, [this](const QString &text) {
        if (m_toolbar->searchField()->text() != text)
            m_toolbar->searchField()->setText(text);
    });
    connect(m_dayPanel, &CalendarDayPanel::resetRequested, m_state, &CalendarState::resetCalendarFilters);
    connect(m_state, &CalendarState::changed, this, [this]() { render(); });

    // Only the window's width is compared against kCalendarMenuButtonBelow; crossing it redraws so
    // the menu button shows or hides.
    m_window = new toolkit::BreakpointWatcher(this, toolkit::WidthSource::Window, {kCalendarMenuButtonBelow});
    connect(m_window, &toolkit::BreakpointWatcher::bandChanged, this, [this]() { render(); });

    // The layout is set and drawn once before start(), and start() runs after every connection
    // exists, so the restore's and the first load's changed() are drawn.
    arrange();
    render();
    m_state->start();
}

bool CalendarScreen::isShowingSpinner() const {
    // Anything other than the scroll area counts as the spinner.
    return m_stack->currentWidget() != m_scroll;
}

bool CalendarScreen::overrideOffered() const {
    // Without a signedInAccount callable, or with no account, no override is offered.
    const std::optional<Account> account =
        m_services.signedInAccount ? m_services.signedInAccount() : std::nullopt;
    return account && hasScope(*account, UserScope::BAE_MANAGE);
}

void CalendarScreen::render() {
    m_menu->setVisible(calendarShowsMenuButton(m_window->width()));
    m_stack->setCurrentWidget(m_state->isLoading() ? m_stack->widget(0) : m_scroll);
    // Flags in order: selected chips, whether an error is shown, whether filters are active,
    // whether the override button is offered.
    m_toolbar->render({m_state->typeFilter(), m_state->errorText().has_value(),
                       m_state->calendarFiltersActive(), overrideOffered()});
    m_month->show(m_state->focusedDay(), m_state->selectedDay(), toolkit::Clock::today());
    DayPanelState panel;
    panel.day = m_state->selectedDay();
    // With no selected day the panel gets no entries.
    if (panel.day)
        panel.entries = m_state->dayEntries(*panel.day);
    panel.accounts = m_state->accounts();
    panel.errorText = m_state->errorText();
    panel.filtersActive = m_state->calendarFiltersActive();
    m_dayPanel->render(panel);
}

void CalendarScreen::arrange() {
    const int width = m_scroll->viewport()->width();
    const bool two = calendarTwoColumns(width);
    // Side margins are 32 px in two columns and 16 px in one.
    const int side = two ? 32 : 16;
    m_rowLayout->setContentsMargins(side, 0, side, 0);
    // The direction is checked as well as the flag. m_twoColumns starts false while the layout
    // starts LeftToRight, so on a first narrow call the flags agree but the layout must still turn
    // to one column.
    if (two != m_twoColumns ||
        m_rowLayout->direction() != (two ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom)) {
        m_twoColumns = two;
        m_rowLayout->setDirection(two ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        m_rowLayout->setStretchFactor(m_monthCard, two ? 1 : 0);
        m_dayPanel->setCompact(!two);
        m_concept->setCompact(!two);
    }
    if (two) {
        m_dayPanel->setFixedWidth(calendarDayPanelWidth(width));
        // The 32 px are the page layout's top and bottom margins of 16 each, so the row fills the
        // viewport; for example a 900 px viewport gives max(868, 760) = 868.
        m_row->setMinimumHeight(std::max(m_scroll->viewport()->height() - 32, kMinRowHeight));
        m_monthCard->setMinimumHeight(0);
    } else {
        // Releases the fixed width set in two-column mode, so the panel spans the single column.
        m_dayPanel->setMinimumWidth(0);
        m_dayPanel->setMaximumWidth(QWIDGETSIZE_MAX);
        m_row->setMinimumHeight(0);
        m_monthCard->setMinimumHeight(640);
    }
}

bool CalendarScreen::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        arrange();
    return toolkit::Scaffold::eventFilter(watched, event);
}

void CalendarScreen::showEvent(QShowEvent *event) {
    toolkit::Scaffold::showEvent(event);
    // Only the first show focuses the grid, so arrow keys reach handleCalendarKey; later shows
    // leave focus where the user put it.
    if (!std::exchange(m_focusedOnce, true))
        m_month->grid()->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<> CalendarScreen::showBaeOverrideDialog() {
    // After each co_await the screen may be gone, so `self` is checked before it is touched again.
    const QPointer<CalendarScreen> self(this);
    const QList<Account> technicians = overrideTechnicians(m_state->accounts());
    if (technicians.isEmpty()) {
        snack(this, QStringLiteral("Keine Techniker verfügbar."));
        co_return;
    }
    // The dialog opens on the selected day, or on today when none is selected.
    const QDate day = m_state->selectedDay().value_or(toolkit::Clock::today());
    QCoro::Task<std::optional<BaeOverrideValues>> dialog = BaeOverrideDialog::open(this, technicians, day);
    const std::optional<BaeOverrideValues> values = co_await std::move(dialog);
    // A cancelled dialog, or a screen closed meanwhile, ends without a message.
    if (!self || !values)
        co_return;
    const std::optional<qint64> bae = overrideBaeValue(values->baeText);
    // A BAE text that overrideBaeValue rejects is reported with the range message, and nothing is
    // saved.
    if (!bae) {
        snack(this, QString::fromUtf16(kOverrideBaeRangeMessage));
        co_return;
    }
    // The callable is copied before the save is awaited, so the call does not depend on m_services
    // while the screen may be destroyed.
    const auto save = m_services.saveBaeOverride;
    BaeOverride baeOverride;
    baeOverride.accountId = values->technician.id;
    baeOverride.bae = *bae;
    baeOverride.reason = overrideReason(values->reasonText);
    baeOverride.start = values->period.start();
    baeOverride.end = values->period.end();
    try {
        QCoro::Task<> saving = save(std::move(baeOverride));
        co_await std::move(saving);
    } catch (const std::exception &error) {
        if (self)
            snack(self, QStringLiteral("Fehler beim Speichern: ") + errorText(error));
        co_return;
    }
    if (!self)
        co_return;
    // A failing reload reports itself on the page; the override is saved all the same.
    QCoro::Task<> reload = m_state->loadCalendar();
    co_await std::move(reload);
    // The success message waits until the reload has finished, whether or not it succeeded.
    if (self)
        snack(self, QStringLiteral("BAE Override gespeichert."));
}

} // namespace quorvel::app
