// How the administration pages look with the development backend's sample
// data, read off their pixels: numeric columns' headers end where their cells
// end, the status dots are 10 px, the payslip table's card clips the table to
// its 16 px corners, and the company search field has round corners.

#include "app/admin/accounts/account_admin_screen.h"
#include "app/admin/accounts/account_table.h"
#include "app/admin/common/admin_surface.h"
#include "app/admin/common/admin_table.h"
#include "app/admin/companies/company_admin_screen.h"
#include "app/admin/payslips/payslip_admin_rules.h"
#include "app/admin/payslips/payslip_admin_screen.h"
#include "app/admin/sick_notes/sick_admin_rules.h"
#include "app/admin/sick_notes/sick_admin_screen.h"
#include "app/admin/vacations/vacation_admin_rules.h"
#include "app/admin/vacations/vacation_admin_screen.h"
#include "app/core/platform/platform.h"
#include "tests/app/shells/admin_shell_probe.h"
#include "toolkit/theme/theme_controller.h"

#include <QCursor>
#include <QImage>
#include <QLineEdit>
#include <QtTest>

#include <memory>
#include <optional>

using namespace quorvel;
using namespace quorvel::app;
using namespace quorvel::app::admin;

namespace {

constexpr int kLoadMs = 30000;

enum Entry { Vacations = 1, Accounts = 3, SickNotes = 4, Payslips = 6, Companies = 7 };

int distance(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// The columns of `image` inside `area` that hold a pixel far from `background`.
std::optional<std::pair<int, int>> inkColumns(const QImage &image, const QRect &area, QColor background) {
    std::optional<std::pair<int, int>> ink;
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (distance(image.pixelColor(x, y), background) > 120) {
                ink = ink ? std::pair(ink->first, x) : std::pair(x, x);
                break;
            }
        }
    }
    return ink;
}

// The box of the pixels of `image` inside `area` that are close to `color`.
QRect blobOf(const QImage &image, const QRect &area, QColor color) {
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (distance(image.pixelColor(x, y), color) < 90)
                box = box.united(QRect(x, y, 1, 1));
        }
    }
    return box;
}

// What the window shows where `widget` lies: its pixels over what is behind it.
QImage shot(QWidget *widget) {
    QWidget *window = widget->window();
    return window->grab(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size())).toImage();
}

AdminTableView *tableOf(QWidget *page) {
    if (auto *p = qobject_cast<SickAdminScreen *>(page))
        return p->table();
    if (auto *p = qobject_cast<VacationAdminScreen *>(page))
        return p->table();
    if (auto *p = qobject_cast<AccountAdminScreen *>(page))
        return p->table();
    if (auto *p = qobject_cast<PayslipAdminScreen *>(page))
        return p->table();
    return nullptr;
}

} // namespace

class TestAdminLook : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void numericHeaderEndsOverItsCells_data();
    void numericHeaderEndsOverItsCells();
    void statusDotIsTenPixels_data();
    void statusDotIsTenPixels();
    void payslipCardClipsItsTable();
    void companySearchFieldIsRounded();

private:
    QWidget *showPage(Entry entry);
    // The page's table with the first row's cell of `column` in view; null without rows.
    AdminTableView *showFirstCell(Entry entry, int column);

    std::unique_ptr<test::ApiBackend> m_backend;
    std::unique_ptr<test::ShellWindow> m_window;
    AdminShell *m_shell = nullptr;
};

void TestAdminLook::initTestCase() {
    QCursor::setPos(-100, -100); // no row is hovered
    m_backend = std::make_unique<test::ApiBackend>();
    Platform::install(m_backend->hub.appSide());
    test::signInSuperAdmin(*m_backend);
    m_window = std::make_unique<test::ShellWindow>(QSize(1280, 900), m_backend->api);
    m_shell = test::showAdminShell(*m_window, m_backend->api);
}

void TestAdminLook::cleanupTestCase() {
    m_window.reset();
    Platform::install(nullptr);
    m_backend.reset();
}

QWidget *TestAdminLook::showPage(Entry entry) {
    m_shell->selectPage(entry);
    QWidget *page = m_shell->currentPage();
    [&]() {
        QTRY_VERIFY_WITH_TIMEOUT(page && page->isVisible() && !test::showsSpinner(page), kLoadMs);
    }();
    test::settle();
    return page;
}

AdminTableView *TestAdminLook::showFirstCell(Entry entry, int column) {
    AdminTableView *table = tableOf(showPage(entry));
    if (!table || table->model()->rowCount() == 0)
        return nullptr;
    table->scrollTo(table->model()->index(0, column));
    test::settle();
    return table;
}

void TestAdminLook::numericHeaderEndsOverItsCells_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("column");
    QTest::newRow("Krankheitstage: Tage") << int(SickNotes) << int(kSickDaysColumn);
    QTest::newRow("Urlaub: Tage") << int(Vacations) << int(kVacationDaysColumn);
    QTest::newRow("Abrechnungen: Netto") << int(Payslips) << int(kPayslipNetColumn);
    QTest::newRow("Accounts: BAE") << int(Accounts) << int(kAccountBaeColumn);
    QTest::newRow("Accounts: Urlaubstage") << int(Accounts) << int(kAccountHolidayDaysColumn);
}

