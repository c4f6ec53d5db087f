// The admin shell: its entries by account, the wide and the narrow layout,
// page building, the menu sheet and its panel.

#include "app/admin/common/admin_list_page.h"
#include "app/core/api/api_service.h"
#include "app/shells/admin_shell.h"
#include "app/shells/quick_access_panel.h"
#include "app/ui/admin_menu_scope.h"
#include "devserver/dev_data.h"
#include "tests/support/api_backend.h"
#include "tests/support/await.h"
#include "tests/support/log_capture.h"
#include "tests/support/shell_fixture.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/widgets/card.h"
#include "toolkit/widgets/navigation_rail.h"

#include <QGraphicsEffect>
#include <QHash>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

using namespace quorvel;
using app::AdminShell;
namespace seed = devserver::seed;

namespace {

// The wide layout's size; every test that needs the rail and eagerly built pages opens its window
// at this width.
const QSize kWide(1280, 900);
const QSize kNarrow(800, 900);

// The super administrator's entries in rail order. The tests select by index into this list, so
// index 7 is Firmen and index 8, the last, is the settings page. expectedPageLabel also indexes
// it, so reordering it changes what every index means.
const QStringList kSuperAdminLabels{
    QStringLiteral("Dashboard"),    QStringLiteral("Urlaub"),         QStringLiteral("Kalender"),
    QStringLiteral("Accounts"),     QStringLiteral("Krankheitstage"), QStringLiteral("Services"),
    QStringLiteral("Abrechnungen"), QStringLiteral("Firmen"),         QStringLiteral("Einstellungen")};

// Keeps the items' order, so comparing the result with a QStringList also checks the order of the
// entries, not just which ones are present.
QStringList labelsOf(const QList<app::AdminNavItem> &items) {
    QStringList labels;
    for (const app::AdminNavItem &item : items)
        labels.append(item.label);
    return labels;
}

// Every account without the super administrator scope, including no account at all, gets this
// list: the nine entries minus Firmen. That leaves eight entries (0 to 7), and Einstellungen moves
// from index 8 to 7.
QStringList othersLabels() {
    QStringList labels = kSuperAdminLabels;
    labels.removeAll(QStringLiteral("Firmen"));
    return labels;
}

// The label a page shows: placeholders name their entry, a built list page its title.
QString pageLabel(const QWidget *page) {
    // A missing page gives an empty label, so a comparison fails with a readable value instead of
    // dereferencing null.
    if (!page)
        return {};
    // The placeholder title is looked up first, so a placeholder page never reaches the list-page
    // cast or the accessible-name fallback.
    if (const auto *title = page->findChild<QLabel *>(QStringLiteral("placeholderTitle")))
        return title->text();
    if (const auto *list = qobject_cast<const app::admin::AdminListPage *>(page))
        return list->title();
    return page->accessibleName(); // a page with a frame of its own (the calendar)
}

// What the page of an entry shows as its label.
QString expectedPageLabel(int index) {
    // Built pages show their own titles.
    static const QHash<QString, QString> titles{
        {QStringLiteral("Dashboard"), QStringLiteral("Team Übersicht")},
        {QStringLiteral("Urlaub"), QStringLiteral("Urlaubsverwaltung")},
        {QStringLiteral("Accounts"), QStringLiteral("Account Verwaltung")},
        {QStringLiteral("Krankheitstage"), QStringLiteral("Krankheitstage Übersicht")},
        {QStringLiteral("Services"), QStringLiteral("Service Management")},
        {QStringLiteral("Abrechnungen"), QStringLiteral("Lohnabrechnungen")},
        {QStringLiteral("Firmen"), QStringLiteral("Firmenverwaltung")},
    };
    // Entries without a built title fall back to their own label. For example, index 2 finds no
    // "Kalender" key and expects "Kalender". Indices outside 0 to 8 are outside the list and are
    // never passed.
    return titles.value(kSuperAdminLabels[index], kSuperAdminLabels[index]);
}

// The indices whose page exists. This is how the tests tell eager building, where the wide layout
// builds all pages, from lazy building, where the narrow layout builds a page on its first choice.
QList<int> builtSlots(const AdminShell &shell) {
    QList<int> built;
    for (int i = 0; i < shell.entries().size(); ++i) {
        if (shell.pageAt(i))
            built.append(i);
    }
    return built;
}

// The sheet's panel is looked up under the navigator. It is null while no sheet has been opened.
app::QuickAccessPanel *openPanel(test::ShellWindow &window) {
    return window.navigator()->findChild<app::QuickAccessPanel *>();
}

} // namespace

