#include "app/core/api/api_service.h"

#include "app/core/api/api_log.h"
#include "app/core/api/build_settings.h"
#include "app/core/platform/platform.h"
#include "app/core/platform/preferences.h"
#include "app/core/platform/secure_storage.h"

namespace quorvel::app {

namespace {

const QString kAccessTokenKey = QStringLiteral("access_token");
const QString kRefreshTokenKey = QStringLiteral("refresh_token");
const QString kApiBaseUrlKey = QStringLiteral("api_base_url");

HttpClientOptions sharedClientOptions() {
    HttpClientOptions options;
    options.baseUrl = QString::fromUtf8(build::kDefaultApiBaseUrl);
    options.headers = {{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")}};
    options.connectTimeout = std::chrono::seconds(10);
    return options;
}

struct State {
    HttpClient client{sharedClientOptions()};
    Observable<std::optional<Account>> currentAccount;
    Observable<QString> apiBaseUrl{QString::fromUtf8(build::kDefaultApiBaseUrl)};
    Observable<bool> preferDesktopMode{false};
    ApiService::NavigatorKey navigatorKey;
    engine::BinaryMessenger *messenger = nullptr; // null: the platform's
    std::chrono::milliseconds storeTimeout = SecureStorage::kDefaultTimeout;
    std::shared_ptr<Preferences> preferences;
};

// Created on first use and never released: requests may still be finishing
// while the process ends.
State *&statePointer() {
    static State *state = nullptr;
    return state;
}

State &state() {
    State *&pointer = statePointer();
    if (!pointer)
        pointer = new State;
    return *pointer;
}

engine::BinaryMessenger *messenger() {
    engine::BinaryMessenger *own = state().messenger;
    return own ? own : Platform::messenger();
}

QCoro::Task<std::shared_ptr<Preferences>> preferences() {
    if (const std::shared_ptr<Preferences> open = state().preferences)
        co_return open;
    QCoro::Task<std::shared_ptr<Preferences>> opening = Preferences::open(messenger());
    std::shared_ptr<Preferences> opened = co_await std::move(opening);
    state().preferences = opened;
    co_return opened;
}

QCoro::Task<> wipeQuietly() {
    try {
        QCoro::Task<> wiping = ApiService::clearSecureStorage();
        co_await std::move(wiping);
    } catch (const std::exception &error) {
        // Not reported to anybody: the sign-out goes on without the store.
        qCDebug(lcApi).noquote() << QStringLiteral("Secure Storage nicht geleert: ") + errorText(error);
    }
}

} // namespace

HttpClient &ApiService::httpClient() {
    return state().client;
}

Observable<std::optional<Account>> &ApiService::currentAccount() {
    return state().currentAccount;
}

Observable<QString> &ApiService::apiBaseUrl() {
    return state().apiBaseUrl;
}

Observable<bool> &ApiService::preferDesktopMode() {
    return state().preferDesktopMode;
}

void ApiService::setNavigatorKey(NavigatorKey showSignInStart) {
    state().navigatorKey = std::move(showSignInStart);
}

const ApiService::NavigatorKey &ApiService::navigatorKey() {
    return state().navigatorKey;
}

QString ApiService::defaultApiBaseUrl() {
    return QString::fromUtf8(build::kDefaultApiBaseUrl);
}

void ApiService::installAuthInterceptor() {
    HttpClient &client = httpClient();
    client.clearInterceptors();
    client.addInterceptor(
        std::make_shared<QueuedInterceptor>(&ApiService::onAuthRequest, &ApiService::onAuthError));
}

QCoro::Task<HttpRequest> ApiService::onAuthRequest(HttpRequest request) {
    std::optional<QString> token;
    try {
        QCoro::Task<std::optional<QString>> reading = readAccessToken();
        token = co_await std::move(reading);
    } catch (const std::exception &error) {
        // No store, no token: the request still goes out, so that signing in
        // works far enough to say what is wrong.
        qCWarning(lcApi).noquote() << QStringLiteral("Token nicht lesbar, Request ohne Token: ") +
                                          errorText(error);
    }
    qCDebug(lcApi).noquote() << QStringLiteral("Request an: %1 mit Token: %2")
                                    .arg(request.safePath(),
                                         token ? QStringLiteral("true") : QStringLiteral("false"));
    if (token)
        request.setHeader(QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + token->toUtf8());
    co_return request;
}

QCoro::Task<> ApiService::onAuthError(HttpClientError error) {
    // Both sign-in calls live under this path: a wrong or expired code must
    // never sign anybody out.
    if (error.statusCode() == 401 && !error.path().contains(QStringLiteral("/auth/magic/pin"))) {
        qCDebug(lcApi).noquote() << QStringLiteral("401 bei %1: Abmeldung").arg(error.path());
        logout();
    }
    co_return;
}

void ApiService::logout() {
    QCoro::Task<> wiping = wipeQuietly(); // runs on; the navigation does not wait for the store
    currentAccount().set(std::nullopt);
    if (const NavigatorKey &key = navigatorKey())
        key();
}

QCoro::Task<> ApiService::clearSecureStorage() {
    const SecureStorage storage(messenger(), state().storeTimeout);
    QCoro::Task<> wiping = storage.deleteAll();
    co_await std::move(wiping);
}

void ApiService::setSecureStorageTimeout(std::chrono::milliseconds timeout) {
    state().storeTimeout = timeout;
}

QCoro::Task<> ApiService::saveTokens(QString accessToken, QString refreshToken) {
    const SecureStorage storage(messenger(), state().storeTimeout);
    QCoro::Task<> writingAccess = storage.write(kAccessTokenKey, accessToken);
    co_await std::move(writingAccess);
    QCoro::Task<> writingRefresh = storage.write(kRefreshTokenKey, refreshToken);
    co_await std::move(writingRefresh);
}

QCoro::Task<std::optional<QString>> ApiService::readAccessToken() {
    const SecureStorage storage(messenger(), state().storeTimeout);
    QCoro::Task<std::optional<QString>> reading = storage.read(kAccessTokenKey);
    std::optional<QString> token = co_await std::move(reading);
    co_return token;
}

QCoro::Task<> ApiService::setApiBaseUrl(QString url) {
    // Stored first, switched after: when the preference cannot be written the
    // client keeps its address, and no request (with the old token) reaches
    // the new host.
    HttpClient::checkBaseUrl(url);
    QCoro::Task<std::shared_ptr<Preferences>> opening = preferences();
    const std::shared_ptr<Preferences> store = co_await std::move(opening);
    QCoro::Task<bool> writing = store->setString(kApiBaseUrlKey, url);
    const bool stored = co_await std::move(writing);
    if (!stored)
        throw PlainError(QStringLiteral("Die Adresse wurde nicht gespeichert."));
    httpClient().setBaseUrl(url);
    apiBaseUrl().set(url);
}

void ApiService::resetForTesting(engine::BinaryMessenger *messenger) {
    State *&pointer = statePointer();
    delete pointer;
    pointer = new State;
    pointer->messenger = messenger;
}

} // namespace quorvel::app
