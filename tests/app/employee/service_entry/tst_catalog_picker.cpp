// The catalogue picker sheet: its size in the window, the category chips,
// the search, the two-column grid and the tap that chooses and closes.

#include "app/employee/service_entry/catalog_picker_sheet.h"
#include "tests/support/shell_fixture.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/widgets/chip.h"

#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTest>

#include <memory>

using namespace quorvel;
using app::CatalogItem;
using app::CatalogPickerSheet;

namespace {

// Only the name and category vary; every item gets the type "T" and the Devices icon, so the
// sheet's chips, search and grid are checked by name and category alone.
CatalogItem item(const char *name, const char *category) {
    return CatalogItem{QString::fromUtf8(name), QStringLiteral("T"), QString::fromUtf8(category),
                       app::CatalogIcon::Devices};
}

// Five items in three categories, with "Router" coming back after "WLAN", and the manual device
// last. The chip test expects Router, WLAN, TV, Andere, and the grid test expects six tiles with
// the manual device at the end.
QList<CatalogItem> hardware() {
    return {item("Glasfaser-Router GR-700", "Router"),
            item("WLAN-Repeater WR-300", "WLAN"),
            item("DSL-Router DR-500", "Router"),
            item("Mesh-Set WLAN M-3", "WLAN"),
            item("IPTV-Box TV-4K", "TV"),
            app::manualDeviceItem()};
}

// Collects the tile texts in the order the sheet shows them, so one comparison checks both which
// items the filter keeps and their order.
QStringList tileNames(const CatalogPickerSheet *sheet) {
    QStringList names;
    for (const app::CatalogTile *tile : sheet->shownTiles())
        names.append(tile->text());
    return names;
}

} // namespace

class TestCatalogPicker : public QObject {
    Q_OBJECT

private:
    // Made anew in init() and destroyed in cleanup(), so no overlay left by one test function is
    // still open in the next.
    std::unique_ptr<test::ShellWindow> window;
    // Receives each name the sheet's choose callback reports; emptied in init() so a test sees
    // only its own taps.
    QStringList chosen;

