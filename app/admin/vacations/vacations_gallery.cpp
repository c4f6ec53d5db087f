// The vacation page and its dialogs with fixture requests around today.

#include "app/admin/common/admin_filter_panel.h"
#include "app/admin/vacations/vacation_admin_screen.h"
#include "app/admin/vacations/vacation_admin_state.h"
#include "app/core/model/errors.h"
#include "toolkit/core/clock.h"
#include "tools/gallery/gallery_registry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>

#include <memory>

namespace {

using namespace quorvel;
using app::Account;
using app::VacationRequest;
using app::admin::VacationAdminScreen;
using app::admin::VacationServices;
using gallery::GalleryContext;

// Builds an id from n, zero-padded to 12 decimal digits, so the accounts and requests below can
// refer to the same account by the same number.
QString accountId(int n) {
    return QStringLiteral("0b6e2f4a-1c3d-4e5f-8a9b-%1").arg(n, 12, 10, QLatin1Char('0'));
}

Account person(int n, const char *first, const char *last) {
    Account a;
    a.id = accountId(n);
    a.firstname = QString::fromUtf8(first);
    a.lastname = QString::fromUtf8(last);
    return a;
}

QList<Account> fixtureAccounts() {
    // Account numbers 2, 6, 7, 9, 10 and 11; some requests below use those numbers, others do not.
    return {person(2, "Lukas", "Hoffmann"), person(6, "Tobias", "Krause"),
            person(7, "Mehmet", "Yılmaz"),  person(9, "Jonas", "Müller-Lüdenscheidt"),
            person(10, "Sophie", "Wagner"), person(11, "Felix", "Becker")};
}

// Days from today; the end at 23:59:59 as the request form sends it.
VacationRequest request(int n, std::optional<QString> account, int fromDay, int toDay, const char *type,
                        const char *status) {
    // Days count from today, so fixture 1 (from -3 to +4) always surrounds the current date.
    const QDate today = toolkit::Clock::today();
    VacationRequest r;
    r.id = QStringLiteral("v-%1").arg(n);
    r.accountId = std::move(account);
    // The start is the local start of its day.
    r.start = app::Instant::fromDateTime(today.addDays(fromDay).startOfDay());
    r.end = app::Instant::fromDateTime(QDateTime(today.addDays(toDay), QTime(23, 59, 59)));
    r.type = QString::fromUtf8(type);
    r.status = QString::fromUtf8(status);
    return r;
}

QList<VacationRequest> fixtureRequests() {
    // Covers awkward inputs: a lower-case status ("new"), a type outside the options ("Urlaub"), a
    // request without an account, an account id that no fixture account has ("9f2c"), and a
    // request more than a year back, which adds an older year chip.
    return {
        request(1, accountId(2), -3, 4, "NORMAL", "APPROVED"),
        request(2, accountId(6), 12, 23, "NORMAL", "PENDING"),
        request(3, accountId(7), 30, 30, "SPECIAL", "new"),
        request(4, accountId(9), -40, -36, "NORMAL", "REJECTED"),
        request(5, accountId(10), 60, 74, "UNPAID", "NEW"),
        request(6, accountId(11), -1, 0, "Urlaub", "APPROVED"),
        request(7, std::nullopt, -200, -190, "NORMAL", "APPROVED"),
        request(8, QStringLiteral("9f2c"), 90, 94, "SPECIAL", "PENDING"),
        request(9, accountId(2), -380, -370, "NORMAL", "APPROVED"),
    };
}

// Fetches answered at once: the first `good` with the fixture, every later one fails.
VacationServices services(QList<VacationRequest> requests, int good = 1 << 30) {
    // The shared counter is held by every copy of the callable, so they all count the same
    // fetches.
    auto calls = std::make_shared<int>(0);
    VacationServices s;
    s.fetchVacations = [requests, calls, good]() -> QCoro::Task<QList<VacationRequest>> {
        // Calls are numbered from 0. With good = 1 the first fetch succeeds and every later one
        // throws; the default allows 1 << 30 successful fetches.
        if ((*calls)++ >= good)
            throw app::PlainError(QStringLiteral("Verbindung fehlgeschlagen"));
        QList<VacationRequest> copy = requests;
        co_return copy;
    };
    // Accounts always come back, so only the vacation fetch can fail.
    s.fetchAccounts = []() -> QCoro::Task<QList<Account>> {
        QList<Account> accounts = fixtureAccounts();
        co_return accounts;
    };
    // Updates succeed and change nothing.
    s.updateVacation = [](QString, app::VacationUpdate) -> QCoro::Task<> {
        co_return;
    };
    return s;
}

// Each load waits before it asks: let it end before the picture is taken.
void waitForLoad(const VacationAdminScreen *page) {
    QElapsedTimer timer;
    timer.start();
    // Runs events for at least 150 ms, then until loading ends, but for no more than one second,
    // so a load that never finishes does not hang the gallery.
    while (timer.elapsed() < 1000 && (page->isLoading() || timer.elapsed() < 150))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

VacationAdminScreen *showPage(const GalleryContext &c, VacationServices s) {
    auto *page = new VacationAdminScreen(std::move(s));
    c.show(page);
    waitForLoad(page);
    return page;
}

qsizetype firstRow(const VacationAdminScreen *page) {
    // The index position of the first row shown, after the load's sort and filters.
    return page->model()->positionAt(0);
}

} // namespace

QUORVEL_GALLERY_SCREEN(vacation_admin_loaded,
                       [](const GalleryContext &c) { showPage(c, services(fixtureRequests())); });

QUORVEL_GALLERY_SCREEN(vacation_admin_empty, [](const GalleryContext &c) { showPage(c, services({})); });

QUORVEL_GALLERY_SCREEN(vacation_admin_failed, [](const GalleryContext &c) {
    // The initial load uses the single good fetch, so the explicit reload below meets the failing
    // one.
    VacationAdminScreen *page = showPage(c, services(fixtureRequests(), 1));
    // The task is held in a local to the end of the lambda while waitForLoad runs the events.
    QCoro::Task<> reload = page->loadVacationAdminData();
    waitForLoad(page);
});

QUORVEL_GALLERY_SCREEN(vacation_admin_filtered, [](const GalleryContext &c) {
    VacationAdminScreen *page = showPage(c, services(fixtureRequests()));
    // Applied in order: the NEW status chip, the open-only toggle, a sort by type, and the search
    // text "e".
    page->state()->tapStatusChip(QStringLiteral("NEW"));
    page->state()->toggleOpenOnly();
    page->state()->tapHeader(app::admin::kVacationTypeColumn);
    page->filterPanel()->searchField()->setText(QStringLiteral("e"));
});

QUORVEL_GALLERY_SCREEN(vacation_details_dialog, [](const GalleryContext &c) {
    VacationAdminScreen *page = showPage(c, services(fixtureRequests()));
    // Opens the details of the request shown in the first row.
    QCoro::Task<> details = page->showVacationDetails(firstRow(page));
});

QUORVEL_GALLERY_SCREEN(vacation_edit_dialog, [](const GalleryContext &c) {
    VacationAdminScreen *page = showPage(c, services(fixtureRequests()));
    QCoro::Task<> edit = page->editVacation(firstRow(page));
});
