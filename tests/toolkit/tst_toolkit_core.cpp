// The clock, breakpoints, async guards, the flow layout, the icon font and
// the accessibility of the painted controls.

#include "tests/support/await.h"
#include "toolkit/toolkit.h"

#include <QAccessible>
#include <QApplication>
#include <QPainter>
#include <QRawFont>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

#include <cstdlib>

using namespace quorvel;
using namespace quorvel::toolkit;

namespace {

// Reports whether object still exists after a short suspension during which meanwhile has run. The
// QPointer is taken before meanwhile is queued, and meanwhile is posted with a zero timeout on
// qApp, so it runs from the event loop only once the coroutine is suspended in delay. The result
// is read from the guard, never from the raw pointer, which may dangle by then.
QCoro::Task<bool> aliveAfterWait(QObject *object, std::function<void()> meanwhile) {
    const QPointer<QObject> guard = object;
    QTimer::singleShot(0, qApp, std::move(meanwhile));
    co_await delay(std::chrono::milliseconds(5));
    co_return !guard.isNull();
}

} // namespace

// Each private slot is run as a test; a slot ending in _data supplies the rows for the slot with
// the same name.
class TestCore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after every test function and every data row, so a clock fixed by one test never
    // carries into the next.
    void cleanup() { Clock::reset(); }

    void clockToday_data();
    void clockToday();
    void clockFixedAndAdvanced();
    void scopedClockRestores();

    void bandOf_data();
    void bandOf();
    void watcherReportsCrossings();

    void guardAcrossAwait_data();
    void guardAcrossAwait();

    void flowLayoutWraps_data();
    void flowLayoutWraps();

    void iconFontLoaded();
    void accessibleRoles();
    void destinationsByKeyboard();
};

void TestCore::clockToday_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDate>("today");
    const QTimeZone utc = QTimeZone::utc();
    // Berlin time: the local date, not the UTC one, across both DST changes.
    QTest::newRow("summer evening") << QDateTime(QDate(2025, 7, 14), QTime(22, 30), utc)
                                    << QDate(2025, 7, 15);
    // At +1 in winter, 22:30 UTC is 23:30 on the same day, while the summer row at +2 reaches
    // 00:30 on the 15th.
    QTest::newRow("winter evening") << QDateTime(QDate(2025, 1, 14), QTime(22, 30), utc)
                                    << QDate(2025, 1, 14);
    // 23:30 UTC on 29 March is still before the switch on the 30th, so +1 gives 00:30 on the 30th.
    QTest::newRow("spring forward night")
        << QDateTime(QDate(2025, 3, 29), QTime(23, 30), utc) << QDate(2025, 3, 30);
    // Before the switch back on 26 October the offset is still +2, so 22:30 UTC becomes 00:30 the
    // next day.
    QTest::newRow("fall back night") << QDateTime(QDate(2025, 10, 25), QTime(22, 30), utc)
                                     << QDate(2025, 10, 26);
    // 23:00 UTC at +1 is exactly midnight, so the day and the year both roll over.
    QTest::newRow("new year") << QDateTime(QDate(2025, 12, 31), QTime(23, 0), utc) << QDate(2026, 1, 1);
}

// now is a UTC instant. QDateTime equality compares instants, so Clock::now() matches it even
// though it must come back in local time, and the millisecond count is that same instant's.
void TestCore::clockToday() {
    QFETCH(QDateTime, now);
    QFETCH(QDate, today);
    Clock::setNow(now);
    QVERIFY(Clock::isFixed());
    QCOMPARE(Clock::today(), today);
    QCOMPARE(Clock::now(), now);
    QCOMPARE(Clock::now().timeSpec(), Qt::LocalTime);
    QCOMPARE(Clock::currentMSecsSinceEpoch(), now.toMSecsSinceEpoch());
}

void TestCore::clockFixedAndAdvanced() {
    // Built in local time, one second before the spring switch.
    const QDateTime start(QDate(2025, 3, 30), QTime(1, 59, 59));
    Clock::setNow(start);
    // Real time passes between setNow and the next read, yet the fixed value must not move.
    QTest::qWait(5);
    QCOMPARE(Clock::now(), start); // a fixed clock stands still
    // 1000 ms takes 01:59:59 to 02:00:00 local time, an hour the switch skips, so the clock reads
    // 03:00:00.
    Clock::advance(1000);
    QCOMPARE(Clock::now().time(), QTime(3, 0, 0)); // 02:00 does not exist that night
    Clock::reset();
    QVERIFY(!Clock::isFixed());
    // Once reset, now follows the system clock again, with one second allowed for the calls in
    // between.
    QVERIFY(qAbs(Clock::now().secsTo(QDateTime::currentDateTime())) <= 1);
    Clock::advance(1000 * 3600 * 24); // does nothing to the system clock
    QVERIFY(qAbs(Clock::now().secsTo(QDateTime::currentDateTime())) <= 1);
}

