#pragma once

#include "app/core/api/http_client.h"
#include "app/core/model/account.h"
#include "app/core/model/observable.h"
#include "app/core/records/calendar_entry.h"
#include "app/core/records/company.h"
#include "app/core/records/payslip.h"
#include "app/core/records/service_entry.h"
#include "app/core/records/sick_note.h"
#include "app/core/records/vacation_request.h"

#include <QByteArray>
#include <QCborMap>
#include <QDateTime>
#include <QList>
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
    // is stored, also an empty one. A store that fails counts as no token.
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
    // How long the store may take for each call of the three above
    // (SecureStorage::kDefaultTimeout); tests set it short.
    static void setSecureStorageTimeout(std::chrono::milliseconds timeout);

    // Writes the preference api_base_url, then sets the client's base URL
    // and apiBaseUrl. A value without host (ArgumentError) or a failed write
    // changes nothing. The text is stored unchanged, trailing slash included.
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
    // signs nobody out. The URL, and every redirect target, must pass
    // isAllowedTransferUrl against apiBaseUrl (HttpClientError RefusedUrl
    // otherwise); redirects to other hosts are followed. A status outside 200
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
    static QCoro::Task<QList<SickNote>> fetchMySickNotes();
    // POST /sick {start, end}; the raw response (the caller reads data's `id`).
    static QCoro::Task<HttpResponse> createSickNote(QDateTime start, QDateTime end);
    // POST /sick/<id>/image {suffix}; the upload URL.
    static QCoro::Task<QString> requestSickNoteUploadUrl(QString sickNoteId, QString suffix);
    // requestSickNoteUploadUrl, then uploadToUrl with the bytes and the type.
    static QCoro::Task<> uploadSickNoteImage(QByteArray bytes, QString contentType, QString sickNoteId,
                                             QString suffix);

    // --- Self-service: vacation ---
    // GET /holiday: list of VacationRequest.
    static QCoro::Task<QList<VacationRequest>> fetchMyVacations();
    // GET /holiday/year/<year>: list of VacationRequest.
    static QCoro::Task<QList<VacationRequest>> fetchVacationsOfYear(int year);
    // POST /holiday {start, end, type}; type NORMAL or SPECIAL. The raw response.
    static QCoro::Task<HttpResponse> createVacationRequest(QDateTime start, QDateTime end, QString type);

    // --- Self-service: payslips ---
    // GET /payslip: the objects as received (read as EmployeePayslip by the screen).
    static QCoro::Task<QList<QCborMap>> fetchMyPayslips();
    // GET /payslip/<id>/file: the download URL.
    static QCoro::Task<QString> fetchPayslipFileUrl(QString payslipId);

    // --- Self-service: services ---
    // GET /services: list of ServiceEntry.
    static QCoro::Task<QList<ServiceEntry>> fetchMyServices();
    // POST /services {taskId, type, serial, note, express}; a missing serial
    // or note goes out as "". No timestamp is sent. The raw response.
    static QCoro::Task<HttpResponse> createServiceEntry(bool express, std::optional<QString> note,
                                                        std::optional<QString> serial, QString taskId,
                                                        QString type);
    // GET /services/types: the response object (lists `hardware`, `service`);
    // TypeError when it is no object.
    static QCoro::Task<QCborMap> fetchServiceCatalog();

    // --- Self-service: own company ---
    // GET /company: the Company.
    static QCoro::Task<Company> fetchMyCompany();
    // POST /company {provision, ranking, payslip}: the Company as saved.
    static QCoro::Task<Company> saveCompanySettings(bool payslip, bool provision, bool ranking);

    // --- Administration: accounts and companies ---
    // GET /account: list of Account.
    static QCoro::Task<QList<Account>> fetchAccounts();
    // POST /account {firstname, lastname, email, holidayDays?, bae?,
    // workingDays, onboard?}: the optional keys only when given. Never
    // scopes or a status. The response is not read.
    static QCoro::Task<> createAccount(QString firstname, QString lastname, QString email,
                                       std::optional<qint64> holidayDays, std::optional<qint64> bae,
                                       qint64 workingDays, std::optional<QDateTime> onboard);
    // POST /account/<id> with the body of createAccount.
    static QCoro::Task<> updateAccount(QString accountId, QString firstname, QString lastname, QString email,
                                       std::optional<qint64> holidayDays, std::optional<qint64> bae,
                                       qint64 workingDays, std::optional<QDateTime> onboard);
    // POST /account/status {accountId, status}; status ACTIVE, PENDING or DISABLED.
    static QCoro::Task<> setAccountStatus(QString accountId, QString status);
    // GET /admin/company: list of Company; an element may also be a JSON text
    // of an object, which is decoded first (FormatError when it is no JSON,
    // TypeError when it holds no object).
    static QCoro::Task<QList<Company>> fetchAdminCompanies();
    // POST /admin/company {name}: the new Company.
    static QCoro::Task<Company> createCompany(QString name);
    // GET /company/sub/list: list of Company.
    static QCoro::Task<QList<Company>> fetchSubCompanies();
    // POST /company/sub/approve without any body: approves the pending link
    // of the signed-in user's own company.
    static QCoro::Task<> approveSubCompany();
    // POST /company/sub/request {id}.
    static QCoro::Task<> requestSubCompanyLink(QString companyId);

    // --- Administration: absences, payslips, services ---
    // GET /sick/admin: list of SickNote.
    static QCoro::Task<QList<SickNote>> fetchAdminSickNotes();
    // POST /sick/admin/<id> {status, start, end}.
    static QCoro::Task<> updateAdminSickNote(QString sickNoteId, QString status, QDateTime start,
                                             QDateTime end);
    // GET /holiday/admin: list of VacationRequest.
    static QCoro::Task<QList<VacationRequest>> fetchAdminVacations();
    // POST /holiday/admin/<id> {status, type, start, end}.
    static QCoro::Task<> updateAdminVacation(QString requestId, QString status, QString type, QDateTime start,
                                             QDateTime end);
    // GET /payslip/admin: list of Payslip.
    static QCoro::Task<QList<Payslip>> fetchAdminPayslips();
    // POST /payslip/admin {accountId, netAmount, date}; netAmount is the text
    // as given ("." as decimal separator). The new id: the text form of the
    // response object's `id`, else a non-empty plain-text answer itself,
    // else PlainError "Ungültige Response: id fehlt".
    static QCoro::Task<QString> createPayslip(QString accountId, QDateTime date, QString netAmount);
    // GET /payslip/admin/<id>/file: the download URL.
    static QCoro::Task<QString> fetchAdminPayslipFileUrl(QString payslipId);
    // POST /payslip/admin/<id>/image {suffix}: the upload URL.
    static QCoro::Task<QString> requestPayslipUploadUrl(QString payslipId, QString suffix);
    // requestPayslipUploadUrl, then uploadToUrl with "application/pdf".
    static QCoro::Task<> uploadPayslipPdf(QByteArray bytes, QString payslipId, QString suffix);
    // GET /services/admin: list of ServiceEntry.
    static QCoro::Task<QList<ServiceEntry>> fetchAdminServices();
    // POST /services/admin/<id> {status}.
    static QCoro::Task<> updateServiceStatus(QString entryId, QString status);

    // --- Administration: calendar ---
    // GET /calendar: list of CalendarEntry.
    static QCoro::Task<QList<CalendarEntry>> fetchCalendar();
    // POST /calendar/bae, the body one JSON text without white space:
    // {"accountId":..,"bae":..,"reason":..,"start":..,"end":..}, texts
    // escaped as JSON demands.
    static QCoro::Task<> saveBaeOverride(QString accountId, qint64 bae, QString reason, QDateTime start,
                                         QDateTime end);

    // --- Tests -----------------------------------------------------------

    // Drops every static member and creates them afresh, as at the start of
    // the process; the secure store and the preferences are reached through
    // `messenger` (null: the platform's messenger). References obtained
    // before are invalid afterwards.
    static void resetForTesting(engine::BinaryMessenger *messenger);
};

// True for a URL that a pre-signed transfer may use: https with a host; http
// with a host when the backend's own base URL is http, or on a loopback host
// (127.0.0.0/8, ::1, localhost). Never file:, qrc:, data: or anything else.
bool isAllowedTransferUrl(const QString &url, const QString &apiBaseUrl);

} // namespace quorvel::app
