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

QCborMap accountBody(const QString &firstname, const QString &lastname, const QString &email,
                     std::optional<qint64> holidayDays, std::optional<qint64> bae, qint64 workingDays,
                     const std::optional<QDateTime> &onboard) {
    QCborMap body;
    body.insert(QStringLiteral("firstname"), firstname);
    body.insert(QStringLiteral("lastname"), lastname);
    body.insert(QStringLiteral("email"), email);
    if (holidayDays)
        body.insert(QStringLiteral("holidayDays"), *holidayDays);
    if (bae)
        body.insert(QStringLiteral("bae"), *bae);
    body.insert(QStringLiteral("workingDays"), workingDays);
    if (onboard)
        body.insert(QStringLiteral("onboard"), endpoint::millis(*onboard, QStringLiteral("onboard")));
    return body;
}

// Some backends deliver a company as the JSON text of its object.
Company adminCompanyFromJson(const QCborValue &element) {
    if (element.isString()) {
        const QCborValue decoded = json::parse(QStringView(element.toString()));
        return companyFromJson(json::requireMap(decoded, QStringLiteral("list element")));
    }
    return companyFromJson(json::requireMap(element, QStringLiteral("list element")));
}

QCoro::Task<QCborArray> getList(HttpClient &client, const QString &path) {
    QCoro::Task<HttpResponse> call = endpoint::get(client, path);
    const HttpResponse response = co_await std::move(call);
    co_return endpoint::requireList(response);
}

QCoro::Task<> postOnly(HttpClient &client, const QString &path, const QCborMap &body) {
    QCoro::Task<HttpResponse> call = endpoint::post(client, path, body);
    co_await std::move(call);
}

} // namespace

// --- Accounts and companies ---

QCoro::Task<QList<Account>> ApiService::fetchAccounts() {
    QCoro::Task<QCborArray> loading = getList(httpClient(), QStringLiteral("/account"));
    const QCborArray list = co_await std::move(loading);
    co_return records::readList(list, accountFromJson);
}

QCoro::Task<> ApiService::createAccount(QString firstname, QString lastname, QString email,
                                        std::optional<qint64> holidayDays, std::optional<qint64> bae,
                                        qint64 workingDays, std::optional<QDateTime> onboard) {
    const QCborMap body = accountBody(firstname, lastname, email, holidayDays, bae, workingDays, onboard);
    QCoro::Task<> call = postOnly(httpClient(), QStringLiteral("/account"), body);
    co_await std::move(call);
}

QCoro::Task<> ApiService::updateAccount(QString accountId, QString firstname, QString lastname, QString email,
                                        std::optional<qint64> holidayDays, std::optional<qint64> bae,
                                        qint64 workingDays, std::optional<QDateTime> onboard) {
    const QString path =
        QStringLiteral("/account/") + endpoint::segment(accountId, QStringLiteral("accountId"));
    const QCborMap body = accountBody(firstname, lastname, email, holidayDays, bae, workingDays, onboard);
    QCoro::Task<> call = postOnly(httpClient(), path, body);
    co_await std::move(call);
}

QCoro::Task<> ApiService::setAccountStatus(QString accountId, QString status) {
    QCborMap body;
    body.insert(QStringLiteral("accountId"), accountId);
    body.insert(QStringLiteral("status"), status);
    QCoro::Task<> call = postOnly(httpClient(), QStringLiteral("/account/status"), body);
    co_await std::move(call);
}

QCoro::Task<QList<Company>> ApiService::fetchAdminCompanies() {
    QCoro::Task<QCborArray> loading = getList(httpClient(), QStringLiteral("/admin/company"));
    const QCborArray list = co_await std::move(loading);
    QList<Company> companies;
    companies.reserve(list.size());
    for (const QCborValue &element : list)
        companies.append(adminCompanyFromJson(element));
    co_return companies;
}

QCoro::Task<Company> ApiService::createCompany(QString name) {
    QCborMap body;
    body.insert(QStringLiteral("name"), name);
    QCoro::Task<HttpResponse> call = endpoint::post(httpClient(), QStringLiteral("/admin/company"), body);
    const HttpResponse response = co_await std::move(call);
    co_return companyFromJson(json::requireMap(response.data, QStringLiteral("response")));
}

QCoro::Task<QList<Company>> ApiService::fetchSubCompanies() {
    QCoro::Task<QCborArray> loading = getList(httpClient(), QStringLiteral("/company/sub/list"));
    const QCborArray list = co_await std::move(loading);
    co_return companiesFromJson(list);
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
    QCoro::Task<QCborArray> loading = getList(httpClient(), QStringLiteral("/sick/admin"));
    const QCborArray list = co_await std::move(loading);
    co_return sickNotesFromJson(list);
}

QCoro::Task<> ApiService::updateAdminSickNote(QString sickNoteId, QString status, QDateTime start,
                                              QDateTime end) {
    const QString path =
        QStringLiteral("/sick/admin/") + endpoint::segment(sickNoteId, QStringLiteral("sickNoteId"));
    QCborMap body;
    body.insert(QStringLiteral("status"), status);
    body.insert(QStringLiteral("start"), endpoint::millis(start, QStringLiteral("start")));
    body.insert(QStringLiteral("end"), endpoint::millis(end, QStringLiteral("end")));
    QCoro::Task<> call = postOnly(httpClient(), path, body);
    co_await std::move(call);
}

