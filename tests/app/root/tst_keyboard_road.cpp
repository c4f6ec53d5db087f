// The employee side by keyboard, as a screen reader sees it: on every screen
// Tab visits each control once in reading order and comes back round, Shift+Tab
// walks the same ring backwards, every stop carries a name and a control's
// role, no unnamed button hides in the accessible tree (decorative icons),
// and Return presses the focused button.

#include "app/core/api/api_service.h"
#include "app/core/platform/platform.h"
#include "app/employee/service_entry/service_entry_screen.h"
#include "app/shells/main_shell.h"
#include "app/signin/login_code_screen.h"
#include "app/signin/login_email_screen.h"
#include "app/ui/screen_table.h"
#include "devserver/dev_data.h"
#include "tests/support/api_backend.h"
#include "tests/support/shell_fixture.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/navigation/overlay.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

using namespace quorvel;

namespace {

// One place the Tab walk reached: the focused widget plus the accessible name and role read from
// it by stopAt. With no widget or no accessible interface, name stays empty and role stays NoRole,
// which tabRing then rejects.
struct Stop {
    QWidget *widget = nullptr;
    QString name;
    QAccessible::Role role = QAccessible::NoRole;
};

// Roles a user can act on; a panel, a grouping or plain text is no stop.
bool isControlRole(QAccessible::Role role) {
    // Lists and tables count as stops because focus can rest on them as a whole. Any role not
    // listed here, NoRole included, fails the role check in tabRing for that stop.
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::ButtonMenu:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::EditableText:
    case QAccessible::PageTab:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::Link:
    case QAccessible::List:
    case QAccessible::Table:
        return true;
    default:
        return false;
    }
}

// A narrower set used only by collectUnnamedButtons. Editable text, lists and tables are left out,
// so an unnamed field is reported only if it is also a Tab stop and fails tabRing's empty-name
// check.
bool isButtonRole(QAccessible::Role role) {
    return role == QAccessible::PushButton || role == QAccessible::ButtonMenu ||
           role == QAccessible::CheckBox || role == QAccessible::RadioButton || role == QAccessible::PageTab;
}

// A null widget or one without an accessible interface still gives a Stop, with an empty name and
// NoRole, so callers never test for null themselves.
Stop stopAt(QWidget *widget) {
    Stop stop{widget, QString(), QAccessible::NoRole};
    if (QAccessibleInterface *iface = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr) {
        stop.name = iface->text(QAccessible::Name);
        stop.role = iface->role();
    }
    return stop;
}

// Presses Tab (Shift+Tab backwards) from the focused control until the focus
// is back where it started, and reads each control it reaches through its
// accessible interface. The start comes last; a ring that never closes ends
// after `limit` presses.
QList<Stop> walkTabChain(bool forward, int limit = 60) {
    // The start is read once. If nothing has focus, the loop never runs and the list comes back
    // empty, which tabRing's non-empty check turns into a failure.
    QWidget *start = QApplication::focusWidget();
    QList<Stop> stops;
    for (int i = 0; i < limit && start; ++i) {
        // The key goes to whatever holds focus before each press, not to the start, so every press
        // moves on from the previous stop.
        QWidget *from = QApplication::focusWidget();
        if (forward)
            QTest::keyClick(from, Qt::Key_Tab);
        else
            QTest::keyClick(from, Qt::Key_Backtab, Qt::ShiftModifier);
        // Example with ring A, B, C starting at A: the three presses reach B, C, then A, giving
        // [B, C, A], with the start last.
        QWidget *reached = QApplication::focusWidget();
        stops.append(stopAt(reached));
        // The walk also ends when a press leaves focus where it was. A control that swallows Tab
        // therefore ends the walk at once instead of repeating until the limit.
        if (reached == start || reached == from)
            break;
    }
    return stops;
}

// Keeps only the names, in ring order, so a whole walk compares against the expected list in one
// QCOMPARE.
QStringList namesOf(const QList<Stop> &stops) {
    QStringList names;
    for (const Stop &stop : stops)
        names.append(stop.name);
    return names;
}

