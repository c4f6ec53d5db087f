/*
 * Builds the vacation planner page and keeps it in step with a VacationPlannerState that the page
 * owns. The constructor lays out a refreshable frame whose pull-to-refresh scroll area holds the
 * primary-coloured entitlement card, the request button, and a column in which a spinner, an empty
 * state or the painted request rows appear. It then connects the state's signals, renders once and
 * starts the state's init. Every change of the state calls render, which rewrites the four figures
 * and lets renderList choose what the column shows. The app bar refresh, the pull and the return
 * from the request form all go through loadVacationPlanner, which only delegates to the state.
 */
#include "app/employee/vacation/vacation_planner_screen.h"

#include "app/employee/vacation/vacation_request_delegate.h"
#include "app/employee/vacation/vacation_request_list_model.h"
#include "app/employee/vacation/vacation_request_screen.h"
#include "app/ui/app_bar_title.h"
#include "toolkit/core/clock.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/theme/style_sheet.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/app_bar.h"
#include "toolkit/widgets/buttons.h"
#include "toolkit/widgets/card.h"
#include "toolkit/widgets/card_list_view.h"
#include "toolkit/widgets/icon_label.h"
#include "toolkit/widgets/pull_to_refresh.h"
#include "toolkit/widgets/scaffold.h"
#include "toolkit/widgets/spinner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {

// Makes a plain-text label, so any markup in the text is shown literally. It sets the pixel font
// size and weight and gives the label an object name for lookup.
QLabel *textLabel(const QString &text, int px, bool bold, const QString &objectName,
                  QWidget *parent = nullptr) {
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(objectName);
    QFont font = label->font();
    font.setPixelSize(px);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

// White text on the primary colour at `opacity`.
void setWhite(QLabel *label, qreal opacity) {
    // The transparent background lets the card's primary colour show through the label.
    label->setStyleSheet(u"color: " % toolkit::cssColor(toolkit::withOpacity(Qt::white, opacity)) %
                         u"; background: transparent;");
}

// Example: 12 gives "12 Tage" and −4 gives "−4 Tage".
QString daysText(int days) {
    return QString::number(days) % u" Tage";
}

// One figure of the entitlement card: the value above its label.
QWidget *figure(const QString &label, const QString &objectName, QLabel *&value) {
    // Hands back the value label through `value`, so the caller can keep it and update it. The
    // value starts as "0" and takes the caption text as its accessible name.
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    value = textLabel(QStringLiteral("0"), 18, true, objectName);
    value->setAlignment(Qt::AlignCenter);
    setWhite(value, 1.0);
    auto *caption = textLabel(label, 12, false, objectName + u"Label");
    caption->setAlignment(Qt::AlignCenter);
    setWhite(caption, 0.6);
    value->setAccessibleName(label);
    layout->addWidget(value);
    layout->addWidget(caption);
    return box;
}

// An 80 px circle with a 40 px radius, so it is round, holds the beach glyph, followed by a bold
// title and a wrapped hint. renderList shows this block only when there are no requests and
// nothing is loading.
QWidget *emptyState() {
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("emptyState"));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 32, 0, 32);
    layout->setSpacing(12);
    auto *circle = new toolkit::Surface;
    circle->setColor(
        [](const toolkit::ThemeData &t) { return toolkit::withOpacity(t.colors.primary, 0.08); });
    circle->setRadius(40);
    circle->setFixedSize(80, 80);
    auto *circleLayout = new QVBoxLayout(circle);
    circleLayout->setContentsMargins(0, 0, 0, 0);
    circleLayout->addWidget(
        new toolkit::IconLabel(toolkit::glyphs::beachAccess, 40, toolkit::colors::primary()), 0,
        Qt::AlignCenter);
    layout->addWidget(circle, 0, Qt::AlignHCenter);
    auto *title =
        textLabel(QStringLiteral("Keine Anträge vorhanden"), 16, true, QStringLiteral("emptyTitle"));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto *hint = textLabel(QStringLiteral("Stelle deinen ersten Urlaubsantrag – er erscheint dann hier."), 14,
                           false, QStringLiteral("emptyHint"));
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    // The hint's colour is tied to the theme, as onSurface at 60 % opacity, and is reapplied when
    // the theme changes.
    toolkit::onThemeChanged(hint, [hint](const toolkit::ThemeData &t) {
        hint->setStyleSheet(u"color: " % toolkit::cssColor(toolkit::withOpacity(t.colors.onSurface, 0.6)) %
                            u";");
    });
    layout->addWidget(hint);
    return box;
}

} // namespace