// A ScopedClock restores whatever was in place before it: a fixed outer time in the first block,
// an unfixed clock in the second.
void TestCore::scopedClockRestores() {
    const QDateTime outer(QDate(2024, 2, 29), QTime(12, 0));
    Clock::setNow(outer);
    {
        ScopedClock inner(QDateTime(QDate(2025, 1, 1), QTime(8, 0)));
        QCOMPARE(Clock::today(), QDate(2025, 1, 1));
    }
    QCOMPARE(Clock::now(), outer);
    Clock::reset();
    {
        ScopedClock fixed(outer);
        QVERIFY(Clock::isFixed());
    }
    // The second scope began from an unfixed clock, so leaving it must unfix the clock rather than
    // keep its time.
    QVERIFY(!Clock::isFixed());
}

// The thresholds are {600, 900, 1200}, and the rows sit on both sides of each one. The band equals
// the number of thresholds at or below the width: 599 gives 0, 600 gives 1 and 1200 gives 3.
void TestCore::bandOf_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("band");
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("599") << 599 << 0;
    QTest::newRow("600") << 600 << 1;
    QTest::newRow("899") << 899 << 1;
    QTest::newRow("900") << 900 << 2;
    QTest::newRow("1199") << 1199 << 2;
    QTest::newRow("1200") << 1200 << 3;
}

void TestCore::bandOf() {
    QFETCH(int, width);
    QFETCH(int, band);
    QCOMPARE(toolkit::bandOf(width, {600, 900, 1200}), band);
}

void TestCore::watcherReportsCrossings() {
    QWidget window;
    window.resize(1000, 700);
    auto *inner = new QWidget(&window);
    inner->setGeometry(0, 0, 300, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Both watchers observe the same inner widget but measure differently. byWindow reads the
    // top-level's 1000 px, above 900, so band 1; byWidget reads inner's own 300 px, above 280, so
    // also band 1.
    BreakpointWatcher byWindow(inner, WidthSource::Window, {900});
    BreakpointWatcher byWidget(inner, WidthSource::Widget, {280});
    QCOMPARE(byWindow.width(), 1000);
    QCOMPARE(byWindow.band(), 1);
    QCOMPARE(byWidget.width(), 300);
    QCOMPARE(byWidget.band(), 1);
    // Only band changes after this point are counted.
    QSignalSpy windowBands(&byWindow, &BreakpointWatcher::bandChanged);
    QSignalSpy widgetBands(&byWidget, &BreakpointWatcher::bandChanged);

    window.resize(950, 700); // no crossing
    QCOMPARE(windowBands.count(), 0);
    // 899 drops below 900 and emits one signal carrying the new band 0. Going back to 900 is a
    // second crossing, because the threshold value itself belongs to the upper band.
    window.resize(899, 700);
    QCOMPARE(windowBands.count(), 1);
    QCOMPARE(windowBands.last().first().toInt(), 0);
    QVERIFY(!byWindow.isAtLeast(900));
    window.resize(900, 700);
    QCOMPARE(windowBands.count(), 2);
    QVERIFY(byWindow.isAtLeast(900));
    // The widget's own width is independent of the window's.
    QCOMPARE(widgetBands.count(), 0);
    // 279 falls below 280 for byWidget only; the window stays 900 wide.
    inner->resize(279, 100);
    QCOMPARE(widgetBands.count(), 1);
    QCOMPARE(windowWidth(inner), 900);
    QCOMPARE(widgetWidth(inner), 279);
}

void TestCore::guardAcrossAwait_data() {
    QTest::addColumn<bool>("deleteMeanwhile");
    QTest::newRow("object stays") << false;
    QTest::newRow("object deleted while waiting") << true;
}

void TestCore::guardAcrossAwait() {
    QFETCH(bool, deleteMeanwhile);
    auto *object = new QObject;
    // A second guard, used at the end to free the object only if it survived.
    QPointer<QObject> watch(object);
    const bool alive = test::await(aliveAfterWait(object, [object, deleteMeanwhile]() {
        if (deleteMeanwhile)
            delete object;
    }));
    QCOMPARE(alive, !deleteMeanwhile);
    // Frees the object when it survived; when it was deleted, watch is null and deleting null does
    // nothing.
    delete watch.data();
}

void TestCore::flowLayoutWraps_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QList<QPoint>>("positions");
    // Three 100 x 30 items, 12 apart both ways.
    QTest::newRow("one row") << 400 << 30 << QList<QPoint>{{0, 0}, {112, 0}, {224, 0}};
    // Three items and two gaps need 3*100 + 2*12 = 324 px, so 324 still fits one row.
    QTest::newRow("exactly one row") << 324 << 30 << QList<QPoint>{{0, 0}, {112, 0}, {224, 0}};
    // At 323 the third item wraps to y = 30 + 12 = 42, making the height 30 + 12 + 30 = 72.
    QTest::newRow("wraps the last") << 323 << 72 << QList<QPoint>{{0, 0}, {112, 0}, {0, 42}};
    // At 150, two items side by side (212 px) no longer fit, giving three rows: 3*30 + 2*12 = 114.
    QTest::newRow("one per row") << 150 << 114 << QList<QPoint>{{0, 0}, {0, 42}, {0, 84}};
}

