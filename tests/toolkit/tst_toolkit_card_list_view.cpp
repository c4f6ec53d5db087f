// The list of painted cards inside a page's scroll area: it grows to its
// rows, leaves scrolling and pulling to the page, keeps the current row in
// view, acts on its rows from the keyboard and the mouse, and repaints the
// neighbours that a row's shadow reaches.

#include "toolkit/widgets/card_list_view.h"
#include "toolkit/widgets/pull_to_refresh.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace quorvel;
using toolkit::CardDelegate;
using toolkit::CardListView;

namespace {

constexpr int kGap = 8;

// Rows as high as their text says ("row 40" is 40 high), cards inset by
// 10 at the sides and the gap below; it counts what it paints.
class TestDelegate : public CardDelegate {
public:
    explicit TestDelegate(int overflow = 0) {
        setCardMargins(QMargins(10, 0, 10, kGap));
        setOverflow(overflow);
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        return QSize(rowWidth(option), index.data().toString().section(u' ', 1).toInt() + kGap);
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        painted.append(index.row());
        painter->fillRect(cardRect(option.rect), Qt::darkCyan);
    }
    mutable QList<int> painted;
};

QStringList rows(int count, int height = 40) {
    QStringList list;
    for (int i = 0; i < count; ++i)
        list.append(u"row "_qs + QString::number(height + (i % 3) * 10));
    return list;
}

int rowsHeight(const QStringList &list) {
    int sum = 0;
    for (const QString &row : list)
        sum += row.section(u' ', 1).toInt() + kGap;
    return sum;
}

// A page as the screens build it: a heading, the list inside a holder, a
// stretch, all in a pull-to-refresh area.
struct Page {
    toolkit::PullToRefreshArea area;
    QStringListModel model;
    CardListView *list = nullptr;
    TestDelegate *delegate = nullptr;
    int refreshes = 0;

    explicit Page(int overflow = 0, QSize size = QSize(400, 300)) {
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto *heading = new QLabel(u"Heading"_qs);
        heading->setFixedHeight(100);
        column->addWidget(heading);
        auto *holder = new QWidget;
        auto *holderLayout = new QVBoxLayout(holder);
        holderLayout->setContentsMargins(0, 0, 0, 0);
        list = new CardListView;
        delegate = new TestDelegate(overflow);
        delegate->setParent(list);
        list->setItemDelegate(delegate);
        list->setModel(&model);
        holderLayout->addWidget(list);
        column->addWidget(holder);
        column->addStretch(1);
        area.setWidget(content);
        area.setOnRefresh([this]() -> QCoro::Task<> {
            ++refreshes;
            co_return;
        });
        area.resize(size);
    }
    ~Page() { list->setModel(nullptr); }