// Each test builds its own window and shell from a fresh backend, so entry counts and built pages
// never carry over from one test to the next.
class TestAdminShell : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void entries_data();
    void entries();
    void entryCountChangeRebuildsPages();
    void wideBuildsEveryPageAtOnce();
    void narrowBuildsPagesOnFirstChoice();
    void narrowLayoutPaintsItsCards();
    void wideSelectBeyondEntriesShowsLastThenFirst();
    void selectPageBounds_data();
    void selectPageBounds();
    void menuScopeFollowsLayout();
    void resizeKeepsSelectionAndRail();
    void sheetHeader_data();
    void sheetHeader();
    void sheetClosesWithoutChoice();
    void initials_data();
    void initials();
    void entrance_data();
    void entrance();

private:
    void signIn(const char *accountId);
    std::unique_ptr<test::ApiBackend> m_backend;
};

// A new backend per test function means nobody is signed in until a test calls signIn. The rows
// named "no account" rely on that.
void TestAdminShell::init() {
    m_backend = std::make_unique<test::ApiBackend>();
}

void TestAdminShell::cleanup() {
    m_backend.reset();
}

// Awaiting fetchMe makes currentAccount hold the signed-in account before any shell is built. The
// shell reads the account at build time, so skipping the await would produce the entries of no
// account.
void TestAdminShell::signIn(const char *accountId) {
    m_backend->signInAs(QString::fromLatin1(accountId));
    test::await(m_backend->api.fetchMe());
}

void TestAdminShell::entries_data() {
    QTest::addColumn<QByteArray>("account");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("super admin") << QByteArray(seed::kSuperAdminId) << kSuperAdminLabels;
    QTest::newRow("company admin") << QByteArray(seed::kCompanyAdminId) << othersLabels();
    QTest::newRow("technician") << QByteArray(seed::kTechnicianId) << othersLabels();
    QTest::newRow("no account") << QByteArray() << othersLabels();
}

void TestAdminShell::entries() {
    QFETCH(QByteArray, account);
    QFETCH(QStringList, labels);
    // An empty account column skips signing in, which leaves the backend without a current
    // account.
    if (!account.isEmpty())
        signIn(account.constData());
    test::ShellWindow window(kWide, m_backend->api); // fills the table of pages
    // The entries computed directly from the scope must match both the shell's own entries and the
    // rail's buttons, in the same order.
    QCOMPARE(labelsOf(app::adminNavItems(app::isSuperAdmin(m_backend->api))), labels);

    auto *shell = new AdminShell(m_backend->api);
    window.show(shell);
    QCOMPARE(labelsOf(shell->entries()), labels);
    const auto *rail = shell->findChild<toolkit::NavigationRail *>(QStringLiteral("adminRail"));
    QVERIFY(rail);
    QCOMPARE(rail->count(), labels.size());
    for (int i = 0; i < labels.size(); ++i) {
        QCOMPARE(rail->button(i)->text(), labels[i]);
        QCOMPARE(rail->button(i)->accessibleName(), labels[i]);
    }
    // The last entry is always the settings page.
    QCOMPARE(shell->pageAt(int(labels.size()) - 1)->objectName(), QStringLiteral("adminSettingsPage"));
}

