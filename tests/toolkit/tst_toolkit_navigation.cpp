// Navigator pages and their results, the modal overlays and the snack bars.

#include "tests/support/await.h"
#include "tests/support/double_click.h"
#include "toolkit/toolkit.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace quorvel;
using namespace quorvel::toolkit;

// Registers std::optional<qreal> as a metatype so it can be held in a QTest data column, as
// sheetGeometry_data does for heightFactor.
Q_DECLARE_METATYPE(std::optional<qreal>)

namespace {

// Returns an unparented widget; it gets a parent only once pushed, and the tests tell pages apart
// by the object name set here.
QWidget *page(const QString &name) {
    auto *w = new QWidget;
    w->setObjectName(name);
    return w;
}

// A dialog body with two fields and a button, to see where Tab goes.
QWidget *formBody() {
    // The object names let tabStaysInsideOverlay record the Tab order as first, second, ok.
    auto *body = new QWidget;
    auto *layout = new QVBoxLayout(body);
    auto *first = new QLineEdit;
    first->setObjectName(QStringLiteral("first"));
    auto *second = new QLineEdit;
    second->setObjectName(QStringLiteral("second"));
    auto *ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("ok"));
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addWidget(ok);
    return body;
}

} // namespace

// One window and one navigator serve every test; init resets the page stack and cleanup empties
// overlays and snack bars between tests.
class TestNavigation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void pushReportsPopResult_data();
    void pushReportsPopResult();
    void callbackReportsResult();
    void popKeepsLastPage();
    void canPopFollowsStackAndOverlays();
    void replaceAllRemovesPagesAndOverlays();
    void backButtonOnlyAbovePage();
    void resultArrivesAfterNavigation();

    void dialogClosesWithActionResult();
    void dismissal_data();
    void dismissal();
    void barrierIgnoresTheClickThatOpenedIt_data();
    void barrierIgnoresTheClickThatOpenedIt();
    void popClosesNewestOverlayFirst();
    void closeClosesExactlyThatPage_data();
    void closeClosesExactlyThatPage();
    void closeOfAnOverlayKeepsTheOlderOnes();
    void closeOfWhatIsNotOpenDoesNothing_data();
    void closeOfWhatIsNotOpenDoesNothing();
    void tabStaysInsideOverlay();
    void focusReturnsAfterClose();
    void sheetGeometry_data();
    void sheetGeometry();

    void snackBarShownThenGone();
    void snackBarsQueue();
    void snackBarOptions();
    void snackBarSurvivesReplaceAll();

private:
    // The window is a member, so the navigator and its children live from initTestCase until the
    // test object is destroyed.
    QWidget m_window;
    Navigator *m_navigator = nullptr;
    QLineEdit *m_homeField = nullptr;
};

// The navigator fills the window with no margins, so geometry compared against the navigator or
// the overlay matches the window; after setRoot, the free showSnackBar calls in the snack bar
// tests land in this navigator, as their current() checks show.
void TestNavigation::initTestCase() {
    auto *layout = new QVBoxLayout(&m_window);
    layout->setContentsMargins(0, 0, 0, 0);
    m_navigator = new Navigator(&m_window);
    layout->addWidget(m_navigator);
    Navigator::setRoot(m_navigator);
    // 1000 by 800 is the size the sheet geometry rows assume; sheetGeometry resizes the window and
    // restores this size afterwards.
    m_window.resize(1000, 800);
    m_window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_window));
}

// Every test starts from a single page named home that holds m_homeField, which the focus tests
// and the bottom-page close case use.
void TestNavigation::init() {
    auto *home = new QWidget;
    home->setObjectName(QStringLiteral("home"));
    m_homeField = new QLineEdit(home);
    m_navigator->replaceAll(home);
}

