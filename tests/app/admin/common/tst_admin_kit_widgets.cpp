// The administration kit's widgets: the table's header and icon-button
// cells by mouse and keyboard, the summary cards and the filter panel by
// their own width, the list page's controls by the window's width, the
// table page's layout, column fitting and wiring to its state.

#include "app/admin/common/admin_filter_panel.h"
#include "app/admin/common/admin_list_page.h"
#include "app/admin/common/admin_surface.h"
#include "app/admin/common/admin_table.h"
#include "app/admin/common/admin_table_page.h"
#include "app/admin/common/detail_row.h"
#include "app/admin/common/stats_header.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/accessibility.h"
#include "toolkit/widgets/buttons.h"
#include "toolkit/widgets/chip.h"
#include "toolkit/widgets/keyboard_groups.h"

#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

#include <functional>
#include <memory>
#include <numeric>

using namespace quorvel::app::admin;
using namespace Qt::StringLiterals;

namespace {

// Three columns: two that sort, then one of icon buttons that does not.
std::unique_ptr<QStandardItemModel> tableModel(int rows) {
    // The model's headers, sort flags and button cells are read by the admin table through custom
    // roles.
    auto model = std::make_unique<QStandardItemModel>(rows, 3);
    const QStringList headers{u"Name"_s, u"BAE"_s, u"Aktionen"_s};
    for (int column = 0; column < 3; ++column) {
        model->setHeaderData(column, Qt::Horizontal, headers.at(column));
        // Only the first two columns are marked sortable, because column < 2 is true for them.
        model->setHeaderData(column, Qt::Horizontal, column < 2, roles::Sortable);
    }
    for (int row = 0; row < rows; ++row) {
        model->setData(model->index(row, 0), u"Person %1"_s.arg(row));
        model->setData(model->index(row, 1), row * 10);
        const QModelIndex buttons = model->index(row, 2);
        // The third column is drawn as icon buttons instead of text.
        model->setData(buttons, int(CellKind::IconButtons), roles::CellKind);
        // Two glyphs, paired by index with the two labels below. The labels serve as tooltips and
        // as the buttons' accessible names.
        model->setData(buttons, QVariantList{uint(0xe88e), uint(0xe3c9)}, roles::ButtonGlyphs);
        model->setData(buttons, QStringList{u"Details"_s, u"Bearbeiten"_s}, roles::ButtonLabels);
    }
    return model;
}

// What a table page asks of its state.
class FakeTableState : public QObject {
    Q_OBJECT
public:
    // Each call is recorded as text, so one list comparison checks both the calls and their order.
    QStringList calls;
    void setSearch(const QString &text) { calls.append(u"search "_s + text); }
    void tapYearChip(const QString &year) { calls.append(u"year "_s + year); }
    void tapHeader(int column) { calls.append(u"header "_s + QString::number(column)); }
Q_SIGNALS:
    // Emitting this runs the redraw callback the page registered in followState.
    void changed();
    void loadFailed(const QString &message);
};

qreal sumOf(const QList<qreal> &widths) {
    return std::accumulate(widths.begin(), widths.end(), qreal(0));
}

struct ShownTable {
    // Members are initialised before the constructor runs, so the model exists when the view is
    // given it.
    std::unique_ptr<QStandardItemModel> model = tableModel(4);
    std::unique_ptr<AdminTableView> view = std::make_unique<AdminTableView>();
    ShownTable() {
        view->setModel(model.get());
        // Column widths of 160, 60 and 96 fit within the 600-pixel view.
        view->setColumnLayout({160, 60, 96}, TableSpacing{});
        view->resize(600, 400);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    }
    // The middle of a section, in the header viewport's coordinates, which is where the mouse
    // clicks land.
    QPoint headerPoint(int column) const {
        AdminHeaderView *header = view->header();
        return {header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                header->height() / 2};
    }
    // Asks the delegate for the button rectangles of the icon cell in the given row. These are
    // viewport coordinates, because they are built from visualRect.
    QRect buttonRect(int row, int button) const {
        const QModelIndex index = model->index(row, 2);
        return view->cellDelegate()->buttonRects(view->visualRect(index), index).at(button);
    }
};

} // namespace

class TestAdminKitWidgets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void headerReportsSortableColumnsOnly() {
        ShownTable t;
        QSignalSpy taps(t.view->header(), &AdminHeaderView::sortTapped);
        QTest::mouseClick(t.view->header()->viewport(), Qt::LeftButton, {}, t.headerPoint(1));
        QTest::mouseClick(t.view->header()->viewport(), Qt::LeftButton, {}, t.headerPoint(2));
        QTest::mouseClick(t.view->header()->viewport(), Qt::LeftButton, {}, t.headerPoint(0));
        // The click on column 2 is ignored because it is not sortable. The two taps that are
        // reported keep the order of the clicks: 1, then 0.
        QCOMPARE(taps.size(), 2);
        QCOMPARE(taps.at(0).at(0).toInt(), 1);
        QCOMPARE(taps.at(1).at(0).toInt(), 0);

