// The application's light and dark themes reach the widgets, and a change of
// the system palette switches the theme at once.

#include "app/ui/app_theme.h"
#include "toolkit/toolkit.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace quorvel;
using namespace quorvel::toolkit;

namespace {

// Builds a palette for tests to set as the application palette; only Window and WindowText are
// set. Without an explicit window colour, dark gives 0x303030 and light gives white.
QPalette systemPalette(bool dark, const QColor &window = {}) {
    QPalette p;
    // A default-constructed QColor is invalid, so the window argument overrides only when a caller
    // passes one. For example, systemPalette(false, QColor(0xFF, 0xFF, 0xC0)) gives a pale yellow
    // window with black text.
    p.setColor(QPalette::Window, window.isValid() ? window
                                 : dark           ? QColor(0x30, 0x30, 0x30)
                                                  : QColor(Qt::white));
    p.setColor(QPalette::WindowText, dark ? QColor(Qt::white) : QColor(Qt::black));
    return p;
}

// What the window shows at `at` inside `widget`: whatever lies below it included.
QColor pixel(QWidget *widget, QPoint at) {
    // Grabs the whole top-level window rather than the widget itself, so a transparent widget
    // reports whatever is painted beneath it; the point is mapped from widget to window
    // coordinates.
    QWidget *window = widget->window();
    return window->grab().toImage().pixelColor(widget->mapTo(window, at));
}

// Colours compare by value; alpha-blended pixels may be off by one step.
bool near(const QColor &a, const QColor &b) {
    // Alpha is ignored and each channel may differ by 2. Checks where the alpha itself matters
    // compare rgba() with QCOMPARE instead.
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
           std::abs(a.blue() - b.blue()) <= 2;
}

} // namespace

// Every test function shares one window and one page built in initTestCase; init restores System
// mode and a light palette before each function and each data row.
class TestTheme : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void colorsReachWidgets_data();
    void colorsReachWidgets();
    void schemeRoles_data();
    void schemeRoles();
    void paletteChangeSwitchesAtOnce();
    void samePaletteBrightnessKeepsTheme();
    void forcedModeIgnoresSystem();

private:
    void buildPage();

    // Owns the whole widget tree through its layout; the pointer fields below are non-owning and
    // stay null until initTestCase has run buildPage.
    QWidget m_window;
    Navigator *m_navigator = nullptr;
    Scaffold *m_page = nullptr;
    QPushButton *m_filled = nullptr;
    QPushButton *m_outlined = nullptr;
    Card *m_card = nullptr;
    Chip *m_chip = nullptr;
    Chip *m_selectedChip = nullptr;
    QLabel *m_headline = nullptr;
    QLabel *m_bodyLarge = nullptr;
    QLineEdit *m_input = nullptr;
};

void TestTheme::initTestCase() {
    // Setting the light palette before install means System mode starts from a light system
    // palette.
    QApplication::setPalette(systemPalette(false));
    // In System mode the controller follows the application palette; the other tests rely on
    // setPalette switching the current theme.
    ThemeController::instance()->install(app::AppTheme::light(), app::AppTheme::dark(), ThemeMode::System);
    auto *layout = new QVBoxLayout(&m_window);
    // With zero margins the navigator fills the window, so window coordinates such as (400, 590)
    // fall on the page and not on a window margin.
    layout->setContentsMargins(0, 0, 0, 0);
    m_navigator = new Navigator(&m_window);
    layout->addWidget(m_navigator);
    buildPage();
    m_window.resize(800, 600);
    m_window.show();
    // Fails the whole run if the window is never exposed, before any test reads pixels from it.
    QVERIFY(QTest::qWaitForWindowExposed(&m_window));
}

void TestTheme::init() {
    // Undoes a forced mode left by forcedModeIgnoresSystem before the palette is reset.
    ThemeController::instance()->setMode(ThemeMode::System);
    QApplication::setPalette(systemPalette(false));
    // Each test then starts from the light theme, which paletteChangeSwitchesAtOnce assumes when
    // it expects a white card.
    QVERIFY(!currentTheme().isDark());
}