// Deferred deletes are run here so widgets closed in one test are destroyed before the next test
// starts.
void TestNavigation::cleanup() {
    m_navigator->snackBars()->clear();
    m_navigator->overlays()->closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The invalid QVariant row shows that an empty result comes back unchanged, not replaced by some
// default.
void TestNavigation::pushReportsPopResult_data() {
    QTest::addColumn<QVariant>("result");
    QTest::newRow("number") << QVariant(42);
    QTest::newRow("text") << QVariant(QStringLiteral("saved"));
    QTest::newRow("true") << QVariant(true);
    QTest::newRow("empty") << QVariant();
}

void TestNavigation::pushReportsPopResult() {
    QFETCH(QVariant, result);
    auto *second = page(QStringLiteral("second"));
    // The QPointer turns null once the page object is destroyed, which is checked after deferred
    // deletes have run.
    QPointer<QWidget> gone(second);
    // push returns a task that completes with the value later given to pop for this page.
    QCoro::Task<QVariant> task = m_navigator->push(second);
    QCOMPARE(m_navigator->depth(), 2);
    QCOMPARE(m_navigator->currentPage(), second);
    QVERIFY(second->isVisible());
    QVERIFY(m_navigator->pop(result));
    QCOMPARE(m_navigator->depth(), 1);
    QCOMPARE(m_navigator->currentPage()->objectName(), QStringLiteral("home"));
    QCOMPARE(test::await(std::move(task)), result);
    // The popped page is destroyed only when the posted DeferredDelete events are processed, so
    // the pointer is checked after this call.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(gone.isNull());
}

// The callback form of push: the pops go newest first, so b's callback receives "b done" and then
// a's receives 7.
void TestNavigation::callbackReportsResult() {
    QList<QVariant> results;
    m_navigator->push(page(QStringLiteral("a")), [&results](const QVariant &r) { results.append(r); });
    m_navigator->push(page(QStringLiteral("b")), [&results](const QVariant &r) { results.append(r); });
    QCOMPARE(m_navigator->depth(), 3);
    QVERIFY(m_navigator->pop(QStringLiteral("b done")));
    QVERIFY(m_navigator->pop(7));
    // QTRY because callbacks are not run inside pop but later from the event loop, as
    // resultArrivesAfterNavigation shows.
    QTRY_COMPARE(results.size(), 2);
    QCOMPARE(results, (QList<QVariant>{QStringLiteral("b done"), 7}));
}

void TestNavigation::popKeepsLastPage() {
    // With only the root page left, pop returns false and leaves home as the current page.
    QVERIFY(!m_navigator->pop(1));
    QCOMPARE(m_navigator->depth(), 1);
    QCOMPARE(m_navigator->currentPage()->objectName(), QStringLiteral("home"));
}

// canPop is true while an overlay is open even on a single page, and pop closes that overlay
// before touching the stack.
void TestNavigation::canPopFollowsStackAndOverlays() {
    QVERIFY(!m_navigator->canPop());
    m_navigator->overlays()->openDialog(new QWidget, {});
    QVERIFY(m_navigator->canPop());
    QVERIFY(m_navigator->pop());
    QVERIFY(!m_navigator->canPop());
    m_navigator->push(page(QStringLiteral("x")), {});
    QVERIFY(m_navigator->canPop());
    QVERIFY(m_navigator->pop());
    QVERIFY(!m_navigator->canPop());
}

// One pushed page and two overlays are pending; replaceAll must end all three tasks and also
// delete the old root page.
void TestNavigation::replaceAllRemovesPagesAndOverlays() {
    QCoro::Task<QVariant> pageTask = m_navigator->push(page(QStringLiteral("second")));
    QCoro::Task<QVariant> dialogTask = m_navigator->showDialog(new QWidget);
    QCoro::Task<QVariant> sheetTask = m_navigator->showBottomSheet(new QWidget);
    QCOMPARE(m_navigator->overlays()->count(), 2);
    QPointer<QWidget> home = m_navigator->pages().first();

    auto *signIn = page(QStringLiteral("signIn"));
    m_navigator->replaceAll(signIn);
    QCOMPARE(m_navigator->depth(), 1);
    QCOMPARE(m_navigator->currentPage(), signIn);
    QCOMPARE(m_navigator->overlays()->count(), 0);
    QVERIFY(!m_navigator->overlays()->isVisible());
    QVERIFY(!m_navigator->canPop());
    // Removed pages and overlays report no value.
    QVERIFY(!test::await(std::move(pageTask)).isValid());
    QVERIFY(!test::await(std::move(dialogTask)).isValid());
    QVERIFY(!test::await(std::move(sheetTask)).isValid());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(home.isNull());
}

// A scaffold's back button appears only when its page sits above another; clicking it pops with no
// result.
void TestNavigation::backButtonOnlyAbovePage() {
    auto *first = new Scaffold;
    first->setAppBar(new AppBar(QStringLiteral("First")));
    m_navigator->replaceAll(first);
    QVERIFY(!first->appBar()->isBackButtonShown());

    auto *second = new Scaffold;
    second->setAppBar(new AppBar(QStringLiteral("Second")));
    QCoro::Task<QVariant> task = m_navigator->push(second);
    QVERIFY(second->appBar()->isBackButtonShown());
    IconButton *back = second->appBar()->backButton();
    QVERIFY(back);
    // The back button shows only an icon, so it must carry an accessible name.
    QVERIFY(!back->accessibleName().isEmpty());
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(m_navigator->depth(), 1);
    QVERIFY(!test::await(std::move(task)).isValid());

    auto *custom = new Scaffold;
    custom->setAppBar(new AppBar(QStringLiteral("Menu")));
    // Setting a leading icon of its own replaces the back button even on a pushed page.
    custom->appBar()->setLeadingIcon(glyphs::menu, QStringLiteral("Menu"));
    m_navigator->push(custom, {});
    QVERIFY(!custom->appBar()->isBackButtonShown());
    QCOMPARE(custom->appBar()->leading()->objectName(), QStringLiteral("appBarLeading"));
}

// depthSeen is still -1 right after pop; once the callback runs it sees depth 1 and pushes third,
// leaving depth 2.
void TestNavigation::resultArrivesAfterNavigation() {
    // A waiter that pushes again when it gets its result runs after pop() has
    // finished, so the stack it sees is settled.
    int depthSeen = -1;
    m_navigator->push(page(QStringLiteral("second")), [this, &depthSeen](const QVariant &) {
        depthSeen = m_navigator->depth();
        m_navigator->push(page(QStringLiteral("third")), {});
    });
    QVERIFY(m_navigator->pop());
    QCOMPARE(depthSeen, -1);
    QTRY_COMPARE(depthSeen, 1);
    QCOMPARE(m_navigator->depth(), 2);
    QCOMPARE(m_navigator->currentPage()->objectName(), QStringLiteral("third"));
}

void TestNavigation::dialogClosesWithActionResult() {
    auto *dialog = new AlertDialog;
    dialog->setTitle(QStringLiteral("Title"));
    dialog->setMessage(QStringLiteral("Message"));
    dialog->addAction(QStringLiteral("No"), false);
    QPushButton *yes = dialog->addAction(QStringLiteral("Yes"), true, true);
    QCoro::Task<QVariant> task = m_navigator->showDialog(dialog);
    ModalOverlay *overlay = m_navigator->overlays()->top();
    QVERIFY(overlay);
    QCOMPARE(overlay->kind(), ModalOverlay::Kind::Dialog);
    // ModalOverlay::of finds the overlay that contains a given widget, here the dialog's Yes
    // button.
    QCOMPARE(ModalOverlay::of(yes), overlay);
    QVERIFY(overlay->isVisible());
    // Centred in the window.
    const QRect panel = overlay->panel()->geometry();
    // A tolerance of one pixel allows for rounding when the panel's width is even.
    QVERIFY(qAbs(panel.center().x() - overlay->width() / 2) <= 1);
    QTest::mouseClick(yes, Qt::LeftButton);
    QCOMPARE(m_navigator->overlays()->count(), 0);
    QCOMPARE(test::await(std::move(task)), QVariant(true));
}

// Eight rows: every mix of dialog or sheet, dismissible or modal, and Escape or a tap on the
// barrier.
void TestNavigation::dismissal_data() {
    QTest::addColumn<bool>("sheet");
    QTest::addColumn<bool>("dismissible");
    QTest::addColumn<bool>("byEscape");
    for (bool sheet : {false, true})
        for (bool dismissible : {true, false})
            for (bool escape : {false, true})
                QTest::addRow("%s %s %s", sheet ? "sheet" : "dialog", dismissible ? "dismissible" : "modal",
                              escape ? "escape" : "barrier")
                    << sheet << dismissible << escape;
}

void TestNavigation::dismissal() {
    QFETCH(bool, sheet);
    QFETCH(bool, dismissible);
    QFETCH(bool, byEscape);
    auto *content = formBody();
    QSignalSpy closed(m_navigator->overlays(), &OverlayHost::overlayClosed);
    if (sheet) {
        BottomSheetOptions o;
        o.dismissible = dismissible;
        m_navigator->overlays()->openBottomSheet(content, o);
    } else {
        DialogOptions o;
        // The two kinds name the flag differently, barrierDismissible for dialogs and dismissible
        // for sheets, but both drive the same expectations.
        o.barrierDismissible = dismissible;
        m_navigator->overlays()->openDialog(content, o);
    }
    ModalOverlay *overlay = m_navigator->overlays()->top();
    // Escape goes to whatever holds focus after opening; the point 5,5 is on the barrier, outside
    // the panel, for both a centred dialog and a bottom sheet.
    if (byEscape)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    else
        QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(5, 5));
    // A modal overlay neither closes nor emits overlayClosed, and stays open until cleanup closes
    // it.
    QCOMPARE(closed.count(), dismissible ? 1 : 0);
    QCOMPARE(m_navigator->overlays()->count(), dismissible ? 0 : 1);
    // A press inside the panel never dismisses.
    if (!dismissible)
        return;
    // Only dismissible rows get here, when no overlay is left, so a count of 1 afterwards shows
    // the press in the panel closed nothing.
    m_navigator->overlays()->openDialog(formBody(), {});
    overlay = m_navigator->overlays()->top();
    QTest::mouseClick(overlay, Qt::LeftButton, {}, overlay->panel()->geometry().center());
    QCOMPARE(m_navigator->overlays()->count(), 1);
}