        // By keyboard: Right walks the sections, Space taps; the last column stays silent.
        t.view->header()->setFocus(Qt::TabFocusReason);
        // Focus starts on the first section. Right moves to column 1, where Space taps it.
        QTest::keyClick(t.view->header(), Qt::Key_Right);
        QTest::keyClick(t.view->header(), Qt::Key_Space);
        QTest::keyClick(t.view->header(), Qt::Key_Right);
        // Return on column 2 emits nothing, since that column cannot be sorted.
        QTest::keyClick(t.view->header(), Qt::Key_Return);
        QCOMPARE(taps.size(), 3);
        QCOMPARE(taps.at(2).at(0).toInt(), 1);
        QCOMPARE(t.view->header()->keyboardSection(), 2);
        // The header's accessible name follows the section that has keyboard focus.
        QCOMPARE(t.view->header()->accessibleName(), u"Aktionen"_s);
    }

    void iconButtonsByMouseKeyboardAndTooltip() {
        ShownTable t;
        QSignalSpy pressed(t.view.get(), &AdminTableView::buttonPressed);
        QTest::mouseClick(t.view->viewport(), Qt::LeftButton, {}, t.buttonRect(2, 1).center());
        QCOMPARE(pressed.size(), 1);
        // The arguments are row, column and button index: row 2, the icon column 2, and the second
        // button.
        QCOMPARE(pressed.at(0), (QVariantList{2, 2, 1}));
        // A click beside the buttons presses nothing.
        const QRect second = t.buttonRect(2, 1);
        // 3 pixels past the second button's right edge, on the same row, is inside the cell but
        // outside every button.
        QTest::mouseClick(t.view->viewport(), Qt::LeftButton, {},
                          QPoint(second.right() + 3, second.center().y()));
        QCOMPARE(pressed.size(), 1);

        // The keyboard lands on the first button; Right moves to the second, Enter presses it.
        t.view->setFocus(Qt::TabFocusReason);
        t.view->setCurrentIndex(t.model->index(1, 2));
        // Entering an icon cell puts keyboard focus on its first button.
        QCOMPARE(t.view->focusedButton(), 0);
        // Space presses button 0, so pressed gains (1, 2, 0) before Right and Enter add (1, 2, 1).
        QTest::keyClick(t.view.get(), Qt::Key_Space);
        QTest::keyClick(t.view.get(), Qt::Key_Right);
        QCOMPARE(t.view->focusedButton(), 1);
        QTest::keyClick(t.view.get(), Qt::Key_Enter);
        QCOMPARE(pressed.size(), 3);
        QCOMPARE(pressed.at(1), (QVariantList{1, 2, 0}));
        QCOMPARE(pressed.at(2), (QVariantList{1, 2, 1}));
        // Left from the first button leaves the cell for the column before.
        QTest::keyClick(t.view.get(), Qt::Key_Left);
        QTest::keyClick(t.view.get(), Qt::Key_Left);
        QCOMPARE(t.view->currentIndex(), t.model->index(1, 1));

        // Each button's tooltip is its label.
        const QRect first = t.buttonRect(0, 0);
        // A tooltip event carries both the viewport position and its global position, as a real
        // hover would.
        QHelpEvent help(QEvent::ToolTip, first.center(), t.view->viewport()->mapToGlobal(first.center()));
        QCoreApplication::sendEvent(t.view->viewport(), &help);
        QCOMPARE(QToolTip::text(), u"Details"_s);
        QToolTip::hideText();
    }

    void moreChipShowsTheOtherLabelsOnHover() {
        QStandardItemModel model(1, 1);
        const QModelIndex cell = model.index(0, 0);
        model.setData(cell, int(CellKind::Chips), roles::CellKind);
        model.setData(cell, QStringList{u"Techniker"_s, u"Admin"_s}, roles::Chips);
        // The "+2" chip stands for labels not drawn in the cell, and the text below lists them.
        model.setData(cell, u"+2"_s, roles::MoreChip);
        model.setData(cell, u"Desktop, Accounts"_s, roles::MoreChipTooltip);
        AdminTableView view;
        view.setModel(&model);
        view.setColumnLayout({320}, TableSpacing{});
        // A 1 ms delay makes the tooltip appear within the time QTRY polls.
        view.setMoreTooltipDelay(1);
        view.resize(500, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QRect more = view.cellDelegate()->moreChipRect(view.visualRect(cell), cell);
        // A valid rectangle means the delegate actually laid out the "+2" chip in the 320-pixel
        // column.
        QVERIFY(more.isValid());
        // Hovering "+2" shows the rest of the labels.
        QTest::mouseMove(view.viewport(), more.center());
        QTRY_COMPARE(QToolTip::text(), u"Desktop, Accounts"_s);
        QToolTip::hideText();
    }

    void statsColumnsByTheHeadersOwnWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        // Columns by the header's own width: below 320 gives 1, from 320 to 919 gives 2, and from
        // 920 gives 4.
        QTest::newRow("319") << 319 << 1;
        QTest::newRow("320") << 320 << 2;
        QTest::newRow("919") << 919 << 2;
        QTest::newRow("920") << 920 << 4;
    }
    void statsColumnsByTheHeadersOwnWidth() {
        QFETCH(int, width);
        QFETCH(int, columns);
        // The window is wide in every row: only the header's own width counts.
        QWidget window;
        window.resize(1400, 600);
        auto *header = new StatsHeader(4, &window);
        header->setCards({{0, u"A"_s, u"1"_s, Qt::blue, Qt::cyan},
                          {0, u"B"_s, u"2"_s, Qt::blue, Qt::cyan},
                          {0, u"C"_s, u"3"_s, Qt::blue, Qt::cyan},
                          {0, u"D"_s, u"4"_s, Qt::blue, Qt::cyan}});
        // Sized with heightForWidth, so all rows of cards get their full height.
        header->setGeometry(0, 0, width, header->heightForWidth(width));
        window.show();
        QCOMPARE(header->columns(), columns);
        const QList<StatsCard *> cards = header->cards();
        // Rounds up. Four cards in 2 columns make 2 rows, and in 4 columns make 1 row.
        const int rows = (4 + columns - 1) / columns;
        const QRect first = cards.first()->tileGeometry();
        QCOMPARE(first.topLeft(), QPoint(0, 0));
        QCOMPARE(cards.last()->tileGeometry().y(), (rows - 1) * (first.height() + 12));
        // Cards share the width minus 12-pixel gaps. At 919 with 2 columns, (919 - 12) / 2 is
        // 453.5, which is why 1 pixel of slack is allowed.
        const qreal expected = (width - 12.0 * (columns - 1)) / columns;
        QVERIFY(qAbs(first.width() - expected) <= 1);
        if (columns > 1)
            QCOMPARE(cards.at(1)->tileGeometry().x() - first.right() - 1, 12);
        QCOMPARE(header->heightForWidth(width), rows * first.height() + (rows - 1) * 12);
    }

    // A card repainted in part, as under its table or a changed value, shows
    // the pixels of the card painted whole: inside, along the outline and
    // over the corners, in both themes, and where the surface lets the
    // shadow through.
    void cardRepaintedInPartShowsTheWholeCardsPixels_data() {
        QTest::addColumn<int>("surfaceAlpha");
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << 255 << false;
        QTest::newRow("dark") << 255 << true;
        QTest::newRow("translucent surface") << 200 << false;
    }
    void cardRepaintedInPartShowsTheWholeCardsPixels() {
        QFETCH(int, surfaceAlpha);
        QFETCH(bool, dark);
        using namespace quorvel::toolkit;
        ThemeController *controller = ThemeController::instance();
        const ThemeData oldLight = controller->light();
        const ThemeData oldDark = controller->dark();
        const ThemeMode oldMode = controller->mode();
        const bool wasInstalled = controller->isInstalled();
        // Puts back the themes that were installed before, or the baseline pair if none were, so a
        // failed row cannot leak its theme into later tests.
        const auto restore = qScopeGuard([&] {
            if (wasInstalled)
                controller->install(oldLight, oldDark, oldMode);
            else
                controller->install(ThemeData::fromColorScheme(ColorScheme::baselineLight()),
                                    ThemeData::fromColorScheme(ColorScheme::baselineDark()),
                                    ThemeMode::Light);
        });
        ThemeData light = ThemeData::fromColorScheme(ColorScheme::baselineLight());
        ThemeData night = ThemeData::fromColorScheme(ColorScheme::baselineDark());
        // An alpha of 200 lets the card's shadow show through the surface. That is the case where
        // painting in parts could differ from painting the whole card.
        light.colors.surface.setAlpha(surfaceAlpha);
        controller->install(light, night, dark ? ThemeMode::Dark : ThemeMode::Light);

        AdminCard card(nullptr, 12);
        card.resize(420, 260);
        StatsCard stats;
        stats.setSpec({0, u"Konten"_s, u"1.204"_s, Qt::blue, Qt::cyan});
        stats.resize(240, stats.sizeHint().height());
        const QRgb background = qRgb(200, 120, 40);
        for (QWidget *widget : std::initializer_list<QWidget *>{&card, &stats}) {
            const QRect all = widget->rect();
            // The body is the card without the margins kept for its shadow.
            const QRect body = all.marginsRemoved(adminCardShadowMargins());
            QImage whole(all.size(), QImage::Format_ARGB32_Premultiplied);
            whole.fill(background);
            // The reference image: the whole widget painted once onto the solid background.
            widget->render(&whole, QPoint(), QRegion(all), {});
            QRegion row(body.left() + 1, body.center().y(), body.width() - 2, 20);
            QRegion content(body.adjusted(1, 30, -1, -1));
            // The two small squares cross the body's edges: one starts 3 pixels outside its
            // top-left corner, and the other reaches 3 pixels past its right edge.
            QRegion mixed = row + QRegion(body.left() - 3, body.top() - 3, 30, 30) +
                            QRegion(body.right() - 8, body.center().y() - 30, 12, 12);
            const std::pair<const char *, QRegion> parts[] = {
                {"a row inside", row},
                {"the content down to the lower corners", content},
                {"an edge strip", QRegion(body.left(), body.top() + 20, 3, 60)},
                {"a row and a corner", mixed},
                {"a row beyond the card", QRegion(0, body.center().y(), all.width(), 8)}};
            for (const auto &[name, part] : parts) {
                QImage piece(all.size(), QImage::Format_ARGB32_Premultiplied);
                piece.fill(background);
                // render places the top-left of the source region at the target offset. Passing
                // the region's own top-left keeps every pixel at the same coordinates as in the
                // reference image.
                widget->render(&piece, part.boundingRect().topLeft(), part, {});
                for (int y = 0; y < all.height(); ++y) {
                    for (int x = 0; x < all.width(); ++x) {
                        // Inside the part each pixel must match the reference, and outside it must
                        // still be the untouched background.
                        const QRgb expected = part.contains(QPoint(x, y)) ? whole.pixel(x, y) : background;
                        if (piece.pixel(x, y) != expected)
                            QFAIL(qPrintable(u"%1, %2: pixel %3,%4 is %5, not %6"_s
                                                 .arg(QString::fromLatin1(widget->metaObject()->className()),
                                                      QString::fromLatin1(name))
                                                 .arg(x)
                                                 .arg(y)
                                                 .arg(piece.pixel(x, y), 8, 16)
                                                 .arg(expected, 8, 16)));
                    }
                }
            }
        }
    }

    // The sick-note and vacation pages' chips wrap on a narrow panel too,
    // line under line inside the panel's width, and the panel grows with them.
    void chipsWrapOnANarrowPanelWhenAsked() {
        QWidget window;
        window.resize(800, 600);
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        auto *panel = new AdminFilterPanel(u"Suche"_s);
        // 360 pixels is below the 600-pixel width at which the panel switches to one line.
        panel->setFixedWidth(360);
        column->addWidget(panel, 0, Qt::AlignTop | Qt::AlignLeft);
        // With this flag on, a narrow panel lays out its chips in the wrapping set instead of one
        // scrolling row.
        panel->setChipsWrapWhenNarrow(true);
        QList<quorvel::toolkit::Chip *> chips;
        for (const QString &label : {u"Bestätigt"_s, u"Abgelehnt"_s, u"In Prüfung"_s, u"Eingereicht"_s,
                                     u"Aktuell"_s, u"Mit Attest"_s})
            chips.append(new quorvel::toolkit::Chip(label));
        panel->setChips(chips);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(!panel->isOneLine());
        QSet<int> lines;
        for (quorvel::toolkit::Chip *chip : chips) {
            QVERIFY(chip->isVisible());
            // adminChipSet is the wrapping holder. In filterPanelByItsOwnWidth a narrow panel
            // without this flag uses a different holder.
            QCOMPARE(chip->parentWidget()->objectName(), u"adminChipSet"_s);
            const QRect onPanel(chip->mapTo(panel, QPoint(0, 0)), chip->size());
            QVERIFY2(panel->rect().contains(onPanel), qPrintable(chip->text()));
            // Chips on the same line share a top, so the number of distinct tops is the number of
            // lines.
            lines.insert(onPanel.top());
        }
        QVERIFY(lines.size() >= 2);
        // 8 px between the lines.
        QList<int> tops = lines.values();
        std::sort(tops.begin(), tops.end());
        // Consecutive lines are one chip height plus 8 pixels apart, measured on the first chip.
        QCOMPARE(tops.at(1) - tops.at(0), chips.first()->height() + 8);
    }

    void filterPanelByItsOwnWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("oneLine");
        // The panel switches at its own width of 600. The window stays 1400 wide.
        QTest::newRow("599") << 599 << false;
        QTest::newRow("600") << 600 << true;
    }
    void filterPanelByItsOwnWidth() {
        QFETCH(int, width);
        QFETCH(bool, oneLine);
        QWidget window;
        window.resize(1400, 400);
        auto *panel = new AdminFilterPanel(u"Suche"_s, &window);
        auto *chip = new quorvel::toolkit::Chip(u"Verifiziert"_s);
        panel->setChips({chip});
        panel->setYears({u"2025"_s, u"2024"_s}, u"2024"_s);
        panel->setGeometry(0, 0, width, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(panel->isOneLine(), oneLine);
        QTRY_VERIFY(panel->yearRow()->isVisible());
        const QRect search = panel->searchField()->geometry();
        const QRect years = panel->yearRow()->geometry();
        if (oneLine) {
            // On one line the year row is 260 wide and starts 12 pixels to the right of the search
            // field.
            QCOMPARE(years.width(), 260);
            QCOMPARE(years.left(), search.right() + 1 + 12);
        } else {
            // On two lines it spans the panel and sits 12 pixels below the search field.
            QCOMPARE(years.width(), width);
            QCOMPARE(years.top(), search.bottom() + 1 + 12);
        }
        // The page's chips wrap in a flow on a wide panel and scroll in one row on a narrow one.
        const QWidget *holder = chip->parentWidget();
        QCOMPARE(holder->objectName() == u"adminChipSet"_s, oneLine);
        QVERIFY(chip->isVisible());

        // Only the selected year is on; a tap reports its year.
        QSignalSpy taps(panel, &AdminFilterPanel::yearTapped);
        const QList<quorvel::toolkit::Chip *> chips = panel->yearChips();
        // The years appear in the order given. Only "2024", the selected one, is on.
        QCOMPARE(chips.size(), 2);
        QVERIFY(!chips.at(0)->isSelected());
        QVERIFY(chips.at(1)->isSelected());
        // Tapping the year that is not selected reports that year.
        chips.at(0)->click();
        QCOMPARE(taps.size(), 1);
        QCOMPARE(taps.at(0).at(0).toString(), u"2025"_s);
        // With no years the row goes; the search field alone remains.
        panel->setYears({}, std::nullopt);
        QVERIFY(!panel->yearRow()->isVisible());
        QVERIFY(panel->searchField()->isVisible());

        // The search field's icon is decoration: no unnamed button in the accessible tree.
        QStringList unnamed;
        // Held in a std::function so the lambda can call itself on each child.
        const std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *node) {
            if (!node)
                return;
            // Any push button without a name is collected by class name, for the failure message.
            if (node->role() == QAccessible::PushButton && node->text(QAccessible::Name).isEmpty())
                unnamed.append(QString::fromLatin1(node->object()->metaObject()->className()));
            for (int i = 0; i < node->childCount(); ++i)
                walk(node->child(i));
        };
        walk(QAccessible::queryAccessibleInterface(panel));
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u", ")));
    }

    void listPageControlsByWindowWidth_data() {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<bool>("menu");
        // The page gets the window's width minus 300, yet the switch happens at a window width of
        // 900.
        QTest::newRow("899") << 899 << true;
        QTest::newRow("900") << 900 << false;
    }
    void listPageControlsByWindowWidth() {
        QFETCH(int, windowWidth);
        QFETCH(bool, menu);
        QWidget window;
        auto *layout = new QHBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        // The page is narrower than the window: the window's width decides.
        layout->addSpacing(300);
        auto *page = new AdminListPage(u"Liste"_s);
        int created = 0;
        // The callback only counts calls, so the test sees that one click reaches it whichever
        // control is shown.
        page->setCreateAction(u"Eintrag hinzufügen"_s, 0xe145, [&created]() { ++created; });
        layout->addWidget(page, 1);
        window.resize(windowWidth, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Below 900 the create entry sits behind the menu. From 900 it is a floating button.
        QTRY_COMPARE(page->menuButton()->isVisible(), menu);
        QCOMPARE(page->createAction()->isVisible(), menu);
        QCOMPARE(page->createButton()->isVisible(), !menu);
        QVERIFY(page->refreshButton()->isVisible());
        QCOMPARE(page->createAction()->toolTip(), u"Eintrag hinzufügen"_s);
        QCOMPARE(page->createButton()->text(), u"Eintrag hinzufügen"_s);
        if (menu)
            page->createAction()->click();
        else
            page->createButton()->click();
        QCOMPARE(created, 1);
        if (!menu) {
            // The floating button stands at the bottom end of the body.
            const QWidget *body = page->createButton()->parentWidget();
            // 16 pixels in from the body's right and bottom edges. right() and bottom() are the
            // last pixels, hence width - 1.
            QCOMPARE(page->createButton()->geometry().right(), body->width() - 1 - 16);
            QCOMPARE(page->createButton()->geometry().bottom(), body->height() - 1 - 16);
        }
    }

    // The skeleton of a table page: side margins by the window's width,
    // columns that fill the table at every width from the widths of the
    // last redraw, and the filters and header wired to the page's state.
    void tablePageLayoutColumnsAndState() {
        QWidget window;
        auto *layout = new QHBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *page = new AdminTablePage({.title = u"Liste"_s,
                                         .contentName = u"listContent"_s,
                                         .cardName = u"listCard"_s,
                                         .tableName = u"listTable"_s,
                                         .tableAccessibleName = u"Einträge"_s,
                                         .statsColumns = 3,
                                         .searchHint = u"Suche ..."_s});
        layout->addWidget(page);
        const std::unique_ptr<QStandardItemModel> model = tableModel(4);
        page->table()->setModel(model.get());
        FakeTableState state;
        int redraws = 0;
        // The page calls the state's methods for search, year and header taps, and runs the
        // callback each time the state emits changed.
        page->followState(&state, [&redraws]() { ++redraws; });
        page->setLoading(false);
        // At 899 the content margins are 16 on the sides. At 1280 they become 24.
        window.resize(899, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(page->content()->objectName(), u"listContent"_s);
        QCOMPARE(page->tableCard()->objectName(), u"listCard"_s);
        QCOMPARE(page->table()->accessibleName(), u"Einträge"_s);
        QCOMPARE(page->content()->layout()->contentsMargins(), QMargins(16, 24, 16, 24));

        // Widths are stretched to fill the viewport. With 100 and 50, the first column stays twice
        // as wide as the second.
        page->fitColumnsTo({100, 50, 96});
        const QList<qreal> narrow = page->table()->contentWidths();
        const TableSpacing spacing = page->table()->spacing();
        // Two outer margins plus two gaps between the three columns.
        const qreal frame = 2 * spacing.margin + 2 * spacing.columnSpacing;
        QVERIFY(qAbs(sumOf(narrow) + frame - page->table()->viewport()->width()) < 0.01);
        QVERIFY(qAbs(narrow.at(0) / narrow.at(1) - 2) < 0.01); // grown in proportion
        // A wider window: wider margins, and the columns follow without a redraw.
        window.resize(1280, 700);
        QTRY_COMPARE(page->content()->layout()->contentsMargins(), QMargins(24, 24, 24, 24));
        // The columns refit from the widths given last, without calling the redraw callback.
        QTRY_VERIFY(qAbs(sumOf(page->table()->contentWidths()) + frame - page->table()->viewport()->width()) <
                    0.01);
        QVERIFY(sumOf(page->table()->contentWidths()) > sumOf(narrow));

        QTest::keyClicks(page->filterPanel()->searchField(), u"a"_s);
        page->filterPanel()->setYears({u"2025"_s}, std::nullopt);
        page->filterPanel()->yearChips().first()->click();
        AdminHeaderView *header = page->table()->header();
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            {header->sectionViewportPosition(1) + header->sectionSize(1) / 2, header->height() / 2});
        // One entry per call, in order. The year chip reports "2025" because it was set just
        // before the click.
        QCOMPARE(state.calls, (QStringList{u"search a"_s, u"year 2025"_s, u"header 1"_s}));
        Q_EMIT state.changed();
        // Only the changed signal redraws. Neither the resize nor the filter taps ran the
        // callback.
        QCOMPARE(redraws, 1);
    }

    void detailsDialogRowsAndClose() {
        quorvel::toolkit::Navigator navigator;
        navigator.resize(1280, 900);
        auto *page = new QWidget;
        navigator.push(page, quorvel::toolkit::ResultCallback());
        navigator.show();
        QVERIFY(QTest::qWaitForWindowExposed(&navigator));
        bool closed = false;
        // Uses parameters instead of captures so that done stays reachable while the coroutine
        // waits for the dialog to close.
        [](QWidget *context, bool &done) -> QCoro::Task<> {
            QCoro::Task<> shown =
                showDetailsDialog(context, u"Krankmeldung"_s,
                                  {{u"Mitarbeiter"_s, u"Lukas Hoffmann"_s, std::nullopt, false},
                                   {u"Status"_s, u"Genehmigt"_s, QColor(0x4C, 0xAF, 0x50), false},
                                   {u"Notiz"_s, QString(u"lang "_s).repeated(60), std::nullopt, true}});
            co_await std::move(shown);
            done = true;
        }(page, closed);
        QTRY_COMPARE(navigator.overlays()->count(), 1);
        QWidget *dialog = navigator.overlays()->top()->content();
        const QList<DetailRow *> rows = dialog->findChildren<DetailRow *>();
        QCOMPARE(rows.size(), 3);
        // The rows' parent fixes the dialog's content at 480 pixels wide.
        QCOMPARE(rows.first()->parentWidget()->width(), 480);
        for (DetailRow *row : rows)
            QCOMPARE(row->labelLabel()->width(), 110);
        // Only the status row has its dot; a long value wraps instead of widening the dialog.
        QCOMPARE(rows.at(0)->findChildren<QWidget *>(u"detailStatusDot"_s).size(), 0);
        QCOMPARE(rows.at(1)->findChildren<QWidget *>(u"detailStatusDot"_s).size(), 1);
        QVERIFY(rows.at(2)->valueLabel()->wordWrap());
        QVERIFY(rows.at(2)->valueLabel()->textInteractionFlags() & Qt::TextSelectableByMouse);
        QPushButton *close = nullptr;
        // The close button is found by its German text, since it has no other handle.
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            if (button->text() == u"Schließen"_s)
                close = button;
        }
        QVERIFY(close);
        QVERIFY(!closed);
        close->click();
        // done is set only after showDetailsDialog's task completes, which happens when the dialog
        // closes.
        QTRY_VERIFY(closed);
        QCOMPARE(navigator.overlays()->count(), 0);
    }

    void loadingKeepsTheContentAndItsSearchText() {
        AdminListPage page(u"Liste"_s);
        auto *content = new QWidget;
        auto *field = new QLineEdit(content);
        page.setContent(content);
        page.resize(800, 600);
        page.show();
        // A page starts in the loading state until setLoading(false).
        QVERIFY(page.isLoading()); // nothing loaded yet
        page.setLoading(false);
        QCOMPARE(page.stack()->currentWidget(), content);
        QTest::keyClicks(field, u"ab"_s);
        // Loading only hides the content. The same widget comes back, with its text still in the
        // field.
        page.setLoading(true);
        QVERIFY(!content->isVisible());
        page.setLoading(false);
        QCOMPARE(page.stack()->currentWidget(), content);
        QCOMPARE(field->text(), u"ab"_s);
    }

    // What a screen reader hears of the kit's controls, read through QAccessible.
    void keyboardAsAScreenReaderHearsIt_data() {
        QTest::addColumn<QString>("part");
        QTest::newRow("next button of an action cell") << u"action cell"_s;
        QTest::newRow("true focus states") << u"focus states"_s;
        QTest::newRow("chips in the Tab order") << u"chips"_s;
        QTest::newRow("drop-down named by its label") << u"drop-down"_s;
        QTest::newRow("segments as a radio group") << u"radio group"_s;
    }

    void keyboardAsAScreenReaderHearsIt() {
        QFETCH(QString, part);
        QList<QAccessibleInterface *> focusEvents;
        // Every accessibility event passes through this tap, and only focus events are kept. The
        // guard removes the tap so later tests are unaffected.
        quorvel::toolkit::setAccessibilityTap([&focusEvents](QAccessibleEvent *e) {
            if (e->type() == QAccessible::Focus)
                focusEvents.append(e->accessibleInterface());
        });
        const auto untap = qScopeGuard([]() { quorvel::toolkit::setAccessibilityTap({}); });

        QWidget window;
        auto *column = new QVBoxLayout(&window);
        // A button before the table gives focus somewhere to go when it leaves the table.
        auto *before = new QPushButton(u"Davor"_s);
        column->addWidget(before);
        if (part == u"action cell" || part == u"focus states") {
            auto model = tableModel(3);
            auto *view = new AdminTableView;
            view->setModel(model.get());
            view->setColumnLayout({160, 60, 96}, TableSpacing{});
            column->addWidget(view);
            window.resize(600, 400);
            window.show();
            // Waits until the window is active, since focus and focus events need an active
            // window.
            QVERIFY(QTest::qWaitForWindowActive(&window));
            view->setFocus(Qt::TabFocusReason);
            view->setCurrentIndex(model->index(1, 2));
            // Drops the events from focusing the table, so only those from the key press remain.
            focusEvents.clear();
            QTest::keyClick(view, Qt::Key_Right);
            QCOMPARE(view->focusedButton(), 1);
            if (part == u"action cell") {
                QVERIFY(!focusEvents.isEmpty());
                QAccessibleInterface *button = focusEvents.last();
                QCOMPARE(button->role(), QAccessible::PushButton);
                QCOMPARE(button->text(QAccessible::Name), u"Bearbeiten"_s);
                QVERIFY(button->state().focused);
                // The button is a child of its cell, and the cell is a child of the table's own
                // interface.
                QAccessibleInterface *cell = button->parent();
                QVERIFY(cell);
                QCOMPARE(cell->parent()->object(), view);
                // Back to the first button: heard again, and the other is no longer focused.
                QTest::keyClick(view, Qt::Key_Left);
                QCOMPARE(focusEvents.last()->text(QAccessible::Name), u"Details"_s);
                // The interface kept from before now reports not focused, while the new focus
                // event's interface does.
                QVERIFY(!button->state().focused);
                QVERIFY(focusEvents.last()->state().focused);
            } else {
                // Focus leaves the table: none of its cells reads as focused.
                before->setFocus(Qt::BacktabFocusReason);
                QTRY_COMPARE(QApplication::focusWidget(), before);
                QAccessibleInterface *table = QAccessible::queryAccessibleInterface(view);
                int focused = 0;
                // Counts the table's children that still claim focus after focus has moved to the
                // button before it.
                for (int i = 0; i < table->childCount(); ++i)
                    focused += table->child(i)->state().focused ? 1 : 0;
                QCOMPARE(focused, 0);
                // Coming back, the keyboard stands where it stood.
                view->setFocus(Qt::TabFocusReason);
                // The current cell is kept while the table is unfocused.
                QCOMPARE(view->currentIndex(), model->index(1, 2));
            }
            delete view;
            return;
        }
        if (part == u"chips") {
            auto *panel = new AdminFilterPanel(u"Suchen..."_s);
            column->addWidget(panel);
            auto *after = new QPushButton(u"Danach"_s);
            column->addWidget(after);
            window.resize(900, 300);
            window.show();
            // Years and chips arrive after the controls below the panel exist.
            panel->setYears({u"2025"_s, u"2024"_s}, std::nullopt);
            auto *open = new quorvel::toolkit::Chip(u"Offen"_s);
            open->setSelectable(true);
            panel->setChips({open});
            QVERIFY(QTest::qWaitForWindowActive(&window));
            panel->searchField()->setFocus(Qt::TabFocusReason);
            QStringList reached;
            // Four Tabs from the search field must reach both years, then the chip, then the
            // button below.
            for (int i = 0; i < 4; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                reached.append(QAccessible::queryAccessibleInterface(QApplication::focusWidget())
                                   ->text(QAccessible::Name));
            }
            QCOMPARE(reached, (QStringList{u"2025"_s, u"2024"_s, u"Offen"_s, u"Danach"_s}));
            return;
        }
        if (part == u"drop-down") {
            auto *box = new QComboBox;
            box->setAccessibleName(u"Status"_s);
            box->addItems({u"In Prüfung"_s, u"Bestätigt"_s});
            column->addWidget(box);
            window.show();
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(box);
            QCOMPARE(iface->role(), QAccessible::ComboBox);
            QCOMPARE(iface->text(QAccessible::Name), u"Status"_s);
            // The value a screen reader hears is the current item's text, and it follows the
            // selection.
            QCOMPARE(iface->text(QAccessible::Value), u"In Prüfung"_s);
            box->setCurrentIndex(1);
            QCOMPARE(iface->text(QAccessible::Value), u"Bestätigt"_s);
            return;
        }
        auto *row = new QHBoxLayout;
        // QButtonGroup is exclusive by default, so checking one segment unchecks the other.
        auto *group = new QButtonGroup(&window);
        QList<QAbstractButton *> segments;
        for (const QString &label : {u"7 Tage"_s, u"30 Tage"_s}) {
            auto *chip = new quorvel::toolkit::Chip(label);
            chip->setSelectable(true);
            group->addButton(chip);
            row->addWidget(chip);
            segments.append(chip);
        }
        column->addLayout(row);
        segments.first()->setChecked(true);
        // Turns the segments into one radio group: radio roles, a single Tab stop and arrow keys.
        quorvel::toolkit::makeRadioGroup(segments);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        for (QAbstractButton *segment : segments) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(segment);
            QCOMPARE(iface->role(), QAccessible::RadioButton);
            QVERIFY(iface->state().checkable);
            QCOMPARE(bool(iface->state().checked), segment->isChecked());
        }
        // Only the chosen segment is a Tab stop; Right chooses and focuses the next.
        QVERIFY(segments.at(0)->focusPolicy() & Qt::TabFocus);
        QVERIFY(!(segments.at(1)->focusPolicy() & Qt::TabFocus));
        segments.at(0)->setFocus(Qt::TabFocusReason);
        QSignalSpy clicked(segments.at(1), &QAbstractButton::clicked);
        // Right moves focus to the next segment, checks it and emits clicked, as a tap would.
        QTest::keyClick(segments.at(0), Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), segments.at(1));
        QVERIFY(segments.at(1)->isChecked());
        QCOMPARE(clicked.size(), 1);
        QVERIFY(QAccessible::queryAccessibleInterface(segments.at(1))->state().checked);
        QVERIFY(!(segments.at(0)->focusPolicy() & Qt::TabFocus));
        QVERIFY(segments.at(1)->focusPolicy() & Qt::TabFocus);
        // Left moves back, and the checked state and the Tab stop follow.
        QTest::keyClick(segments.at(1), Qt::Key_Left);
        QCOMPARE(QApplication::focusWidget(), segments.at(0));
        QVERIFY(segments.at(0)->isChecked());
    }
};

QTEST_MAIN(TestAdminKitWidgets)
#include "tst_admin_kit_widgets.moc"
