#pragma once

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace quorvel::toolkit {
class NavigationBar;
}

namespace quorvel::app {

class ApiService;

// The technician's shell: the dashboard and the settings, switched by a
// bottom bar without animation and without swiping. Only the shown page
// exists: the page that is left is destroyed, and a page chosen again is
// created anew.
class MainShell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPageCount = 2;

    explicit MainShell(ApiService &api, QWidget *parent = nullptr);

    int selectedIndex() const { return m_selected; }
    QWidget *currentPage() const { return m_page; }
    toolkit::NavigationBar *navigationBar() const { return m_bar; }

    // Shows the page of the destination (0 dashboard, 1 settings).
    void selectDestination(int index);

    // Installs the auth interceptor, then brings the widgets in line with the state.
    void render();

protected:
    bool event(QEvent *event) override;

private:
    void forwardBottomInset();

    ApiService &m_api;
    int m_selected = 0;
    int m_shown = -1;
    QPointer<QWidget> m_page;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_bodyLayout = nullptr;
    QWidget *m_barArea = nullptr;
    toolkit::NavigationBar *m_bar = nullptr;
};

} // namespace quorvel::app
