// The administration's list pages by keyboard, as a screen reader meets
// them, one row per page on the sample data: Tab from the search field
// reaches the year chips and the page's chips in reading order before the
// table; Right in a row's action cell moves to the next button and the
// screen reader hears it; and focus states are true: after Tab has left the
// table, one node of the whole tree is focused.

#include "app/admin/common/admin_filter_panel.h"
#include "app/admin/common/admin_table.h"
#include "app/core/platform/platform.h"
#include "app/ui/screen_table.h"
#include "devserver/dev_data.h"
#include "tests/support/api_backend.h"
#include "tests/support/await.h"
#include "tests/support/shell_fixture.h"
#include "toolkit/widgets/accessibility.h"
#include "toolkit/widgets/chip.h"
#include "toolkit/widgets/spinner.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QScopeGuard>
#include <QtTest>

using namespace quorvel;
using app::admin::AdminFilterPanel;
using app::admin::AdminTableView;

namespace {

QString nameOf(QWidget *widget) {
    QAccessibleInterface *iface = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    return iface ? iface->text(QAccessible::Name) : QString();
}

// The panel's shown chips in reading order: row by row from the top left.
QList<QWidget *> chipsInReadingOrder(AdminFilterPanel *panel) {
    QList<QWidget *> chips;
    for (toolkit::Chip *chip : panel->findChildren<toolkit::Chip *>())
        if (chip->isVisible())
            chips.append(chip);
    std::sort(chips.begin(), chips.end(), [panel](QWidget *a, QWidget *b) {
        const QPoint pa = a->mapTo(panel, QPoint(0, 0));
        const QPoint pb = b->mapTo(panel, QPoint(0, 0));
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return chips;
}

int focusedNodes(QAccessibleInterface *node, int depth = 0) {
    if (!node || depth > 40 || node->state().invisible)
        return 0;
    int count = node->state().focused ? 1 : 0;
    for (int i = 0; i < node->childCount(); ++i)
        count += focusedNodes(node->child(i), depth + 1);
    return count;
}

// Nodes that read as focused but stand for nothing that has the focus: the
// focused widget itself and the current item of a focused view are true.
QStringList falselyFocused(QAccessibleInterface *node, int depth = 0) {
    if (!node || depth > 40 || node->state().invisible)
        return {};
    QStringList found;
    if (node->state().focused) {
        QAccessibleInterface *owner = node;
        while (owner && !owner->object())
            owner = owner->parent();
        // A widget stands for what its focus proxy stands for (a scroll area's viewport).
        QWidget *widget = owner ? qobject_cast<QWidget *>(owner->object()) : nullptr;
        while (widget && widget->focusProxy())
            widget = widget->focusProxy();
        if (!widget || widget != QApplication::focusWidget())
            found.append(node->text(QAccessible::Name) + u" ("_qs + QString::number(node->role()) + u' ' +
                         QString::fromLatin1(widget ? widget->metaObject()->className() : "?") + u')');
    }
    for (int i = 0; i < node->childCount(); ++i)
        found += falselyFocused(node->child(i), depth + 1);
    return found;
}

} // namespace

class TestAdminKeyboardRoad : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        backend = std::make_unique<test::ApiBackend>();
        app::Platform::install(backend->hub.appSide());
        backend->signInAs(QString::fromLatin1(devserver::seed::kCompanyAdminId));
        test::await(backend->api.fetchMe());
    }
    void cleanup() {
        window.reset();
        app::Platform::install(nullptr);
        backend.reset();
    }

    void listPage_data();
    void listPage();
    void focusStatesAreTrue_data();
    void focusStatesAreTrue();

private:
    std::unique_ptr<test::ApiBackend> backend;
    std::unique_ptr<test::ShellWindow> window;
};

void TestAdminKeyboardRoad::listPage_data() {
    QTest::addColumn<int>("screen");
    QTest::addColumn<bool>("pageChips"); // chips of the page's own below the panel
    QTest::newRow("sick notes") << int(app::Screen::SickAdmin) << true;
    QTest::newRow("vacation requests") << int(app::Screen::VacationAdmin) << true;
    QTest::newRow("accounts") << int(app::Screen::AccountAdmin) << true;
    QTest::newRow("payslips") << int(app::Screen::PayslipAdmin) << false;
}

