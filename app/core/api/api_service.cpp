#include "app/core/api/api_service.h"

#include "app/core/api/api_log.h"
#include "app/core/api/api_service_impl.h"
#include "app/core/api/build_settings.h"
#include "app/core/model/errors.h"
#include "app/core/platform/platform.h"
#include "app/core/platform/preferences.h"
#include "app/core/platform/private_downloads.h"
#include "app/core/platform/secure_storage.h"
#include "app/core/queue/sync_queue.h"

namespace quorvel::app {

namespace {

const QString kAccessTokenKey = QStringLiteral("access_token");
const QString kRefreshTokenKey = QStringLiteral("refresh_token");
const QString kApiBaseUrlKey = QStringLiteral("api_base_url");
// The last answer of GET /auth/me as received; goes with the token.
const QString kCurrentAccountKey = QStringLiteral("current_account");

HttpClientOptions sharedClientOptions(const ApiSettings &settings) {
    HttpClientOptions options;
    options.baseUrl = QString::fromUtf8(build::kDefaultApiBaseUrl);
    options.headers = {{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")}};
    options.connectTimeout = settings.connectTimeout;
    options.idleTimeout = settings.idleTimeout;
    options.totalTimeout = settings.totalTimeout;
    return options;
}

using Impl = ApiService::Impl;

QCoro::Task<std::optional<QString>> readToken(SecureStorage storage) {
    QCoro::Task<std::optional<QString>> reading = storage.read(kAccessTokenKey);
    std::optional<QString> token = co_await std::move(reading);
    co_return token;
}

// The offline queue outlives the sign-out: its entries belong to the account
// that queued them and wait for that account's next sign-in.
QCoro::Task<> wipeQuietly(SecureStorage storage) {
    try {
        QCoro::Task<> wiping = storage.deleteAll(syncQueueStoreKeys());
        co_await std::move(wiping);
    } catch (const std::exception &error) {
        // Not reported to anybody: the sign-out goes on without the store.
        qCDebug(lcApi).noquote() << QStringLiteral("Secure Storage nicht geleert: ") + errorText(error);
    }
}

// Issued at once, so that a later wipe removes it; not awaited by fetchMe.
QCoro::Task<> writeAccountCopy(SecureStorage storage, QString copy) {
    try {
        QCoro::Task<> writing = storage.write(kCurrentAccountKey, copy);
        co_await std::move(writing);
    } catch (const std::exception &error) {
        qCDebug(lcApi).noquote() << QStringLiteral("Konto nicht gespeichert: ") + errorText(error);
    }
}

// The interceptor's steps and every step after an await hold the service
// weakly: a request whose service is gone before it leaves is cancelled, and
// a failure after that signs nobody out.
QCoro::Task<HttpRequest> authRequestStep(std::weak_ptr<Impl> service, HttpRequest request) {
    std::optional<SecureStorage> storage;
    if (const std::shared_ptr<Impl> d = service.lock())
        storage.emplace(d->store());
    std::optional<QString> token;
    if (storage) {
        try {
            QCoro::Task<std::optional<QString>> reading = readToken(*storage);
            token = co_await std::move(reading);
        } catch (const std::exception &error) {
            // No store, no token: the request still goes out, so that signing in
            // works far enough to say what is wrong.
            qCWarning(lcApi).noquote()
                << QStringLiteral("Token nicht lesbar, Request ohne Token: ") + errorText(error);
        }
    }
    // A service gone while its store answered sends nothing more: its
    // client may already be torn down with the application.
    if (!service.lock())
        throw HttpClientError(HttpClientError::Kind::Cancelled, request.method, request.safePath());
    qCDebug(lcApi).noquote() << QStringLiteral("Request an: %1 mit Token: %2")
                                    .arg(request.safePath(),
                                         token ? QStringLiteral("true") : QStringLiteral("false"));
    if (token)
        request.setHeader(QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + token->toUtf8());
    co_return request;
}

QCoro::Task<> authErrorStep(std::weak_ptr<Impl> service, HttpClientError error) {
    if (const std::shared_ptr<Impl> d = service.lock())
        d->signOutOn(error);
    co_return;
}

} // namespace

engine::BinaryMessenger *ApiService::Impl::storeMessenger() const {
    return messenger ? messenger : Platform::messenger();
}

SecureStorage ApiService::Impl::store() const {
    return SecureStorage(storeMessenger(), storeTimeout);
}

bool ApiService::Impl::signsOut(const HttpClientError &error) {
    return error.statusCode() == 401 && !error.path().contains(QStringLiteral("/auth/magic/pin"));
}

void ApiService::Impl::signOutOn(const HttpClientError &error) {
    if (!signsOut(error))
        return;
    qCDebug(lcApi).noquote() << QStringLiteral("401 bei %1: Abmeldung").arg(error.path());
    logout();
}

void ApiService::Impl::logout() {
    QCoro::Task<> wiping = wipeQuietly(store()); // runs on; the navigation does not wait
    ++signOuts;
    // The documents opened in this session go with it.
    if (!PrivateDownloads::clear())
        qCDebug(lcApi).noquote() << QStringLiteral("Download-Verzeichnis nicht geleert");
    keptAccount.set(std::nullopt);
    currentAccount.set(std::nullopt);
    // A copy: the action may replace the key while it runs.
    if (const NavigatorKey key = navigatorKey)
        key();
}

void ApiService::Impl::keepAccount(const Account &account, const QByteArray &body, quint64 signOutsAtStart) {
    // The wipe of that sign-out has been issued already: a copy written now
    // would outlive it.
    if (signOuts != signOutsAtStart)
        return;
    keptAccount.set(account);
    QCoro::Task<> writing = writeAccountCopy(store(), QString::fromUtf8(body));
}

ApiService::Impl::Impl(engine::BinaryMessenger *messenger, ApiSettings settings)
    : settings(settings)
    , client(sharedClientOptions(settings))
    , apiBaseUrl(QString::fromUtf8(build::kDefaultApiBaseUrl))
    , messenger(messenger) {}

ApiService::ApiService(engine::BinaryMessenger *messenger, ApiSettings settings)
    : m_d(std::make_shared<Impl>(messenger, settings)) {}

ApiService::~ApiService() = default;

std::weak_ptr<const void> ApiService::lifetime() const {
    return m_d;
}

const ApiSettings &ApiService::settings() const {
    return m_d->settings;
}

void ApiService::setConnectTimeout(std::chrono::milliseconds timeout) {
    m_d->settings.connectTimeout = timeout;
    m_d->client.setConnectTimeout(timeout);
}

void ApiService::setIdleTimeout(std::chrono::milliseconds timeout) {
    m_d->settings.idleTimeout = timeout;
    m_d->client.setIdleTimeout(timeout);
}

void ApiService::setTotalTimeout(std::chrono::milliseconds timeout) {
    m_d->settings.totalTimeout = timeout;
    m_d->client.setTotalTimeout(timeout);
}

void ApiService::setQueuePause(std::chrono::milliseconds pause) {
    m_d->settings.queuePause = pause;
}

HttpClient &ApiService::httpClient() {
    return m_d->client;
}

Observable<std::optional<Account>> &ApiService::currentAccount() {
    return m_d->currentAccount;
}

Observable<std::optional<Account>> &ApiService::keptAccount() {
    return m_d->keptAccount;
}

quint64 ApiService::signOutCount() const {
    return m_d->signOuts;
}

Observable<QString> &ApiService::apiBaseUrl() {
    return m_d->apiBaseUrl;
}

Observable<bool> &ApiService::preferDesktopMode() {
    return m_d->preferDesktopMode;
}

void ApiService::setNavigatorKey(NavigatorKey showSignInStart) {
    m_d->navigatorKey = std::move(showSignInStart);
}

const ApiService::NavigatorKey &ApiService::navigatorKey() const {
    return m_d->navigatorKey;
}

QString ApiService::defaultApiBaseUrl() {
    return QString::fromUtf8(build::kDefaultApiBaseUrl);
}

void ApiService::installAuthInterceptor() {
    const std::weak_ptr<Impl> service = m_d;
    HttpClient &client = m_d->client;
    client.clearInterceptors();
    // Plain lambdas that start the coroutines: the coroutines' parameters
    // live in their frames, a lambda's captures would not.
    client.addInterceptor(std::make_shared<QueuedInterceptor>(
        [service](HttpRequest request) { return authRequestStep(service, std::move(request)); },
        [service](HttpClientError error) { return authErrorStep(service, std::move(error)); }));
}

QCoro::Task<HttpRequest> ApiService::onAuthRequest(HttpRequest request) {
    return authRequestStep(m_d, std::move(request));
}

QCoro::Task<> ApiService::onAuthError(HttpClientError error) {
    return authErrorStep(m_d, std::move(error));
}

bool ApiService::signsOut(const HttpClientError &error) const {
    return Impl::signsOut(error);
}

bool ApiService::signsOut(const std::exception &error) const {
    const auto *http = dynamic_cast<const HttpClientError *>(&error);
    return http && Impl::signsOut(*http);
}

void ApiService::logout() {
    m_d->logout();
}

QCoro::Task<> ApiService::clearSecureStorage() {
    const SecureStorage storage = m_d->store();
    QCoro::Task<> wiping = storage.deleteAll(syncQueueStoreKeys());
    co_await std::move(wiping);
}

void ApiService::setSecureStorageTimeout(std::chrono::milliseconds timeout) {
    m_d->storeTimeout = timeout;
}

QCoro::Task<> ApiService::saveTokens(QString accessToken, QString refreshToken) {
    const SecureStorage storage = m_d->store();
    QCoro::Task<> writingAccess = storage.write(kAccessTokenKey, accessToken);
    co_await std::move(writingAccess);
    QCoro::Task<> writingRefresh = storage.write(kRefreshTokenKey, refreshToken);
    co_await std::move(writingRefresh);
}

QCoro::Task<> ApiService::restoreKeptAccount() {
    const std::weak_ptr<Impl> service = m_d;
    const quint64 signOuts = m_d->signOuts;
    std::optional<Account> account;
    try {
        QCoro::Task<std::optional<QString>> reading = m_d->store().read(kCurrentAccountKey);
        const std::optional<QString> copy = co_await std::move(reading);
        if (copy)
            account = accountFromJsonBody(copy->toUtf8());
    } catch (const std::exception &error) {
        qCDebug(lcApi).noquote() << QStringLiteral("Gespeichertes Konto nicht lesbar: ") + errorText(error);
    }
    const std::shared_ptr<Impl> d = service.lock();
    if (!account || !d || d->signOuts != signOuts || d->keptAccount.value())
        co_return;
    d->keptAccount.set(*account);
}

QCoro::Task<std::optional<QString>> ApiService::readAccessToken() {
    return readToken(m_d->store());
}

QCoro::Task<> ApiService::setApiBaseUrl(QString url) {
    // Stored first, switched after: when the preference cannot be written the
    // client keeps its address, and no request (with the old token) reaches
    // the new host.
    HttpClient::checkBaseUrl(url);
    const std::weak_ptr<Impl> service = m_d;
    std::shared_ptr<Preferences> store = m_d->preferences;
    if (!store) {
        QCoro::Task<std::shared_ptr<Preferences>> opening = Preferences::open(m_d->storeMessenger());
        store = co_await std::move(opening);
        if (const std::shared_ptr<Impl> d = service.lock())
            d->preferences = store;
    }
    QCoro::Task<bool> writing = store->setString(kApiBaseUrlKey, url);
    const bool stored = co_await std::move(writing);
    if (!stored)
        throw PlainError(QStringLiteral("Die Adresse wurde nicht gespeichert."));
    if (const std::shared_ptr<Impl> d = service.lock()) {
        d->client.setBaseUrl(url);
        d->apiBaseUrl.set(url);
    }
}

} // namespace quorvel::app
