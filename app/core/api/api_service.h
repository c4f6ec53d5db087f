#pragma once

#include "app/core/api/http_client.h"
#include "app/core/model/account.h"
#include "app/core/model/observable.h"

#include <QByteArray>
#include <QCborMap>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace quorvel::engine {
class BinaryMessenger;
}

namespace quorvel::app {

// The application's one door to the backend: static members only, created
// on first use and kept for the whole run.
//
// Error conventions of every call: a failed connection, a connect timeout or
// a status outside 200 to 299 fails it with HttpClientError (never caught
// here); a missing required element with PlainError ("Ungültige Response:
// url fehlt"); a response of the wrong shape with TypeError.
class ApiService {
public:
    ApiService() = delete;

    // The "navigator key", reduced to what the logic layer needs from it:
    // the UI layer installs the action that closes every page and overlay of
    // the root navigator and shows the sign-in start page.
    using NavigatorKey = std::function<void()>;

    // --- Static state ---------------------------------------------------

    // Base URL kDefaultApiBaseUrl, the one default header "Content-Type:
    // application/json", connect timeout 10 s.
    static HttpClient &httpClient();
    static Observable<std::optional<Account>> &currentAccount(); // set by fetchMe, cleared by logout
    static Observable<QString> &apiBaseUrl();                    // changes with the client's base URL
    static Observable<bool> &preferDesktopMode();                // false until start-up sets it
    static void setNavigatorKey(NavigatorKey showSignInStart);
    static const NavigatorKey &navigatorKey();

    // The built-in default base URL (a build setting).
    static QString defaultApiBaseUrl();

    // --- Token and sign-out handling -------------------------------------

    // Replaces every interceptor the program added to httpClient by one
    // queued interceptor of onAuthRequest and onAuthError.
    static void installAuthInterceptor();
    // Reads the access token, logs "Request an: <path> mit Token: true|false"
    // (never the token) and sets "Authorization: Bearer <token>" when a token
    // is stored, also an empty one.
    static QCoro::Task<HttpRequest> onAuthRequest(HttpRequest request);
    // A 401 on a path that does not contain "/auth/magic/pin" signs out; the
    // error is passed on in every case.
    static QCoro::Task<> onAuthError(HttpClientError error);
    // Starts wiping the secure store (not awaited, failures not reported),
    // clears currentAccount and calls the navigator key.
    static void logout();
    static QCoro::Task<> clearSecureStorage();
    // Writes access_token, then refresh_token.
    static QCoro::Task<> saveTokens(QString accessToken, QString refreshToken);
    static QCoro::Task<std::optional<QString>> readAccessToken();

    // Sets the client's base URL (ArgumentError for a value without host:
    // then nothing changes), then apiBaseUrl, then writes the preference
    // api_base_url. The text is stored unchanged, trailing slash included.
    static QCoro::Task<> setApiBaseUrl(QString url);

    // --- Sign-in ---------------------------------------------------------

    // POST /auth/magic/pin {email}; the attempt's token. TypeError when the
    // response has no text `token`. Status 418: no registered, activated account.
    static QCoro::Task<QString> requestLoginPin(QString email);
    // POST /auth/magic/pin/complete {token, pin}; the response object
    // (access_token, refresh_token). TypeError when it is no object.
    static QCoro::Task<QCborMap> completeLoginPin(QString token, QString pin);
    // GET /auth/me; stores the account in currentAccount and returns it.
    static QCoro::Task<Account> fetchMe();

    // --- Files through pre-signed URLs -------------------------------------
    // Each on a fresh client: no base URL, no default headers, no
    // interceptor, connect timeout 20 s; so no bearer token leaves and a 401
    // signs nobody out. Only https URLs are accepted (http on loopback hosts
    // only), never file:, qrc: or data: (ArgumentError); a status outside 200
    // to 299 fails with HttpClientError.

    // PUT of the raw bytes with the single header "Content-Type".
    static QCoro::Task<> uploadToUrl(QByteArray bytes, QString contentType, QString url);
    // GET into the file (created or replaced, owner-only, renamed into
    // place only when complete).
    static QCoro::Task<> downloadToFile(QString localPath, QString url);

    // =====================================================================
    // Endpoints of self-service (defined in api_service_self.cpp) and of
    // administration (api_service_admin.cpp) are declared here. Each makes
    // its request on httpClient() and follows the error conventions above.
    // =====================================================================

    // --- Tests -----------------------------------------------------------

    // Drops every static member and creates them afresh, as at the start of
    // the process; the secure store and the preferences are reached through
    // `messenger` (null: the platform's messenger). References obtained
    // before are invalid afterwards.
    static void resetForTesting(engine::BinaryMessenger *messenger);
};

// True for a URL that a pre-signed transfer may use: https with a host, or
// http on a loopback host (127.0.0.0/8, ::1, localhost).
bool isAllowedTransferUrl(const QString &url);

} // namespace quorvel::app