// Four gestures for each kind, eight rows in all; onPress opens the overlay on pressed instead of
// clicked, so the rest of the gesture lands on the new barrier.
void TestNavigation::barrierIgnoresTheClickThatOpenedIt_data() {
    QTest::addColumn<bool>("onPress");
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<bool>("sheet");
    for (bool sheet : {false, true}) {
        const char *kind = sheet ? "sheet" : "dialog";
        QTest::addRow("%s: QTest double click", kind) << false << u"dclick"_qs << sheet;
        QTest::addRow("%s: press, release, press, release", kind) << false << u"presses"_qs << sheet;
        QTest::addRow("%s: opened on the press, released on the barrier", kind)
            << true << u"press release"_qs << sheet;
        QTest::addRow("%s: opened on the press, then a double click", kind) << true << u"presses"_qs << sheet;
    }
}

void TestNavigation::barrierIgnoresTheClickThatOpenedIt() {
    QFETCH(bool, onPress);
    QFETCH(QString, gesture);
    QFETCH(bool, sheet);
    // A button at the top left, where the barrier covers it once it opens.
    auto *opener = new QPushButton(QStringLiteral("Öffnen"), m_navigator->currentPage());
    opener->setGeometry(10, 10, 120, 40);
    opener->show();
    // Every row must open exactly one overlay, however many presses the gesture has.
    int opened = 0;
    const auto open = [&]() {
        ++opened;
        if (sheet)
            m_navigator->overlays()->openBottomSheet(formBody(), {});
        else
            m_navigator->overlays()->openDialog(formBody(), {});
    };
    if (onPress)
        connect(opener, &QPushButton::pressed, this, open);
    else
        connect(opener, &QPushButton::clicked, this, open);
    const QPoint at = opener->rect().center();
    // Press and release go to the QWindow at window coordinates, not to the opener, so the release
    // reaches whatever widget lies under that point.
    if (gesture == u"press release") {
        QWindow *window = m_window.windowHandle();
        const QPoint local = window->mapFromGlobal(opener->mapToGlobal(at));
        QTest::mousePress(window, Qt::LeftButton, {}, local);
        QCOMPARE(m_navigator->overlays()->count(), 1);
        // The opener is hidden under the barrier; the release is no tap.
        opener->hide();
        QTest::mouseRelease(window, Qt::LeftButton, {}, local);
    } else {
        // In the clicked rows the first click opens the overlay and the second press and release
        // of the double click fall on the barrier, which must not close it.
        test::doubleClick(opener, at,
                          gesture == u"dclick" ? test::DoubleClick::QTestDClick : test::DoubleClick::Presses);
    }
    QCOMPARE(opened, 1);
    QCOMPARE(m_navigator->overlays()->count(), 1);
    ModalOverlay *overlay = m_navigator->overlays()->top();
    QVERIFY(overlay->isVisible());

    // A click of its own, later, is a tap on the barrier.
    QTest::mouseClick(m_window.windowHandle(), Qt::LeftButton, {},
                      m_window.windowHandle()->mapFromGlobal(opener->mapToGlobal(at)));
    QCOMPARE(m_navigator->overlays()->count(), 0);
    delete opener;
}

