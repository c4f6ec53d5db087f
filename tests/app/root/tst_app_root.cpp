// The application root: title, German locale and Qt's German texts, the
// root navigator with the home page, the themes following the system, and
// the tap handler that takes the focus away from text fields.

#include "app/root/app_root.h"
#include "app/ui/app_theme.h"
#include "toolkit/toolkit.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace quorvel;

namespace {

// Minimal system palette with only Window and WindowText set. themesFollowSystem installs it on
// the application to switch the system between light and dark.
QPalette systemPalette(bool dark) {
    QPalette p;
    p.setColor(QPalette::Window, dark ? QColor(0x20, 0x20, 0x20) : QColor(Qt::white));
    p.setColor(QPalette::WindowText, dark ? QColor(Qt::white) : QColor(Qt::black));
    return p;
}

// The home page of the fixture: a form with two fields, a label, a button
// and empty space below them.
class Home : public QWidget {
public:
    // The fields, label and button are stacked top to bottom. The final stretch leaves empty space
    // below them, and the tap test clicks into that space.
    Home() {
        auto *layout = new QVBoxLayout(this);
        edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("edit"));
        other = new QLineEdit;
        other->setObjectName(QStringLiteral("other"));
        label = new QLabel(QStringLiteral("Beschriftung"));
        button = new QPushButton(QStringLiteral("Senden"));
        for (QWidget *w : std::initializer_list<QWidget *>{edit, other, label, button})
            layout->addWidget(w);
        layout->addStretch(1);
    }
    QLineEdit *edit;
    QLineEdit *other;
    QLabel *label;
    QPushButton *button;
};

} // namespace

// initTestCase builds one AppRoot that every test shares. Each test therefore sees whatever state
// the earlier tests left behind.
class TestAppRoot : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void titleAndRootNavigator();
    void germanLocale();
    void themesFollowSystem();
    void tapOutsideClearsFocus_data();
    void tapOutsideClearsFocus();

private:
    QWidget m_window;
    QWidget *m_container = nullptr;
    app::AppRoot *m_root = nullptr;
    Home *m_home = nullptr;
    // Counts calls of the home factory; the root must build the home page exactly once.
    int m_homeBuilt = 0;
};

void TestAppRoot::initTestCase() {
    QApplication::setPalette(systemPalette(false));
    // The container the engine hands over lies inside the window.
    auto *layout = new QVBoxLayout(&m_window);
    m_container = new QWidget;
    layout->addWidget(m_container);
    // The root gets the container and a home factory. The lambda keeps the built page so the tests
    // can reach its fields.
    m_root = new app::AppRoot(m_container, [this]() {
        ++m_homeBuilt;
        m_home = new Home;
        return m_home;
    });
    m_window.resize(900, 700);
    m_window.show();
    // The window must be exposed before any test, so the home page can be visible, take focus and
    // receive clicks.
    QVERIFY(QTest::qWaitForWindowExposed(&m_window));
}

void TestAppRoot::cleanupTestCase() {
    delete m_root;
    // Deleting the root must also clear the global root navigator.
    QVERIFY(!toolkit::Navigator::root());
}

void TestAppRoot::titleAndRootNavigator() {
    QCOMPARE(app::AppRoot::title(), QStringLiteral("Quorvel Employee"));
    QCOMPARE(m_container->windowTitle(), QStringLiteral("Quorvel Employee"));
    toolkit::Navigator *navigator = m_root->navigator();
    QVERIFY(navigator);
    // The root's navigator is registered globally, is a child of the container and matches its
    // size.
    QCOMPARE(toolkit::Navigator::root(), navigator);
    QCOMPARE(navigator->parentWidget(), m_container);
    QCOMPARE(navigator->size(), m_container->size());
    QCOMPARE(m_homeBuilt, 1);
    QCOMPARE(navigator->depth(), 1);
    // The home page was built once and is the only page on the stack.
    QCOMPARE(navigator->currentPage(), m_home);
    QVERIFY(m_home->isVisible());
}