QCoro::Task<QList<VacationRequest>> ApiService::fetchAdminVacations() {
    QCoro::Task<QCborArray> loading = getList(httpClient(), QStringLiteral("/holiday/admin"));
    const QCborArray list = co_await std::move(loading);
    co_return vacationRequestsFromJson(list);
}

QCoro::Task<> ApiService::updateAdminVacation(QString requestId, QString status, QString type,
                                              QDateTime start, QDateTime end) {
    const QString path =
        QStringLiteral("/holiday/admin/") + endpoint::segment(requestId, QStringLiteral("requestId"));
    QCborMap body;
    body.insert(QStringLiteral("status"), status);
    body.insert(QStringLiteral("type"), type);
    body.insert(QStringLiteral("start"), endpoint::millis(start, QStringLiteral("start")));
    body.insert(QStringLiteral("end"), endpoint::millis(end, QStringLiteral("end")));
    QCoro::Task<> call = postOnly(httpClient(), path, body);
    co_await std::move(call);
}

QCoro::Task<QList<Payslip>> ApiService::fetchAdminPayslips() {
    QCoro::Task<QCborArray> loading = getList(httpClient(), QStringLiteral("/payslip/admin"));
    const QCborArray list = co_await std::move(loading);
    co_return payslipsFromJson(list);
}

QCoro::Task<QString> ApiService::createPayslip(QString accountId, QDateTime date, QString netAmount) {
    QCborMap body;
    body.insert(QStringLiteral("accountId"), accountId);
    body.insert(QStringLiteral("netAmount"), netAmount);
    body.insert(QStringLiteral("date"), endpoint::millis(date, QStringLiteral("date")));
    QCoro::Task<HttpResponse> call = endpoint::post(httpClient(), QStringLiteral("/payslip/admin"), body);
    const HttpResponse response = co_await std::move(call);
    co_return endpoint::requireCreatedId(response);
}

QCoro::Task<QString> ApiService::fetchAdminPayslipFileUrl(QString payslipId) {
    const QString path = QStringLiteral("/payslip/admin/") +
                         endpoint::segment(payslipId, QStringLiteral("payslipId")) + u"/file";
    QCoro::Task<HttpResponse> call = endpoint::get(httpClient(), path);
    const HttpResponse response = co_await std::move(call);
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

QCoro::Task<> ApiService::uploadPayslipPdf(QByteArray bytes, QString payslipId, QString suffix) {
    const QString base = apiBaseUrl().value(); // read now: the service may be gone after the await
    QCoro::Task<QString> asking = requestPayslipUploadUrl(payslipId, suffix);
    const QString url = co_await std::move(asking);
    QCoro::Task<> upload = transfer::upload(std::move(bytes), QStringLiteral("application/pdf"), url, base);
    co_await std::move(upload);
}

QCoro::Task<QList<ServiceEntry>> ApiService::fetchAdminServices() {
    QCoro::Task<QCborArray> loading = getList(httpClient(), QStringLiteral("/services/admin"));
    const QCborArray list = co_await std::move(loading);
    co_return serviceEntriesFromJson(list);
}

QCoro::Task<> ApiService::updateServiceStatus(QString entryId, QString status) {
    const QString path =
        QStringLiteral("/services/admin/") + endpoint::segment(entryId, QStringLiteral("entryId"));
    QCborMap body;
    body.insert(QStringLiteral("status"), status);
    QCoro::Task<> call = postOnly(httpClient(), path, body);
    co_await std::move(call);
}

// --- Calendar ---

QCoro::Task<QList<CalendarEntry>> ApiService::fetchCalendar() {
    QCoro::Task<QCborArray> loading = getList(httpClient(), QStringLiteral("/calendar"));
    const QCborArray list = co_await std::move(loading);
    co_return calendarEntriesFromJson(list);
}

QCoro::Task<> ApiService::saveBaeOverride(QString accountId, qint64 bae, QString reason, QDateTime start,
                                          QDateTime end) {
    // Sent as one JSON text, exactly as written here: compact, keys in this
    // order, texts escaped by the writer.
    QCborMap object;
    object.insert(QStringLiteral("accountId"), accountId);
    object.insert(QStringLiteral("bae"), bae);
    object.insert(QStringLiteral("reason"), reason);
    object.insert(QStringLiteral("start"), endpoint::millis(start, QStringLiteral("start")));
    object.insert(QStringLiteral("end"), endpoint::millis(end, QStringLiteral("end")));
    const RequestBody body = RequestBody::jsonText(QString::fromUtf8(json::write(object)));
    RequestOptions options;
    options.headers = {{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")}};
    QCoro::Task<HttpResponse> call = httpClient().post(QStringLiteral("/calendar/bae"), body, options);
    co_await std::move(call);
}

} // namespace quorvel::app