void TestAdminShell::entryCountChangeRebuildsPages() {
    signIn(seed::kSuperAdminId);
    test::ShellWindow window(kWide, m_backend->api);
    auto *shell = new AdminShell(m_backend->api);
    window.show(shell);
    shell->selectPage(7);
    QCOMPARE(pageLabel(shell->currentPage()), QStringLiteral("Firmenverwaltung"));
    // A QPointer becomes null when its widget is deleted. The last check uses it to prove that the
    // rebuild discarded the old Firmen page.
    const QPointer<QWidget> companies = shell->currentPage();

    // The account is read at each build: without SUPER_ADMIN index 7 is the settings.
    std::optional<app::Account> account = m_backend->api.currentAccount().value();
    account->scopes = {app::UserScope::COMPANY_ADMIN, app::UserScope::DESKTOP};
    m_backend->api.currentAccount().set(account);
    QCOMPARE(shell->entries().size(), 9); // not watched
    // Selecting again is what makes the shell read the changed account and rebuild. Index 7 then
    // lands on the settings page of the eight-entry list.
    shell->selectPage(7);
    test::settle();
    QCOMPARE(shell->entries().size(), 8);
    QCOMPARE(shell->selectedIndex(), 7);
    QCOMPARE(shell->currentPage()->objectName(), QStringLiteral("adminSettingsPage"));
    QVERIFY(shell->currentPage()->isVisible());
    QVERIFY(companies.isNull());
}

