// The endpoints of administration and operations: accounts, companies, every
// employee's absences, payslips and service entries, the calendar.

#include "app/core/api/api_service.h"

#include "app/core/api/api_service_impl.h"
#include "app/core/api/endpoint_support.h"
#include "app/core/model/json.h"
#include "app/core/model/json_read.h"
#include "app/core/records/json_read.h"

namespace quorvel::app {

namespace {

// Awaits the post and drops its response: for endpoints whose answer is not read, only a failure
// matters, and any error from endpoint::post reaches the caller unchanged.
QCoro::Task<> postOnly(HttpClient &client, const QString &path, const QCborMap &body) {
    QCoro::Task<HttpResponse> call = endpoint::post(client, path, body);
    co_await std::move(call);
}

} // namespace

// --- Accounts and companies ---

QCoro::Task<QList<Account>> ApiService::fetchAccounts() {
    // getList fetches the path and hands the body to accountsFromJsonBody; the function returns
    // whatever list that reader builds.
    QCoro::Task<QList<Account>> loading =
        endpoint::getList(httpClient(), QStringLiteral("/account"), accountsFromJsonBody);
    QList<Account> accounts = co_await std::move(loading);
    co_return accounts;
}

QCoro::Task<> ApiService::createAccount(AccountWrite account) {
    // The body's keys and their order come from AccountWrite::toJson; updateAccount sends the same
    // body, so both calls stay in step.
    const QCborMap body = account.toJson();
    QCoro::Task<> call = postOnly(httpClient(), QStringLiteral("/account"), body);
    co_await std::move(call);
}

QCoro::Task<> ApiService::updateAccount(QString accountId, AccountWrite account) {
    // segment checks the id before any request leaves: an empty id is refused, and an id such as
    // "a/b" becomes the single segment "a%2Fb" instead of reaching a deeper path.
    const QString path =
        QStringLiteral("/account/") + endpoint::segment(accountId, QStringLiteral("accountId"));
    const QCborMap body = account.toJson();
    QCoro::Task<> call = postOnly(httpClient(), path, body);
    co_await std::move(call);
}

QCoro::Task<> ApiService::setAccountStatus(QString accountId, QString status) {
    // The account id travels in the body rather than the path; keys go out in insertion order,
    // accountId first, then status.
    QCborMap body;
    body.insert(QStringLiteral("accountId"), accountId);
    body.insert(QStringLiteral("status"), status);
    QCoro::Task<> call = postOnly(httpClient(), QStringLiteral("/account/status"), body);
    co_await std::move(call);
}

// Reads with companiesOrTextsFromJsonBody, while fetchSubCompanies uses companiesFromJsonBody:
// only this list accepts text elements.
QCoro::Task<QList<Company>> ApiService::fetchAdminCompanies() {
    // Some backends deliver a company as the JSON text of its object.
    QCoro::Task<QList<Company>> loading =
        endpoint::getList(httpClient(), QStringLiteral("/admin/company"), companiesOrTextsFromJsonBody);
    QList<Company> companies = co_await std::move(loading);
    co_return companies;
}

QCoro::Task<Company> ApiService::createCompany(QString name) {
    QCborMap body;
    body.insert(QStringLiteral("name"), name);
    // postForObject reads the answer with companyFromJsonBody, so the result is the backend's
    // record, not one built from the name sent.
    QCoro::Task<Company> call =
        endpoint::postForObject(httpClient(), QStringLiteral("/admin/company"), body, companyFromJsonBody);
    Company company = co_await std::move(call);
    co_return company;
}

QCoro::Task<QList<Company>> ApiService::fetchSubCompanies() {
    QCoro::Task<QList<Company>> loading =
        endpoint::getList(httpClient(), QStringLiteral("/company/sub/list"), companiesFromJsonBody);
    QList<Company> records = co_await std::move(loading);
    co_return records;
}

QCoro::Task<> ApiService::approveSubCompany() {
    // No body at all, not an empty object: the backend acts on the caller's company.
    QCoro::Task<HttpResponse> call = httpClient().post(QStringLiteral("/company/sub/approve"));
    co_await std::move(call);
}

QCoro::Task<> ApiService::requestSubCompanyLink(QString companyId) {
    QCborMap body;
    body.insert(QStringLiteral("id"), companyId);
    QCoro::Task<> call = postOnly(httpClient(), QStringLiteral("/company/sub/request"), body);
    co_await std::move(call);
}

// --- Absences, payslips and services of all employees ---

QCoro::Task<QList<SickNote>> ApiService::fetchAdminSickNotes() {
    QCoro::Task<QList<SickNote>> loading =
        endpoint::getList(httpClient(), QStringLiteral("/sick/admin"), sickNotesFromJsonBody);
    QList<SickNote> records = co_await std::move(loading);
    co_return records;
}

QCoro::Task<> ApiService::updateAdminSickNote(QString sickNoteId, SickNoteUpdate update) {
    const QString path =
        QStringLiteral("/sick/admin/") + endpoint::segment(sickNoteId, QStringLiteral("sickNoteId"));
    // Status, start and end come from SickNoteUpdate::toJson; the instants there follow the
    // millisecond rule that every endpoint uses.
    const QCborMap body = update.toJson();
    QCoro::Task<> call = postOnly(httpClient(), path, body);
    co_await std::move(call);
}

QCoro::Task<QList<VacationRequest>> ApiService::fetchAdminVacations() {
    QCoro::Task<QList<VacationRequest>> loading =
        endpoint::getList(httpClient(), QStringLiteral("/holiday/admin"), vacationRequestsFromJsonBody);
    QList<VacationRequest> records = co_await std::move(loading);
    co_return records;
}

QCoro::Task<> ApiService::updateAdminVacation(QString requestId, VacationUpdate update) {
    const QString path =
        QStringLiteral("/holiday/admin/") + endpoint::segment(requestId, QStringLiteral("requestId"));
    const QCborMap body = update.toJson();
    QCoro::Task<> call = postOnly(httpClient(), path, body);
    co_await std::move(call);
}

QCoro::Task<QList<Payslip>> ApiService::fetchAdminPayslips() {
    QCoro::Task<QList<Payslip>> loading =
        endpoint::getList(httpClient(), QStringLiteral("/payslip/admin"), payslipsFromJsonBody);
    QList<Payslip> records = co_await std::move(loading);
    co_return records;
}

QCoro::Task<QString> ApiService::createPayslip(PayslipWrite payslip) {
    const QCborMap body = payslip.toJson();
    QCoro::Task<HttpResponse> call = endpoint::post(httpClient(), QStringLiteral("/payslip/admin"), body);
    // The whole response is handed on rather than parsed here, because requireCreatedId also
    // accepts a plain-text answer.
    const HttpResponse response = co_await std::move(call);
    co_return endpoint::requireCreatedId(response);
}

QCoro::Task<QString> ApiService::fetchAdminPayslipFileUrl(QString payslipId) {
    // For the id "p1" the path is "/payslip/admin/p1/file"; "/file" is appended after segment, so
    // it is never encoded.
    const QString path = QStringLiteral("/payslip/admin/") +
                         endpoint::segment(payslipId, QStringLiteral("payslipId")) + u"/file";
    QCoro::Task<HttpResponse> call = endpoint::get(httpClient(), path);
    const HttpResponse response = co_await std::move(call);
    // The URL is returned as text. The allowed-host check happens only when a transfer uses it.
    co_return endpoint::requireUrl(response);
}

QCoro::Task<QString> ApiService::requestPayslipUploadUrl(QString payslipId, QString suffix) {
    const QString path = QStringLiteral("/payslip/admin/") +
                         endpoint::segment(payslipId, QStringLiteral("payslipId")) + u"/image";
    QCborMap body;
    body.insert(QStringLiteral("suffix"), suffix);
    QCoro::Task<HttpResponse> call = endpoint::post(httpClient(), path, body);
    const HttpResponse response = co_await std::move(call);
    co_return endpoint::requireUrl(response);
}

// The two steps fail separately: a failed upload leaves the pre-signed URL unused, and calling
// again asks the backend for a fresh one.
QCoro::Task<> ApiService::uploadPayslipPdf(QByteArray bytes, QString payslipId, QString suffix) {
    const QString base = apiBaseUrl().value(); // read now: the service may be gone after the await
    QCoro::Task<QString> asking = requestPayslipUploadUrl(payslipId, suffix);
    const QString url = co_await std::move(asking);
    // The PUT bypasses httpClient(): transfer::upload checks the URL against base and sends only
    // the bytes, so no bearer token reaches the storage host.
    QCoro::Task<> upload = transfer::upload(std::move(bytes), QStringLiteral("application/pdf"), url, base);
    co_await std::move(upload);
}

QCoro::Task<QList<ServiceEntry>> ApiService::fetchAdminServices() {
    QCoro::Task<QList<ServiceEntry>> loading =
        endpoint::getList(httpClient(), QStringLiteral("/services/admin"), serviceEntriesFromJsonBody);
    QList<ServiceEntry> records = co_await std::move(loading);
    co_return records;
}

QCoro::Task<> ApiService::updateServiceStatus(QString entryId, QString status) {
    // entryId is encoded as one segment, and the new status is the only key in the body.
    const QString path =
        QStringLiteral("/services/admin/") + endpoint::segment(entryId, QStringLiteral("entryId"));
    QCborMap body;
    body.insert(QStringLiteral("status"), status);
    QCoro::Task<> call = postOnly(httpClient(), path, body);
    co_await std::move(call);
}

// --- Calendar ---

QCoro::Task<QList<CalendarEntry>> ApiService::fetchCalendar() {
    // Same pattern as the other lists: getList plus the record reader, with failures passing
    // through unchanged.
    QCoro::Task<QList<CalendarEntry>> loading =
        endpoint::getList(httpClient(), QStringLiteral("/calendar"), calendarEntriesFromJsonBody);
    QList<CalendarEntry> records = co_await std::move(loading);
    co_return records;
}

QCoro::Task<> ApiService::saveBaeOverride(BaeOverride baeOverride) {
    // Sent as one JSON text, exactly as the writer gives it: compact, keys in
    // the record's order, texts escaped.
    const RequestBody body = RequestBody::jsonText(QString::fromUtf8(json::write(baeOverride.toJson())));
    // Content-Type is set on this request too, next to the client's default header of the same
    // value, because the body is raw text rather than a map.
    RequestOptions options;
    options.headers = {{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")}};
    // Sent through httpClient(), so when the auth interceptor is installed the token is added and
    // a 401 can sign the user out.
    QCoro::Task<HttpResponse> call = httpClient().post(QStringLiteral("/calendar/bae"), body, options);
    co_await std::move(call);
}

} // namespace quorvel::app