    // Opens the sheet over the navigator's current page and settles the event loop so layout and
    // opening have finished before the test measures. It returns nullptr if no overlay came back
    // or its content is not a CatalogPickerSheet, which every caller checks with QVERIFY.
    CatalogPickerSheet *open(QList<CatalogItem> items = hardware()) {
        toolkit::ModalOverlay *overlay = CatalogPickerSheet::open(
            window->navigator()->currentPage(), std::move(items), QStringLiteral("Hardware wählen"),
            QStringLiteral("Nach Modell suchen..."), [this](const QString &name) { chosen.append(name); });
        test::settle();
        return overlay ? qobject_cast<CatalogPickerSheet *>(overlay->content()) : nullptr;
    }
    // Matches the chip's text exactly; nullptr when no chip has that text, which chipsAndSearch
    // turns into a failed QVERIFY.
    toolkit::Chip *chip(CatalogPickerSheet *sheet, const QString &category) {
        for (toolkit::Chip *c : sheet->chips()) {
            if (c->text() == category)
                return c;
        }
        return nullptr;
    }

private Q_SLOTS:
    // Qt's test mode makes QStandardPaths return test-specific locations, so anything stored
    // during the run stays out of the user's real ones.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        chosen.clear();
        window = std::make_unique<test::ShellWindow>(QSize(1280, 900));
        // A plain widget serves as the home page, so the navigator has a current page for open()
        // to put the sheet above.
        window->show(new QWidget);
    }
    void cleanup() { window.reset(); }

    void sizeInTheWindow_data() {
        QTest::addColumn<QSize>("windowSize");
        QTest::addColumn<QSize>("sheetSize");
        // In both rows the height is 85% of the window's height: 900 × 0.85 = 765 and 700 × 0.85 =
        // 595. The width is the window's width, capped at 640.
        QTest::newRow("wide: at most 640") << QSize(1280, 900) << QSize(640, 765);
        QTest::newRow("narrow: the window's width") << QSize(500, 700) << QSize(500, 595);
    }
    void sizeInTheWindow() {
        QFETCH(QSize, windowSize);
        QFETCH(QSize, sheetSize);
        window->resize(windowSize);
        CatalogPickerSheet *sheet = open();
        QVERIFY(sheet);
        QWidget *panel = window->navigator()->overlays()->top()->panel();
        QCOMPARE(panel->size(), sheetSize);
        // QRect::bottom() is top + height − 1, so a panel resting on the bottom edge ends at
        // height − 1. The left edge centres it: (1280 − 640) / 2 = 320 in the wide row, 0 in the
        // narrow one.
        QCOMPARE(panel->geometry().bottom(), window->navigator()->height() - 1);
        QCOMPARE(panel->geometry().left(), (window->navigator()->width() - sheetSize.width()) / 2);
    }

    void chipsListEveryCategoryInFirstSeenOrder() {
        CatalogPickerSheet *sheet = open();
        QVERIFY(sheet);
        const QStringList all = {QStringLiteral("Router"), QStringLiteral("WLAN"), QStringLiteral("TV"),
                                 QStringLiteral("Andere")};
        QStringList texts;
        for (const toolkit::Chip *c : sheet->chips())
            texts.append(c->text());
        // Router comes from the first item, WLAN from the second, TV from the fifth and Andere
        // from the manual device. The second Router item adds no chip.
        QCOMPARE(texts, all);
        // Also while the search hides every item of some categories.
        QTest::keyClicks(sheet->findChild<QLineEdit *>(QStringLiteral("catalogSearchField")),
                         QStringLiteral("tv"));
        QCOMPARE(tileNames(sheet), QStringList{QStringLiteral("IPTV-Box TV-4K")});
        // The chips come from all items, not from the tiles still shown, so a search that hides
        // whole categories keeps all four chips.
        QCOMPARE(sheet->categories(), all);
        QCOMPARE(sheet->chips().size(), 4);
    }

    void chipsAndSearch_data() {
        QTest::addColumn<QStringList>("taps");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("selected"); // empty: none
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("one chip") << QStringList{QStringLiteral("WLAN")} << QString()
                                  << QStringLiteral("WLAN")
                                  << QStringList{QStringLiteral("WLAN-Repeater WR-300"),
                                                 QStringLiteral("Mesh-Set WLAN M-3")};
        // Tapping the chip that is already selected clears the selection, so all six tiles come
        // back, the manual device among them.
        QTest::newRow("the selected chip again shows all")
            << QStringList{QStringLiteral("WLAN"), QStringLiteral("WLAN")} << QString() << QString()
            << QStringList{
                   QStringLiteral("Glasfaser-Router GR-700"), QStringLiteral("WLAN-Repeater WR-300"),
                   QStringLiteral("DSL-Router DR-500"),       QStringLiteral("Mesh-Set WLAN M-3"),
                   QStringLiteral("IPTV-Box TV-4K"),          QStringLiteral("Anderes Gerät (Manuell)")};
        QTest::newRow("another chip replaces the selection")
            << QStringList{QStringLiteral("WLAN"), QStringLiteral("Andere")} << QString()
            << QStringLiteral("Andere") << QStringList{QStringLiteral("Anderes Gerät (Manuell)")};
        QTest::newRow("search in lower case finds any case")
            << QStringList{} << QStringLiteral("router") << QString()
            << QStringList{QStringLiteral("Glasfaser-Router GR-700"), QStringLiteral("DSL-Router DR-500")};
        QTest::newRow("search and chip combine")
            << QStringList{QStringLiteral("WLAN")} << QStringLiteral("wlan") << QStringLiteral("WLAN")
            << QStringList{QStringLiteral("WLAN-Repeater WR-300"), QStringLiteral("Mesh-Set WLAN M-3")};
        // The query keeps its trailing blank, so "m-3 " does not match "Mesh-Set WLAN M-3", whose
        // name ends after "M-3".
        QTest::newRow("a trailing blank is kept")
            << QStringList{} << QStringLiteral("m-3 ") << QString() << QStringList{};
        // Chip and search must both match. No TV item contains "router", so the grid is empty
        // while the TV chip stays selected.
        QTest::newRow("no match: an empty grid")
            << QStringList{QStringLiteral("TV")} << QStringLiteral("router") << QStringLiteral("TV")
            << QStringList{};
    }
    void chipsAndSearch() {
        QFETCH(QStringList, taps);
        QFETCH(QString, typed);
        QFETCH(QString, selected);
        QFETCH(QStringList, shown);
        CatalogPickerSheet *sheet = open();
        QVERIFY(sheet);
        for (const QString &category : taps) {
            toolkit::Chip *c = chip(sheet, category);
            QVERIFY(c);
            QTest::mouseClick(c, Qt::LeftButton);
        }
        if (!typed.isEmpty())
            QTest::keyClicks(sheet->findChild<QLineEdit *>(QStringLiteral("catalogSearchField")), typed);
        // The stored query is exactly what was typed, with a trailing blank and with its case
        // unchanged.
        QCOMPARE(sheet->query(), typed);
        QCOMPARE(sheet->selectedCategory().value_or(QString()), selected);
        // Exactly one chip is selected, the one named in the row; when the row's selection is
        // empty, none is.
        for (const toolkit::Chip *c : sheet->chips())
            QCOMPARE(c->isSelected(), c->text() == selected);
        QCOMPARE(tileNames(sheet), shown);
        // An empty grid says nothing: the title is the sheet's only text.
        int labels = 0;
        // The count is checked in every row, so neither the tiles nor an empty grid add a visible
        // QLabel.
        for (const QLabel *label : sheet->findChildren<QLabel *>())
            labels += label->isVisible() ? 1 : 0;
        QCOMPARE(labels, 1);
    }

    void twoColumnGrid() {
        CatalogPickerSheet *sheet = open();
        QVERIFY(sheet);
        const QList<app::CatalogTile *> tiles = sheet->shownTiles();
        // Five hardware items plus the manual device.
        QCOMPARE(tiles.size(), 6);
        const QRect a = tiles.at(0)->geometry();
        const QRect b = tiles.at(1)->geometry();
        const QRect c = tiles.at(2)->geometry();
        QCOMPARE(a.left(), 24);
        QCOMPARE(a.top(), 8);
        QCOMPARE(b.top(), a.top());
        // QRect::right() is inclusive, so the gap between the two tiles is b.left − a.right − 1.
        // The layout keeps 24 px side margins, an 8 px top margin and 16 px between tiles in both
        // directions.
        QCOMPARE(b.left() - a.right() - 1, 16);
        QCOMPARE(c.left(), a.left());
        QCOMPARE(c.top() - a.bottom() - 1, 16);
        QCOMPARE(tiles.at(0)->parentWidget()->width() - b.right() - 1, 24);
        // The height is width / 1.1, cut to an int; a tile 288 wide, for example, would be 261
        // high (288 / 1.1 = 261.8).
        QCOMPARE(a.height(), int(a.width() / 1.1));
        // The manual device is the last tile.
        QCOMPARE(tiles.last()->text(), QStringLiteral("Anderes Gerät (Manuell)"));
    }

    void tapChoosesAndCloses() {
        CatalogPickerSheet *sheet = open();
        QVERIFY(sheet);
        // Unfiltered, index 2 is the third item of hardware(), "DSL-Router DR-500".
        app::CatalogTile *tile = sheet->shownTiles().at(2);
        QTest::mouseClick(tile, Qt::LeftButton);
        QCOMPARE(chosen, QStringList{QStringLiteral("DSL-Router DR-500")});
        // The callback has already run during the click, but the overlay may leave the stack
        // later, so its removal is polled.
        QTRY_COMPARE(window->navigator()->overlays()->count(), 0);
    }

    void keyboardChoosesToo() {
        CatalogPickerSheet *sheet = open();
        QVERIFY(sheet);
        app::CatalogTile *tile = sheet->shownTiles().at(0);
        tile->setFocus();
        // Space on a focused tile chooses it just as a click does.
        QTest::keyClick(tile, Qt::Key_Space);
        QCOMPARE(chosen, QStringList{QStringLiteral("Glasfaser-Router GR-700")});
        QTRY_COMPARE(window->navigator()->overlays()->count(), 0);
    }
};

// QTEST_MAIN creates the QApplication that the widgets need.
QTEST_MAIN(TestCatalogPicker)
#include "tst_catalog_picker.moc"