void TestAdminShell::wideBuildsEveryPageAtOnce() {
    signIn(seed::kSuperAdminId);
    test::ShellWindow window(kWide, m_backend->api);
    auto *shell = new AdminShell(m_backend->api);
    window.show(shell);
    QVERIFY(shell->isWide());
    QCOMPARE(builtSlots(*shell), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // Only the first eight pages are checked by title here. The settings page at index 8 is
    // identified by its object name in the entries test.
    for (int i = 0; i < 8; ++i)
        QCOMPARE(pageLabel(shell->pageAt(i)), expectedPageLabel(i));

    // Choosing by the rail shows the page kept since the start.
    const QPointer<QWidget> calendar = shell->pageAt(2);
    auto *rail = shell->findChild<toolkit::NavigationRail *>(QStringLiteral("adminRail"));
    // The selection goes through a real click on the rail button. This checks the rail's own
    // selection as well as the shell's.
    QTest::mouseClick(rail->button(2), Qt::LeftButton);
    test::settle();
    QCOMPARE(shell->selectedIndex(), 2);
    QCOMPARE(shell->currentPage(), calendar.data());
    QVERIFY(calendar->isVisible());
    QVERIFY(!shell->pageAt(0)->isVisible());
    QCOMPARE(rail->selectedIndex(), 2);
}

void TestAdminShell::narrowBuildsPagesOnFirstChoice() {
    signIn(seed::kSuperAdminId);
    test::ShellWindow window(kNarrow, m_backend->api);
    auto *shell = new AdminShell(m_backend->api);
    window.show(shell);
    QVERIFY(!shell->isWide());
    // In the narrow layout only the first page exists right after showing the shell.
    QCOMPARE(builtSlots(*shell), QList<int>{0});
    const QPointer<QWidget> first = shell->pageAt(0);

    // The page's menu button opens the sheet; a choice closes it and builds the page.
    auto *menu = first->findChild<QAbstractButton *>(QStringLiteral("adminMenuButton"));
    QVERIFY(menu);
    QVERIFY(menu->isVisible());
    QTest::mouseClick(menu, Qt::LeftButton);
    test::settle();
    // One overlay means the sheet is open over the shell.
    QCOMPARE(window.navigator()->overlays()->count(), 1);
    app::QuickAccessPanel *panel = openPanel(window);
    QVERIFY(panel);
    QCOMPARE(panel->entryCount(), 9);
    QCOMPARE(panel->selectedIndex(), 0);
    // Opening the sheet builds nothing. Only a choice made in it builds a page.
    QCOMPARE(builtSlots(*shell), QList<int>{0});
    QTest::mouseClick(panel->entry(4), Qt::LeftButton);
    test::settle();
    QCOMPARE(window.navigator()->overlays()->count(), 0);
    QCOMPARE(shell->selectedIndex(), 4);
    // Choosing entry 4 builds that page alone. The pages in between stay unbuilt.
    QCOMPARE(builtSlots(*shell), (QList<int>{0, 4}));
    QCOMPARE(pageLabel(shell->currentPage()), QStringLiteral("Krankheitstage Übersicht"));
    QVERIFY(shell->currentPage()->isVisible());
    const QPointer<QWidget> sick = shell->currentPage();

    // Back to the first entry by keyboard: both built pages are kept.
    QTest::mouseClick(sick->findChild<QAbstractButton *>(QStringLiteral("adminMenuButton")), Qt::LeftButton);
    test::settle();
    panel = openPanel(window);
    QVERIFY(panel);
    QCOMPARE(panel->selectedIndex(), 4);
    QVERIFY(panel->entry(4)->isChecked());
    // The entry takes focus first, as Tab would leave it, so that Return acts on that entry.
    panel->entry(0)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(panel->entry(0), Qt::Key_Return);
    test::settle();
    QCOMPARE(window.navigator()->overlays()->count(), 0);
    QCOMPARE(shell->currentPage(), first.data());
    QCOMPARE(shell->pageAt(4), sick.data());
    // Going back builds nothing new and deletes nothing: the page pointers taken earlier still
    // match.
    QCOMPARE(builtSlots(*shell), (QList<int>{0, 4}));
}

// Below 900 the page's cards paint themselves: no graphics effect lies on
// the page or on a card, so none of them is painted by two painters at once.
void TestAdminShell::narrowLayoutPaintsItsCards() {
    signIn(seed::kSuperAdminId);
    test::ShellWindow window(kNarrow, m_backend->api);
    auto *shell = new AdminShell(m_backend->api);
    window.show(shell);
    // Logs are captured before the page is selected, so warnings raised by its first paints are
    // caught too.
    test::LogCapture logs;
    shell->selectPage(int(shell->entries().size()) - 1); // the settings, which show cards
    test::settle();
    QWidget *page = shell->currentPage();
    QVERIFY(page);
    const auto *card = page->findChild<toolkit::Card *>(QStringLiteral("settingsAccountCard"));
    QVERIFY(card);
    QTRY_VERIFY(card->isVisible());
    // Every widget in the window is checked, not just the page and its cards.
    for (const QWidget *widget : window.window()->findChildren<QWidget *>())
        QVERIFY2(!widget->graphicsEffect(), widget->metaObject()->className());

    const QImage picture = window.window()->grab().toImage();
    const QRect area(card->mapTo(window.window(), QPoint(0, 0)), card->size());
    const QColor fill = card->color();
    int drawn = 0; // pixels of text, icons and dividers on the card
    // A pixel counts as drawn when its gray level differs from the card fill's by more than 60.
    // For example, a fill of gray 245 with text at gray 60 differs by 185 and counts. More than
    // 100 such pixels shows the card's content really was painted.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            drawn += qAbs(qGray(picture.pixel(x, y)) - qGray(fill.rgb())) > 60 ? 1 : 0;
    QVERIFY2(drawn > 100, qPrintable(QString::number(drawn)));
    // The warning Qt logs when a widget would be painted by two painters at once must not appear.
    QVERIFY(!logs.anyContains(QStringLiteral("painted by one painter at a time")));
}

void TestAdminShell::wideSelectBeyondEntriesShowsLastThenFirst() {
    signIn(seed::kSuperAdminId);
    test::ShellWindow window(kWide, m_backend->api);
    auto *shell = new AdminShell(m_backend->api);
    window.show(shell);
    // Nine entries go from 0 to 8, so 9 is one past the last.
    shell->selectPage(9);
    // Until the next turn of the event loop the last page stands in.
    QCOMPARE(shell->selectedIndex(), 9);
    // The selection keeps the requested 9 while page 8 is the one shown.
    QCOMPARE(shell->shownIndex(), 8);
    QCOMPARE(shell->currentPage()->objectName(), QStringLiteral("adminSettingsPage"));
    auto *rail = shell->findChild<toolkit::NavigationRail *>(QStringLiteral("adminRail"));
    QCOMPARE(rail->button(8)->isChecked(), true);
    // After the event loop turns, the shell has moved on to the first entry.
    test::settle();
    QCOMPARE(shell->selectedIndex(), 0);
    QCOMPARE(shell->currentPage(), shell->pageAt(0));
    QVERIFY(shell->pageAt(0)->isVisible());
    QCOMPARE(rail->button(0)->isChecked(), true);
}

// The company administrator has eight entries, 0 to 7. Negative indices, and index 8 in the narrow
// layout, keep the earlier selection of 2. Index 7 is valid in both layouts. The wide layout's
// handling of an index past the end is covered by the previous test.
void TestAdminShell::selectPageBounds_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("selected");
    QTest::newRow("wide, negative") << kWide << -1 << 2;
    QTest::newRow("narrow, negative") << kNarrow << -1 << 2;
    QTest::newRow("narrow, beyond the entries") << kNarrow << 8 << 2;
    QTest::newRow("narrow, last entry") << kNarrow << 7 << 7;
    QTest::newRow("wide, last entry") << kWide << 7 << 7;
}