void TestCore::flowLayoutWraps() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QList<QPoint>, positions);
    QWidget host;
    // addWidget reparents each item to host, so all of them are destroyed along with host.
    auto *flow = new FlowLayout(&host, 12, 12);
    QList<QWidget *> items;
    for (int i = 0; i < 3; ++i) {
        auto *item = new QWidget;
        item->setFixedSize(100, 30);
        flow->addWidget(item);
        items.append(item);
    }
    QVERIFY(flow->hasHeightForWidth());
    // The height is computed first and then applied, so the positions below come from the same
    // width and height.
    QCOMPARE(flow->heightForWidth(width), height);
    flow->setGeometry(QRect(0, 0, width, height));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(items[i]->pos(), positions[i]);
}

void TestCore::iconFontLoaded() {
    // Loads the fonts before any query; every check below depends on this call.
    fonts::ensureLoaded();
    QVERIFY(fonts::iconFontAvailable());
    QCOMPARE(fonts::iconFamily(), QStringLiteral("Material Icons"));
    QCOMPARE(fonts::roboto(), QStringLiteral("Roboto"));
    const QRawFont raw = QRawFont::fromFont(fonts::iconFont(24));
    // QRawFont checks that the loaded font actually has a glyph for this code point, not merely
    // that a family name resolved.
    QVERIFY(raw.supportsCharacter(glyphs::arrowBack));
    // A glyph paints something in its colour.
    const QImage image = glyphPixmap(glyphs::home, Qt::red, 24).toImage();
    // Looks for one fully opaque, pure-red pixel; the loop conditions stop at the first one found.
    bool red = false;
    for (int y = 0; y < 24 && !red; ++y)
        for (int x = 0; x < 24 && !red; ++x)
            red = image.pixelColor(x, y).alpha() == 255 && image.pixelColor(x, y).red() == 255;
    QVERIFY(red);

    // Drawn from the font file, a glyph sits where the font database's icon
    // font puts it as a centred line of text.
    for (const int size : {18, 20, 22, 24, 28, 110}) {
        const QImage drawn = glyphPixmap(glyphs::lockOutline, Qt::black, size).toImage();
        QImage text(size, size, QImage::Format_ARGB32_Premultiplied);
        text.fill(Qt::transparent);
        {
            // The painter lives in its own block so painting has ended before the text image is
            // read.
            QPainter painter(&text);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            painter.setFont(fonts::iconFont(size));
            painter.setPen(Qt::black);
            painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, glyphText(glyphs::lockOutline));
        }
        // Only alpha is compared: inked counts pixels covered in either image, and differing
        // counts those whose alphas differ by more than 8.
        int inked = 0;
        int differing = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const int a = qAlpha(drawn.pixel(x, y));
                const int b = qAlpha(text.pixel(x, y));
                inked += a > 0 || b > 0;
                differing += std::abs(a - b) > 8;
            }
        }
        // Requiring more inked pixels than the side length rules out an empty or nearly empty
        // render.
        QVERIFY2(inked > size, qPrintable(QStringLiteral("nothing drawn at %1").arg(size)));
        // At most one differing pixel in fifty inked is allowed; at size 24 with 300 inked, up to
        // 6 may differ. Integer multiplication avoids a division.
        QVERIFY2(
            differing * 50 <= inked,
            qPrintable(QStringLiteral("%1 of %2 pixels differ at %3").arg(differing).arg(inked).arg(size)));
    }
}

