// The keyboard rules of the toolkit's style: Return presses a focused button,
// unnamed scroll areas take no Tab stop, and a text field's leading icon is no
// control.

#include "toolkit/theme/icons.h"
#include "toolkit/theme/toolkit_style.h"
#include "toolkit/widgets/buttons.h"
#include "toolkit/widgets/text_field.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace quorvel;

// Test object run by QTest: initTestCase runs once before the other slots, and each data function
// feeds rows to the test slot of the same name without the suffix.
class TestKeyboard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Installing the toolkit style application-wide before any widget exists means every widget
    // built in the tests below is polished by it; QApplication takes ownership of the style
    // object.
    void initTestCase() { QApplication::setStyle(new toolkit::ToolkitStyle); }

    void keysPressTheFocusedButton_data();
    void keysPressTheFocusedButton();
    void scrollAreasTakeATabStopOnlyWithAName();
    void leadingIconIsNoControl();
};

// Each row names the widget kind to build, the key and modifiers pressed, whether the key is held
// with autorepeat, whether the button is enabled, and how many clicked signals must follow; for
// example, Ctrl+Return on a push button must give 0 clicks while keypad Enter gives 1.
void TestKeyboard::keysPressTheFocusedButton_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("clicks");
    // Modifiers are stored as int to fit the int column and turned back into Qt::KeyboardModifiers
    // when the row is run.
    const int none = Qt::NoModifier;
    QTest::newRow("push button, Return") << u"push"_qs << int(Qt::Key_Return) << none << false << true << 1;
    QTest::newRow("push button, keypad Enter")
        << u"push"_qs << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false << true << 1;
    QTest::newRow("push button, Space") << u"push"_qs << int(Qt::Key_Space) << none << false << true << 1;
    QTest::newRow("push button, held Return presses once")
        << u"push"_qs << int(Qt::Key_Return) << none << true << true << 1;
    QTest::newRow("push button, Ctrl+Return")
        << u"push"_qs << int(Qt::Key_Return) << int(Qt::ControlModifier) << false << true << 0;
    QTest::newRow("disabled push button") << u"push"_qs << int(Qt::Key_Return) << none << false << false << 0;
    QTest::newRow("icon button, Return") << u"icon"_qs << int(Qt::Key_Return) << none << false << true << 1;
    QTest::newRow("tool button, Return") << u"tool"_qs << int(Qt::Key_Return) << none << false << true << 1;
    // Check boxes and radio buttons keep Space alone.
    QTest::newRow("check box, Return") << u"check"_qs << int(Qt::Key_Return) << none << false << true << 0;
    QTest::newRow("check box, Space") << u"check"_qs << int(Qt::Key_Space) << none << false << true << 1;
    QTest::newRow("radio button, Return") << u"radio"_qs << int(Qt::Key_Return) << none << false << true << 0;
}

void TestKeyboard::keysPressTheFocusedButton() {
    QFETCH(QString, kind);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, repeat);
    QFETCH(bool, enabled);
    QFETCH(int, clicks);

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    // An earlier button in the same window; if the key reached any button but the focused one,
    // this button's spy would count a click.
    auto *before = new QPushButton(QStringLiteral("Vorher"), &window);
    layout->addWidget(before);
    QAbstractButton *button = nullptr;
    if (kind == u"push")
        button = new QPushButton(QStringLiteral("Senden"), &window);
    else if (kind == u"icon")
        button = new toolkit::IconButton(toolkit::glyphs::arrowBack, QStringLiteral("Zurück"), &window);
    else if (kind == u"tool")
        button = new QToolButton(&window);
    else if (kind == u"check")
        button = new QCheckBox(QStringLiteral("Express"), &window);
    else
        button = new QRadioButton(QStringLiteral("Hardware"), &window);
    // The same focus policy for every kind, so the focus step below works whatever each widget's
    // own default policy is.
    button->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(button);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // TabFocusReason makes the focus look keyboard-driven, as if the button had been reached by
    // Tab.
    button->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), button);
    // Disabling comes only after focus is confirmed, because a disabled widget cannot take focus
    // and the focus check would fail for the disabled row.
    button->setEnabled(enabled);

    QSignalSpy clicked(button, &QAbstractButton::clicked);
    QSignalSpy beforeClicked(before, &QAbstractButton::clicked);
    const auto mods = Qt::KeyboardModifiers(modifiers);
    // Sent with sendEvent straight to the button so the autorepeat flag can be set; one first
    // press, two repeats and one release must still give a single click.
    if (repeat) {
        // The first press and two repeats of a held key, then the release.
        QKeyEvent press(QEvent::KeyPress, key, mods, QString(), false);
        QApplication::sendEvent(button, &press);
        for (int i = 0; i < 2; ++i) {
            QKeyEvent again(QEvent::KeyPress, key, mods, QString(), true);
            QApplication::sendEvent(button, &again);
        }
        QKeyEvent release(QEvent::KeyRelease, key, mods);
        QApplication::sendEvent(button, &release);
    } else {
        // keyClick sends a press and a release; the clicks column counts clicked signals after
        // both.
        QTest::keyClick(button, Qt::Key(key), mods);
    }
    QCOMPARE(clicked.count(), clicks);
    QCOMPARE(beforeClicked.count(), 0); // the press reached the focused button only
}

