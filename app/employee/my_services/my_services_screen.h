#pragma once

#include "app/core/records/service_entry.h"
#include "app/employee/my_services/my_services_rules.h"

#include <QWidget>

class QStackedWidget;

namespace quorvel::toolkit {
class CardListView;
class PullToRefreshArea;
} // namespace quorvel::toolkit

namespace quorvel::app {

class ApiService;
class MyServicesState;
class ServiceEntryListModel;

// The signed-in employee's own service entries with their approval status.
// Reloads on demand and on a foreground push message that asks for it. The
// entries are a list of painted cards.
class MyServicesScreen : public QWidget {
    Q_OBJECT
public:
    // On the backend of `api`, the toolkit's clock and the platform's push messaging.
    explicit MyServicesScreen(ApiService &api, QWidget *parent = nullptr);
    // On a given state (the screen takes it over and opens it).
    explicit MyServicesScreen(MyServicesState *state, QWidget *parent = nullptr);
    ~MyServicesScreen() override;

    MyServicesState *state() const { return m_state; }
    // The list of entry cards and its rows.
    toolkit::CardListView *listView() const { return m_list; }
    ServiceEntryListModel *listModel() const { return m_model; }

private:
    void render();
    QWidget *buildEmpty();
    void showMessage(const QString &text);
    void closeList();

    MyServicesState *m_state;
    QStackedWidget *m_pages = nullptr;
    toolkit::PullToRefreshArea *m_area = nullptr;
    QWidget *m_empty = nullptr;
    ServiceEntryListModel *m_model = nullptr;
    toolkit::CardListView *m_list = nullptr;
    // What the cards show.
    QList<ServiceEntry> m_listedEntries;
    ServiceTypeNames m_listedNames;
};

} // namespace quorvel::app