void TestTheme::buildPage() {
    m_page = new Scaffold;
    m_page->setAppBar(new AppBar(QStringLiteral("Title")));
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    // Horizontal margins of 40 keep the widgets away from the window edge.
    column->setContentsMargins(40, 20, 40, 20);
    m_filled = makeButton(ButtonVariant::Filled, QStringLiteral("Filled"));
    m_outlined = makeButton(ButtonVariant::Outlined, QStringLiteral("Outlined"));
    m_card = new Card;
    // A fixed 200 x 80 size makes (100, 40) the card's centre and (1, 1) a point inside its
    // rounded corner.
    m_card->setFixedSize(200, 80);
    m_chip = new Chip(QStringLiteral("Chip"));
    m_selectedChip = new Chip(QStringLiteral("Selected"));
    m_selectedChip->setSelectable(true);
    // A selected chip gets a different fill from the plain chip, which colorsReachWidgets checks
    // as a separate column.
    m_selectedChip->setSelected(true);
    m_headline = makeLabel(QStringLiteral("Headline"), TextRole::HeadlineLarge);
    m_bodyLarge = makeLabel(QStringLiteral("Body"), TextRole::BodyLarge);
    m_input = new QLineEdit;
    // With Qt::AlignLeft the layout does not stretch a widget to the column width, so width() / 2
    // lands on the widget's own painting.
    for (QWidget *w : std::initializer_list<QWidget *>{m_filled, m_outlined, m_card, m_chip, m_selectedChip,
                                                       m_headline, m_bodyLarge, m_input})
        column->addWidget(w, 0, Qt::AlignLeft);
    // The stretch pushes the widgets to the top and leaves empty page at the bottom of the window.
    column->addStretch(1);
    m_page->setBody(body);
    m_navigator->replaceAll(m_page);
}

void TestTheme::colorsReachWidgets_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QColor>("page");
    QTest::addColumn<QColor>("card");
    QTest::addColumn<QColor>("chip");
    QTest::addColumn<QColor>("selectedChip");
    QTest::addColumn<QColor>("titleText");
    QTest::addColumn<QColor>("bodyLargeText");
    QTest::addColumn<int>("cardElevation");
    QTest::addColumn<bool>("roboto");
    QTest::addColumn<QColor>("inputBorder");

    // Every brand expectation in this file uses this value; schemeRoles shows it is the primary
    // colour of both themes.
    const QColor brand(0xE2, 0x00, 0x74);
    // Light row: the selected chip is brand at 16 % opacity blended over white, body-large text is
    // black with alpha 0xDD, the card elevation is 1, Roboto is expected, and the input border is
    // black.
    QTest::newRow("light") << false << QColor(Qt::white) << QColor(Qt::white) << QColor(0xEF, 0xF0, 0xF5)
                           << blend(Qt::white, withOpacity(brand, 0.16)) << QColor(Qt::black)
                           << QColor::fromRgba(0xDD000000) << 1 << true << QColor(Qt::black);
    // Dark row: the surfaces are 0x121212 and 0x1E1E1E, the selected chip is brand at 24 % over
    // the page, and the card elevation is 4. Roboto is not expected, and the input border is white
    // at 12 % over the page.
    QTest::newRow("dark") << true << QColor(0x12, 0x12, 0x12) << QColor(0x1E, 0x1E, 0x1E)
                          << QColor(0x2A, 0x2A, 0x2A)
                          << blend(QColor(0x12, 0x12, 0x12), withOpacity(brand, 0.24)) << QColor(Qt::white)
                          << withOpacity(Qt::white, 0.70) << 4 << false
                          << blend(QColor(0x12, 0x12, 0x12), withOpacity(Qt::white, 0.12));
}