void TestAdminShell::selectPageBounds() {
    QFETCH(QSize, size);
    QFETCH(int, index);
    QFETCH(int, selected);
    signIn(seed::kCompanyAdminId); // eight entries
    test::ShellWindow window(size, m_backend->api);
    auto *shell = new AdminShell(m_backend->api);
    window.show(shell);
    // Selecting 2 first gives the fallback a selection other than the default 0. Keeping it can
    // then be told apart from a reset.
    shell->selectPage(2);
    shell->selectPage(index);
    test::settle();
    QCOMPARE(shell->selectedIndex(), selected);
    QCOMPARE(shell->currentPage(), shell->pageAt(selected));
    // The comparison above would also pass if both pages were null. This check rules that out in
    // the narrow layout, where pages are built lazily.
    QVERIFY(shell->currentPage());
}

void TestAdminShell::menuScopeFollowsLayout() {
    signIn(seed::kTechnicianId);
    test::ShellWindow window(kWide, m_backend->api);
    auto *shell = new AdminShell(m_backend->api);
    window.show(shell);
    QWidget *page = shell->pageAt(0);
    // The window itself carries no menu scope. Only pages inside the shell have one.
    QVERIFY(!app::adminMenuScopeOf(window.window()).has_value());

    // Wide: the scope switches pages but offers no menu; asking for it does nothing.
    std::optional<app::AdminMenuScope> scope = app::adminMenuScopeOf(page);
    QVERIFY(scope.has_value());
    QVERIFY(scope->onSelectPage);
    QVERIFY(!scope->onOpenMenu);
    const auto *menuButton = page->findChild<QAbstractButton *>(QStringLiteral("adminMenuButton"));
    // In the wide layout a menu button is either absent or hidden.
    QVERIFY(!menuButton || !menuButton->isVisible());
    app::openAdminMenu(page);
    test::settle();
    QCOMPARE(window.navigator()->overlays()->count(), 0);
    scope->onSelectPage(3);
    QCOMPARE(shell->selectedIndex(), 3);

    // Narrow: the same pages get the menu.
    QSignalSpy changed(shell, &AdminShell::menuScopeChanged);
    window.resize(kNarrow);
    QCOMPARE(changed.count(), 1);
    // The scope is fetched again because the copy taken in the wide layout still has no menu
    // callback.
    scope = app::adminMenuScopeOf(page);
    QVERIFY(scope && scope->onOpenMenu);
    app::openAdminMenu(page);
    test::settle();
    QCOMPARE(window.navigator()->overlays()->count(), 1);
    // The sheet opens with entry 3 marked, the entry chosen earlier through the scope's page
    // callback.
    QCOMPARE(openPanel(window)->selectedIndex(), 3);
}

