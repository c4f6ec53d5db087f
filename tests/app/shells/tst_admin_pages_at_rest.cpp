// Every administration and operations page of the admin shell comes to rest
// with the development backend's sample data: once it has loaded and laid
// itself out, it paints nothing more. A size that feeds back into itself (a
// tile height that follows a scroll bar that follows the tile height) shows as
// paints that never end.

#include "app/core/platform/platform.h"
#include "app/root/app_screens.h"
#include "app/ui/admin_pages.h"
#include "tests/app/shells/admin_shell_probe.h"

#include <QApplication>
#include <QCursor>
#include <QtTest>

#include <map>
#include <memory>

using namespace quorvel;

namespace {

constexpr int kLoadMs = 30000;
// Long enough for the layouts, deferred deletes and zero timers after a load.
constexpr int kSettleMs = 500;
constexpr int kQuietMs = 1000;

} // namespace

class TestAdminPagesAtRest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void pageComesToRest_data();
    void pageComesToRest();

private:
    app::AdminShell *shellFor(QSize size);

    std::unique_ptr<test::ApiBackend> m_backend;
    // One shell per window size: every page of it loads once, at its build.
    std::map<int, std::unique_ptr<test::ShellWindow>> m_windows;
    std::map<int, app::AdminShell *> m_shells;
};

void TestAdminPagesAtRest::initTestCase() {
    // A blinking caret in a focused field is a repaint the user wants.
    QApplication::setCursorFlashTime(0);
    QCursor::setPos(-100, -100); // nothing is hovered
    m_backend = std::make_unique<test::ApiBackend>();
    app::Platform::install(m_backend->hub.appSide());
    test::signInSuperAdmin(*m_backend);
    app::registerAppScreens(m_backend->api); // the rows come from its table of pages
}

void TestAdminPagesAtRest::cleanupTestCase() {
    m_shells.clear();
    m_windows.clear();
    app::Platform::install(nullptr);
    m_backend.reset();
}

app::AdminShell *TestAdminPagesAtRest::shellFor(QSize size) {
    const int key = size.width() * 10000 + size.height();
    if (!m_shells.count(key)) {
        auto window = std::make_unique<test::ShellWindow>(size, m_backend->api);
        app::AdminShell *shell = test::showAdminShell(*window, m_backend->api);
        m_windows[key] = std::move(window);
        m_shells[key] = shell;
    }
    return m_shells[key];
}

void TestAdminPagesAtRest::pageComesToRest_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("entry");
    // Every page of the super administrator's shell, as the table of pages declares them.
    const QList<app::AdminPage> &pages = app::adminPages();
    QVERIFY(!pages.isEmpty());
    for (const QSize size : {QSize(1280, 900), QSize(1000, 700)}) {
        for (int entry = 0; entry < pages.size(); ++entry) {
            const QString name = pages.at(entry).label + u' ' + QString::number(size.width()) + u'x' +
                                 QString::number(size.height());
            QTest::newRow(qPrintable(name)) << size << entry;
        }
    }
}

void TestAdminPagesAtRest::pageComesToRest() {
    QFETCH(QSize, size);
    QFETCH(int, entry);
    app::AdminShell *shell = shellFor(size);
    shell->selectPage(entry);
    QWidget *page = shell->currentPage();
    QVERIFY(page);
    QTRY_VERIFY_WITH_TIMEOUT(page->isVisible() && !test::showsSpinner(page), kLoadMs);
    test::wait(kSettleMs);

    test::PaintCounter counter(page);
    test::wait(kQuietMs);
    QVERIFY2(counter.total() == 0, qPrintable(u"painted at rest: " + counter.painters()));
}

QTEST_MAIN(TestAdminPagesAtRest)
#include "tst_admin_pages_at_rest.moc"
