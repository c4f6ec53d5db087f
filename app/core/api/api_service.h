#pragma once

#include "app/core/api/http_client.h"
#include "app/core/model/account.h"
#include "app/core/model/observable.h"
#include "app/core/records/calendar_entry.h"
#include "app/core/records/company.h"
#include "app/core/records/employee_payslip.h"
#include "app/core/records/payslip.h"
#include "app/core/records/service_catalog.h"
#include "app/core/records/service_entry.h"
#include "app/core/records/sick_note.h"
#include "app/core/records/token_pair.h"
#include "app/core/records/vacation_request.h"
#include "app/core/records/writes.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace quorvel::engine {
class BinaryMessenger;
}

namespace quorvel::app {

// What tests shorten; the defaults are the product's.
struct ApiSettings {
    // Ends a call whose connection (TLS included) is not open after this long.
    std::chrono::milliseconds connectTimeout{10000};
    // Ends a call that receives (or sends) no byte for this long.
    std::chrono::milliseconds idleTimeout{HttpClientOptions().idleTimeout};
    // Ends a JSON call whose answer is not complete after this long, however
    // steadily it trickles in. File transfers keep the idle rule only.
    std::chrono::milliseconds totalTimeout{HttpClientOptions().totalTimeout};
    // The offline queue's pause after each entry it sent.
    std::chrono::milliseconds queuePause{600};
};

// The application's one door to the backend. The composition root creates
// one instance for the whole run and hands it to the screens and state
// objects; tests create their own.
//
// Error conventions of every call: a failed connection, a connect timeout or
// a status outside 200 to 299 fails it with HttpClientError (never caught
// here); a missing required element with PlainError ("Ungültige Response:
// url fehlt"); a response of the wrong shape with TypeError.
//
// A call may outlive the service object: after the service is gone it
// changes none of the service's state (no account stored, no token added, no
// sign-out).
class ApiService {
public:
    // The "navigator key", reduced to what the logic layer needs from it:
    // the UI layer installs the action that closes every page and overlay of
    // the root navigator and shows the sign-in start page.
    using NavigatorKey = std::function<void()>;

    // The secure store and the preferences are reached through `messenger`
    // (null: the platform's). The client starts with the built-in default
    // base URL, the one default header "Content-Type: application/json" and
    // the settings' timeouts.
    explicit ApiService(engine::BinaryMessenger *messenger = nullptr, ApiSettings settings = {});
    ~ApiService();
    ApiService(const ApiService &) = delete;
    ApiService &operator=(const ApiService &) = delete;

    // Expired once the service is gone: a task that may outlive both its page
    // and the service asks it after an await before it touches the service.
    std::weak_ptr<const void> lifetime() const;

    const ApiSettings &settings() const;
    // Calls started later use them.
    void setConnectTimeout(std::chrono::milliseconds timeout);
    void setIdleTimeout(std::chrono::milliseconds timeout);
    void setTotalTimeout(std::chrono::milliseconds timeout);
    // Later runs of the offline queue pause this long after each entry.
    void setQueuePause(std::chrono::milliseconds pause);

    // --- State -------------------------------------------------------------

    HttpClient &httpClient();
    Observable<std::optional<Account>> &currentAccount(); // set by fetchMe, cleared by logout
    Observable<QString> &apiBaseUrl();                    // changes with the client's base URL
    Observable<bool> &preferDesktopMode();                // false until start-up sets it
    // The account of the stored token, known without the backend: the last
    // successful fetchMe, kept beside the token under current_account (the
    // answer as received) and restored at a start (restoreKeptAccount);
    // cleared by logout. The offline queue, the service entry form and the
    // dashboard work for it. currentAccount stays this run's answer of the
    // backend alone: a start whose fetchMe failed still has none.
    Observable<std::optional<Account>> &keptAccount();
    // How many sign-outs this service has seen: a task that outlives a
    // sign-out compares it to tell its session from a later one.
    quint64 signOutCount() const;
    void setNavigatorKey(NavigatorKey showSignInStart);
    const NavigatorKey &navigatorKey() const;

