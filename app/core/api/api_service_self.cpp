// The endpoints of self-service: the signed-in user's own sick notes,
// vacation, payslips, service entries and company.

#include "app/core/api/api_service.h"

#include "app/core/api/endpoint_support.h"
#include "app/core/model/json_read.h"
#include "app/core/records/json_read.h"

namespace quorvel::app {

using endpoint::get;
using endpoint::post;

QCoro::Task<QList<SickNote>> ApiService::fetchMySickNotes() {
    QCoro::Task<QList<SickNote>> loading = endpoint::getList(QStringLiteral("/sick"), sickNotesFromJsonBody);
    QList<SickNote> records = co_await std::move(loading);
    co_return records;
}

QCoro::Task<HttpResponse> ApiService::createSickNote(QDateTime start, QDateTime end) {
    QCborMap body;
    body.insert(QStringLiteral("start"), endpoint::millis(start, QStringLiteral("start")));
    body.insert(QStringLiteral("end"), endpoint::millis(end, QStringLiteral("end")));
    QCoro::Task<HttpResponse> call = post(QStringLiteral("/sick"), body);
    HttpResponse response = co_await std::move(call);
    co_return response;
}

QCoro::Task<QString> ApiService::requestSickNoteUploadUrl(QString sickNoteId, QString suffix) {
    const QString path =
        QStringLiteral("/sick/") + endpoint::segment(sickNoteId, QStringLiteral("sickNoteId")) + u"/image";
    QCborMap body;
    body.insert(QStringLiteral("suffix"), suffix);
    QCoro::Task<HttpResponse> call = post(path, body);
    const HttpResponse response = co_await std::move(call);
    co_return endpoint::requireUrl(response);
}

QCoro::Task<> ApiService::uploadSickNoteImage(QByteArray bytes, QString contentType, QString sickNoteId,
                                              QString suffix) {
    QCoro::Task<QString> asking = requestSickNoteUploadUrl(sickNoteId, suffix);
    const QString url = co_await std::move(asking);
    QCoro::Task<> upload = uploadToUrl(std::move(bytes), contentType, url);
    co_await std::move(upload);
}

QCoro::Task<QList<VacationRequest>> ApiService::fetchMyVacations() {
    QCoro::Task<QList<VacationRequest>> loading =
        endpoint::getList(QStringLiteral("/holiday"), vacationRequestsFromJsonBody);
    QList<VacationRequest> records = co_await std::move(loading);
    co_return records;
}

QCoro::Task<QList<VacationRequest>> ApiService::fetchVacationsOfYear(int year) {
    QCoro::Task<QList<VacationRequest>> loading = endpoint::getList(
        QStringLiteral("/holiday/year/") + QString::number(year), vacationRequestsFromJsonBody);
    QList<VacationRequest> requests = co_await std::move(loading);
    co_return requests;
}

QCoro::Task<HttpResponse> ApiService::createVacationRequest(QDateTime start, QDateTime end, QString type) {
    QCborMap body;
    body.insert(QStringLiteral("start"), endpoint::millis(start, QStringLiteral("start")));
    body.insert(QStringLiteral("end"), endpoint::millis(end, QStringLiteral("end")));
    body.insert(QStringLiteral("type"), type);
    QCoro::Task<HttpResponse> call = post(QStringLiteral("/holiday"), body);
    HttpResponse response = co_await std::move(call);
    co_return response;
}

QCoro::Task<QList<QCborMap>> ApiService::fetchMyPayslips() {
    QCoro::Task<HttpResponse> call = get(QStringLiteral("/payslip"));
    const HttpResponse response = co_await std::move(call);
    co_return records::readList(endpoint::requireList(response),
                                [](const QCborMap &object) { return object; });
}

QCoro::Task<QString> ApiService::fetchPayslipFileUrl(QString payslipId) {
    const QString path =
        QStringLiteral("/payslip/") + endpoint::segment(payslipId, QStringLiteral("payslipId")) + u"/file";
    QCoro::Task<HttpResponse> call = get(path);
    const HttpResponse response = co_await std::move(call);
    co_return endpoint::requireUrl(response);
}

QCoro::Task<QList<ServiceEntry>> ApiService::fetchMyServices() {
    QCoro::Task<QList<ServiceEntry>> loading =
        endpoint::getList(QStringLiteral("/services"), serviceEntriesFromJsonBody);
    QList<ServiceEntry> records = co_await std::move(loading);
    co_return records;
}

QCoro::Task<HttpResponse> ApiService::createServiceEntry(bool express, std::optional<QString> note,
                                                         std::optional<QString> serial, QString taskId,
                                                         QString type) {
    QCborMap body;
    body.insert(QStringLiteral("taskId"), taskId);
    body.insert(QStringLiteral("type"), type);
    body.insert(QStringLiteral("serial"), serial.value_or(QString()));
    body.insert(QStringLiteral("note"), note.value_or(QString()));
    body.insert(QStringLiteral("express"), express);
    QCoro::Task<HttpResponse> call = post(QStringLiteral("/services"), body);
    HttpResponse response = co_await std::move(call);
    co_return response;
}

QCoro::Task<QCborMap> ApiService::fetchServiceCatalog() {
    QCoro::Task<HttpResponse> call = get(QStringLiteral("/services/types"));
    const HttpResponse response = co_await std::move(call);
    co_return json::requireMap(response.data, QStringLiteral("response"));
}

QCoro::Task<Company> ApiService::fetchMyCompany() {
    QCoro::Task<Company> loading = endpoint::getObject(QStringLiteral("/company"), companyFromJsonBody);
    Company company = co_await std::move(loading);
    co_return company;
}

QCoro::Task<Company> ApiService::saveCompanySettings(bool payslip, bool provision, bool ranking) {
    QCborMap body;
    body.insert(QStringLiteral("provision"), provision);
    body.insert(QStringLiteral("ranking"), ranking);
    body.insert(QStringLiteral("payslip"), payslip);
    QCoro::Task<Company> call =
        endpoint::postForObject(QStringLiteral("/company"), body, companyFromJsonBody);
    Company company = co_await std::move(call);
    co_return company;
}

} // namespace quorvel::app