void TestTheme::colorsReachWidgets() {
    QFETCH(bool, dark);
    QFETCH(QColor, page);
    QFETCH(QColor, card);
    QFETCH(QColor, chip);
    QFETCH(QColor, selectedChip);
    QFETCH(QColor, titleText);
    QFETCH(QColor, bodyLargeText);
    QFETCH(int, cardElevation);
    QFETCH(bool, roboto);
    QFETCH(QColor, inputBorder);

    QApplication::setPalette(systemPalette(dark));
    // The theme must already have switched when setPalette returns, before any event is processed.
    QCOMPARE(currentTheme().isDark(), dark);
    // Runs queued events once, so the widgets have taken up the new theme before pixels and
    // palettes are read.
    QTest::qWait(0);

    const QColor brand(0xE2, 0x00, 0x74);
    // Page background below the app bar, which is transparent.
    QVERIFY(near(pixel(&m_window, QPoint(400, 590)), page));
    // The app bar must show the page colour at its corner.
    QVERIFY(near(pixel(m_page->appBar(), QPoint(5, 5)), page));
    // The filled button in the brand colour, inside its rounded corners.
    QVERIFY(near(pixel(m_filled, QPoint(8, m_filled->height() / 2)), brand));
    // The outlined button: a 2 px brand border, the page inside it.
    QVERIFY(near(pixel(m_outlined, QPoint(m_outlined->width() / 2, 0)), brand));
    // Rows 0 and 1 are the 2 px border; row 2 is not checked, and row 3 must already be the page
    // showing through.
    QVERIFY(near(pixel(m_outlined, QPoint(m_outlined->width() / 2, 1)), brand));
    QVERIFY(near(pixel(m_outlined, QPoint(m_outlined->width() / 2, 3)), page));
    // Both variants must share one height, whatever their border.
    QCOMPARE(m_filled->height(), m_outlined->height());
    // Card fill, and its rounded corner (radius 16) shows the page.
    QVERIFY(near(pixel(m_card, QPoint(100, 40)), card));
    // Point (1, 1) lies outside the curve of a radius-16 corner, so the page shows through there.
    QVERIFY(near(pixel(m_card, QPoint(1, 1)), page));
    QCOMPARE(m_card->radius(), 16.0);
    // elevation() returns a qreal, so the int from the data row is converted before comparing.
    QCOMPARE(m_card->elevation(), qreal(cardElevation));
    // Row 3 is sampled just inside the chip's top edge, where its fill starts.
    QVERIFY(near(pixel(m_chip, QPoint(m_chip->width() / 2, 3)), chip));
    QVERIFY(near(pixel(m_selectedChip, QPoint(m_selectedChip->width() / 2, 3)), selectedChip));

    auto *title = qobject_cast<QLabel *>(m_page->appBar()->titleWidget());
    // qobject_cast yields null when the title widget is not a QLabel, which fails here rather than
    // crashing below.
    QVERIFY(title);
    // Polishing applies the theme's palette and font now; without it the label could report values
    // from before the switch.
    title->ensurePolished();
    QCOMPARE(title->palette().color(QPalette::WindowText), titleText);
    QCOMPARE(title->font().pixelSize(), 20);
    QCOMPARE(title->font().weight(), QFont::Bold);
    m_headline->ensurePolished();
    QCOMPARE(m_headline->palette().color(QPalette::WindowText), brand);
    QCOMPARE(m_headline->font().pixelSize(), 32);
    m_bodyLarge->ensurePolished();
    // Compared with rgba() because the dark value is white at 70 % opacity, and near() would
    // ignore the alpha.
    QCOMPARE(m_bodyLarge->palette().color(QPalette::WindowText).rgba(), bodyLargeText.rgba());
    QCOMPARE(m_bodyLarge->font().pixelSize(), 18);
    // QFontInfo reports the family actually matched, not the one requested. The light row
    // therefore needs Roboto to resolve, and the dark row needs any other family.
    QCOMPARE(QFontInfo(m_bodyLarge->font()).family() == QLatin1String("Roboto"), roboto);
    QCOMPARE(QFontInfo(m_filled->font()).family() == QLatin1String("Roboto"), roboto);
    // Inputs: the enabled border (black light, white at 12 % dark), 2 px brand when focused.
    QVERIFY(near(pixel(m_input, QPoint(m_input->width() / 2, 0)), inputBorder));
    QVERIFY(near(pixel(m_input, QPoint(m_input->width() / 2, 1)), page));
    m_input->setFocus(Qt::MouseFocusReason);
    QVERIFY(near(pixel(m_input, QPoint(m_input->width() / 2, 0)), brand));
    QVERIFY(near(pixel(m_input, QPoint(m_input->width() / 2, 1)), brand));
    // Without clearing focus, the next data row would start with a focused input and see the brand
    // border.
    m_input->clearFocus();
}

// Each role yields two rows, one per theme, named for example "light primary" and "dark primary".
void TestTheme::schemeRoles_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QColor>("expected");
    const QColor brand(0xE2, 0x00, 0x74);
    struct Row {
        const char *role;
        QColor light;
        QColor dark;
    };
    const Row rows[] = {
        {"primary", brand, brand},
        {"secondary", brand, brand},
        {"onPrimary", Qt::white, Qt::white},
        {"onSecondary", Qt::white, Qt::white},
        {"primaryContainer", brand, brand},
        {"secondaryContainer", withOpacity(brand, 0.12), withOpacity(brand, 0.20)},
        {"onSecondaryContainer", brand, Qt::white},
        {"error", QColor(0xB0, 0x00, 0x20), QColor(0xCF, 0x66, 0x79)},
        {"onError", Qt::white, Qt::black},
        {"surface", Qt::white, QColor(0x1E, 0x1E, 0x1E)},
        {"onSurface", QColor::fromRgba(0xDD000000), Qt::white},
        {"surfaceContainerHighest", QColor(0xEE, 0xEE, 0xEE), withOpacity(Qt::white, 0.10)},
        {"background", Qt::white, QColor(0x12, 0x12, 0x12)},
        {"onBackground", Qt::black, Qt::white},
        // Faint borders of chips and cards, not the text colour.
        {"outlineVariant", QColor(0xCA, 0xC4, 0xD0), QColor(0x49, 0x45, 0x4F)},
    };
    for (const Row &r : rows) {
        QTest::addRow("light %s", r.role) << false << QString::fromLatin1(r.role) << r.light;
        QTest::addRow("dark %s", r.role) << true << QString::fromLatin1(r.role) << r.dark;
    }
}

