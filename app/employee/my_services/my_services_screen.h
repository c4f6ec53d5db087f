#pragma once

#include <QWidget>

class QStackedWidget;

namespace quorvel::toolkit {
class PullToRefreshArea;
}

namespace quorvel::app {

class ApiService;
class MyServicesState;

// The signed-in employee's own service entries with their approval status.
// Reloads on demand and on a foreground push message that asks for it.
class MyServicesScreen : public QWidget {
    Q_OBJECT
public:
    // On the backend of `api`, the toolkit's clock and the platform's push messaging.
    explicit MyServicesScreen(ApiService &api, QWidget *parent = nullptr);
    // On a given state (the screen takes it over and opens it).
    explicit MyServicesScreen(MyServicesState *state, QWidget *parent = nullptr);
    ~MyServicesScreen() override;

    MyServicesState *state() const { return m_state; }

private:
    void render();
    QWidget *buildList();
    QWidget *buildEmpty();
    void showMessage(const QString &text);
    void closeList();

    MyServicesState *m_state;
    QStackedWidget *m_pages = nullptr;
    toolkit::PullToRefreshArea *m_area = nullptr;
};

} // namespace quorvel::app