// A page, a dialog and a newer sheet: the first pop closes the sheet, the second the dialog, and
// only the third pops the page.
void TestNavigation::popClosesNewestOverlayFirst() {
    QCoro::Task<QVariant> pageTask = m_navigator->push(page(QStringLiteral("second")));
    QCoro::Task<QVariant> first = m_navigator->showDialog(new QWidget);
    QCoro::Task<QVariant> second = m_navigator->showBottomSheet(new QWidget);
    QVERIFY(m_navigator->pop(QStringLiteral("sheet")));
    QVERIFY(m_navigator->pop(QStringLiteral("dialog")));
    QCOMPARE(m_navigator->depth(), 2);
    QVERIFY(m_navigator->pop(QStringLiteral("page")));
    QCOMPARE(test::await(std::move(second)), QVariant(QStringLiteral("sheet")));
    QCOMPARE(test::await(std::move(first)), QVariant(QStringLiteral("dialog")));
    QCOMPARE(test::await(std::move(pageTask)), QVariant(QStringLiteral("page")));
}

// pagesAbove pages and overlaysAbove overlays are stacked above the target; byInnerWidget names
// the target by a field inside it instead of the page itself.
void TestNavigation::closeClosesExactlyThatPage_data() {
    QTest::addColumn<int>("pagesAbove");
    QTest::addColumn<int>("overlaysAbove");
    QTest::addColumn<bool>("byInnerWidget");
    QTest::newRow("on top") << 0 << 0 << false;
    QTest::newRow("under a dialog") << 0 << 1 << false;
    QTest::newRow("under a page, a dialog and a sheet") << 1 << 2 << false;
    QTest::newRow("under two pages, named by a widget inside it") << 2 << 0 << true;
}