    void show() {
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
    }
    // Waits until the list and the page around it have the rows' height.
    bool settlesTo(const QStringList &list) {
        return QTest::qWaitFor([&]() {
            return this->list->height() == rowsHeight(list) &&
                   area.widget()->height() >= 100 + rowsHeight(list);
        });
    }
    // Where a row lies in the page's viewport.
    QRect onPage(int row) const {
        const QRect rect = list->visualRect(model.index(row, 0));
        return QRect(list->viewport()->mapTo(area.viewport(), rect.topLeft()), rect.size());
    }
};

// One wheel turn delivered as Qt delivers the mouse's: to the widget under
// it, then up its parents while it is ignored (Qt does not pass a wheel
// event made here on by itself).
void sendWheel(QWidget *target, QPoint at, int angle) {
    const QPoint global = target->mapToGlobal(at);
    for (QWidget *w = target; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        QWheelEvent wheel(QPointF(w->mapFromGlobal(global)), QPointF(global), QPoint(), QPoint(0, angle),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        const bool handled = QApplication::sendEvent(w, &wheel);
        if (handled && wheel.isAccepted())
            return;
    }
}

} // namespace

class TestCardListView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // As high as its rows, whether they come before or after it is shown,
    // and again after a reset to fewer rows.
    void growsToItsRows_data() {
        QTest::addColumn<bool>("filledBeforeShown");
        QTest::addColumn<bool>("uniform");
        QTest::addColumn<bool>("hiddenWhileEmpty");
        QTest::addColumn<int>("count");
        QTest::newRow("filled, then shown") << true << false << false << 12;
        QTest::newRow("shown, then filled") << false << false << false << 12;
        QTest::newRow("hidden while empty") << false << true << true << 12;
        QTest::newRow("filled while the page was hidden") << false << false << false << -12;
        QTest::newRow("uniform rows") << false << true << false << 12;
        QTest::newRow("more rows than one batch") << false << false << false << 700;
    }
    void growsToItsRows() {
        QFETCH(bool, filledBeforeShown);
        QFETCH(bool, uniform);
        QFETCH(bool, hiddenWhileEmpty);
        QFETCH(int, count);
        const bool pageHidden = count < 0;
        count = std::abs(count);
        Page page;
        const QStringList list = uniform ? QStringList(count, u"row 50"_qs) : rows(count);
        page.list->setUniformItemSizes(uniform);
        if (filledBeforeShown)
            page.model.setStringList(list);
        page.list->setHidden(hiddenWhileEmpty);
        page.show();
        if (pageHidden) {
            // Filled while another page is on top, shown later.
            page.area.hide();
            page.model.setStringList(list);
            QCoreApplication::processEvents();
            page.area.show();
        } else if (!filledBeforeShown) {
            // As a screen renders: the rows, then the list shows.
            page.model.setStringList(list);
            page.list->show();
        }
        QVERIFY(page.settlesTo(list));
        QTRY_COMPARE(page.area.widget()->height(), 100 + rowsHeight(list));
        QCOMPARE(page.list->visualRect(page.model.index(count - 1, 0)).bottom(), page.list->height() - 1);
        // The page scrolls, not the list.
        QCOMPARE(page.list->verticalScrollBar()->maximum(), 0);
        QVERIFY(page.area.verticalScrollBar()->maximum() > 0);

        const QStringList fewer = uniform ? QStringList(2, u"row 50"_qs) : rows(2);
        page.model.setStringList(fewer);
        QTRY_COMPARE(page.list->height(), rowsHeight(fewer));
        page.model.setStringList({});
        QTRY_COMPARE(page.list->height(), 0);
    }

    // Wheel turns over the list scroll the page; at its top they pull.
    void wheelOverTheListReachesThePage() {
        Page page;
        page.model.setStringList(rows(30));
        page.show();
        QVERIFY(page.settlesTo(rows(30)));
        QScrollBar *bar = page.area.verticalScrollBar();
        QCOMPARE(bar->value(), 0);
        sendWheel(page.list->viewport(), QPoint(50, 20), -120);
        QVERIFY(bar->value() > 0);
        sendWheel(page.list->viewport(), QPoint(50, 20), 240);
        QCOMPARE(bar->value(), 0);
        sendWheel(page.list->viewport(), QPoint(50, 20), 120);
        QVERIFY(page.area.pullDistance() > 0);
    }