// Every widget of `scope` that Tab may reach: shown, enabled, taking Tab.
QSet<QWidget *> tabStopsIn(QWidget *scope) {
    // findChildren searches the whole subtree. Any focus policy that includes TabFocus counts.
    // isVisible needs every ancestor to be shown too. Widgets with a focus proxy are skipped
    // because Tab lands on the proxy instead.
    QSet<QWidget *> stops;
    for (QWidget *w : scope->findChildren<QWidget *>()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() && !w->focusProxy())
            stops.insert(w);
    }
    return stops;
}

// Buttons without a name anywhere in the accessible tree below `root`.
void collectUnnamedButtons(QAccessibleInterface *node, QStringList &found, int depth = 0) {
    // Descent stops past 40 levels, so a very deep tree cannot recurse without bound.
    if (!node || depth > 40)
        return;
    // Buttons whose state is invisible are not reported, so hidden buttons kept in the tree do not
    // fail the check. A name of only spaces counts as missing.
    if (isButtonRole(node->role()) && node->text(QAccessible::Name).trimmed().isEmpty() &&
        !node->state().invisible) {
        // The entry is the class name and object name joined by '#', or "?" when the interface has
        // no QObject behind it, so the failure message points at the widget.
        QObject *object = node->object();
        found.append(object ? QString::fromLatin1(object->metaObject()->className()) + u'#' +
                                  object->objectName()
                            : QStringLiteral("?"));
    }
    // Children are searched whether or not this node was reported, so an unnamed button inside
    // another is still found.
    for (int i = 0; i < node->childCount(); ++i)
        collectUnnamedButtons(node->child(i), found, depth + 1);
}

// The expected names of a row: "@name" stands for the widgets of that
// object name in `scope` in reading order, row by row from the top left, as
// their layout places them.
QStringList expandOrder(const QStringList &order, QWidget *scope) {
    QStringList names;
    for (const QString &entry : order) {
        // Plain entries are taken as literal names; only '@' entries are replaced by widgets found
        // in the scope.
        if (!entry.startsWith(u'@')) {
            names.append(entry);
            continue;
        }
        QList<QWidget *> widgets;
        // Only visible widgets with exactly that object name count. With none visible, the entry
        // adds no names at all.
        for (QWidget *w : scope->findChildren<QWidget *>(entry.mid(1)))
            if (w->isVisible())
                widgets.append(w);
        // Positions are mapped into the scope so widgets under different parents compare on one
        // grid. Higher rows come first; within a row, left comes before right. Example: tiles at
        // (0,100), (200,100) and (0,300) give that same order.
        std::sort(widgets.begin(), widgets.end(), [scope](QWidget *a, QWidget *b) {
            const QPoint pa = a->mapTo(scope, QPoint(0, 0));
            const QPoint pb = b->mapTo(scope, QPoint(0, 0));
            return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
        });
        for (QWidget *w : widgets)
            names.append(stopAt(w).name);
    }
    return names;
}

} // namespace

// Each data row opens one screen in a new window. It then checks that no button is unnamed, walks
// the Tab ring forward and backward against the expected names, requires every Tab-taking widget
// to be on the ring, and presses the Return button.
class TestKeyboardRoad : public QObject {
    Q_OBJECT

private:
    // Created anew for every row in init and dropped in cleanup, after the window.
    std::unique_ptr<test::ApiBackend> backend;
    // Created by open for each row. It is reset first in cleanup, while the backend and the
    // installed platform still exist.
    std::unique_ptr<test::ShellWindow> window;

    // Valid only after open has created the window.
    toolkit::Navigator *navigator() const { return window->navigator(); }
    // Gives the content of the topmost modal overlay, or null while no overlay is open.
    QWidget *topOverlay() const {
        toolkit::ModalOverlay *top = navigator()->overlays()->top();
        return top ? top->content() : nullptr;
    }
    // QTRY_VERIFY returns from its enclosing function on failure, so it sits in a void lambda. On
    // timeout the page stays nullptr and the caller has to check it.
    template <typename T> T *waitForPage() {
        T *page = nullptr;
        [&]() {
            QTRY_VERIFY((page = qobject_cast<T *>(navigator()->currentPage())));
        }();
        return page;
    }
    // Key presses reach the focused widget only while its window is active, so tabRing needs this
    // to return true before any walk.
    bool activate() {
        window->window()->activateWindow();
        return QTest::qWaitForWindowActive(window->window());
    }

