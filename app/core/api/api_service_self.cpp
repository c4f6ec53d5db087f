// The endpoints of self-service: the signed-in user's own sick notes,
// vacation, payslips, service entries and company.

#include "app/core/api/api_service.h"

#include "app/core/api/api_service_impl.h"
#include "app/core/api/endpoint_support.h"
#include "app/core/model/errors.h"
#include "app/core/model/json.h"
#include "app/core/model/json_read.h"
#include "app/core/records/json_read.h"

namespace quorvel::app {

QCoro::Task<QList<SickNote>> ApiService::fetchMySickNotes() {
    // getList has the HTTP layer run sickNotesFromJsonBody on the raw body; an answer without a
    // JSON body fails as a TypeError naming List.
    QCoro::Task<QList<SickNote>> loading =
        endpoint::getList(httpClient(), QStringLiteral("/sick"), sickNotesFromJsonBody);
    QList<SickNote> records = co_await std::move(loading);
    co_return records;
}

QCoro::Task<QString> ApiService::createSickNote(QDateTime start, QDateTime end) {
    QCborMap body;
    body.insert(QStringLiteral("start"), writtenInstant(start, QStringLiteral("start")));
    body.insert(QStringLiteral("end"), writtenInstant(end, QStringLiteral("end")));
    // The new note's id comes back from this call, and requestSickNoteUploadUrl needs that id to
    // attach an image afterwards.
    QCoro::Task<HttpResponse> call = endpoint::post(httpClient(), QStringLiteral("/sick"), body);
    const HttpResponse response = co_await std::move(call);
    // The note's id is a text; anything else is an answer of the wrong shape.
    const QCborValue id = response.data.toMap().value(QLatin1String("id"));
    if (!id.isString())
        throw TypeError::unexpected(QStringLiteral("String"), json::typeName(id), QStringLiteral("id"));
    co_return id.toString();
}

QCoro::Task<QString> ApiService::requestSickNoteUploadUrl(QString sickNoteId, QString suffix) {
    // segment percent-encodes the id, so an id such as "a/b" stays one path component; an empty id
    // throws ArgumentError before any request is sent.
    const QString path =
        QStringLiteral("/sick/") + endpoint::segment(sickNoteId, QStringLiteral("sickNoteId")) + u"/image";
    QCborMap body;
    body.insert(QStringLiteral("suffix"), suffix);
    QCoro::Task<HttpResponse> call = endpoint::post(httpClient(), path, body);
    const HttpResponse response = co_await std::move(call);
    // requireUrl takes the answer's url field as text and throws PlainError when the data is no
    // object or has no url.
    co_return endpoint::requireUrl(response);
}

QCoro::Task<> ApiService::uploadSickNoteImage(QByteArray bytes, QString contentType, QString sickNoteId,
                                              QString suffix) {
    const QString base = apiBaseUrl().value(); // read now: the service may be gone after the await
    // The backend is asked for the pre-signed address first. transfer::upload then rejects that
    // address before sending any bytes if it fails isAllowedTransferUrl against the base captured
    // above.
    QCoro::Task<QString> asking = requestSickNoteUploadUrl(sickNoteId, suffix);
    const QString url = co_await std::move(asking);
    QCoro::Task<> upload = transfer::upload(std::move(bytes), contentType, url, base);
    co_await std::move(upload);
}

QCoro::Task<QList<VacationRequest>> ApiService::fetchMyVacations() {
    QCoro::Task<QList<VacationRequest>> loading =
        endpoint::getList(httpClient(), QStringLiteral("/holiday"), vacationRequestsFromJsonBody);
    QList<VacationRequest> records = co_await std::move(loading);
    co_return records;
}

QCoro::Task<QList<VacationRequest>> ApiService::fetchVacationsOfYear(int year) {
    QCoro::Task<QList<VacationRequest>> loading = endpoint::getList(
        httpClient(), QStringLiteral("/holiday/year/") + QString::number(year), vacationRequestsFromJsonBody);
    QList<VacationRequest> requests = co_await std::move(loading);
    co_return requests;
}

QCoro::Task<> ApiService::createVacationRequest(VacationRequestWrite request) {
    const QCborMap body = request.toJson();
    QCoro::Task<HttpResponse> call = endpoint::post(httpClient(), QStringLiteral("/holiday"), body);
    // The answer body is ignored; the task only finishes or throws with the HTTP layer's error.
    co_await std::move(call);
}

QCoro::Task<EmployeePayslips> ApiService::fetchMyPayslips() {
    QCoro::Task<HttpResponse> call = endpoint::get(httpClient(), QStringLiteral("/payslip"));
    const HttpResponse response = co_await std::move(call);
    // requireList throws a TypeError unless the data is a JSON array; only then does
    // employeePayslipsFromJson read it.
    co_return employeePayslipsFromJson(endpoint::requireList(response));
}

QCoro::Task<QString> ApiService::fetchPayslipFileUrl(QString payslipId) {
    // The id is encoded the same way as in requestSickNoteUploadUrl, and an empty id is refused
    // before the GET.
    const QString path =
        QStringLiteral("/payslip/") + endpoint::segment(payslipId, QStringLiteral("payslipId")) + u"/file";
    QCoro::Task<HttpResponse> call = endpoint::get(httpClient(), path);
    const HttpResponse response = co_await std::move(call);
    // Only the URL is returned; fetching the file itself is left to the caller, for example
    // through downloadToFile.
    co_return endpoint::requireUrl(response);
}

QCoro::Task<QList<ServiceEntry>> ApiService::fetchMyServices() {
    QCoro::Task<QList<ServiceEntry>> loading =
        endpoint::getList(httpClient(), QStringLiteral("/services"), serviceEntriesFromJsonBody);
    QList<ServiceEntry> records = co_await std::move(loading);
    co_return records;
}

QCoro::Task<> ApiService::createServiceEntry(ServiceEntryWrite entry) {
    const QCborMap body = entry.toJson();
    QCoro::Task<HttpResponse> call = endpoint::post(httpClient(), QStringLiteral("/services"), body);
    co_await std::move(call);
}

QCoro::Task<ServiceCatalogData> ApiService::fetchServiceCatalog() {
    // getObject expects a Map, so an answer without a JSON body fails as a TypeError naming Map.
    QCoro::Task<ServiceCatalogData> loading = endpoint::getObject(
        httpClient(), QStringLiteral("/services/types"), &ServiceCatalogData::fromJsonBody);
    ServiceCatalogData catalog = co_await std::move(loading);
    co_return catalog;
}

QCoro::Task<Company> ApiService::fetchMyCompany() {
    QCoro::Task<Company> loading =
        endpoint::getObject(httpClient(), QStringLiteral("/company"), companyFromJsonBody);
    Company company = co_await std::move(loading);
    co_return company;
}

QCoro::Task<Company> ApiService::saveCompanySettings(CompanySwitches switches) {
    const QCborMap body = switches.toJson();
    // The Company returned comes from the POST's answer, read with companyFromJsonBody, not from
    // the switches that were sent.
    QCoro::Task<Company> call =
        endpoint::postForObject(httpClient(), QStringLiteral("/company"), body, companyFromJsonBody);
    Company company = co_await std::move(call);
    co_return company;
}

} // namespace quorvel::app