void TestAdminShell::resizeKeepsSelectionAndRail() {
    signIn(seed::kSuperAdminId);
    test::ShellWindow window(kWide, m_backend->api);
    auto *shell = new AdminShell(m_backend->api);
    window.show(shell);
    shell->selectPage(5);
    // In the wide layout the rail starts extended.
    QVERIFY(shell->isRailExtended());
    auto *toggle = shell->findChild<QAbstractButton *>(QStringLiteral("adminRailToggle"));
    QTest::mouseClick(toggle, Qt::LeftButton);
    test::settle();
    QVERIFY(!shell->isRailExtended());
    const auto *rail = shell->findChild<toolkit::NavigationRail *>(QStringLiteral("adminRail"));
    QVERIFY(!rail->isExtended());
    const QPointer<QWidget> services = shell->currentPage();

    window.resize(kNarrow);
    QVERIFY(!shell->isWide());
    // The narrow layout hides the rail but keeps both the selection and the page that was shown.
    QVERIFY(!rail->isVisible());
    QCOMPARE(shell->selectedIndex(), 5);
    QCOMPARE(shell->currentPage(), services.data());
    QVERIFY(services->isVisible());
    window.resize(kWide);
    QVERIFY(shell->isWide());
    QVERIFY(rail->isVisible());
    // The collapsed state chosen before the round trip survives the return to the wide layout.
    QVERIFY(!shell->isRailExtended());
    QCOMPARE(shell->selectedIndex(), 5);
    QCOMPARE(shell->currentPage(), services.data());
}

// Without an account the sheet shows the generic title, the person icon instead of initials, and
// no scope line.
void TestAdminShell::sheetHeader_data() {
    QTest::addColumn<QByteArray>("account");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("initials"); // empty: the person icon
    QTest::addColumn<QString>("scopes");   // empty: no scope line
    QTest::newRow("no account") << QByteArray() << QStringLiteral("Schnellzugriff") << QString() << QString();
    QTest::newRow("super admin") << QByteArray(seed::kSuperAdminId) << QStringLiteral("Katharina Schulze")
                                 << QStringLiteral("KS") << QStringLiteral("Super Admin, Desktop");
    QTest::newRow("technician") << QByteArray(seed::kTechnicianId) << QStringLiteral("Lukas Hoffmann")
                                << QStringLiteral("LH") << QStringLiteral("Techniker");
}

void TestAdminShell::sheetHeader() {
    QFETCH(QByteArray, account);
    QFETCH(QString, title);
    QFETCH(QString, initials);
    QFETCH(QString, scopes);
    if (!account.isEmpty())
        signIn(account.constData());
    test::ShellWindow window(kNarrow, m_backend->api);
    auto *shell = new AdminShell(m_backend->api);
    window.show(shell);
    // The task is held but never awaited, so the sheet stays open while the test reads its header.
    QCoro::Task<> sheet = shell->showAdminMenuSheet();
    test::settle();
    app::QuickAccessPanel *panel = openPanel(window);
    QVERIFY(panel);
    QCOMPARE(panel->findChild<QLabel *>(QStringLiteral("quickAccessTitle"))->text(), title);
    // Exactly one of the two is shown: the person icon when there are no initials.
    const bool personIcon = panel->findChild<QWidget *>(QStringLiteral("quickAccessPersonIcon")) != nullptr;
    QCOMPARE(personIcon, initials.isEmpty());
    if (!account.isEmpty())
        QCOMPARE(app::quickAccessInitials(m_backend->api.currentAccount().value()), initials);
    const auto *scopeLine = panel->findChild<QLabel *>(QStringLiteral("quickAccessScopes"));
    // A missing scope line compares as an empty string, which matches the empty scopes column.
    QCOMPARE(scopeLine ? scopeLine->text() : QString(), scopes);
}

void TestAdminShell::sheetClosesWithoutChoice() {
    test::ShellWindow window(kNarrow, m_backend->api);
    auto *shell = new AdminShell(m_backend->api);
    window.show(shell);
    // The first pass closes the sheet with its close button, the second with Escape on its
    // overlay.
    for (const bool byKey : {false, true}) {
        const auto finished = std::make_shared<bool>(false);
        // The shell and the flag come in as parameters, which the coroutine frame keeps, rather
        // than as captures of the lambda.
        auto run = [](AdminShell *s, std::shared_ptr<bool> done) -> QCoro::Task<> {
            QCoro::Task<> sheet = s->showAdminMenuSheet();
            co_await std::move(sheet);
            *done = true;
        };
        // The coroutine is run without being awaited, so the flag shows whether the sheet's task
        // finished once the sheet was closed.
        QCoro::Task<> running = run(shell, finished);
        test::settle();
        app::QuickAccessPanel *panel = openPanel(window);
        QVERIFY(panel);
        if (byKey)
            QTest::keyClick(toolkit::ModalOverlay::of(panel), Qt::Key_Escape);
        else
            QTest::mouseClick(panel->findChild<QAbstractButton *>(QStringLiteral("quickAccessClose")),
                              Qt::LeftButton);
        test::settle();
        QVERIFY(*finished);
        QCOMPARE(window.navigator()->overlays()->count(), 0);
        // Closing without a choice leaves the selection at the first entry and builds no further
        // page.
        QCOMPARE(shell->selectedIndex(), 0);
        QCOMPARE(builtSlots(*shell), QList<int>{0});
    }
}

