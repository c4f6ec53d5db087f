#pragma once

#include "app/core/model/account.h"
#include "app/core/platform/file_picker.h"
#include "app/core/records/payslip.h"
#include "app/core/records/writes.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace quorvel::app {
class ApiService;
}

namespace quorvel::app::admin {

// What the payslip page and its upload dialog ask of the backend, the
// secure store and the platform, as callables, so tests and the gallery hand
// in their own.
struct PayslipServices {
    std::function<QCoro::Task<QList<Payslip>>()> fetchPayslips;
    std::function<QCoro::Task<QList<Account>>()> fetchAccounts;
    // The confidentiality notice's "nicht mehr anzeigen".
    std::function<QCoro::Task<bool>()> loadSkipConfidential;
    std::function<QCoro::Task<>()> storeSkipConfidential;
    // Opening a payslip: its download address, the download into a folder
    // under a name (the file's path), and the system's default application.
    std::function<QCoro::Task<QString>(QString payslipId)> fetchFileUrl;
    std::function<QCoro::Task<QString>(QString folder, QString name, QString url)> download;
    std::function<QCoro::Task<bool>(QString path)> openFile;
    // The upload: the record (its id), then the PDF to its address.
    std::function<QCoro::Task<QString>(PayslipWrite payslip)> createPayslip;
    std::function<QCoro::Task<>(QByteArray bytes, QString payslipId, QString suffix)> uploadPdf;
    // The file picker and the system's file-open panel; none when cancelled.
    std::function<QCoro::Task<std::optional<PickedFile>>()> pickPdf;
    std::function<QCoro::Task<std::optional<PickedFile>>()> openPdfPanel;
};

// The services over the application's ApiService (which outlives every
// page), the secure store and the platform halves.
PayslipServices apiPayslipServices(ApiService &api);

} // namespace quorvel::app::admin
