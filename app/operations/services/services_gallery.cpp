// The service management page and its status dialog with fixture entries.

#include "app/core/model/errors.h"
#include "app/operations/services/service_admin_screen.h"
#include "app/operations/services/service_admin_state.h"
#include "app/operations/services/service_filter_bar.h"
#include "app/operations/services/technician_list_model.h"
#include "app/operations/services/technician_list_view.h"
#include "toolkit/core/clock.h"
#include "tools/gallery/gallery_registry.h"

#include <QCborArray>
#include <QCborMap>
#include <QCoreApplication>
#include <QLineEdit>

#include <memory>

namespace {

using namespace quorvel;
using app::Account;
using app::ServiceCatalogData;
using app::ServiceEntry;
using app::services::ServiceAdminScreen;
using app::services::ServiceAdminServices;
using gallery::GalleryContext;

// Builds an account whose id ends in `n` as twelve zero-padded decimal digits. For example, n = 3
// gives the tail 000000000003, so different numbers give different ids.
Account person(int n, const char *first, const char *last) {
    Account a;
    a.id = QStringLiteral("0b6e2f4a-1c3d-4e5f-8a9b-%1").arg(n, 12, 10, QLatin1Char('0'));
    a.firstname = QString::fromUtf8(first);
    a.lastname = QString::fromUtf8(last);
    return a;
}

// Six accounts. Their names include non-ASCII letters, a long hyphenated surname and an
// all-lowercase one.
QList<Account> fixtureAccounts() {
    return {person(1, "Lukas", "Hoffmann"),
            person(2, "Anna", "Richter"),
            person(3, "Jonas", "Müller-Lüdenscheidt"),
            person(4, "Mehmet", "Yılmaz"),
            person(5, "Sophie", "Wagner"),
            person(6, "felix", "becker")};
}

// Two hardware types and one service type. HW_UNKNOWN_X1, which fixtureEntries also uses, is not
// in this catalog.
ServiceCatalogData fixtureCatalog() {
    QCborMap catalog;
    catalog.insert(QStringLiteral("hardware"),
                   QCborArray{QCborMap{{QStringLiteral("type"), QStringLiteral("HW_ROUTER_GR700")},
                                       {QStringLiteral("name"), QStringLiteral("Glasfaser-Router GR-700")}},
                              QCborMap{{QStringLiteral("type"), QStringLiteral("HW_REPEATER_WR300")},
                                       {QStringLiteral("name"), QStringLiteral("WLAN-Repeater WR-300")}}});
    catalog.insert(
        QStringLiteral("service"),
        QCborArray{QCborMap{{QStringLiteral("type"), QStringLiteral("SRV_INSTALL_FTTH")},
                            {QStringLiteral("name"), QStringLiteral("Erstinstallation Glasfaser")}}});
    return ServiceCatalogData::fromJson(catalog);
}

// Twenty-six entries, each derived from its index i. Example for i = 13: id "113", task "40001234"
// followed by 5481, and type SRV_INSTALL_FTTH (13 % 4 = 1). It has serial SN4711A10169, is express
// (13 % 6 = 1), and belongs to the second account. It was created on the 14th of this month at
// 12:31, has status "approved" and amount 12.5 + 9.75 = 22.25.
QList<ServiceEntry> fixtureEntries() {
    const QDate today = toolkit::Clock::today();
    const QDate first(today.year(), today.month(), 1);
    const QStringList types{QStringLiteral("HW_ROUTER_GR700"), QStringLiteral("SRV_INSTALL_FTTH"),
                            QStringLiteral("HW_REPEATER_WR300"), QStringLiteral("HW_UNKNOWN_X1")};
    const QStringList states{QStringLiteral("APPROVED"), QStringLiteral("PENDING"),
                             QStringLiteral("REJECTED"), QStringLiteral("approved"), QStringLiteral("NEW")};
    const QList<Account> accounts = fixtureAccounts();
    QList<ServiceEntry> entries;
    for (int i = 0; i < 26; ++i) {
        ServiceEntry e;
        e.id = QString::number(100 + i);
        e.taskId = QStringLiteral("40001234%1").arg(5000 + i * 37);
        e.type = types.at(i % types.size());
        // Every fifth entry, from i = 2 on, carries "-" as its serial.
        e.serial = i % 5 == 2 ? QStringLiteral("-") : QStringLiteral("SN4711A%1").arg(10000 + i * 13);
        e.express = i % 6 == 1;
        // Two entries of a former technician, whose account is gone.
        e.accountId = i % 13 == 12 ? QStringLiteral("removed-account") : accounts.at(i % accounts.size()).id;
        // Day i of the current month, counted from the first, at hours 8 to 16 and minutes spread
        // by i × 7 mod 60.
        const int day = std::min(i % 27, first.daysInMonth() - 1);
        e.created = app::Instant::fromDateTime(QDateTime(first.addDays(day), QTime(8 + i % 9, (i * 7) % 60)));
        // The statuses cycle through five values, including a lowercase "approved" and "NEW",
        // besides the three upper-case ones.
        e.status = states.at(i % states.size());
        // Amounts cycle with i % 4 through 12.5, 22.25, 32.0 and 41.75.
        if (i % accounts.size() != 4) // Sophie's entries carry no amounts
            e.amount = 12.5 + (i % 4) * 9.75;
        entries.append(e);
    }
    return entries;
}

// All calls of one service set share one counter through the shared_ptr, even when the lambda is
// copied. fetchServices succeeds for the first `good` calls and throws "Verbindung fehlgeschlagen"
// after that. The default of 2^30 keeps every realistic call succeeding. The other services always
// answer with the fixtures or do nothing.
ServiceAdminServices services(QList<ServiceEntry> entries, int good = 1 << 30) {
    auto calls = std::make_shared<int>(0);
    ServiceAdminServices s;
    s.fetchServices = [entries, calls, good]() -> QCoro::Task<QList<ServiceEntry>> {
        // The comparison uses the value before the increment. With good = 1, call 0 passes (0 >= 1
        // is false) and call 1 throws.
        if ((*calls)++ >= good)
            throw app::PlainError(QStringLiteral("Verbindung fehlgeschlagen"));
        QList<ServiceEntry> copy = entries;
        co_return copy;
    };
    s.fetchAccounts = []() -> QCoro::Task<QList<Account>> {
        QList<Account> copy = fixtureAccounts();
        co_return copy;
    };
    s.loadCatalog = []() -> QCoro::Task<std::optional<ServiceCatalogData>> {
        co_return std::optional<ServiceCatalogData>(fixtureCatalog());
    };
    s.fetchCatalog = []() -> QCoro::Task<ServiceCatalogData> {
        co_return fixtureCatalog();
    };
    s.saveCatalog = [](ServiceCatalogData) -> QCoro::Task<> {
        co_return;
    };
    s.updateStatus = [](QString, QString) -> QCoro::Task<> {
        co_return;
    };
    return s;
}

// Runs the event loop at most ten times while the page is still loading. A load that needs more
// rounds is shown in its loading state.
ServiceAdminScreen *showPage(const GalleryContext &c, ServiceAdminServices s) {
    auto *page = new ServiceAdminScreen(std::move(s));
    c.show(page);
    // The fixture answers at once; let the load finish before the picture.
    for (int i = 0; i < 10 && page->state()->isLoading(); ++i)
        QCoreApplication::processEvents();
    return page;
}

} // namespace