void TestNavigation::closeClosesExactlyThatPage() {
    QFETCH(int, pagesAbove);
    QFETCH(int, overlaysAbove);
    QFETCH(bool, byInnerWidget);
    auto *target = page(QStringLiteral("target"));
    auto *inner = new QLineEdit(target);
    QPointer<QWidget> gone(target);
    QCoro::Task<QVariant> closed = m_navigator->push(target);
    std::vector<QCoro::Task<QVariant>> above;
    for (int i = 0; i < pagesAbove; ++i)
        above.push_back(m_navigator->push(page(QStringLiteral("above"))));
    // i % 2 alternates a dialog for even i and a sheet for odd i; with 2 overlays that is a
    // dialog, then a sheet.
    for (int i = 0; i < overlaysAbove; ++i)
        above.push_back(i % 2 ? m_navigator->showBottomSheet(new QWidget)
                              : m_navigator->showDialog(new QWidget));
    // The spy starts after the setup, so closing several pages at once must give just one
    // stackChanged.
    QSignalSpy changed(m_navigator, &Navigator::stackChanged);

    // The cast gives both branches of the conditional the same pointer type, since inner is a
    // QLineEdit pointer.
    QVERIFY(m_navigator->close(byInnerWidget ? static_cast<QWidget *>(inner) : target, 42));
    QCOMPARE(m_navigator->depth(), 1);
    QCOMPARE(m_navigator->currentPage()->objectName(), QStringLiteral("home"));
    QCOMPARE(m_navigator->overlays()->count(), 0);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(test::await(std::move(closed)), QVariant(42));
    // Every page and overlay above the target ends with an invalid result, not the 42 given to
    // close.
    for (QCoro::Task<QVariant> &task : above)
        QVERIFY(!test::await(std::move(task)).isValid());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(gone.isNull());
}