    // Opens the screen of a row; gives the widget that holds all its controls.
    QWidget *open(const QString &screen);

private Q_SLOTS:
    void initTestCase() {
        // Test mode makes standard paths point to test locations for the whole run.
        QStandardPaths::setTestModeEnabled(true);
        // The clipboard starts empty for every row of the run.
        QGuiApplication::clipboard()->clear();
    }
    void init() {
        // Every row gets its own backend, and its app side is installed as the platform, so no
        // state carries over between rows.
        backend = std::make_unique<test::ApiBackend>();
        app::Platform::install(backend->hub.appSide());
    }
    void cleanup() {
        // Order matters: the window and its screens go before the platform is uninstalled and the
        // backend is destroyed.
        window.reset();
        app::Platform::install(nullptr);
        backend.reset();
    }

    void tabRing_data();
    void tabRing();
};

QWidget *TestKeyboardRoad::open(const QString &screen) {
    // Every screen uses the same window size, so layout-based reading order is the same on each
    // run.
    const QSize size(800, 900);
    if (screen == u"start page") {
        window = std::make_unique<test::ShellWindow>(
            size, [] { return app::createScreen(app::Screen::LoginLanding); });
        return navigator()->currentPage();
    }
    // Both sign-in steps start from the landing page. The e-mail screen is pushed on top, and for
    // the code step the code screen goes above that.
    if (screen == u"e-mail step" || screen == u"code step") {
        window = std::make_unique<test::ShellWindow>(
            size, [] { return app::createScreen(app::Screen::LoginLanding); });
        navigator()->push(new app::LoginEmailScreen(backend->api), toolkit::ResultCallback());
        if (screen == u"e-mail step") {
            // An address makes the send button a control to reach.
            auto *field =
                navigator()->currentPage()->findChild<QLineEdit *>(QStringLiteral("loginEmailField"));
            field->setText(QString::fromLatin1(devserver::seed::kTechnicianEmail));
        }
        if (screen == u"code step")
            navigator()->push(new app::LoginCodeScreen(backend->api,
                                                       QString::fromLatin1(devserver::seed::kTechnicianEmail),
                                                       QStringLiteral("attempt")),
                              toolkit::ResultCallback());
        // Lets the pushes and their transitions finish, so the current page is the last screen
        // pushed.
        test::settle();
        return navigator()->currentPage();
    }
    // The technician's side, signed in, with every company feature on.
    backend->signInAs(QString::fromLatin1(devserver::seed::kTechnicianId));
    // The company answer sets all three feature flags, so the dashboard row sees every feature
    // control.
    backend->server.answerWith(
        QStringLiteral("/company"), 200,
        QByteArrayLiteral(R"({"id":"c1","name":"Nordwerk","payslip":true,"provision":true,"ranking":true})"));
    window = std::make_unique<test::ShellWindow>(size, backend->api,
                                                 [] { return app::createScreen(app::Screen::MainShell); });
    auto *shell = waitForPage<app::MainShell>();
    // On timeout this gives null, and tabRing's scope check fails.
    if (!shell)
        return nullptr;
    if (screen == u"dashboard") {
        [&]() {
            // The eye button heads the dashboard's expected ring. Waiting up to 10 s for it to
            // exist and be visible means the company answer has arrived before the walk.
            QTRY_VERIFY_WITH_TIMEOUT(
                shell->findChild<QWidget *>(QStringLiteral("provisionEyeButton")) &&
                    shell->findChild<QWidget *>(QStringLiteral("provisionEyeButton"))->isVisible(),
                10000);
        }();
        return shell;
    }
    if (screen == u"settings") {
        // The settings row uses destination 1 of the shell. The shell stays the scope.
        shell->selectDestination(1);
        test::settle();
        return shell;
    }
    // Any screen name not matched above goes this way. The service form and the catalogue picker
    // both start from the service entry screen pushed above the shell.
    navigator()->push(app::createScreen(app::Screen::ServiceEntry), toolkit::ResultCallback());
    auto *form = waitForPage<app::ServiceEntryScreen>();
    if (!form)
        return nullptr;
    [&]() {
        // Waits until the hardware list is loaded and the form is idle, so its controls are in
        // their final enabled state.
        QTRY_VERIFY(!form->hardwareItems().isEmpty() && !form->isBusy());
    }();
    if (screen == u"service form")
        return form;
    // A click on the catalogue field opens the picker as an overlay. Its content, not the form,
    // becomes the scope once a tile shows.
    QTest::mouseClick(form->findChild<QWidget *>(QStringLiteral("hardwareCatalogField")), Qt::LeftButton);
    [&]() {
        QTRY_VERIFY(topOverlay() &&
                    topOverlay()->findChild<QAbstractButton *>(QStringLiteral("catalogTile")));
    }();
    test::settle();
    return topOverlay();
}

