// The settings for a technician, a company admin of a sub-holder and a super
// administrator, with fixture data instead of a backend.

#include "app/core/api/api_service.h"
#include "app/settings/settings_screen.h"
#include "app/ui/admin_page_frame.h"
#include "tools/gallery/gallery_registry.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>

namespace {

using namespace quorvel;
using gallery::GalleryContext;

// One id shared by the account's companyId, the own company and each sub-company's subCompanyFrom,
// which ties the fixtures together.
const QString kCompanyId = QStringLiteral("7d3f1a52-0c4e-4b8a-9e21-5a6b7c8d9e01");

// Every fixture account shares one id, and its e-mail is built from the lowercased first and last
// name.
app::Account account(const QString &first, const QString &last, QList<app::UserScope> scopes) {
    app::Account a;
    a.id = QStringLiteral("0b6e2f4a-1c3d-4e5f-8a9b-000000000003");
    a.companyId = kCompanyId;
    a.firstname = first;
    a.lastname = last;
    a.email = first.toLower() + u'.' + last.toLower() + QStringLiteral("@nordwerk-netzservice.de");
    a.verified = true;
    a.scopes = std::move(scopes);
    a.created = app::Instant::fromDateTime(QDateTime(QDate(2024, 3, 4), QTime(9, 30)));
    a.holidayDays = 30;
    a.bae = 8;
    a.workingDays = 31;
    return a;
}

// Provision and ranking are switched on; payslip keeps the Company default.
app::Company company(const QString &type) {
    app::Company c;
    c.id = kCompanyId;
    c.name = QStringLiteral("Nordwerk Netzservice GmbH");
    c.type = type;
    c.provision = true;
    c.ranking = true;
    return c;
}

// Each sub-company points at the shared company id; `active` sets subActive, which differs between
// the two fixtures.
app::Company subCompany(const QString &id, const QString &name, bool active) {
    app::Company c;
    c.id = id;
    c.name = name;
    c.subCompanyFrom = kCompanyId;
    c.subActive = active;
    return c;
}

// Scrolls the screen so that the company section starts at the top.
void scrollToCompany(QWidget *page) {
    // Lets pending layout run so the section's position is final before it is mapped.
    QCoreApplication::processEvents();
    auto *scroll = page->findChild<QScrollArea *>(QStringLiteral("settingsScroll"));
    auto *section = page->findChild<QWidget *>(QStringLiteral("settingsCompanySection"));
    if (scroll && section)
        scroll->verticalScrollBar()->setValue(section->mapTo(scroll->widget(), QPoint(0, 0)).y() - 16);
}

// COMPANY_ADMIN with DESKTOP gives the company section and the feature switches but no layout
// switch (no TECHNICIAN), and the SUB_HOLDER type makes subCompanyCardForm choose the sub-company
// list.
QWidget *companyAdminOfSubHolder(app::ApiService &api) {
    app::Account a = account(QStringLiteral("Markus"), QStringLiteral("Weber"),
                             {app::UserScope::COMPANY_ADMIN, app::UserScope::DESKTOP});
    a.onboard = app::Instant::fromDateTime(QDate(2024, 4, 1).startOfDay());
    api.currentAccount().set(a);
    api.preferDesktopMode().set(true);
    return new app::AdminPageFrame(QStringLiteral("Einstellungen"),
                                   app::SettingsScreen::withCompanyData(
                                       api, company(QStringLiteral("SUB_HOLDER")),
                                       {subCompany(QStringLiteral("c2a9e0f1-5b7d-4c3e-8f10-1a2b3c4d5e6f"),
                                                   QStringLiteral("Elbtal Montage GmbH"), true),
                                        subCompany(QStringLiteral("d4b8f2e3-6c1a-4d5f-9e21-2b3c4d5e6f70"),
                                                   QStringLiteral("Havelkabel Service KG"), false)}));
}

// SUPER_ADMIN shows the company section without feature switches, because COMPANY_ADMIN is
// missing.
QWidget *superAdministrator(app::ApiService &api) {
    app::Account a = account(QStringLiteral("Katharina"), QStringLiteral("Schulze"),
                             {app::UserScope::SUPER_ADMIN, app::UserScope::DESKTOP});
    api.currentAccount().set(a);
    api.preferDesktopMode().set(true);
    app::Company own = company(QStringLiteral("NORMAL"));
    // A non-empty subCompanyFrom marks the own company as a sub-company, which subCompanyCardForm
    // checks together with subActive.
    own.subCompanyFrom = QStringLiteral("a1b2c3d4-0000-4000-8000-000000000042");
    return new app::AdminPageFrame(QStringLiteral("Einstellungen"),
                                   app::SettingsScreen::withCompanyData(api, own, {}));
}

} // namespace

QUORVEL_GALLERY_SCREEN(settings_technician, [](const GalleryContext &c) {
    app::Account a =
        account(QStringLiteral("Lukas"), QStringLiteral("Hoffmann"), {app::UserScope::TECHNICIAN});
    a.verified = false;
    // Bit mask 27 for weekdayMaskText; verified false makes the e-mail row read "Ausstehend".
    a.workingDays = 1 | 2 | 8 | 16;
    c.api().currentAccount().set(a);
    // With only TECHNICIAN the company section stays hidden.
    c.show(app::SettingsScreen::withCompanyData(c.api(), company(QStringLiteral("NORMAL")), {}));
});

QUORVEL_GALLERY_SCREEN(settings_company_admin_sub_holder,
                       [](const GalleryContext &c) { c.show(companyAdminOfSubHolder(c.api())); });

QUORVEL_GALLERY_SCREEN(settings_company_admin_sub_holder_company, [](const GalleryContext &c) {
    QWidget *page = companyAdminOfSubHolder(c.api());
    c.show(page);
    // Scrolls only after show, once the page has a layout to map positions in.
    scrollToCompany(page);
});

QUORVEL_GALLERY_SCREEN(settings_super_admin,
                       [](const GalleryContext &c) { c.show(superAdministrator(c.api())); });

QUORVEL_GALLERY_SCREEN(settings_super_admin_company, [](const GalleryContext &c) {
    QWidget *page = superAdministrator(c.api());
    c.show(page);
    scrollToCompany(page);
});