// The target sheet lies between an older and a newer dialog; closing it by a field inside also
// ends the newer dialog and keeps the older one.
void TestNavigation::closeOfAnOverlayKeepsTheOlderOnes() {
    QCoro::Task<QVariant> pageTask = m_navigator->push(page(QStringLiteral("second")));
    QCoro::Task<QVariant> oldest = m_navigator->showDialog(new QWidget);
    QWidget *body = formBody();
    QCoro::Task<QVariant> target = m_navigator->showBottomSheet(body);
    QCoro::Task<QVariant> newest = m_navigator->showDialog(new QWidget);

    QVERIFY(
        m_navigator->close(body->findChild<QLineEdit *>(QStringLiteral("first")), QStringLiteral("sheet")));
    QCOMPARE(test::await(std::move(newest)), QVariant());
    QCOMPARE(test::await(std::move(target)), QVariant(QStringLiteral("sheet")));
    QCOMPARE(m_navigator->overlays()->count(), 1);
    QCOMPARE(m_navigator->depth(), 2);
    QVERIFY(m_navigator->pop(QStringLiteral("dialog")));
    QCOMPARE(test::await(std::move(oldest)), QVariant(QStringLiteral("dialog")));
    QCOMPARE(m_navigator->currentPage()->objectName(), QStringLiteral("second"));
}

void TestNavigation::closeOfWhatIsNotOpenDoesNothing_data() {
    QTest::addColumn<QString>("what");
    QTest::newRow("the bottom page") << QStringLiteral("bottom");
    QTest::newRow("a widget on no page") << QStringLiteral("stray");
    QTest::newRow("a page already closed") << QStringLiteral("closed");
    QTest::newRow("a page of another navigator") << QStringLiteral("other");
    QTest::newRow("nothing") << QString();
}

void TestNavigation::closeOfWhatIsNotOpenDoesNothing() {
    QFETCH(QString, what);
    // stray is on no page, elsewhere is open in another navigator, and closedPage is pushed and
    // popped so it is no longer open.
    QWidget stray;
    Navigator other;
    other.replaceAll(page(QStringLiteral("otherHome")));
    auto *elsewhere = page(QStringLiteral("elsewhere"));
    other.push(elsewhere, {});
    auto *closedPage = page(QStringLiteral("closed"));
    m_navigator->push(closedPage, {});
    QVERIFY(m_navigator->pop());
    m_navigator->push(page(QStringLiteral("second")), {});
    m_navigator->overlays()->openDialog(new QWidget, {});

    // The bottom case names the field on the root page; a root page cannot be closed, as with pop.
    const QWidget *target = what == u"bottom"   ? m_homeField
                            : what == u"stray"  ? &stray
                            : what == u"closed" ? closedPage
                            : what == u"other"  ? elsewhere
                                                : nullptr;
    QVERIFY(!m_navigator->close(target, 1));
    QCOMPARE(m_navigator->depth(), 2);
    QCOMPARE(m_navigator->currentPage()->objectName(), QStringLiteral("second"));
    QCOMPARE(m_navigator->overlays()->count(), 1);
    // The other navigator's stack is untouched as well.
    QCOMPARE(other.depth(), 2);
}