    // The built-in default base URL (a build setting).
    static QString defaultApiBaseUrl();

    // --- Token and sign-out handling -------------------------------------

    // Replaces every interceptor the program added to httpClient by one
    // queued interceptor of onAuthRequest and onAuthError.
    void installAuthInterceptor();
    // Reads the access token, logs "Request an: <path> mit Token: true|false"
    // (never the token) and sets "Authorization: Bearer <token>" when a token
    // is stored, also an empty one. A store that fails counts as no token.
    QCoro::Task<HttpRequest> onAuthRequest(HttpRequest request);
    // Signs out when signsOut(error); the error is passed on in every case.
    QCoro::Task<> onAuthError(HttpClientError error);
    // The one sign-out rule: a 401 on a path that does not contain
    // "/auth/magic/pin" (both sign-in calls live there, so a wrong or expired
    // code never signs anybody out). Callers ask it to learn whether a
    // failure has already signed the user out.
    bool signsOut(const HttpClientError &error) const;
    bool signsOut(const std::exception &error) const; // false for any other error
    // Starts wiping the secure store (not awaited, failures not reported),
    // clears currentAccount and calls the navigator key.
    void logout();
    // Every key of the store but the offline queue's (syncQueueStoreKeys):
    // unsent entries stay for their account's next sign-in.
    QCoro::Task<> clearSecureStorage();
    // Writes access_token, then refresh_token.
    QCoro::Task<> saveTokens(QString accessToken, QString refreshToken);
    // Takes the copy under current_account into keptAccount, for a start
    // with a stored token: unless an account is known already or a sign-out
    // came meanwhile. A copy that is absent or cannot be read sets nothing.
    QCoro::Task<> restoreKeptAccount();
    QCoro::Task<std::optional<QString>> readAccessToken();
    // How long the store may take for each call of the three above
    // (SecureStorage::kDefaultTimeout); tests set it short.
    void setSecureStorageTimeout(std::chrono::milliseconds timeout);

    // Writes the preference api_base_url, then sets the client's base URL
    // and apiBaseUrl. A value without host (ArgumentError) or a failed write
    // changes nothing. The text is stored unchanged, trailing slash included.
    QCoro::Task<> setApiBaseUrl(QString url);

    // --- Sign-in ---------------------------------------------------------

    // POST /auth/magic/pin {email}; the attempt's token. TypeError when the
    // response has no text `token`. Status 418: no registered, activated account.
    QCoro::Task<QString> requestLoginPin(QString email);
    // POST /auth/magic/pin/complete {token, pin}: the token pair.
    // TypeError when the response is no object or has no text access_token.
    QCoro::Task<TokenPair> completeLoginPin(QString token, QString pin);
    // GET /auth/me; stores the account in currentAccount and keptAccount and
    // returns it. The answer is also written under current_account (not
    // awaited, a failure only logged), unless a sign-out came while the call
    // was under way: then keptAccount and the copy stay as the sign-out left them.
    QCoro::Task<Account> fetchMe();

    // --- Files through pre-signed URLs -------------------------------------
    // Each on a fresh client: no base URL, no default headers, no
    // interceptor, connect timeout 20 s; so no bearer token leaves and a 401
    // signs nobody out. The URL, and every redirect target, must pass
    // isAllowedTransferUrl against apiBaseUrl (HttpClientError RefusedUrl
    // otherwise); redirects to other hosts are followed. A status outside 200
    // to 299 fails with HttpClientError.

    // PUT of the raw bytes with the single header "Content-Type".
    QCoro::Task<> uploadToUrl(QByteArray bytes, QString contentType, QString url);
    // GET into the file (created or replaced, owner-only, renamed into
    // place only when complete).
    QCoro::Task<> downloadToFile(QString localPath, QString url);

