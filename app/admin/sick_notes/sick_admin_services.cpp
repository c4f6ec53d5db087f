#include "app/admin/sick_notes/sick_admin_services.h"

#include "app/core/api/api_service.h"

#include <exception>

namespace quorvel::app::admin {

namespace {

// Both requests run at once; the load fails when either does, once both ended.
QCoro::Task<SickAdminData> fetchSickAdminData(ApiService &api) {
    QCoro::Task<QList<SickNote>> notesCall = api.fetchAdminSickNotes();
    QCoro::Task<QList<Account>> accountsCall = api.fetchAccounts();
    SickAdminData data;
    std::exception_ptr failure;
    try {
        QList<SickNote> notes = co_await std::move(notesCall);
        data.notes = std::move(notes);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        QList<Account> accounts = co_await std::move(accountsCall);
        data.accounts = std::move(accounts);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return data;
}

} // namespace

SickAdminServices apiSickAdminServices(ApiService &api) {
    SickAdminServices services;
    services.fetchData = [&api]() {
        return fetchSickAdminData(api);
    };
    services.updateSickNote = [&api](QString id, QString status, QDateTime start, QDateTime end) {
        return api.updateAdminSickNote(std::move(id), std::move(status), std::move(start), std::move(end));
    };
    services.fetchCertificate = [](QString address) {
        return fetchCertificateImage(std::move(address));
    };
    return services;
}

} // namespace quorvel::app::admin