// Seven Tabs over three focusable widgets wrap around more than once; the first four show the
// order first, second, ok, first, and every step stays inside the overlay.
void TestNavigation::tabStaysInsideOverlay() {
    m_homeField->setFocus();
    QWidget *body = formBody();
    m_navigator->overlays()->openDialog(body, {});
    ModalOverlay *overlay = m_navigator->overlays()->top();
    // Opening moves focus away from m_homeField into the overlay or onto the overlay itself.
    QVERIFY(overlay->isAncestorOf(QApplication::focusWidget()) || overlay->hasFocus());
    QStringList visited;
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(overlay->isAncestorOf(focused));
        visited.append(focused->objectName());
    }
    QCOMPARE(visited.mid(0, 4), (QStringList{QStringLiteral("first"), QStringLiteral("second"),
                                             QStringLiteral("ok"), QStringLiteral("first")}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QVERIFY(overlay->isAncestorOf(QApplication::focusWidget()));
}

// closeTop gives focus back to the widget that held it when the overlay opened.
void TestNavigation::focusReturnsAfterClose() {
    m_homeField->setFocus();
    QCOMPARE(QApplication::focusWidget(), m_homeField);
    m_navigator->overlays()->openDialog(formBody(), {});
    QVERIFY(QApplication::focusWidget() != m_homeField);
    m_navigator->overlays()->closeTop();
    QCOMPARE(QApplication::focusWidget(), m_homeField);
}

void TestNavigation::sheetGeometry_data() {
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<std::optional<qreal>>("heightFactor");
    QTest::addColumn<int>("maxWidth");
    QTest::addColumn<QSize>("expected");
    // Content 300 high; window 800 high: the sheet's share is at most 9/16 = 450.
    QTest::newRow("content height, theme width") << 1000 << std::optional<qreal>() << -1 << QSize(640, 300);
    QTest::newRow("narrow window") << 500 << std::optional<qreal>() << -1 << QSize(500, 300);
    QTest::newRow("height factor") << 1000 << std::optional<qreal>(0.75) << -1 << QSize(640, 600);
    QTest::newRow("own max width") << 1000 << std::optional<qreal>(0.5) << 420 << QSize(420, 400);
    QTest::newRow("no width limit") << 1000 << std::optional<qreal>() << 0 << QSize(1000, 300);
}

void TestNavigation::sheetGeometry() {
    QFETCH(int, windowWidth);
    QFETCH(std::optional<qreal>, heightFactor);
    QFETCH(int, maxWidth);
    QFETCH(QSize, expected);
    m_window.resize(windowWidth, 800);
    auto *content = new QWidget;
    content->setFixedHeight(300);
    BottomSheetOptions o;
    o.heightFactor = heightFactor;
    o.maxWidth = maxWidth;
    m_navigator->overlays()->openBottomSheet(content, o);
    ModalOverlay *overlay = m_navigator->overlays()->top();
    const QRect panel = overlay->panel()->geometry();
    QCOMPARE(panel.size(), expected);
    // The panel's bottom edge sits on the overlay's last pixel row.
    QCOMPARE(panel.bottom(), overlay->height() - 1);
    // QRect::center rounds down: a 640-wide panel centred in 1000 has left 180 and right 819, so
    // its centre is 499, one less than 1000 / 2.
    QCOMPARE(panel.center().x(), overlay->width() / 2 - (panel.width() % 2 ? 0 : 1));
    // Restores the size the other tests assume.
    m_window.resize(1000, 800);
}

// A 60 ms duration lets the bar close by timeout within the QTRY wait.
void TestNavigation::snackBarShownThenGone() {
    SnackBarOptions o;
    o.durationMs = 60;
    QPointer<SnackBar> bar = showSnackBar(QStringLiteral("Gespeichert"), o);
    QVERIFY(bar);
    QCOMPARE(m_navigator->snackBars()->current(), bar.data());
    QCOMPARE(bar->text(), QStringLiteral("Gespeichert"));
    QVERIFY(bar->isVisible());
    // At the bottom of the navigator, full width.
    const QRect area = m_navigator->snackBars()->geometry();
    QCOMPARE(area.bottom(), m_navigator->height() - 1);
    QCOMPARE(area.width(), m_navigator->width());
    QSignalSpy closed(bar.data(), &SnackBar::closed);
    // The bar deletes itself after closing, emitting closed once with reason Timeout.
    QTRY_VERIFY(bar.isNull());
    QCOMPARE(closed.count(), 1);
    QCOMPARE(closed.first().first().value<SnackBarClosedReason>(), SnackBarClosedReason::Timeout);
    QVERIFY(!m_navigator->snackBars()->current());
    QVERIFY(!m_navigator->snackBars()->isVisible());
}

// While the 40 ms first bar is current, the second waits in the queue hidden, then becomes current
// when the first times out.
void TestNavigation::snackBarsQueue() {
    SnackBarOptions o;
    o.durationMs = 40;
    QPointer<SnackBar> first = showSnackBar(QStringLiteral("one"), o);
    // The second stays until it is hidden: on a busy machine a short one may
    // already be gone when the check comes.
    SnackBarOptions lasting = o;
    lasting.durationMs = 60000;
    QPointer<SnackBar> second = showSnackBar(QStringLiteral("two"), lasting);
    QCOMPARE(m_navigator->snackBars()->current(), first.data());
    QCOMPARE(m_navigator->snackBars()->queuedCount(), 1);
    QVERIFY(!second->isVisible());
    QTRY_COMPARE(m_navigator->snackBars()->current(), second.data());
    QVERIFY(second);
    QVERIFY(second->isVisible());
    m_navigator->snackBars()->hideCurrent();
    QVERIFY(!m_navigator->snackBars()->current());
}

void TestNavigation::snackBarOptions() {
    SnackBarOptions o;
    o.background = QColor(0xFF, 0x98, 0x00);
    o.durationMs = 5000;
    o.floating = true;
    o.width = 240;
    bool acted = false;
    o.actionLabel = QStringLiteral("Undo");
    o.onAction = [&acted]() {
        acted = true;
    };
    QPointer<SnackBar> bar = m_navigator->showSnackBar(QStringLiteral("Lokal gespeichert"), o);
    QCOMPARE(bar->durationMs(), 5000);
    QCOMPARE(m_navigator->snackBars()->width(), 240);
    // The background is checked on a grabbed image at a pixel 4 in from the bar's left edge,
    // halfway down.
    const QImage shot = m_window.grab().toImage();
    const QPoint inside = m_navigator->snackBars()->mapTo(&m_window, QPoint(4, bar->height() / 2));
    QCOMPARE(shot.pixelColor(inside), QColor(0xFF, 0x98, 0x00));
    auto *action = bar->findChild<QPushButton *>(QStringLiteral("snackBarAction"));
    QVERIFY(action);
    QSignalSpy closed(bar.data(), &SnackBar::closed);
    // Clicking the action runs onAction and closes the bar with reason Action.
    QTest::mouseClick(action, Qt::LeftButton);
    QVERIFY(acted);
    QCOMPARE(closed.first().first().value<SnackBarClosedReason>(), SnackBarClosedReason::Action);
    // Without a duration the theme's four seconds apply.
    QCOMPARE(m_navigator->showSnackBar(QStringLiteral("x"))->durationMs(), 4000);
}

void TestNavigation::snackBarSurvivesReplaceAll() {
    // A page may show a message and close itself; the message outlives it.
    QPointer<SnackBar> bar = showSnackBar(QStringLiteral("Erfolgreich gesendet!"));
    // replaceAll removes pages and overlays but leaves the snack bar shown, still at the
    // navigator's bottom.
    m_navigator->replaceAll(page(QStringLiteral("next")));
    QVERIFY(bar);
    QVERIFY(bar->isVisible());
    QVERIFY(m_navigator->snackBars()->geometry().bottom() == m_navigator->height() - 1);
}

// QTEST_MAIN creates the QApplication and runs every private slot; the .moc include is required
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestNavigation)
#include "tst_toolkit_navigation.moc"