void TestAppRoot::germanLocale() {
    QCOMPARE(QLocale().name(), QStringLiteral("de_DE"));
    QCOMPARE(QLocale().monthName(3), QStringLiteral("März"));
    // Month names and the short date format follow de_DE: day, month and a two-digit year,
    // separated by dots.
    QCOMPARE(QLocale().toString(QDate(2025, 12, 24), QLocale::ShortFormat), QStringLiteral("24.12.25"));
    // Qt's own controls speak German.
    QCOMPARE(QCoreApplication::translate("QShortcut", "Back"), QStringLiteral("Zurück"));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    QCalendarWidget calendar;
    QCOMPARE(calendar.locale().name(), QStringLiteral("de_DE"));
    // A calendar created afterwards inherits the German locale, so the week starts on Monday.
    QCOMPARE(calendar.firstDayOfWeek(), Qt::Monday);
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
}

void TestAppRoot::themesFollowSystem() {
    auto *controller = toolkit::ThemeController::instance();
    QVERIFY(controller->isInstalled());
    // The theme follows the system and starts out light under the light palette set in
    // initTestCase.
    QCOMPARE(controller->mode(), toolkit::ThemeMode::System);
    QCOMPARE(controller->current().colors.primary, QColor(0xE2, 0x00, 0x74));
    QVERIFY(!toolkit::currentTheme().isDark());
    QCOMPARE(QApplication::palette(m_home).color(QPalette::Window), QColor(Qt::white));
    // Changing only the application palette switches the theme; nothing calls the controller
    // directly.
    QApplication::setPalette(systemPalette(true));
    QVERIFY(toolkit::currentTheme().isDark());
    // The home page gets the theme's own dark window colour, not the grey of the system palette.
    QCOMPARE(m_home->palette().color(QPalette::Window), QColor(0x12, 0x12, 0x12));
    QApplication::setPalette(systemPalette(false));
    QVERIFY(!toolkit::currentTheme().isDark());
    QCOMPARE(m_home->palette().color(QPalette::Window), QColor(Qt::white));
}

void TestAppRoot::tapOutsideClearsFocus_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("focusAfter"); // object name, empty: nothing focused
    QTest::addColumn<bool>("clicked");
    QTest::newRow("empty space of the form") << QStringLiteral("empty") << QString() << false;
    QTest::newRow("a label") << QStringLiteral("label") << QString() << false;
    QTest::newRow("the same field") << QStringLiteral("edit") << QStringLiteral("edit") << false;
    QTest::newRow("another field") << QStringLiteral("other") << QStringLiteral("other") << false;
    // Clicking empty space or a label drops the focus, clicking a field gives focus to that field,
    // and a button still receives its click.
    QTest::newRow("a button still triggers") << QStringLiteral("button") << QStringLiteral("button") << true;
}

void TestAppRoot::tapOutsideClearsFocus() {
    QFETCH(QString, target);
    QFETCH(QString, focusAfter);
    QFETCH(bool, clicked);
    // The button is named here so the focus check can match it by object name, as it does for the
    // two fields.
    m_home->button->setObjectName(QStringLiteral("button"));
    // Every row starts with the first field focused, because the shared page still holds the focus
    // from the row before.
    m_home->edit->setFocus(Qt::MouseFocusReason);
    QCOMPARE(QApplication::focusWidget(), m_home->edit);
    QSignalSpy clicks(m_home->button, &QPushButton::clicked);

    QWidget *widget = m_home;
    // Default target: empty space 20 pixels above the bottom of the home page, below the stretched
    // layout.
    QPoint at(m_home->width() / 2, m_home->height() - 20);
    if (target == QLatin1String("label"))
        widget = m_home->label;
    else if (target == QLatin1String("edit"))
        widget = m_home->edit;
    else if (target == QLatin1String("other"))
        widget = m_home->other;
    else if (target == QLatin1String("button"))
        widget = m_home->button;
    // Any named target is clicked at its centre instead.
    if (widget != m_home)
        at = widget->rect().center();
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);

    QWidget *focused = QApplication::focusWidget();
    // A null focus widget becomes an empty name, which matches the rows that expect nothing
    // focused.
    QCOMPARE(focused ? focused->objectName() : QString(), focusAfter);
    QCOMPARE(clicks.count(), clicked ? 1 : 0);
}

QTEST_MAIN(TestAppRoot)
#include "tst_app_root.moc"