// Each name contributes its first character with its case kept. A name that begins with a blank
// contributes nothing, so " Anna Berg" gives "B", and blanks alone give an empty result.
void TestAdminShell::initials_data() {
    QTest::addColumn<QString>("firstname");
    QTest::addColumn<QString>("lastname");
    QTest::addColumn<QString>("initials");
    QTest::newRow("both") << QStringLiteral("Katharina") << QStringLiteral("Schulze") << QStringLiteral("KS");
    QTest::newRow("letters kept") << QStringLiteral("anna") << QStringLiteral("berg") << QStringLiteral("ab");
    QTest::newRow("first only") << QStringLiteral("Anna") << QString() << QStringLiteral("A");
    QTest::newRow("last only") << QString() << QStringLiteral("Berg") << QStringLiteral("B");
    QTest::newRow("blank first name")
        << QStringLiteral(" Anna") << QStringLiteral("Berg") << QStringLiteral("B");
    QTest::newRow("blanks only") << QStringLiteral(" ") << QStringLiteral(" ") << QString();
    QTest::newRow("no names") << QString() << QString() << QString();
}

void TestAdminShell::initials() {
    QFETCH(QString, firstname);
    QFETCH(QString, lastname);
    QFETCH(QString, initials);
    app::Account account;
    account.firstname = firstname;
    account.lastname = lastname;
    QCOMPARE(app::quickAccessInitials(account), initials);
    // No account at all always gives empty initials.
    QCOMPARE(app::quickAccessInitials(std::nullopt), QString());
}

// The rows encode a stagger: entry n starts at 0.05 × n of the progress, and every entry finishes
// at 1. Entry 3 runs from 0.15 to 1, so 0.575 is its midpoint and expects easeOut(0.5) = 0.875.
// Entry 8 runs from 0.4 to 1, so 0.55 is a quarter of its part and expects about 0.578.
void TestAdminShell::entrance_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<qreal>("progress");
    QTest::addColumn<qreal>("expected");
    // The curve is the ease-out cubic; 1 - (1 - x)^3 gives its values within 0.03.
    auto easeOut = [](qreal x) {
        return 1 - (1 - x) * (1 - x) * (1 - x);
    };
    QTest::newRow("first, at the start") << 0 << 0.0 << 0.0;
    QTest::newRow("first, halfway") << 0 << 0.5 << easeOut(0.5);
    QTest::newRow("first, at the end") << 0 << 1.0 << 1.0;
    QTest::newRow("fourth, before its start") << 3 << 0.1 << 0.0;
    QTest::newRow("fourth, at its start") << 3 << 0.15 << 0.0;
    QTest::newRow("fourth, halfway of its part") << 3 << 0.575 << easeOut(0.5);
    QTest::newRow("ninth, at its start") << 8 << 0.4 << 0.0;
    QTest::newRow("ninth, a quarter of its part") << 8 << 0.55 << easeOut(0.25);
    QTest::newRow("ninth, at the end") << 8 << 1.0 << 1.0;
}

void TestAdminShell::entrance() {
    QFETCH(int, index);
    QFETCH(qreal, progress);
    QFETCH(qreal, expected);
    // The value is computed a second time only to print it when the check fails.
    QVERIFY2(qAbs(app::quickAccessEntranceAt(index, progress) - expected) < 0.03,
             qPrintable(QString::number(app::quickAccessEntranceAt(index, progress))));
}

// QTEST_MAIN creates the application object and runs each test function in turn, with init and
// cleanup around each one.
QTEST_MAIN(TestAdminShell)
#include "tst_admin_shell.moc"
