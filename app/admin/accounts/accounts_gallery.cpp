// The account page and its dialogs with fixture accounts.

#include "app/admin/accounts/account_admin_screen.h"
#include "app/admin/accounts/account_admin_state.h"
#include "app/admin/common/admin_filter_panel.h"
#include "app/core/model/errors.h"
#include "toolkit/navigation/navigator.h"
#include "tools/gallery/gallery_registry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>

#include <memory>

namespace {

using namespace quorvel;
using app::Account;
using app::UserScope;
using app::admin::AccountAdminScreen;
using app::admin::AccountServices;
using gallery::GalleryContext;

// Builds a fixture account. Its id ends in `n` zero-padded to twelve digits, its e-mail is
// "first.last" lower-cased at a fixed domain, and holidayDays is always 30.
Account person(int n, const char *first, const char *last, bool verified, QList<UserScope> scopes, qint64 bae,
               qint64 mask, QDate created, std::optional<QDate> onboard = std::nullopt) {
    Account a;
    a.id = QStringLiteral("0b6e2f4a-1c3d-4e5f-8a9b-%1").arg(n, 12, 10, QLatin1Char('0'));
    a.companyId = QStringLiteral("3f1c9a52-0c4e-4b8a-9e21-5a6b7c8d9e01");
    a.firstname = QString::fromUtf8(first);
    a.lastname = QString::fromUtf8(last);
    // toLower keeps non-ASCII letters, so "Schäfer" yields "daniel.schäfer@…" and the hyphenated
    // surname stays intact.
    a.email = (a.firstname + u'.' + a.lastname).toLower() + QStringLiteral("@nordwerk-netzservice.de");
    a.verified = verified;
    a.scopes = std::move(scopes);
    a.bae = bae;
    a.workingDays = mask;
    a.holidayDays = 30;
    // The creation time comes from `n`: hour 8 + n % 9 and minute n * 7 % 60. For example, n = 10
    // gives 09:10 on the given day.
    a.created = app::Instant::fromDateTime(QDateTime(created, QTime(8 + n % 9, (n * 7) % 60)));
    if (onboard)
        a.onboard = app::Instant::fromDateTime(onboard->startOfDay());
    return a;
}

// The twelve fixtures mix verified and unverified accounts and creation years 2022 to 2025. They
// hold zero to five scopes, so the "—" and "+N" chip cases both appear. Some have an onboard date,
// and several working-day masks are used.
QList<Account> fixtureAccounts() {
    using S = UserScope;
    return {
        person(1, "Katrin", "Vogel", true, {S::COMPANY_ADMIN, S::DESKTOP}, 0, 31, QDate(2023, 2, 14)),
        person(2, "Lukas", "Hoffmann", true, {S::TECHNICIAN}, 42, 31, QDate(2024, 9, 2), QDate(2024, 9, 15)),
        person(3, "Anna", "Richter", true,
               {S::BAE_MANAGE, S::HOLIDAY_MANAGE, S::SICK_MANAGE, S::SERVICES_MANAGE, S::DESKTOP}, 0, 31,
               QDate(2023, 6, 1)),
        person(4, "Stefan", "Braun", true, {S::PAYSLIP_MANAGE, S::ACCOUNT_MANAGE, S::DESKTOP}, 0, 31,
               QDate(2024, 1, 8)),
        person(5, "Daniel", "Schäfer", false, {S::SUB_MANAGE, S::DESKTOP}, 35, 63, QDate(2025, 3, 3)),
        person(6, "Tobias", "Krause", true, {S::TECHNICIAN}, 28, 31, QDate(2022, 11, 21)),
        person(7, "Mehmet", "Yılmaz", false, {S::TECHNICIAN}, 50, 97, QDate(2025, 4, 28), QDate(2025, 5, 5)),
        person(8, "Julia", "Neumann", true, {}, 0, 0, QDate(2024, 5, 17)),
        person(9, "Jonas", "Müller-Lüdenscheidt", true, {S::TECHNICIAN}, 45, 31, QDate(2025, 1, 13)),
        person(10, "Sophie", "Wagner", false, {S::TECHNICIAN, S::SICK}, 12, 21, QDate(2025, 6, 30)),
        person(11, "Felix", "Becker", true, {S::TECHNICIAN}, 38, 31, QDate(2023, 10, 9)),
        person(12, "Lea", "Schulz", true, {S::TECHNICIAN}, 40, 127, QDate(2024, 12, 1)),
    };
}

// Fetches answered at once: the first `good` with the fixture, every later one fails.
AccountServices services(QList<Account> accounts, int good = 1 << 30) {
    // The counter sits behind a shared_ptr, so every copy of fetchAccounts counts the same calls.
    auto calls = std::make_shared<int>(0);
    AccountServices s;
    s.fetchAccounts = [accounts, calls, good]() -> QCoro::Task<QList<Account>> {
        // The post-increment compares the count before this call. With good = 1 the first fetch
        // (count 0) succeeds and every later one throws. The default 1 << 30 is never reached in a
        // gallery run.
        if ((*calls)++ >= good)
            throw app::PlainError(QStringLiteral("Verbindung fehlgeschlagen"));
        // Each fetch hands back its own list built from the captured fixture.
        QList<Account> copy = accounts;
        co_return copy;
    };
    // Writes finish at once and change nothing, so a reload after saving shows the same fixture.
    s.createAccount = [](app::admin::AccountDraft) -> QCoro::Task<> {
        co_return;
    };
    s.updateAccount = [](QString, app::admin::AccountDraft) -> QCoro::Task<> {
        co_return;
    };
    s.setAccountStatus = [](QString, QString) -> QCoro::Task<> {
        co_return;
    };
    // The signed-in account has nothing set but the COMPANY_ADMIN scope.
    s.signedInAccount = []() {
        Account admin;
        admin.scopes = {UserScope::COMPANY_ADMIN};
        return std::optional<Account>(admin);
    };
    return s;
}

AccountAdminScreen *showPage(const GalleryContext &c, AccountServices s) {
    auto *page = new AccountAdminScreen(std::move(s));
    c.show(page);
    // Returns only after the first load has finished, so the picture shows its outcome rather than
    // the loading state.
    c.waitUntil([page]() { return !page->isLoading(); });
    return page;
}

// Lets the side panel finish its slide before the picture is taken.
void waitForSlide() {
    QElapsedTimer timer;
    timer.start();
    // Pumps events in 20 ms slices until 400 ms have passed, so animations advance while this
    // function blocks.
    while (timer.elapsed() < 400)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

QUORVEL_GALLERY_SCREEN(account_admin_loaded,
                       [](const GalleryContext &c) { showPage(c, services(fixtureAccounts())); });

QUORVEL_GALLERY_SCREEN(account_admin_empty, [](const GalleryContext &c) { showPage(c, services({})); });

QUORVEL_GALLERY_SCREEN(account_admin_failed, [](const GalleryContext &c) {
    // With good = 1 the load inside showPage succeeds; the second load below is the one whose
    // fetch throws, leaving the page in its failed state.
    AccountAdminScreen *page = showPage(c, services(fixtureAccounts(), 1));
    QCoro::Task<> reload = page->loadAccounts();
});

QUORVEL_GALLERY_SCREEN(account_admin_filtered, [](const GalleryContext &c) {
    AccountAdminScreen *page = showPage(c, services(fixtureAccounts()));
    // Technician scope plus year 2025 leaves Mehmet Yılmaz, Jonas Müller-Lüdenscheidt and Sophie
    // Wagner. Every fixture e-mail contains an "n" in its domain, so the search keeps all three.
    page->state()->toggleScope(UserScope::TECHNICIAN);
    page->state()->tapYearChip(QStringLiteral("2025"));
    page->state()->tapHeader(app::admin::kAccountBaeColumn);
    // The query goes in through the panel's search field, the same path a user's typing takes.
    page->filterPanel()->searchField()->setText(QStringLiteral("n"));
});

QUORVEL_GALLERY_SCREEN(account_edit_dialog, [](const GalleryContext &c) {
    AccountAdminScreen *page = showPage(c, services(fixtureAccounts()));
    // Index 1 is Lukas Hoffmann, a technician with an onboard date. The task is not awaited, so
    // the picture catches the dialog while it is open.
    QCoro::Task<> edit = page->editAccount(fixtureAccounts().at(1));
});

QUORVEL_GALLERY_SCREEN(account_create_dialog, [](const GalleryContext &c) {
    AccountAdminScreen *page = showPage(c, services(fixtureAccounts()));
    // Passing no account opens the dialog without a record to edit.
    QCoro::Task<> create = page->editAccount(std::nullopt);
});

QUORVEL_GALLERY_SCREEN(account_details_panel, [](const GalleryContext &c) {
    AccountAdminScreen *page = showPage(c, services(fixtureAccounts()));
    // Index 2 is Anna Richter, whose five scopes exceed the two shown chips.
    QCoro::Task<> details = page->showAccountDetails(fixtureAccounts().at(2));
    waitForSlide();
});

QUORVEL_GALLERY_SCREEN(account_status_dialog, [](const GalleryContext &c) {
    AccountAdminScreen *page = showPage(c, services(fixtureAccounts()));
    // Index 5 is Tobias Krause, a verified technician.
    QCoro::Task<> status = page->changeAccountStatus(fixtureAccounts().at(5));
});