void TestKeyboardRoad::tabRing_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QStringList>("order");   // the names Tab visits, from the first control
    // An empty value skips the Return check; every row below sets one.
    QTest::addColumn<QString>("returnPress"); // a button that Return presses

    // A ring of one control: Tab from the only button comes back to it at once.
    QTest::newRow("start page") << u"start page"_qs << QStringList{u"Login starten"_qs}
                                << u"Login starten"_qs;
    QTest::newRow("e-mail step") << u"e-mail step"_qs
                                 << QStringList{u"Zurück"_qs, u"E-Mail Adresse"_qs, u"Code senden"_qs}
                                 << u"Code senden"_qs;
    // Each of the six code fields must carry its own name, so all six appear as separate stops.
    QTest::newRow("code step") << u"code step"_qs << QStringList{u"Zurück"_qs,         u"Ziffer 1 von 6"_qs,
                                                                 u"Ziffer 2 von 6"_qs, u"Ziffer 3 von 6"_qs,
                                                                 u"Ziffer 4 von 6"_qs, u"Ziffer 5 von 6"_qs,
                                                                 u"Ziffer 6 von 6"_qs, u"Bestätigen"_qs}
                               << u"Bestätigen"_qs;
    QTest::newRow("dashboard") << u"dashboard"_qs
                               << QStringList{u"Provision verbergen"_qs, u"Abrechnungen"_qs,
                                              u"Leistungen"_qs,          u"Gesundheit"_qs,
                                              u"Urlaubsplaner"_qs,       u"Dashboard"_qs,
                                              u"Einstellungen"_qs}
                               << u"Provision verbergen"_qs;
    QTest::newRow("service form") << u"service form"_qs
                                  << QStringList{u"Zurück"_qs,
                                                 u"Meine Services"_qs,
                                                 u"Auftragsnummer"_qs,
                                                 u"Auftragsnummer einfügen"_qs,
                                                 u"Hardware"_qs,
                                                 u"Service"_qs,
                                                 u"Gerät wählen"_qs,
                                                 u"Seriennummer / IMEI"_qs,
                                                 u"Seriennummer scannen"_qs,
                                                 u"Nachricht an den Innendienst"_qs,
                                                 u"Erfassung abschließen"_qs}
                                  << u"Erfassung abschließen"_qs;
    // The '@' entries are expanded by expandOrder into the chips and tiles in reading order. The
    // Return button has to be one of those expanded names, since it is looked for only among the
    // ring's stops.
    QTest::newRow("catalogue picker")
        << u"catalogue picker"_qs
        << QStringList{u"Nach Modell suchen..."_qs, u"@catalogCategoryChip"_qs, u"@catalogTile"_qs}
        << u"Anderes Gerät (Manuell)"_qs;
    QTest::newRow("settings") << u"settings"_qs
                              << QStringList{u"API Base URL"_qs, u"Abmelden"_qs, u"Dashboard"_qs,
                                             u"Einstellungen"_qs}
                              << u"API Base URL"_qs;
}