    // Without row actions, a drag on the list pulls the page to refresh.
    void dragOnTheListPullsThePage() {
        Page page;
        page.model.setStringList(rows(3));
        page.show();
        QVERIFY(page.settlesTo(rows(3)));
        QWidget *viewport = page.list->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(50, 10));
        QTest::mouseMove(viewport, QPoint(50, 10 + page.area.threshold() + 20));
        QVERIFY(page.area.pullDistance() > 0);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(50, 10 + page.area.threshold() + 20));
        QTRY_COMPARE(page.refreshes, 1);
    }

    // The keyboard moves the current row; the page keeps it in view.
    void currentRowStaysInView() {
        Page page;
        const QStringList list = rows(40);
        page.model.setStringList(list);
        page.show();
        QVERIFY(page.settlesTo(list));
        page.list->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(page.list->hasFocus());
        QCOMPARE(page.list->currentIndex().row(), 0);
        const QRect viewport = page.area.viewport()->rect();

        QTest::keyClick(page.list, Qt::Key_End);
        QCOMPARE(page.list->currentIndex().row(), 39);
        QVERIFY(viewport.contains(page.onPage(39)));

        // A page up moves by about what the page shows, not the list's height.
        QTest::keyClick(page.list, Qt::Key_PageUp);
        const int row = page.list->currentIndex().row();
        QVERIFY2(row > 39 - 300 / 40 - 2 && row < 39, qPrintable(QString::number(row)));
        QVERIFY(viewport.contains(page.onPage(row)));

        QTest::keyClick(page.list, Qt::Key_Home);
        QCOMPARE(page.list->currentIndex().row(), 0);
        QVERIFY(viewport.contains(page.onPage(0)));
    }

    // Rows act on Return, Enter and Space and on a click on their card, but
    // not on a click in the gap beside it, and only when they are meant to.
    void rowsActOnKeysAndClicks_data() {
        QTest::addColumn<bool>("activatable");
        QTest::newRow("rows that act") << true;
        QTest::newRow("rows that do not") << false;
    }
    void rowsActOnKeysAndClicks() {
        QFETCH(bool, activatable);
        Page page;
        page.model.setStringList(rows(5));
        page.list->setRowsActivatable(activatable);
        QSignalSpy activated(page.list, &CardListView::rowActivated);
        page.show();
        QVERIFY(page.settlesTo(rows(5)));
        page.list->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(page.list->hasFocus());
        QTest::keyClick(page.list, Qt::Key_Down);
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
            QTest::keyClick(page.list, key);
        QCOMPARE(activated.size(), activatable ? 3 : 0);
        for (const QList<QVariant> &signal : std::as_const(activated))
            QCOMPARE(signal.first().toModelIndex().row(), 1);

        activated.clear();
        const QRect row2 = page.list->visualRect(page.model.index(2, 0));
        QTest::mouseClick(page.list->viewport(), Qt::LeftButton, {}, row2.center());
        QTest::mouseClick(page.list->viewport(), Qt::LeftButton, {},
                          QPoint(row2.left() + 4, row2.center().y()));
        QTest::mouseClick(page.list->viewport(), Qt::LeftButton, {},
                          QPoint(row2.center().x(), row2.bottom() - 2));
        QCOMPARE(activated.size(), activatable ? 1 : 0);
        if (activatable)
            QCOMPARE(activated.first().first().toModelIndex().row(), 2);
    }

    // A change of one row repaints the rows its shadow reaches as well.
    void repaintsTheNeighboursAShadowReaches_data() {
        QTest::addColumn<int>("overflow");
        QTest::addColumn<QList<int>>("painted");
        QTest::newRow("no shadow") << 0 << QList<int>{2};
        QTest::newRow("shadow into the neighbours") << 9 << QList<int>{1, 2, 3};
    }
    void repaintsTheNeighboursAShadowReaches() {
        QFETCH(int, overflow);
        QFETCH(QList<int>, painted);
        Page page(overflow);
        page.model.setStringList(rows(6));
        page.show();
        QVERIFY(page.settlesTo(rows(6)));
        QTRY_VERIFY(!page.delegate->painted.isEmpty());
        // Until nothing else is waiting to be painted.
        for (int quiet = 0; quiet < 3;) {
            const qsizetype before = page.delegate->painted.size();
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            quiet = page.delegate->painted.size() == before ? quiet + 1 : 0;
        }
        page.delegate->painted.clear();
        page.list->viewport()->repaint(page.list->visualRect(page.model.index(2, 0)));
        QCOMPARE(page.delegate->painted, painted);
    }
};

QTEST_MAIN(TestCardListView)
#include "tst_toolkit_card_list_view.moc"
