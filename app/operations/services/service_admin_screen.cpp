/*
 * Builds the service management page: a filter bar above a stack that shows either the technician
 * list or an empty state with a reset button. ServiceAdminState holds the filters, the loaded
 * entries and the cards; the bar and the reset button feed it, and each of its changed signals,
 * like each window width band change, calls render, which copies the state into the bar, the
 * margins and the list model. A tap on an entry opens the status dialog and reloads after a saved
 * change; a tap on a task chip copies the id.
 */
#include "app/operations/services/service_admin_screen.h"

#include "app/operations/services/service_admin_state.h"
#include "app/operations/services/service_filter_bar.h"
#include "app/operations/services/service_status_dialog.h"
#include "app/operations/services/technician_list_model.h"
#include "app/operations/services/technician_list_view.h"
#include "app/ui/themed_text.h"
#include "toolkit/core/breakpoints.h"
#include "toolkit/core/clock.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/widgets/buttons.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace quorvel::app::services {

namespace {
// Window width in pixels from which the list page gets 24-pixel margins; it is also the watcher's
// only breakpoint.
constexpr int kWideWindow = 900;
// The snack bar after a copied task id shows for 4000 ms and is 240 pixels wide.
constexpr int kCopiedMs = 4000;
constexpr int kCopiedWidth = 240;
} // namespace

ServiceAdminScreen::ServiceAdminScreen(ApiService &api, QWidget *parent)
    : ServiceAdminScreen(ServiceAdminServices::backend(api), parent) {}

ServiceAdminScreen::ServiceAdminScreen(ServiceAdminServices services, QWidget *parent)
    : AdminListPage(QStringLiteral("Service Management"), parent)
    , m_services(std::move(services)) {
    setObjectName(QStringLiteral("serviceAdminScreen"));
    // The clock is called on each use, so the month choices and a reset month follow the current
    // time, not the time of construction.
    m_state = new ServiceAdminState(
        m_services, []() { return toolkit::Clock::now(); }, this);

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("serviceAdminContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_filters = new ServiceFilterBar(content);
    column->addWidget(m_filters);

    m_body = new QStackedWidget(content);
    m_body->setObjectName(QStringLiteral("serviceAdminBody"));
    m_listPage = new QWidget;
    auto *listLayout = new QVBoxLayout(m_listPage);
    m_model = new TechnicianListModel(this);
    // The type name is asked of the state at each call, so names from a catalogue that arrives
    // later show once the model is given its cards again.
    m_model->setTypeName([this](const QString &type) { return m_state->typeName(type); });
    m_list = new TechnicianListView(m_listPage);
    m_list->setModel(m_model);
    listLayout->addWidget(m_list);
    m_body->addWidget(m_listPage);

    m_empty = new QWidget;
    m_empty->setObjectName(QStringLiteral("serviceEmptyState"));
    auto *emptyLayout = new QVBoxLayout(m_empty);
    emptyLayout->addStretch(1);
    QLabel *message = makeStyledLabel(QStringLiteral("Keine Services für die aktuelle Filterauswahl."), 15,
                                      QFont::Normal, hintColor(), m_empty);
    message->setObjectName(QStringLiteral("serviceEmptyText"));
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    emptyLayout->addWidget(message);
    emptyLayout->addSpacing(12);
    m_reset =
        toolkit::makeButton(toolkit::ButtonVariant::Outlined, QStringLiteral("Filter zurücksetzen"), m_empty);
    m_reset->setObjectName(QStringLiteral("serviceResetFilters"));
    emptyLayout->addWidget(m_reset, 0, Qt::AlignHCenter);
    emptyLayout->addStretch(1);
    m_body->addWidget(m_empty);
    column->addWidget(m_body, 1);
    setContent(content);

    connect(m_filters, &ServiceFilterBar::searchChanged, m_state, &ServiceAdminState::setSearch);
    connect(m_filters, &ServiceFilterBar::monthChosen, m_state, &ServiceAdminState::chooseMonth);
    connect(m_filters, &ServiceFilterBar::statusTapped, m_state, &ServiceAdminState::tapStatusChip);
    connect(m_reset, &QAbstractButton::clicked, m_state, &ServiceAdminState::resetServiceFilters);
    // The state has already cleared its search; clearing the field keeps the shown text in step,
    // and a searchChanged it may cause carries equal text, which setSearch ignores.
    connect(m_state, &ServiceAdminState::searchReset, this, [this]() { m_filters->searchField()->clear(); });
    connect(m_state, &ServiceAdminState::changed, this, [this]() { render(); });
    connect(m_state, &ServiceAdminState::loadFailed, this,
            [this](const QString &message) { showLoadFailure(message); });
    connect(m_list, &TechnicianListView::entryActivated, this,
            [this](int row) { QCoro::Task<> dialog = showServiceStatusDialog(m_model->entryAt(row)); });
    connect(m_list, &TechnicianListView::taskChipTapped, this,
            [this](int row) { copyTaskId(m_model->entryAt(row).taskId); });
    setOnRefresh([this]() { QCoro::Task<> load = loadServiceAdminData(); });

    m_window = new toolkit::BreakpointWatcher(this, toolkit::WidthSource::Window, {kWideWindow});
    connect(m_window, &toolkit::BreakpointWatcher::bandChanged, this, [this]() { render(); });

    // The first render runs before start, so the page shows the initial filters before the first
    // load begins.
    render();
    m_state->start();
}

QCoro::Task<> ServiceAdminScreen::loadServiceAdminData() {
    return m_state->loadServiceAdminData();
}

void ServiceAdminScreen::render() {
    setLoading(m_state->isLoading());
    m_filters->render(m_state->monthChoices(), m_state->monthStart(), m_state->filters().status);
    // A window 900 pixels or wider gets 24-pixel margins: 1024 gives 24, 899 gives 0; without a
    // watcher the margin is 0.
    const int margin = m_window && m_window->width() >= kWideWindow ? 24 : 0;
    m_listPage->layout()->setContentsMargins(margin, margin, margin, margin);
    // The model gets new cards only when the filters built new ones or the type names changed;
    // redraws for loading or width leave it as it is.
    if (m_shownGeneration != m_state->generation() || m_shownNames != m_state->typeNames()) {
        m_shownGeneration = m_state->generation();
        m_shownNames = m_state->typeNames();
        m_model->setCards(m_state->cards(), m_state->entries());
    }
    // No filtered entry shows the empty state with its reset button instead of the list.
    m_body->setCurrentWidget(m_state->filteredCount() == 0 ? m_empty : m_listPage);
}

QCoro::Task<> ServiceAdminScreen::showServiceStatusDialog(ServiceEntry entry) {
    // The screen can be destroyed while the dialog is open, so the pointer is checked after the
    // await before the state is touched.
    const QPointer<ServiceAdminScreen> self(this);
    QCoro::Task<bool> shown = ServiceStatusDialog::open(this, std::move(entry), m_services.updateStatus);
    const bool saved = co_await std::move(shown);
    if (!self || !saved)
        co_return;
    // The reload runs after the dialog has closed; nothing waits for it.
    QCoro::Task<> reload = m_state->loadServiceAdminData();
}

void ServiceAdminScreen::copyTaskId(const QString &taskId) {
    // Without a clipboard nothing is copied, but the snack bar still shows.
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(taskId);
    toolkit::SnackBarOptions options;
    options.durationMs = kCopiedMs;
    options.floating = true;
    options.width = kCopiedWidth;
    toolkit::showSnackBar(this, taskCopiedText(taskId), options);
}

} // namespace quorvel::app::services