// An unnamed scroll area with a button inside, a scroll area with an accessible name, and a list
// view; only the focus policies set while the style polishes them are checked.
void TestKeyboard::scrollAreasTakeATabStopOnlyWithAName() {
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *unnamed = new QScrollArea(&window);
    auto *inner = new QPushButton(QStringLiteral("Innen"));
    unnamed->setWidget(inner);
    auto *named = new QScrollArea(&window);
    named->setAccessibleName(QStringLiteral("Katalog"));
    auto *list = new QListView(&window);
    layout->addWidget(unnamed);
    layout->addWidget(named);
    layout->addWidget(list);
    window.show();
    // Waiting until the window is exposed lets the style polish each widget before its focus
    // policy is read.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The checks test single bits because StrongFocus is TabFocus and ClickFocus together; the
    // unnamed area must keep the click bit and lose the tab bit.
    QVERIFY(!(unnamed->focusPolicy() & Qt::TabFocus));
    QVERIFY(unnamed->focusPolicy() & Qt::ClickFocus); // a click still lets it take keys (F5, page keys)
    QVERIFY(inner->focusPolicy() & Qt::TabFocus);     // its controls stay reachable
    QVERIFY(named->focusPolicy() & Qt::TabFocus);
    QVERIFY(list->focusPolicy() & Qt::TabFocus); // item views move by arrow keys once focused
}

// The plain field without an icon is the baseline for the left text margin.
void TestKeyboard::leadingIconIsNoControl() {
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *plain = new toolkit::TextField(&window);
    auto *field =
        new toolkit::TextField(toolkit::glyphIcon(toolkit::glyphs::arrowBack, QColor(Qt::black)), &window);
    field->setAccessibleName(QStringLiteral("Auftragsnummer"));
    layout->addWidget(plain);
    layout->addWidget(field);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(field);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::EditableText);
    // With no accessible children and no QToolButton inside, the icon is not reported or reachable
    // as a control of its own; the field is one editable text.
    QCOMPARE(iface->childCount(), 0);
    QVERIFY(field->findChildren<QToolButton *>().isEmpty());
    // The icon has its room in front of the text, also after the margins change.
    QVERIFY(field->textMargins().left() > plain->textMargins().left());
    // The margin is saved with one icon and compared after setting another, so setting an icon
    // again must not add to the reserved room.
    const int reserved = field->textMargins().left();
    field->setLeadingIcon(toolkit::glyphIcon(toolkit::glyphs::arrowBack, QColor(Qt::red)));
    QCOMPARE(field->textMargins().left(), reserved);
    // An empty QIcon removes the icon, and the margin must fall back to exactly the plain field's.
    field->setLeadingIcon(QIcon());
    QCOMPARE(field->textMargins().left(), plain->textMargins().left());
}

// QTEST_MAIN creates the QApplication and runs every private slot; the .moc include is required
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestKeyboard)
#include "tst_toolkit_keyboard.moc"
