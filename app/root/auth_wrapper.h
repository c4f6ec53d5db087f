#pragma once

#include "app/core/model/account.h"
#include "app/core/routing/home_route.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QVBoxLayout;

namespace quorvel::app {

class ApiService;

// The home page of the root: a progress page while it looks for a stored
// access token and loads the signed-in account, then the sign-in start page
// (no token) or one of the two shells. The token read and the account load
// run once per wrapper; every later build (resize, theme change) shows the
// same stage again from the kept results.
class AuthWrapper : public QWidget {
    Q_OBJECT
public:
    enum class Stage { Progress, SignIn, AdminShell, MainShell };

    // `tokenRead`, when given, is a read of the stored access token that is
    // already under way (the start-up begins it before the window and the
    // theme are set up); the wrapper takes it over instead of starting one.
    explicit AuthWrapper(ApiService &api, std::optional<QCoro::Task<std::optional<QString>>> tokenRead = {},
                         QWidget *parent = nullptr);

    Stage stage() const { return m_stage; }
    QWidget *content() const { return m_content; }

    // Brings the shown stage in line with the state.
    void render();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The token stage: progress until the read is done, the sign-in start
    // page without a token, else the account stage (starting the load once).
    Stage gateOnStoredToken();
    // The account stage: progress until the load is done, then the shell.
    Stage chooseHomeShell();

    QCoro::Task<> readToken(QCoro::Task<std::optional<QString>> reading);
    QCoro::Task<> loadAccount();
    void showStage(Stage stage);

    ApiService &m_api;
    QVBoxLayout *m_layout = nullptr;
    bool m_tokenDone = false;
    std::optional<QString> m_token;
    bool m_accountStarted = false;
    bool m_accountDone = false;
    std::optional<Account> m_account;
    std::optional<HomeRoute> m_route;
    // The stack was replaced (a sign-out) while the account loaded: this
    // wrapper shows nothing new any more.
    bool m_discarded = false;
    bool m_rendering = false;
    Stage m_stage = Stage::Progress;
    QPointer<QWidget> m_content;
};

// A page that holds only a centred circular progress indicator.
QWidget *createProgressPage(QWidget *parent = nullptr);

} // namespace quorvel::app