void TestAdminLook::numericHeaderEndsOverItsCells() {
    QFETCH(int, entry);
    QFETCH(int, column);
    AdminTableView *table = showFirstCell(Entry(entry), column);
    QVERIFY(table);
    const QImage image = shot(table);

    const QHeaderView *header = table->horizontalHeader();
    const QRect section(header->sectionViewportPosition(column) + header->x(), header->y(),
                        header->sectionSize(column), header->height());
    // The middle of each: the text's band, clear of the lines between the rows.
    const auto band = [](const QRect &r) {
        return r.adjusted(1, r.height() / 4, -1, -r.height() / 4);
    };
    // Ink is what differs from the section's own background, read at its start.
    const auto inkOf = [&image, &band](const QRect &r) {
        return inkColumns(image, band(r), image.pixelColor(r.left() + 2, r.center().y()));
    };
    const std::optional<std::pair<int, int>> label = inkOf(section);
    const QRect cell = table->visualRect(table->model()->index(0, column))
                           .translated(table->viewport()->mapTo(table, QPoint(0, 0)));
    const std::optional<std::pair<int, int>> value = inkOf(cell);
    QVERIFY(label && value);
    // Both end at the column's inner right edge (glyphs differ in their bearings
    // by a pixel or two); the label starts well inside the section.
    QVERIFY2(
        std::abs(label->second - value->second) <= 4,
        qPrintable(QStringLiteral("label ends at %1, cell at %2").arg(label->second).arg(value->second)));
    QVERIFY(label->first > section.left() + table->columnInsets(column).first);
}

void TestAdminLook::statusDotIsTenPixels_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("column");
    QTest::newRow("Krankheitstage") << int(SickNotes) << int(kSickStatusColumn);
    QTest::newRow("Urlaub") << int(Vacations) << int(kVacationStatusColumn);
}

void TestAdminLook::statusDotIsTenPixels() {
    QFETCH(int, entry);
    QFETCH(int, column);
    AdminTableView *table = showFirstCell(Entry(entry), column);
    QVERIFY(table);
    const QModelIndex index = table->model()->index(0, column);
    const QImage image = shot(table->viewport());
    const QColor accent = index.data(roles::Accent).value<QColor>();
    const QRect cell = table->visualRect(index);
    // The dot stands at the content's start, before the label.
    const int start = cell.left() + table->columnInsets(column).first;
    const QRect dot = blobOf(image, QRect(start - 1, cell.top(), 14, cell.height()), accent);
    QVERIFY(dot.isValid());
    QVERIFY2(std::abs(dot.width() - 10) <= 1 && std::abs(dot.height() - 10) <= 1,
             qPrintable(QStringLiteral("%1 x %2").arg(dot.width()).arg(dot.height())));
}

void TestAdminLook::payslipCardClipsItsTable() {
    QWidget *page = showPage(Payslips);
    auto *card = page->findChild<AdminCard *>(QStringLiteral("payslipTableCard"));
    QVERIFY(card);
    QCOMPARE(card->radius(), 16);
    const QImage image = shot(card);
    const QRect body = card->rect().marginsRemoved(adminCardShadowMargins());
    const QColor heading = toolkit::currentTheme().dataTable.headingBackground;
    // Along the top edge the header's background fills the card.
    QVERIFY(distance(image.pixelColor(body.center().x(), body.top() + 6), heading) < 10);
    // Its corners are round: the header does not stand out of them, top or bottom.
    for (const QPoint corner : {body.topLeft() + QPoint(2, 2), body.topRight() + QPoint(-2, 2)}) {
        QVERIFY2(distance(image.pixelColor(corner), heading) > 10,
                 qPrintable(
                     QStringLiteral("the header fills the corner at %1,%2").arg(corner.x()).arg(corner.y())));
    }
    // The rows are clipped alike: the table shows nothing in any of its corners.
    const QRegion clip = page->findChild<AdminTableView *>()->mask();
    const QRect table = page->findChild<AdminTableView *>()->rect();
    QVERIFY(clip.contains(table.center()));
    for (const QPoint corner : {table.topLeft(), table.topRight(), table.bottomLeft(), table.bottomRight()})
        QVERIFY(!clip.contains(corner));
}

void TestAdminLook::companySearchFieldIsRounded() {
    auto *page = qobject_cast<CompanyAdminScreen *>(showPage(Companies));
    QVERIFY(page);
    QLineEdit *field = page->searchField();
    QWidget *parent = field->parentWidget();
    const QImage image = shot(parent);
    const QPoint origin = field->pos();
    const QColor behind = image.pixelColor(origin + QPoint(field->width() / 2, -3));
    // The straight top edge carries the border ...
    QVERIFY(distance(image.pixelColor(origin + QPoint(field->width() / 2, 0)), behind) > 30);
    // ... which 6 px from the corner is still curving down: 14 px corners, not 4.
    for (const QPoint p : {QPoint(6, 0), QPoint(field->width() - 7, 0), QPoint(0, 6)}) {
        QVERIFY2(distance(image.pixelColor(origin + p), behind) < 30,
                 qPrintable(QStringLiteral("border at %1,%2").arg(p.x()).arg(p.y())));
    }
}

QTEST_MAIN(TestAdminLook)
#include "tst_admin_look.moc"
