// The company page with fixture companies.

#include "app/admin/companies/company_admin_screen.h"
#include "app/admin/companies/company_admin_state.h"
#include "app/core/model/user_scope.h"
#include "tools/gallery/gallery_registry.h"

#include <QLineEdit>

namespace {

using namespace quorvel;
using app::Company;
using app::admin::CompanyAdminScreen;
using app::admin::CompanyServices;
using gallery::GalleryContext;

// Builds one fixture company: subHolder chooses the type "SUB_HOLDER" or "NORMAL", and a given
// creation date becomes an instant at 9:30 on that day; without a date `created` keeps its
// default.
Company company(const char *id, const char *name, bool subHolder, bool subActive, bool provision,
                bool ranking, bool payslip, std::optional<QDate> created) {
    Company c;
    c.id = QString::fromLatin1(id);
    c.name = QString::fromUtf8(name);
    c.type = subHolder ? QStringLiteral("SUB_HOLDER") : QStringLiteral("NORMAL");
    c.subActive = subActive;
    c.provision = provision;
    c.ranking = ranking;
    c.payslip = payslip;
    if (created)
        c.created = app::Instant::fromDateTime(QDateTime(*created, QTime(9, 30)));
    return c;
}

// Five companies with varied flags, one without a creation date, so the counters and tiles show
// differing values.
QList<Company> fixtureCompanies() {
    return {
        company("NW-1001", "Nordwerk Netzservice GmbH", true, false, true, true, true, QDate(2023, 2, 14)),
        company("SB-2040", "Süd-Bau Montage KG", false, true, true, false, true, QDate(2024, 6, 3)),
        company("EK-3310", "Elbkabel Technik GmbH & Co. KG", false, true, false, true, false,
                QDate(2024, 11, 20)),
        company("HN-4402", "Havelnetz Installationen", false, false, false, false, false, std::nullopt),
        company("RB-5120", "Rheinblick Glasfaser AG", false, false, true, true, true, QDate(2025, 3, 9)),
    };
}

// Stub services: fetchCompanies returns a copy of the captured list on each call, createCompany
// returns a company holding only the name, and the signed-in account carries the super-admin
// scope, or the company-admin scope when superAdmin is false.
CompanyServices services(QList<Company> companies, bool superAdmin = true) {
    CompanyServices s;
    s.fetchCompanies = [companies]() -> QCoro::Task<QList<Company>> {
        QList<Company> copy = companies;
        co_return copy;
    };
    s.createCompany = [](QString name) -> QCoro::Task<Company> {
        Company c;
        c.name = name;
        co_return c;
    };
    s.signedInAccount = [superAdmin]() {
        app::Account a;
        a.scopes = {superAdmin ? app::UserScope::SUPER_ADMIN : app::UserScope::COMPANY_ADMIN};
        return std::optional<app::Account>(a);
    };
    return s;
}

// Constructs the page with the given services and lets the gallery context show it.
CompanyAdminScreen *showPage(const GalleryContext &c, CompanyServices s) {
    auto *page = new CompanyAdminScreen(std::move(s));
    c.show(page);
    return page;
}

} // namespace

QUORVEL_GALLERY_SCREEN(company_admin_loaded,
                       [](const GalleryContext &c) { showPage(c, services(fixtureCompanies())); });

QUORVEL_GALLERY_SCREEN(company_admin_empty, [](const GalleryContext &c) {
    CompanyAdminScreen *page = showPage(c, services(fixtureCompanies()));
    // None of the fixture names or ids hold "xyz", so the filtered list is empty and the page
    // shows its empty state.
    page->searchField()->setText(QStringLiteral("xyz"));
});

QUORVEL_GALLERY_SCREEN(company_admin_denied,
                       [](const GalleryContext &c) { showPage(c, services(fixtureCompanies(), false)); });

QUORVEL_GALLERY_SCREEN(company_create_dialog, [](const GalleryContext &c) {
    CompanyAdminScreen *page = showPage(c, services(fixtureCompanies()));
    // The flow starts at once and runs up to its wait on the dialog, so the page is captured with
    // the creation dialog open.
    QCoro::Task<> flow = page->createCompanyFlow();
});