void TestCore::accessibleRoles() {
    QWidget window;
    // Two destinations with the second selected, so both the selected and the unselected tab
    // states can be checked.
    auto *bar = new NavigationBar(&window);
    bar->setDestinations({{QStringLiteral("Dashboard"), glyphs::dashboard, 0},
                          {QStringLiteral("Einstellungen"), glyphs::settings, 0}});
    bar->setSelectedIndex(1);
    auto *spinner = new Spinner(&window);
    auto *chip = new Chip(QStringLiteral("Offen"), &window);
    chip->setSelectable(true);
    chip->setSelected(true);
    auto *iconButton = new IconButton(glyphs::refresh, QStringLiteral("Neu laden"), &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QAccessibleInterface *barIface = QAccessible::queryAccessibleInterface(bar);
    QVERIFY(barIface);
    QCOMPARE(barIface->role(), QAccessible::PageTabList);
    // Each destination button has its own PageTab interface, named after the destination's label,
    // and its selected state follows setSelectedIndex.
    QAccessibleInterface *tab = QAccessible::queryAccessibleInterface(bar->button(1));
    QCOMPARE(tab->role(), QAccessible::PageTab);
    QCOMPARE(tab->text(QAccessible::Name), QStringLiteral("Einstellungen"));
    QVERIFY(tab->state().selected);
    QVERIFY(!QAccessible::queryAccessibleInterface(bar->button(0))->state().selected);
    QCOMPARE(QAccessible::queryAccessibleInterface(spinner)->role(), QAccessible::ProgressBar);
    QVERIFY(!QAccessible::queryAccessibleInterface(spinner)->text(QAccessible::Name).isEmpty());
    QAccessibleInterface *chipIface = QAccessible::queryAccessibleInterface(chip);
    QCOMPARE(chipIface->text(QAccessible::Name), QStringLiteral("Offen"));
    QVERIFY(chipIface->state().checked);
    // The snack bar host is added after the window is shown; showSnackBar hands back the message
    // widget that is queried.
    auto *snack = new SnackBarHost(&window);
    SnackBar *message = snack->showSnackBar(QStringLiteral("Gespeichert"));
    QCOMPARE(QAccessible::queryAccessibleInterface(message)->role(), QAccessible::AlertMessage);
    QCOMPARE(QAccessible::queryAccessibleInterface(message)->text(QAccessible::Name),
             QStringLiteral("Gespeichert"));
    QCOMPARE(QAccessible::queryAccessibleInterface(iconButton)->text(QAccessible::Name),
             QStringLiteral("Neu laden"));

    // Activation through the accessibility action selects the destination.
    QSignalSpy selected(bar, &NavigationBar::destinationSelected);
    QAccessibleInterface *first = QAccessible::queryAccessibleInterface(bar->button(0));
    // pressAction goes through the accessibility interface rather than a mouse event. It must
    // still emit destinationSelected exactly once and move the selection from 1 to 0.
    first->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(selected.count(), 1);
    QCOMPARE(bar->selectedIndex(), 0);
}

void TestCore::destinationsByKeyboard() {
    QWidget window;
    auto *rail = new NavigationRail(&window);
    rail->setDestinations({{QStringLiteral("A"), glyphs::dashboard, 0},
                           {QStringLiteral("B"), glyphs::event, 0},
                           {QStringLiteral("C"), glyphs::settings, 0}});
    rail->resize(rail->width(), 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy selected(rail, &NavigationRail::destinationSelected);
    // Focus is placed on the first button as if it had been reached by Tab, so the key clicks
    // below go to it.
    rail->button(0)->setFocus(Qt::TabFocusReason);
    // Down only moves focus to the next destination; no selection is emitted until Return.
    QTest::keyClick(rail->button(0), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), rail->button(1));
    // Return selects the focused destination, emitting its index 1 and leaving its button as the
    // only checked one.
    QTest::keyClick(rail->button(1), Qt::Key_Return);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.first().first().toInt(), 1);
    QCOMPARE(rail->selectedIndex(), 1);
    QVERIFY(rail->button(1)->isChecked());
    QVERIFY(!rail->button(0)->isChecked());
    // Space on the already selected destination emits again, so a re-selection is still reported,
    // while the index stays 1.
    QTest::keyClick(rail->button(1), Qt::Key_Space);
    QCOMPARE(selected.count(), 2);
    QCOMPARE(rail->selectedIndex(), 1);
    QVERIFY(rail->button(1)->isChecked());
    // Extended, the rail is at least as wide as the theme says.
    QCOMPARE(rail->width(), currentTheme().navigationRail.minWidth);
    rail->setExtended(true);
    QVERIFY(rail->width() >= currentTheme().navigationRail.minExtendedWidth);
}

// QTEST_MAIN creates the QApplication these widget tests need and runs every private slot, with
// cleanup after each.
QTEST_MAIN(TestCore)
#include "tst_toolkit_core.moc"
