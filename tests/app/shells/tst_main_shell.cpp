// The main shell: only the shown page exists, the bar switches at once, and
// every build installs the auth interceptor.

#include "app/core/api/api_service.h"
#include "app/settings/settings_screen.h"
#include "app/shells/main_shell.h"
#include "devserver/dev_data.h"
#include "tests/support/api_backend.h"
#include "tests/support/await.h"
#include "tests/support/shell_fixture.h"
#include "toolkit/widgets/navigation_bar.h"

#include <QLabel>
#include <QtTest>

using namespace quorvel;
using app::MainShell;

namespace {

// A placeholder's label, else the screen's object name.
QString pageLabel(const QWidget *page) {
    // Looks up the placeholder's title label by object name; a null page, such as a QPointer whose
    // widget was destroyed, yields no label.
    const auto *title = page ? page->findChild<QLabel *>(QStringLiteral("placeholderTitle")) : nullptr;
    // Placeholder pages are recognised by their title text and real screens by object name, while
    // a null page gives an empty string instead of a crash.
    return title ? title->text() : page ? page->objectName() : QString();
}

} // namespace

// Qt Test runs each private slot as one test, and every slot builds its own backend, window and
// shell, so nothing carries over from one to the next.
class TestMainShell : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void leftPageIsDestroyedAndCreatedAnew();
    void barShowsOnlyTheSelectedLabel();
    void everyBuildInstallsTheInterceptor();
};

void TestMainShell::leftPageIsDestroyedAndCreatedAnew() {
    test::ApiBackend backend;
    test::ShellWindow window(QSize(800, 900), backend.api);
    auto *shell = new MainShell(backend.api);
    window.show(shell);
    QCOMPARE(shell->selectedIndex(), 0);
    // QPointer resets itself to null when its widget is destroyed, which is how the checks below
    // see whether a page is gone.
    QPointer<QWidget> dashboard = shell->currentPage();
    QCOMPARE(pageLabel(dashboard), QStringLiteral("dashboardScreen"));
    toolkit::NavigationBar *bar = shell->navigationBar();
    QCOMPARE(bar->count(), MainShell::kPageCount);

    // At once, without an animation or a second page alive beside it.
    QTest::mouseClick(bar->button(1), Qt::LeftButton);
    // The check follows the click with no wait, so the old page must already be gone by the time
    // the click returns.
    QVERIFY(dashboard.isNull());
    QPointer<QWidget> settings = shell->currentPage();
    QCOMPARE(settings->objectName(), QStringLiteral("settingsScreen"));
    QVERIFY(settings->isVisible());
    // Counting SettingsScreen descendants rules out a second instance kept hidden inside the
    // shell.
    QCOMPARE(shell->findChildren<app::SettingsScreen *>().size(), 1);

    // The same destination again keeps the page.
    QTest::mouseClick(bar->button(1), Qt::LeftButton);
    QCOMPARE(shell->currentPage(), settings.data());

    // A Space press on the button takes the keyboard path and must switch just as the click did.
    QTest::keyClick(bar->button(0), Qt::Key_Space);
    QVERIFY(settings.isNull());
    QCOMPARE(shell->selectedIndex(), 0);
    dashboard = shell->currentPage();
    QCOMPARE(pageLabel(dashboard), QStringLiteral("dashboardScreen"));
    QVERIFY(dashboard->isVisible());
    QCOMPARE(bar->selectedIndex(), 0);
}

void TestMainShell::barShowsOnlyTheSelectedLabel() {
    test::ApiBackend backend;
    test::ShellWindow window(QSize(1280, 900), backend.api);
    auto *shell = new MainShell(backend.api);
    window.show(shell);
    toolkit::NavigationBar *bar = shell->navigationBar();
    QCOMPARE(bar->button(0)->text(), QStringLiteral("Dashboard"));
    QCOMPARE(bar->button(1)->text(), QStringLiteral("Einstellungen"));
    QCOMPARE(bar->effectiveStyle().labelBehavior, toolkit::LabelBehavior::OnlyShowSelected);
    QCOMPARE(bar->height(), 68);
    QVERIFY(bar->button(0)->isChecked());
    QVERIFY(!bar->button(1)->isChecked());
}

void TestMainShell::everyBuildInstallsTheInterceptor() {
    test::ApiBackend backend(false);
    backend.signInAs(QString::fromLatin1(devserver::seed::kTechnicianId));
    // The backend was built with false, so it added no interceptor; any that appears later comes
    // from the shell.
    QCOMPARE(backend.api.httpClient().interceptorCount(), 0);
    test::ShellWindow window(QSize(800, 900), backend.api);
    auto *shell = new MainShell(backend.api);
    window.show(shell);
    QCOMPARE(backend.api.httpClient().interceptorCount(), 1);
    // It is the auth interceptor: the request carries the stored token.
    const app::Account account = test::await(backend.api.fetchMe());
    QCOMPARE(account.id, QString::fromLatin1(devserver::seed::kTechnicianId));

    backend.api.httpClient().clearInterceptors();
    // Clearing first means the count can only return to 1 if selecting a destination installs the
    // interceptor again, and the same holds for render below.
    shell->selectDestination(1);
    QCOMPARE(backend.api.httpClient().interceptorCount(), 1);
    backend.api.httpClient().clearInterceptors();
    shell->render();
    QCOMPARE(backend.api.httpClient().interceptorCount(), 1);
}

// QTEST_MAIN builds the application object and runs the slots; the moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestMainShell)
#include "tst_main_shell.moc"
