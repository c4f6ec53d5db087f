// The composition root's table of screens: every entry is filled, each name
// gives the screen of its area, a name nobody registered gives an empty page
// instead of a crash, and each admin shell page is both a screen and an
// entry of the navigation.

#include "app/core/api/api_service.h"
#include "app/core/platform/platform.h"
#include "app/root/app_screens.h"
#include "app/shells/admin_nav_items.h"
#include "app/ui/admin_page_frame.h"
#include "app/ui/admin_pages.h"
#include "app/ui/screen_table.h"
#include "devserver/dev_data.h"
#include "tests/support/api_backend.h"
#include "tests/support/await.h"
#include "tests/support/shell_fixture.h"
#include "toolkit/navigation/navigator.h"

#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace quorvel;
using app::Screen;

// Lets Screen serve as a column type in data-driven rows.
Q_DECLARE_METATYPE(app::Screen)

class TestAppScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyEntryIsFilled() {
        app::ApiService api;
        // Fills the global table of screens and flows from a bare ApiService, without any
        // signed-in account.
        app::registerAppScreens(api);
        // Every Screen value below screenCount and every Flow below flowCount needs a factory or
        // runner. A failure prints the index that is missing.
        for (int i = 0; i < app::screenCount; ++i)
            QVERIFY2(app::hasScreenFactory(Screen(i)), qPrintable(QString::number(i)));
        for (int i = 0; i < app::flowCount; ++i)
            QVERIFY2(app::hasFlowRunner(app::Flow(i)), qPrintable(QString::number(i)));
    }

    void namesGiveTheirScreens_data() {
        QTest::addColumn<Screen>("screen");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("title"); // of an administration page not built yet
        const QString none;
        // Each row maps a screen to the fully qualified class name that the page's meta-object
        // reports.
        QTest::newRow("LoginLanding")
            << Screen::LoginLanding << QStringLiteral("quorvel::app::LoginLandingScreen") << none;
        QTest::newRow("AdminShell") << Screen::AdminShell << QStringLiteral("quorvel::app::AdminShell")
                                    << none;
        QTest::newRow("MainShell") << Screen::MainShell << QStringLiteral("quorvel::app::MainShell") << none;
        QTest::newRow("EmployeeDashboard")
            << Screen::EmployeeDashboard << QStringLiteral("quorvel::app::DashboardScreen") << none;
        QTest::newRow("Settings") << Screen::Settings << QStringLiteral("quorvel::app::SettingsScreen")
                                  << none;
        QTest::newRow("Payslips") << Screen::Payslips << QStringLiteral("quorvel::app::PayslipScreen")
                                  << none;
        QTest::newRow("SickNotes") << Screen::SickNotes << QStringLiteral("quorvel::app::MySickNotesScreen")
                                   << none;
        QTest::newRow("VacationPlanner")
            << Screen::VacationPlanner << QStringLiteral("quorvel::app::VacationPlannerScreen") << none;
        QTest::newRow("ServiceEntry")
            << Screen::ServiceEntry << QStringLiteral("quorvel::app::ServiceEntryScreen") << none;
        QTest::newRow("SerialScanner")
            << Screen::SerialScanner << QStringLiteral("quorvel::app::ScannerScreen") << none;
        QTest::newRow("AccountAdmin")
            << Screen::AccountAdmin << QStringLiteral("quorvel::app::admin::AccountAdminScreen") << none;
        QTest::newRow("ServiceAdmin")
            << Screen::ServiceAdmin << QStringLiteral("quorvel::app::services::ServiceAdminScreen") << none;
        QTest::newRow("SickAdmin") << Screen::SickAdmin
                                   << QStringLiteral("quorvel::app::admin::SickAdminScreen") << none;
        QTest::newRow("VacationAdmin")
            << Screen::VacationAdmin << QStringLiteral("quorvel::app::admin::VacationAdminScreen") << none;
        QTest::newRow("MyServices") << Screen::MyServices << QStringLiteral("quorvel::app::MyServicesScreen")
                                    << none;
        QTest::newRow("TeamOverview")
            << Screen::TeamOverview << QStringLiteral("quorvel::app::overview::TeamOverviewScreen") << none;
        QTest::newRow("Calendar") << Screen::Calendar << QStringLiteral("quorvel::app::CalendarScreen")
                                  << none;
        QTest::newRow("PayslipAdmin")
            << Screen::PayslipAdmin << QStringLiteral("quorvel::app::admin::PayslipAdminScreen") << none;
        QTest::newRow("CompanyAdmin")
            << Screen::CompanyAdmin << QStringLiteral("quorvel::app::admin::CompanyAdminScreen") << none;
    }

    void namesGiveTheirScreens() {
        QFETCH(Screen, screen);
        QFETCH(QString, className);
        QFETCH(QString, title);
        // Each row gets its own backend and shell window, with a technician signed in and the
        // account loaded, so the screen builds against real data.
        test::ApiBackend backend;
        app::Platform::install(backend.hub.appSide());
        backend.signInAs(QString::fromLatin1(devserver::seed::kTechnicianId));
        test::await(backend.api.fetchMe());
        test::ShellWindow window(QSize(1280, 900), backend.api);

        QWidget *page = app::createScreen(screen);
        // The class name comes from the Qt meta-object, so it includes the namespaces.
        QCOMPARE(QString::fromLatin1(page->metaObject()->className()), className);
        // The AdminPageFrame title is compared only when the row gives a title.
        if (!title.isEmpty())
            QCOMPARE(qobject_cast<app::AdminPageFrame *>(page)->title(), title);
        // Showing the page in the shell window places it in a real window.
        window.show(page);
    }

    void adminPagesAreScreensAndEntries_data() {
        QTest::addColumn<bool>("superAdmin");
        QTest::newRow("super admin") << true;
        QTest::newRow("others") << false;
    }

    // Each page of the admin shell is declared once: the table of screens
    // builds it under its name, and its entry in the navigation, under its
    // label, builds the same page; only the companies page is left out of
    // the navigation without SUPER_ADMIN.
    void adminPagesAreScreensAndEntries() {
        QFETCH(bool, superAdmin);
        test::ApiBackend backend;
        app::Platform::install(backend.hub.appSide());
        // The signed-in account is always the super admin. The row flag only chooses which list of
        // navigation items adminNavItems returns.
        backend.signInAs(QString::fromLatin1(devserver::seed::kSuperAdminId));
        test::await(backend.api.fetchMe());
        test::ShellWindow window(QSize(1280, 900), backend.api);

        // adminPages declares each admin page once, and the loop below compares every entry
        // against both the table and the navigation.
        const QList<app::AdminPage> &pages = app::adminPages();
        QVERIFY(!pages.isEmpty());
        QList<app::AdminNavItem> items = app::adminNavItems(superAdmin);
        // The last item, Einstellungen, has no admin page. It is removed first so that the
        // remaining items match the pages one to one.
        QCOMPARE(items.takeLast().label, QStringLiteral("Einstellungen"));
        QList<Screen> screens;
        // Advances only for pages that appear in the navigation, so items and pages can be paired
        // in order.
        qsizetype item = 0;
        for (const app::AdminPage &page : pages) {
            // No screen may be declared by two pages.
            QVERIFY2(!screens.contains(page.screen), qPrintable(page.label));
            screens.append(page.screen);
            // Exactly the CompanyAdmin page needs SuperAdmin access, and no other page does.
            QCOMPARE(page.access == app::AdminPageAccess::SuperAdmin, page.screen == Screen::CompanyAdmin);
            QVERIFY2(app::hasScreenFactory(page.screen), qPrintable(page.label));
            // Every page is built from the table and shown, including CompanyAdmin for non-super
            // admins.
            QWidget *fromTable = app::createScreen(page.screen);
            window.show(fromTable);
            const QString className = QString::fromLatin1(fromTable->metaObject()->className());
            // Without the super-admin flag, a SuperAdmin page has no navigation entry, so the item
            // index does not advance.
            if (page.access == app::AdminPageAccess::SuperAdmin && !superAdmin)
                continue;
            QVERIFY2(item < items.size(), qPrintable(page.label));
            const app::AdminNavItem &entry = items.at(item++);
            QCOMPARE(entry.label, page.label);
            QCOMPARE(entry.icon, page.icon);
            QCOMPARE(entry.selectedIcon, page.selectedIcon);
            // The entry's own builder must give a page of the same class as the table.
            QWidget *fromEntry = entry.buildPage();
            window.show(fromEntry);
            QCOMPARE(QString::fromLatin1(fromEntry->metaObject()->className()), className);
        }
        // Every remaining item was matched to a page.
        QCOMPARE(item, items.size());
        QVERIFY(screens.contains(Screen::CompanyAdmin));
    }

    void missingEntryGivesAnEmptyPage() {
        app::ApiService api;
        app::registerAppScreens(api);
        // An empty factory for Calendar makes createScreen log a warning containing "no screen
        // registered". It returns a page named missingScreen instead of crashing.
        app::setScreenFactory(Screen::Calendar, {});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no screen registered")));
        // The unique_ptr owns the page because no window takes it.
        const std::unique_ptr<QWidget> page(app::createScreen(Screen::Calendar));
        QCOMPARE(page->objectName(), QStringLiteral("missingScreen"));
        // Registering again restores the Calendar factory in the global table.
        app::registerAppScreens(api);
        QVERIFY(app::hasScreenFactory(Screen::Calendar));
    }
};

QTEST_MAIN(TestAppScreens)
#include "tst_app_screens.moc"