void TestKeyboardRoad::tabRing() {
    QFETCH(QString, screen);
    QFETCH(QStringList, order);
    QFETCH(QString, returnPress);

    // The scope bounds every check: the unnamed-button search, the list of Tab stops and the
    // requirement that each stop lies inside it.
    QWidget *scope = open(screen);
    QVERIFY(scope);
    QVERIFY(activate());
    test::settle();
    // Expanded only after activation and settling, so visibility and positions are final when
    // reading order is taken.
    order = expandOrder(order, scope);

    // Decorative icons and other unnamed buttons stay out of the tree.
    QStringList unnamed;
    // Searches the whole accessible subtree of the scope, including buttons that Tab never
    // reaches.
    collectUnnamedButtons(QAccessible::queryAccessibleInterface(scope), unnamed);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u", ")));

    // Start in front of the first control: its predecessor in the ring.
    QVERIFY(!order.isEmpty());
    QWidget *first = nullptr;
    for (QWidget *w : tabStopsIn(scope))
        first = stopAt(w).name == order.first() ? w : first;
    QVERIFY2(first, qPrintable(order.first()));
    // Focus is placed directly, not by Tab, so the walk starts on the first expected control.
    first->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), first);

    const QList<Stop> ring = walkTabChain(true);
    QVERIFY(!ring.isEmpty());
    // Because the walk ends on its start, a closed ring ends with the first control. If the ring
    // never closed within the limit, this fails.
    QCOMPARE(ring.last().widget, first); // round
    QList<Stop> once = ring;
    // Rotates the start to the front: [B, C, A] becomes [A, B, C], which lines up with the
    // expected order.
    once.prepend(once.takeLast());
    QCOMPARE(namesOf(once), order);

    QSet<QWidget *> visited;
    for (const Stop &stop : once) {
        QVERIFY2(scope->isAncestorOf(stop.widget), qPrintable(stop.name));
        // A widget reached twice in one lap means the ring loops through it.
        QVERIFY2(!visited.contains(stop.widget), qPrintable(u"twice: "_qs + stop.name));
        visited.insert(stop.widget);
        QVERIFY2(!stop.name.trimmed().isEmpty(), stop.widget->metaObject()->className());
        QVERIFY2(isControlRole(stop.role),
                 qPrintable(stop.name + u": role "_qs + QString::number(stop.role)));
    }
    // Nothing that takes Tab is left out of the ring.
    for (QWidget *w : tabStopsIn(scope))
        QVERIFY2(visited.contains(w), qPrintable(stopAt(w).name + u" / "_qs + w->objectName()));

    // Shift+Tab: the same ring backwards.
    const QList<Stop> back = walkTabChain(false);
    QStringList reversed = order;
    // The first control stays first and the rest are reversed. The backward walk starts from A,
    // where the forward walk left focus, so Shift+Tab reaches C, B, A. Rotating gives [A, C, B],
    // the same as [A, B, C] reversed after its head.
    std::reverse(reversed.begin() + 1, reversed.end());
    QList<Stop> backOnce = back;
    backOnce.prepend(backOnce.takeLast());
    QCOMPARE(namesOf(backOnce), reversed);

    if (returnPress.isEmpty())
        return;
    QAbstractButton *button = nullptr;
    // Only stops on the ring are searched. The qobject_cast yields null for a named stop that is
    // not a button, which fails the next check.
    for (const Stop &stop : once)
        button = stop.name == returnPress ? qobject_cast<QAbstractButton *>(stop.widget) : button;
    QVERIFY2(button, qPrintable(returnPress));
    button->setFocus(Qt::TabFocusReason);
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    QTest::keyClick(button, Qt::Key_Return);
    // Return on the focused button must emit clicked exactly once.
    QCOMPARE(clicked.count(), 1);
}

QTEST_MAIN(TestKeyboardRoad)
#include "tst_keyboard_road.moc"
