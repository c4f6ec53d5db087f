/*
 * Adapts ApiService to the SickAdminServices callables the sick-note page uses: a joined fetch of
 * notes and accounts, the note update, and the certificate download. The callables hold a
 * reference to the ApiService, so it must outlive every copy of them.
 */
#include "app/admin/sick_notes/sick_admin_services.h"

#include "app/core/api/api_service.h"
#include "app/core/api/joined_calls.h"

#include <exception>

namespace quorvel::app::admin {

namespace {

// Both requests run at once; the load fails when either does, once both ended.
QCoro::Task<SickAdminData> fetchSickAdminData(ApiService &api) {
    // Both calls are created before either is awaited, so both requests are in flight together.
    QCoro::Task<QList<SickNote>> notesCall = api.fetchAdminSickNotes();
    QCoro::Task<QList<Account>> accountsCall = api.fetchAccounts();
    SickAdminData data;
    std::exception_ptr failure;
    // Each awaitJoined fills its part of data and records an error in the shared failure slot.
    QCoro::Task<> notes = awaitJoined(std::move(notesCall), data.notes, failure);
    co_await std::move(notes);
    QCoro::Task<> accounts = awaitJoined(std::move(accountsCall), data.accounts, failure);
    co_await std::move(accounts);
    // A failure is thrown only after both calls have finished.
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
    services.updateSickNote = [&api](QString id, SickNoteUpdate update) {
        return api.updateAdminSickNote(std::move(id), std::move(update));
    };
    // The certificate download does not go through the ApiService.
    services.fetchCertificate = [](QString address) {
        return fetchCertificateImage(std::move(address));
    };
    return services;
}

} // namespace quorvel::app::admin