    // =====================================================================
    // Endpoints of self-service (defined in api_service_self.cpp) and of
    // administration (api_service_admin.cpp) are declared here. Each makes
    // its request on httpClient() and follows the error conventions above.
    // =====================================================================
    //
    // Instants go out as integer milliseconds since the epoch; an invalid
    // QDateTime is refused with ArgumentError before anything is sent, and
    // so is an empty id. Ids are written into the path as one segment
    // (percent-encoded where they hold anything but unreserved characters,
    // so an id can never reach another path). Bodies keep the key order
    // given. "List of X": the response must be a JSON array of objects
    // (TypeError otherwise), each read with X's reader, in order.
    //
    // The URL rule (upload and download URLs): the response is an object
    // whose `url` is present and not null; the result is its text form.
    // Otherwise PlainError "Ungültige Response: url fehlt".

    // --- Self-service: sick notes ---
    // GET /sick: list of SickNote.
    QCoro::Task<QList<SickNote>> fetchMySickNotes();
    // POST /sick {start, end}: the new note's id, which must be a text
    // (TypeError otherwise).
    QCoro::Task<QString> createSickNote(QDateTime start, QDateTime end);
    // POST /sick/<id>/image {suffix}; the upload URL.
    QCoro::Task<QString> requestSickNoteUploadUrl(QString sickNoteId, QString suffix);
    // requestSickNoteUploadUrl, then uploadToUrl with the bytes and the type.
    QCoro::Task<> uploadSickNoteImage(QByteArray bytes, QString contentType, QString sickNoteId,
                                      QString suffix);

    // --- Self-service: vacation ---
    // GET /holiday: list of VacationRequest.
    QCoro::Task<QList<VacationRequest>> fetchMyVacations();
    // GET /holiday/year/<year>: list of VacationRequest.
    QCoro::Task<QList<VacationRequest>> fetchVacationsOfYear(int year);
    // POST /holiday {start, end, type}; type NORMAL or SPECIAL. The response is not read.
    QCoro::Task<> createVacationRequest(VacationRequestWrite request);

    // --- Self-service: payslips ---
    // GET /payslip: the payslips (every element must be an object) with
    // their copy form for payslip_cache.
    QCoro::Task<EmployeePayslips> fetchMyPayslips();
    // GET /payslip/<id>/file: the download URL.
    QCoro::Task<QString> fetchPayslipFileUrl(QString payslipId);

    // --- Self-service: services ---
    // GET /services: list of ServiceEntry.
    QCoro::Task<QList<ServiceEntry>> fetchMyServices();
    // POST /services {taskId, type, serial, note, express}; a missing serial
    // or note goes out as "". No timestamp is sent. The response is not read.
    QCoro::Task<> createServiceEntry(ServiceEntryWrite entry);
    // GET /services/types: the catalogue; TypeError when it is no object.
    QCoro::Task<ServiceCatalogData> fetchServiceCatalog();

    // --- Self-service: own company ---
    // GET /company: the Company.
    QCoro::Task<Company> fetchMyCompany();
    // POST /company {provision, ranking, payslip}: the Company as saved.
    QCoro::Task<Company> saveCompanySettings(CompanySwitches switches);

    // --- Administration: accounts and companies ---
    // GET /account: list of Account.
    QCoro::Task<QList<Account>> fetchAccounts();
    // POST /account {firstname, lastname, email, holidayDays?, bae?,
    // workingDays, onboard?}: the optional keys only when given. Never
    // scopes or a status. The response is not read.
    QCoro::Task<> createAccount(AccountWrite account);
    // POST /account/<id> with the body of createAccount.
    QCoro::Task<> updateAccount(QString accountId, AccountWrite account);
    // POST /account/status {accountId, status}; status ACTIVE, PENDING or DISABLED.
    QCoro::Task<> setAccountStatus(QString accountId, QString status);
    // GET /admin/company: list of Company; an element may also be a JSON text
    // of an object, which is decoded first (FormatError when it is no JSON,
    // TypeError when it holds no object).
    QCoro::Task<QList<Company>> fetchAdminCompanies();
    // POST /admin/company {name}: the new Company.
    QCoro::Task<Company> createCompany(QString name);
    // GET /company/sub/list: list of Company.
    QCoro::Task<QList<Company>> fetchSubCompanies();
    // POST /company/sub/approve without any body: approves the pending link
    // of the signed-in user's own company.
    QCoro::Task<> approveSubCompany();
    // POST /company/sub/request {id}.
    QCoro::Task<> requestSubCompanyLink(QString companyId);