void TestAdminKeyboardRoad::listPage() {
    QFETCH(int, screen);
    QFETCH(bool, pageChips);
    QList<QAccessibleInterface *> heard;
    toolkit::setAccessibilityTap([&heard](QAccessibleEvent *event) {
        if (event->type() == QAccessible::Focus)
            heard.append(event->accessibleInterface());
    });
    const auto untap = qScopeGuard([]() { toolkit::setAccessibilityTap({}); });

    window = std::make_unique<test::ShellWindow>(QSize(1280, 900), backend->api);
    QWidget *page = app::createScreen(app::Screen(screen));
    window->show(page);
    window->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window->window()));
    auto *table = page->findChild<AdminTableView *>();
    QVERIFY(table);
    QTRY_VERIFY_WITH_TIMEOUT(table->isVisible() && table->model() && table->model()->rowCount() > 0, 10000);
    test::settle();
    auto *panel = page->findChild<AdminFilterPanel *>();
    QVERIFY(panel);

    // Tab from the search field: the chips in reading order, then on.
    const QList<QWidget *> chips = chipsInReadingOrder(panel);
    QVERIFY(!panel->yearChips().isEmpty());
    QCOMPARE(!panel->chips().isEmpty(), pageChips);
    QStringList expected;
    for (QWidget *chip : chips)
        expected.append(nameOf(chip));
    panel->searchField()->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), panel->searchField());
    QStringList reached;
    for (int i = 0; i < chips.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.append(nameOf(QApplication::focusWidget()));
    }
    QCOMPARE(reached, expected);
    // The stop after the chips lies outside the panel.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(!panel->isAncestorOf(QApplication::focusWidget()));

    // A row's action cell: Right moves to the next button, and it is heard.
    const int actions = table->model()->columnCount() - 1;
    const QModelIndex cell = table->model()->index(0, actions);
    const QStringList labels = cell.data(app::admin::roles::ButtonLabels).toStringList();
    table->setFocus(Qt::TabFocusReason);
    table->setCurrentIndex(cell);
    QCOMPARE(table->focusedButton(), 0);
    QVERIFY(!heard.isEmpty());
    QCOMPARE(heard.last()->text(QAccessible::Name), labels.value(0));
    if (labels.size() > 1) {
        QTest::keyClick(table, Qt::Key_Right);
        QCOMPARE(table->focusedButton(), 1);
        QAccessibleInterface *button = heard.last();
        QCOMPARE(button->role(), QAccessible::PushButton);
        QCOMPARE(button->text(QAccessible::Name), labels.at(1));
        QVERIFY(button->state().focused);
        QCOMPARE(button->parent()->parent()->object(), table);
    }

    // Focus leaves the table: one node of the tree is focused, the search field.
    panel->searchField()->setFocus(Qt::BacktabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), panel->searchField());
    QCOMPARE(focusedNodes(QAccessible::queryAccessibleInterface(window->window())), 1);
}

void TestAdminKeyboardRoad::focusStatesAreTrue_data() {
    QTest::addColumn<int>("screen");
    QTest::newRow("team overview") << int(app::Screen::TeamOverview);
    QTest::newRow("sick notes") << int(app::Screen::SickAdmin);
    QTest::newRow("vacation requests") << int(app::Screen::VacationAdmin);
    QTest::newRow("accounts") << int(app::Screen::AccountAdmin);
    QTest::newRow("payslips") << int(app::Screen::PayslipAdmin);
    QTest::newRow("service management") << int(app::Screen::ServiceAdmin);
    QTest::newRow("companies") << int(app::Screen::CompanyAdmin);
    QTest::newRow("calendar") << int(app::Screen::Calendar);
}

void TestAdminKeyboardRoad::focusStatesAreTrue() {
    QFETCH(int, screen);
    window = std::make_unique<test::ShellWindow>(QSize(1280, 900), backend->api);
    QWidget *page = app::createScreen(app::Screen(screen));
    window->show(page);
    window->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window->window()));
    const auto loading = [page]() {
        for (toolkit::Spinner *spinner : page->findChildren<toolkit::Spinner *>())
            if (spinner->isVisible())
                return true;
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(!loading(), 10000);
    test::settle();
    // Tab once round the page: every list and table it passes takes and leaves the focus.
    QWidget *start = QApplication::focusWidget();
    for (int i = 0; i < 80; ++i) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window->window(),
                        Qt::Key_Tab);
        const QStringList wrong = falselyFocused(QAccessible::queryAccessibleInterface(window->window()));
        QVERIFY2(wrong.isEmpty(),
                 qPrintable(wrong.join(u", ") + u" at "_qs + nameOf(QApplication::focusWidget())));
        if (QApplication::focusWidget() == start)
            break;
    }
}

QTEST_MAIN(TestAdminKeyboardRoad)
#include "tst_admin_keyboard_road.moc"
