#pragma once

#include "app/admin/sick_notes/sick_admin_state.h"
#include "app/core/records/writes.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

namespace quorvel::app {
class ApiService;
}

namespace quorvel::app::admin {

// What the sick-note page and its dialogs ask of the backend, as callables,
// so tests and the gallery hand in their own.
struct SickAdminServices {
    // The notes and the accounts, asked for together.
    std::function<QCoro::Task<SickAdminData>()> fetchData;
    std::function<QCoro::Task<>(QString id, SickNoteUpdate update)> updateSickNote;
    // The bytes of a certificate photo at an address certificateImageFor accepted.
    std::function<QCoro::Task<QByteArray>(QString address)> fetchCertificate;
};

// The services over the application's ApiService, which outlives every page.
SickAdminServices apiSickAdminServices(ApiService &api);

} // namespace quorvel::app::admin
