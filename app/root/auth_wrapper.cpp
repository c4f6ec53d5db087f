/*
 * Chooses the root's home page from two asynchronous results: the stored access token and the
 * signed-in account. Each result is stored in members and followed by render(), which runs
 * gateOnStoredToken and then chooseHomeShell to pick a Stage. showStage replaces the content
 * widget only when that stage differs from the one shown. The account load starts the first time a
 * render finds a non-empty token, and the home route is chosen once and then kept. Resizes and
 * theme changes only re-render from the kept state and do not repeat the token read or the account
 * load.
 */
#include "app/root/auth_wrapper.h"

#include "app/core/api/api_service.h"
#include "app/core/model/errors.h"
#include "app/core/routing/auth_log.h"
#include "app/core/startup/app_start.h"
#include "app/core/startup/platform_services.h"
#include "app/ui/screen_table.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/spinner.h"

#include <QVBoxLayout>

namespace quorvel::app {

namespace {

// Wording for the debug log only.
QString progressName(bool done) {
    return done ? QStringLiteral("done") : QStringLiteral("waiting");
}

QString flagText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

QWidget *createProgressPage(QWidget *parent) {
    auto *page = new QWidget(parent);
    page->setObjectName(QStringLiteral("progressPage"));
    auto *layout = new QVBoxLayout(page);
    auto *spinner = new toolkit::Spinner(page);
    spinner->setObjectName(QStringLiteral("progressIndicator"));
    // Gives screen readers a name for the indicator, which has no visible text.
    spinner->setAccessibleName(QStringLiteral("Wird geladen"));
    layout->addWidget(spinner, 0, Qt::AlignCenter);
    return page;
}

AuthWrapper::AuthWrapper(ApiService &api, std::optional<QCoro::Task<std::optional<QString>>> tokenRead,
                         QWidget *parent)
    : QWidget(parent)
    , m_api(api)
    , m_layout(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("authWrapper"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    connect(toolkit::ThemeController::instance(), &toolkit::ThemeController::themeChanged, this,
            [this]() { render(); });

    // From here on every request carries the bearer token, and a 401 signs out.
    m_api.installAuthInterceptor();
    render();
    // Runs on; it renders when done.
    QCoro::Task<> reading = readToken(tokenRead ? std::move(*tokenRead) : m_api.readAccessToken());
}

void AuthWrapper::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    render();
}

QCoro::Task<> AuthWrapper::readToken(QCoro::Task<std::optional<QString>> reading) {
    // Watches for the wrapper being deleted while the read is awaited; after such a deletion no
    // member is touched.
    QPointer<AuthWrapper> self(this);
    std::optional<QString> token;
    try {
        token = co_await std::move(reading);
    } catch (const std::exception &error) {
        // A store that cannot be read holds no usable token.
        qCDebug(lcAuth).noquote() << QStringLiteral("AuthWrapper token read failed: ") + errorText(error);
        // A failed read ends like a missing token: the next render shows the sign-in page.
        token.reset();
    }
    if (!self)
        co_return;
    m_token = token;
    m_tokenDone = true;
    render();
}

QCoro::Task<> AuthWrapper::loadAccount() {
    QPointer<AuthWrapper> self(this);
    toolkit::Navigator *navigator = toolkit::Navigator::of(this);
    // The navigator is remembered only if the wrapper is on its stack when the load starts.
    // Without one, the replacement check below is skipped.
    const QPointer<toolkit::Navigator> placedIn =
        navigator && navigator->indexOf(this) >= 0 ? navigator : nullptr;
    std::optional<Account> account;
    try {
        QCoro::Task<Account> fetching = fetchStartAccount(m_api);
        account = co_await std::move(fetching);
    } catch (const std::exception &error) {
        // Any failure counts as no account.
        qCDebug(lcAuth).noquote() << QStringLiteral("fetchMe failed: ") + errorText(error);
    }
    if (!self)
        co_return;
    // A sign-out (a 401 of this very call) has replaced the whole stack: the
    // wrapper waits for its deletion and chooses no shell any more.
    if (placedIn && placedIn->indexOf(this) < 0) {
        // Blocks every later render(), so a discarded wrapper never builds a shell.
        m_discarded = true;
        co_return;
    }
    m_account = account;
    m_accountDone = true;
    render();
}

void AuthWrapper::render() {
    // m_rendering stops a render from re-entering itself, for example through a resize caused
    // while showStage swaps the content.
    if (m_rendering || m_discarded)
        return;
    m_rendering = true;
    showStage(gateOnStoredToken());
    m_rendering = false;
}

AuthWrapper::Stage AuthWrapper::gateOnStoredToken() {
    qCDebug(lcAuth).noquote() << QStringLiteral("AuthWrapper token state: ") + progressName(m_tokenDone);
    if (!m_tokenDone)
        return Stage::Progress;
    // An empty stored string counts as no token and leads to the sign-in page.
    const bool present = m_token && !m_token->isEmpty();
    qCDebug(lcAuth).noquote() << QStringLiteral("AuthWrapper token present: ") + flagText(present);
    if (!present)
        return Stage::SignIn;
    if (!m_accountStarted) {
        m_accountStarted = true;
        QCoro::Task<> loading = loadAccount(); // runs on; it renders when done
    }
    return chooseHomeShell();
}

AuthWrapper::Stage AuthWrapper::chooseHomeShell() {
    qCDebug(lcAuth).noquote() << QStringLiteral("fetchMe state: ") + progressName(m_accountDone);
    if (!m_accountDone)
        return Stage::Progress;
    // Only the id and the scope count are logged, with "null" when no account was loaded.
    const QString user = m_account ? m_account->id : QStringLiteral("null");
    const QString scopes = m_account ? QString::number(m_account->scopes.size()) : QStringLiteral("null");
    qCDebug(lcAuth).noquote() << QStringLiteral("fetchMe done. user=") + user + QStringLiteral(", scopes=") +
                                     scopes;
    // Decided once: a later build keeps the shell and its state.
    if (!m_route)
        m_route = chooseHomeRoute(m_account, m_api.preferDesktopMode().value());
    if (*m_route == HomeRoute::AdminShell) {
        qCDebug(lcAuth).noquote() << QStringLiteral("route: desktop, isMobile=false");
        return Stage::AdminShell;
    }
    qCDebug(lcAuth).noquote() << QStringLiteral("route: main");
    return Stage::MainShell;
}

void AuthWrapper::showStage(Stage stage) {
    // A repeated stage keeps the current widget and its state. A new one is built only if the
    // stage changed or the content was deleted elsewhere, which the QPointer shows as null.
    if (m_content && stage == m_stage)
        return;
    QWidget *next = nullptr;
    switch (stage) {
    case Stage::Progress:
        next = createProgressPage();
        break;
    case Stage::SignIn:
        next = createScreen(Screen::LoginLanding);
        break;
    case Stage::AdminShell:
        next = createScreen(Screen::AdminShell);
        break;
    case Stage::MainShell: {
        // The platform set-up runs once, when the technician layout is entered.
        QCoro::Task<> setUp = initMobilePlatformServices();
        next = createScreen(Screen::MainShell);
        break;
    }
    }
    // The previous content is taken out of the layout and deleted before the next one is added, so
    // at most one stage widget sits in the wrapper.
    if (m_content) {
        m_layout->removeWidget(m_content);
        delete m_content.data();
    }
    m_stage = stage;
    m_content = next;
    m_layout->addWidget(next);
    next->show();
}

} // namespace quorvel::app