    // --- Administration: absences, payslips, services ---
    // GET /sick/admin: list of SickNote.
    QCoro::Task<QList<SickNote>> fetchAdminSickNotes();
    // POST /sick/admin/<id> {status, start, end}.
    QCoro::Task<> updateAdminSickNote(QString sickNoteId, SickNoteUpdate update);
    // GET /holiday/admin: list of VacationRequest.
    QCoro::Task<QList<VacationRequest>> fetchAdminVacations();
    // POST /holiday/admin/<id> {status, type, start, end}.
    QCoro::Task<> updateAdminVacation(QString requestId, VacationUpdate update);
    // GET /payslip/admin: list of Payslip.
    QCoro::Task<QList<Payslip>> fetchAdminPayslips();
    // POST /payslip/admin {accountId, netAmount, date}; netAmount is the text
    // as given ("." as decimal separator). The new id: the text form of the
    // response object's `id`, else a non-empty plain-text answer itself,
    // else PlainError "Ungültige Response: id fehlt".
    QCoro::Task<QString> createPayslip(PayslipWrite payslip);
    // GET /payslip/admin/<id>/file: the download URL.
    QCoro::Task<QString> fetchAdminPayslipFileUrl(QString payslipId);
    // POST /payslip/admin/<id>/image {suffix}: the upload URL.
    QCoro::Task<QString> requestPayslipUploadUrl(QString payslipId, QString suffix);
    // requestPayslipUploadUrl, then uploadToUrl with "application/pdf".
    QCoro::Task<> uploadPayslipPdf(QByteArray bytes, QString payslipId, QString suffix);
    // GET /services/admin: list of ServiceEntry.
    QCoro::Task<QList<ServiceEntry>> fetchAdminServices();
    // POST /services/admin/<id> {status}.
    QCoro::Task<> updateServiceStatus(QString entryId, QString status);

    // --- Administration: calendar ---
    // GET /calendar: list of CalendarEntry.
    QCoro::Task<QList<CalendarEntry>> fetchCalendar();
    // POST /calendar/bae, the body one JSON text without white space:
    // {"accountId":..,"bae":..,"reason":..,"start":..,"end":..}, texts
    // escaped as JSON demands.
    QCoro::Task<> saveBaeOverride(BaeOverride baeOverride);

    // The state, shared with the calls in flight (api_service_impl.h).
    struct Impl;

private:
    std::shared_ptr<Impl> m_d;
};

// True for a URL that a pre-signed transfer may use: https with a host; http
// with a host when the backend's own base URL is http, or on a loopback host
// (127.0.0.0/8, ::1, localhost). Never file:, qrc:, data: or anything else.
bool isAllowedTransferUrl(const QString &url, const QString &apiBaseUrl);

// A certificate photo is health data: it is fetched over https only (http on
// a loopback host, for tests), whatever scheme the backend itself speaks.
bool isAllowedCertificateUrl(const QString &url);
// GET of a certificate photo on a client of its own: no base URL, no header
// of the application, no token, no interceptor; connect timeout 20 s, at most
// 32 MiB. The URL and every redirect target must pass isAllowedCertificateUrl
// (HttpClientError RefusedUrl otherwise); a status outside 200 to 299 fails.
QCoro::Task<QByteArray> fetchCertificateImage(QString url);

} // namespace quorvel::app
