/*
 * Hosts the own services list: a scaffold with a title and a refresh button, whose body stacks a
 * spinner page and a scrolling page with the card list and the empty state. The screen owns its
 * MyServicesState, redraws on its changed() signal and shows its messages as snack bars. The
 * constructor draws once and then opens the state, which starts the first load and the push
 * subscription; the destructor closes it. Both the refresh button and pulling down go through
 * refreshMyServices.
 */
#include "app/employee/my_services/my_services_screen.h"

#include "app/core/platform/push_messaging.h"
#include "app/employee/my_services/my_services_state.h"
#include "app/employee/my_services/service_entry_card.h"
#include "app/employee/my_services/service_entry_card_delegate.h"
#include "app/employee/my_services/service_entry_list_model.h"
#include "app/ui/app_bar_title.h"

#include "toolkit/core/clock.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/theme/icons.h"
#include "toolkit/widgets/app_bar.h"
#include "toolkit/widgets/buttons.h"
#include "toolkit/widgets/card_list_view.h"
#include "toolkit/widgets/pull_to_refresh.h"
#include "toolkit/widgets/scaffold.h"
#include "toolkit/widgets/spinner.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {
constexpr int kPageSpinner = 0;
constexpr int kPageList = 1;
} // namespace

MyServicesScreen::MyServicesScreen(ApiService &api, QWidget *parent)
    : MyServicesScreen(
          new MyServicesState(MyServicesSource::backend(api), &toolkit::Clock::now, new PushMessaging),
          parent) {}

MyServicesScreen::MyServicesScreen(MyServicesState *state, QWidget *parent)
    : QWidget(parent)
    , m_state(state) {
    setObjectName(QStringLiteral("myServicesScreen"));
    setAccessibleName(QStringLiteral("Meine Services"));
    // Reparenting makes the state live and die with the screen.
    m_state->setParent(this);

    const RefreshableFrame frame = buildRefreshableFrame(this, QStringLiteral("Meine Services"), [this]() {
        // The returned task is kept only in this local, so the button does not wait for the
        // refresh.
        QCoro::Task<> task = m_state->refreshMyServices();
    });
    frame.refreshButton->setObjectName(QStringLiteral("myServicesRefreshButton"));
    toolkit::Scaffold *scaffold = frame.scaffold;

    m_pages = new QStackedWidget;
    m_pages->setObjectName(QStringLiteral("myServicesBody"));
    auto *spinnerPage = new QWidget;
    spinnerPage->setObjectName(QStringLiteral("myServicesSpinner"));
    auto *spinnerLayout = new QVBoxLayout(spinnerPage);
    spinnerLayout->addWidget(new toolkit::Spinner(spinnerPage), 0, Qt::AlignCenter);
    m_pages->insertWidget(kPageSpinner, spinnerPage);

    // The entries as painted cards, or the empty state, in one scrolling page.
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("myServicesList"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(0);
    // The model is parented to the screen, so it outlives any change of the view's model.
    m_model = new ServiceEntryListModel(this);
    m_list = new toolkit::CardListView(content);
    m_list->setObjectName(QStringLiteral("serviceEntryCards"));
    m_list->setAccessibleName(QStringLiteral("Meine Services"));
    m_list->setItemDelegate(new ServiceEntryCardDelegate(m_list));
    m_list->setModel(m_model);
    column->addWidget(m_list);
    m_empty = buildEmpty();
    column->addWidget(m_empty);
    // The stretch keeps the list and the empty state at the top of the scrolling page.
    column->addStretch(1);

    m_area = new toolkit::PullToRefreshArea;
    m_area->setObjectName(QStringLiteral("myServicesRefreshArea"));
    m_area->setWidgetResizable(true);
    m_area->setFrameShape(QFrame::NoFrame);
    // Unlike the button, the pull area receives the refresh task itself.
    m_area->setOnRefresh([this]() { return m_state->refreshMyServices(); });
    m_area->setWidget(content);
    m_pages->insertWidget(kPageList, m_area);
    scaffold->setBody(m_pages);

    connect(m_state, &MyServicesState::changed, this, &MyServicesScreen::render);
    connect(m_state, &MyServicesState::message, this, &MyServicesScreen::showMessage);
    // Drawing before open() shows the spinner page, because the state starts as loading.
    render();
    m_state->open();
}

MyServicesScreen::~MyServicesScreen() {
    // Ends the push subscription; the state is then destroyed as the screen's child.
    m_state->close();
}

void MyServicesScreen::render() {
    // While loading only the spinner page shows, and the list and model are left as they are.
    if (m_state->isLoading()) {
        m_pages->setCurrentIndex(kPageSpinner);
        return;
    }
    const bool empty = m_state->entries().isEmpty();
    m_list->setVisible(!empty);
    m_empty->setVisible(empty);
    // The model is refilled only when the entries or the names differ from what it last received,
    // so a changed() that only ends the spinner does not rebuild the cards.
    if (m_state->entries() != m_listedEntries || m_state->typeNames() != m_listedNames) {
        m_listedEntries = m_state->entries();
        m_listedNames = m_state->typeNames();
        m_model->setEntries(m_listedEntries, m_listedNames);
    }
    m_pages->setCurrentIndex(kPageList);
}

QWidget *MyServicesScreen::buildEmpty() {
    auto *empty = new QWidget;
    empty->setObjectName(QStringLiteral("myServicesEmpty"));
    auto *column = new QVBoxLayout(empty);
    column->setContentsMargins(24, 0, 24, 0);
    column->setSpacing(0);
    // Pushes the empty state 140 px below the top of the page.
    column->addSpacing(140);
    // The empty state's action leaves the list.
    column->addWidget(new ServicesEmptyState([this]() { closeList(); }, empty));
    return empty;
}

void MyServicesScreen::showMessage(const QString &text) {
    toolkit::showSnackBar(this, text);
}

void MyServicesScreen::closeList() {
    // Back to the service entry form that opened the list.
    if (toolkit::Navigator *navigator = toolkit::Navigator::of(this))
        navigator->close(this);
}

} // namespace quorvel::app