QUORVEL_GALLERY_SCREEN(service_admin_collapsed,
                       [](const GalleryContext &c) { showPage(c, services(fixtureEntries())); });

QUORVEL_GALLERY_SCREEN(service_admin_expanded, [](const GalleryContext &c) {
    ServiceAdminScreen *page = showPage(c, services(fixtureEntries()));
    // Expands the second card, group index 1, which inserts its entry rows below its header.
    page->model()->setExpanded(1, true);
});

QUORVEL_GALLERY_SCREEN(service_admin_filtered_empty, [](const GalleryContext &c) {
    ServiceAdminScreen *page = showPage(c, services(fixtureEntries()));
    // Only rejected entries are kept, and a search text that none of the fixture names contains
    // then leaves nothing to show.
    page->state()->tapStatusChip(QStringLiteral("REJECTED"));
    page->filterBar()->searchField()->setText(QStringLiteral("niemand"));
});

QUORVEL_GALLERY_SCREEN(service_admin_failed, [](const GalleryContext &c) {
    // With good = 1 the load during showPage succeeds. The reload started here is the second fetch
    // and throws.
    ServiceAdminScreen *page = showPage(c, services(fixtureEntries(), 1));
    QCoro::Task<> reload = page->loadServiceAdminData();
});

QUORVEL_GALLERY_SCREEN(service_status_dialog, [](const GalleryContext &c) {
    ServiceAdminScreen *page = showPage(c, services(fixtureEntries()));
    // Opens the status dialog for the entry at i = 1: id "101", status PENDING, express.
    QCoro::Task<> dialog = page->showServiceStatusDialog(fixtureEntries().at(1));
});
