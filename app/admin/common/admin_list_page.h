#pragma once

#include "toolkit/widgets/scaffold.h"

#include <QString>

#include <functional>

class QPushButton;
class QStackedWidget;

namespace quorvel::toolkit {
class AppBar;
class BreakpointWatcher;
class IconButton;
class Spinner;
} // namespace quorvel::toolkit

namespace quorvel::app::admin {

// The frame of an administration list page. The app bar holds the title,
// below 900 px of window width a leading menu button (openAdminMenu) and the
// create action as an icon, and at every width the refresh button. From
// 900 px the create action is an extended floating button at the bottom end.
// The body is one stack of a spinner page and the content page: showing the
// spinner hides the content without rebuilding it, so the search field and
// its text survive every load.
class AdminListPage : public toolkit::Scaffold {
    Q_OBJECT
public:
    explicit AdminListPage(const QString &title, QWidget *parent = nullptr);

    // The content page (header, filters, table); the frame takes it over.
    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }
    // Pages with a create action; `label` is the icon's tooltip and the button's text.
    void setCreateAction(const QString &label, char32_t glyph, std::function<void()> onCreate);
    void setOnRefresh(std::function<void()> onRefresh) { m_onRefresh = std::move(onRefresh); }

    void setLoading(bool loading);
    bool isLoading() const;
    // The snack bar of a failed load: the page's prefix and the error, 4 s.
    void showLoadFailure(const QString &message);

    QString title() const { return m_title; }
    toolkit::AppBar *bar() const { return m_bar; }
    toolkit::IconButton *menuButton() const { return m_menu; }
    toolkit::IconButton *createAction() const { return m_createIcon; }
    toolkit::IconButton *refreshButton() const { return m_refresh; }
    QPushButton *createButton() const { return m_createFab; }
    QStackedWidget *stack() const { return m_stack; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void render();
    void placeCreateButton();

    QString m_title;
    toolkit::AppBar *m_bar = nullptr;
    toolkit::IconButton *m_menu = nullptr;
    toolkit::IconButton *m_createIcon = nullptr;
    toolkit::IconButton *m_refresh = nullptr;
    QPushButton *m_createFab = nullptr;
    QStackedWidget *m_stack = nullptr;
    toolkit::Spinner *m_spinner = nullptr;
    QWidget *m_spinnerPage = nullptr;
    QWidget *m_content = nullptr;
    toolkit::BreakpointWatcher *m_width = nullptr;
    std::function<void()> m_onCreate;
    std::function<void()> m_onRefresh;
};

} // namespace quorvel::app::admin