void TestTheme::schemeRoles() {
    QFETCH(bool, dark);
    QFETCH(QString, role);
    QFETCH(QColor, expected);
    // Reads the theme objects directly rather than the current theme, so this test needs no
    // palette change.
    const ColorScheme &c = (dark ? app::AppTheme::dark() : app::AppTheme::light()).colors;
    const QHash<QString, QColor> roles = {
        {QStringLiteral("primary"), c.primary},
        {QStringLiteral("secondary"), c.secondary},
        {QStringLiteral("onPrimary"), c.onPrimary},
        {QStringLiteral("onSecondary"), c.onSecondary},
        {QStringLiteral("primaryContainer"), c.primaryContainer},
        {QStringLiteral("secondaryContainer"), c.secondaryContainer},
        {QStringLiteral("onSecondaryContainer"), c.onSecondaryContainer},
        {QStringLiteral("error"), c.error},
        {QStringLiteral("onError"), c.onError},
        {QStringLiteral("surface"), c.surface},
        {QStringLiteral("onSurface"), c.onSurface},
        {QStringLiteral("surfaceContainerHighest"), c.surfaceContainerHighest},
        {QStringLiteral("background"), c.background},
        {QStringLiteral("onBackground"), c.onBackground},
        {QStringLiteral("outlineVariant"), c.outlineVariant},
    };
    // Guards against a row naming an unknown role; value() would otherwise return an invalid
    // colour and fail less clearly.
    QVERIFY(roles.contains(role));
    // rgba() includes alpha, which matters for the roles built with withOpacity.
    QCOMPARE(roles.value(role).rgba(), expected.rgba());
}

void TestTheme::paletteChangeSwitchesAtOnce() {
    // Relies on init having restored the light theme, whose card is white.
    QVERIFY(near(pixel(m_card, QPoint(100, 40)), Qt::white));
    // The spy must exist before the palette change to count its signal.
    QSignalSpy changed(ThemeController::instance(), &ThemeController::themeChanged);
    QApplication::setPalette(systemPalette(true));
    // No event loop turn in between: the switch happened inside the palette change.
    QCOMPARE(changed.count(), 1);
    QVERIFY(currentTheme().isDark());
    // QApplication::palette(widget) gives the palette the page is drawn with, which must now be
    // the dark background 0x121212.
    QCOMPARE(QApplication::palette(m_page).color(QPalette::Window), QColor(0x12, 0x12, 0x12));
    // The card is now painted with the dark surface 0x1E1E1E.
    QVERIFY(near(pixel(m_card, QPoint(100, 40)), QColor(0x1E, 0x1E, 0x1E)));
    QApplication::setPalette(systemPalette(false));
    // Switching back emits a second signal, again synchronously.
    QCOMPARE(changed.count(), 2);
    QVERIFY(!currentTheme().isDark());
    QVERIFY(near(pixel(m_card, QPoint(100, 40)), Qt::white));
}

void TestTheme::samePaletteBrightnessKeepsTheme() {
    // A new light system palette: still the light theme, and the theme's own
    // palette stays on the widgets although Qt drops class palettes then.
    QApplication::setPalette(systemPalette(false, QColor(0xFF, 0xFF, 0xC0)));
    QVERIFY(!currentTheme().isDark());
    // The page keeps the theme's white background, not the system palette's pale yellow window.
    QCOMPARE(QApplication::palette(m_page).color(QPalette::Window), QColor(Qt::white));
    // The grabbed pixels confirm the painted result as well as the palette value.
    QVERIFY(near(pixel(&m_window, QPoint(400, 590)), Qt::white));
}

void TestTheme::forcedModeIgnoresSystem() {
    // A forced mode applies at once, whatever the system palette says.
    ThemeController::instance()->setMode(ThemeMode::Dark);
    QVERIFY(currentTheme().isDark());
    // A light system palette while in Dark mode must leave the theme dark.
    QApplication::setPalette(systemPalette(false, QColor(0xF0, 0xF0, 0xF0)));
    QVERIFY(currentTheme().isDark());
    // The controller keeps tracking the system brightness even while it ignores it.
    QCOMPARE(ThemeController::instance()->systemBrightness(), Brightness::Light);
    ThemeController::instance()->setMode(ThemeMode::System);
    // Returning to System mode applies the remembered light brightness without any new palette
    // change.
    QVERIFY(!currentTheme().isDark());
}

// QTEST_MAIN creates a QApplication, which the widgets and setPalette require.
QTEST_MAIN(TestTheme)
#include "tst_app_theme.moc"
