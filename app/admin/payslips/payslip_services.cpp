/*
 * Builds the page's service hooks from the ApiService and platform helpers. The API hooks capture
 * api by reference, so api must outlive the returned PayslipServices. The platform hooks are free
 * coroutines that create their helper locally and keep it alive across the co_await.
 */
#include "app/admin/payslips/payslip_services.h"

#include "app/core/api/api_service.h"
#include "app/core/api/document_download.h"
#include "app/core/cache/offline_cache.h"
#include "app/core/platform/url_launcher.h"

#include <QUrl>

namespace quorvel::app::admin {

namespace {

// Each owns its platform half for the whole call.
QCoro::Task<bool> loadSkip() {
    const OfflineCache cache;
    const bool skip = co_await cache.loadSkipPayslipConfidential();
    co_return skip;
}

QCoro::Task<> storeSkip() {
    const OfflineCache cache;
    // Only ever sets the flag; no hook here clears it again.
    co_await cache.setSkipPayslipConfidential();
}

QCoro::Task<bool> openWithSystem(QString path) {
    const UrlLauncher launcher;
    const bool opened = co_await launcher.launch(QUrl::fromLocalFile(path));
    co_return opened;
}

QCoro::Task<std::optional<PickedFile>> choosePdf(bool panel) {
    const FilePicker picker;
    // The panel flag picks openPdfPanel over pickPdf; the two hooks below differ only in it.
    QCoro::Task<std::optional<PickedFile>> choosing = panel ? picker.openPdfPanel() : picker.pickPdf();
    std::optional<PickedFile> file = co_await std::move(choosing);
    co_return file;
}

} // namespace

PayslipServices apiPayslipServices(ApiService &api) {
    PayslipServices s;
    // Every API hook captures api by reference and moves its arguments into the call.
    s.fetchPayslips = [&api]() {
        return api.fetchAdminPayslips();
    };
    s.fetchAccounts = [&api]() {
        return api.fetchAccounts();
    };
    s.loadSkipConfidential = &loadSkip;
    s.storeSkipConfidential = &storeSkip;
    s.fetchFileUrl = [&api](QString id) {
        return api.fetchAdminPayslipFileUrl(std::move(id));
    };
    s.download = [&api](QString folder, QString name, QString url) {
        return downloadIntoDirectory(api, std::move(folder), std::move(name), std::move(url));
    };
    s.openFile = &openWithSystem;
    s.createPayslip = [&api](PayslipWrite payslip) {
        return api.createPayslip(std::move(payslip));
    };
    s.uploadPdf = [&api](QByteArray bytes, QString id, QString suffix) {
        return api.uploadPayslipPdf(std::move(bytes), std::move(id), std::move(suffix));
    };
    s.pickPdf = []() {
        return choosePdf(false);
    };
    s.openPdfPanel = []() {
        return choosePdf(true);
    };
    return s;
}

} // namespace quorvel::app::admin