VacationPlannerScreen::VacationPlannerScreen(ApiService &api, QWidget *parent)
    : QWidget(parent)
    , m_api(api)
    , m_state(new VacationPlannerState(api, &toolkit::Clock::today, this)) {
    setObjectName(QStringLiteral("vacationPlannerScreen"));
    const RefreshableFrame frame = buildRefreshableFrame(
        this, QStringLiteral("Urlaubsplaner"), [this]() { QCoro::Task<> loading = loadVacationPlanner(); });
    frame.refreshButton->setObjectName(QStringLiteral("refreshButton"));
    toolkit::Scaffold *scaffold = frame.scaffold;

    m_scroll = new toolkit::PullToRefreshArea;
    m_scroll->setObjectName(QStringLiteral("vacationPlannerScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The area lives inside this screen, so `this` is valid whenever it calls.
    m_scroll->setOnRefresh([this]() { return loadVacationPlanner(); });

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);

    auto *card = new toolkit::Card;
    card->setObjectName(QStringLiteral("entitlementCard"));
    card->setColor(toolkit::colors::primary());
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(24, 24, 24, 24);
    cardLayout->setSpacing(8);
    auto *caption =
        textLabel(QStringLiteral("Verbleibender Anspruch"), 14, false, QStringLiteral("remainingCaption"));
    setWhite(caption, 0.8);
    cardLayout->addWidget(caption);
    // The big figure reads "0 Tage" until the first render, and its accessible name is the caption
    // text.
    m_remaining = textLabel(daysText(0), 32, true, QStringLiteral("remainingValue"));
    m_remaining->setAccessibleName(caption->text());
    setWhite(m_remaining, 1.0);
    cardLayout->addWidget(m_remaining);
    auto *divider = new QFrame;
    divider->setFixedHeight(1);
    divider->setStyleSheet(u"background-color: " % toolkit::cssColor(toolkit::withOpacity(Qt::white, 0.24)) %
                           u";");
    cardLayout->addSpacing(8);
    cardLayout->addWidget(divider);
    cardLayout->addSpacing(8);
    auto *figures = new QHBoxLayout;
    // Each figure takes an equal third of the row through stretch 1, and figure() fills m_total,
    // m_planned and m_rest through its out parameter.
    figures->addWidget(figure(QStringLiteral("Gesamt"), QStringLiteral("totalValue"), m_total), 1);
    figures->addWidget(figure(QStringLiteral("Geplant"), QStringLiteral("plannedValue"), m_planned), 1);
    figures->addWidget(figure(QStringLiteral("Rest"), QStringLiteral("restValue"), m_rest), 1);
    cardLayout->addLayout(figures);
    column->addWidget(card);

    QPushButton *request = toolkit::makeButton(
        toolkit::ButtonVariant::Filled, QStringLiteral("Urlaub beantragen"), content, toolkit::glyphs::add);
    request->setObjectName(QStringLiteral("requestButton"));
    connect(request, &QPushButton::clicked, this,
            [this]() { QCoro::Task<> opening = openVacationRequest(); });
    column->addWidget(request);

    auto *heading = textLabel(QStringLiteral("Meine Anträge"), 18, true, QStringLiteral("requestsHeading"));
    column->addWidget(heading);

    // One of: the spinner, the empty state, the rows (straight in the page's
    // column, so the page follows the rows' height at once).
    auto *spinner = new toolkit::Spinner;
    spinner->setObjectName(QStringLiteral("listSpinner"));
    m_spinner = spinner;
    column->addWidget(spinner, 0, Qt::AlignHCenter);
    m_empty = emptyState();
    column->addWidget(m_empty);
    m_model = new VacationRequestListModel(this);
    m_rows = new toolkit::CardListView;
    m_rows->setObjectName(QStringLiteral("requestRows"));
    m_rows->setAccessibleName(QStringLiteral("Meine Anträge"));
    // All rows have the same height, so the view can use one row's size for every row.
    m_rows->setUniformItemSizes(true);
    // The delegate is parented to the view, so it is deleted with the view.
    m_rows->setItemDelegate(new VacationRequestDelegate(m_rows));
    m_rows->setModel(m_model);
    column->addWidget(m_rows);
    column->addStretch(1);

    m_scroll->setWidget(content);
    scaffold->setBody(m_scroll);

    // These are connected before init starts, so this screen receives the state's first signals.
    // copyRead and loadFinished are forwarded directly as this screen's own signals.
    connect(m_state, &VacationPlannerState::changed, this, &VacationPlannerScreen::render);
    connect(m_state, &VacationPlannerState::copyRead, this, &VacationPlannerScreen::copyRead);
    connect(m_state, &VacationPlannerState::loadFinished, this, &VacationPlannerScreen::loadFinished);
    // The first render shows the state's defaults, loading with no requests, so the spinner is
    // visible and every figure reads 0.
    render();

    // Restores the stored copy and then loads; the task is not awaited.
    QCoro::Task<> starting = m_state->initVacationPlanner();
}

VacationPlannerScreen::~VacationPlannerScreen() {
    // Closes the state's cached resource while the state still exists, before Qt deletes the state
    // as a child of this widget.
    m_state->close();
}

QCoro::Task<> VacationPlannerScreen::loadVacationPlanner() {
    return m_state->loadVacationPlanner();
}

void VacationPlannerScreen::showPlannerData(QList<VacationRequest> requests, int totalDays, int plannedDays) {
    m_state->showPlannerData(std::move(requests), totalDays, plannedDays);
}

QCoro::Task<> VacationPlannerScreen::openVacationRequest() {
    toolkit::Navigator *navigator = toolkit::Navigator::of(this);
    if (!navigator)
        co_return;
    // The form is awaited and can outlive this screen. The QPointer turns null if the planner is
    // deleted in the meantime, and then no reload is started.
    const QPointer<VacationPlannerScreen> self(this);
    QCoro::Task<QVariant> pushed = navigator->push(new VacationRequestScreen(m_api));
    // Resumes once the pushed form is gone, whatever its result was.
    co_await std::move(pushed);
    if (self) {
        QCoro::Task<> loading = loadVacationPlanner();
    }
}

void VacationPlannerScreen::render() {
    // The big figure and Rest show the same value, totalDays minus plannedDays, which can go
    // negative: 30 total with 34 planned shows "−4 Tage".
    const int remaining = remainingDays();
    m_remaining->setText(daysText(remaining));
    m_total->setText(QString::number(totalDays()));
    m_planned->setText(QString::number(plannedDays()));
    m_rest->setText(QString::number(remaining));
    renderList();
}

void VacationPlannerScreen::renderList() {
    const VacationPlannerData &data = m_state->data();
    const bool empty = data.requests.isEmpty();
    // There are three cases. With no requests while loading, the spinner shows. With no requests
    // after loading, the empty state shows. With any requests, the rows show, even while a reload
    // runs.
    m_spinner->setVisible(empty && data.loading);
    m_empty->setVisible(empty && !data.loading);
    m_rows->setVisible(!empty);
    // A load that changed nothing (a failed one) leaves the rows as they are.
    if (data.requests != m_listed) {
        m_listed = data.requests;
        m_model->setRequests(m_listed);
    }
}

} // namespace quorvel::app
