// The kit's table machinery: the column-descriptor model over positions
// (checked by Qt's model tester), the narrowing search, work off the UI
// thread and the cached text widths of long lists.

#include "app/admin/common/admin_column_model.h"
#include "app/admin/common/admin_table.h"
#include "app/admin/common/narrowing_search.h"
#include "app/admin/common/off_thread.h"
#include "tests/support/await.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <numeric>

using namespace quorvel;
using namespace quorvel::app::admin;
using namespace Qt::StringLiterals;

namespace {

// A row of plain data that the columns read by position.
struct Record {
    QString name;
    int amount = 0;
};

// "Name" is sortable and "Betrag" is not; each column's callable takes a position into records and
// a role. The lambdas hold records by reference, so records must outlive the columns and any model
// built on them.
QList<AdminColumn> recordColumns(const QList<Record> &records) {
    return {
        {u"Name"_s, true,
         [&records](qsizetype at, int role) -> QVariant {
             return role == Qt::DisplayRole ? QVariant(records.at(at).name) : QVariant();
         }},
        {u"Betrag"_s, false,
         [&records](qsizetype at, int role) -> QVariant {
             // Only the amount column answers the alignment role; any other role not handled gives
             // an invalid QVariant.
             if (role == Qt::TextAlignmentRole)
                 return int(Qt::AlignRight | Qt::AlignVCenter);
             return role == Qt::DisplayRole ? QVariant(QString::number(records.at(at).amount)) : QVariant();
         }},
    };
}

} // namespace

class TestAdminColumnModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rowsArePositionsIntoTheRecords() {
        const QList<Record> records{{u"Anna"_s, 3}, {u"Jonas"_s, 1}, {u"Lea"_s, 2}};
        AdminRecordModel<Record> model(records, recordColumns(records));
        // The tester checks the model's invariants on every change until it goes out of scope.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // A new model shows no rows until positions are set.
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.columnCount(), 2);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), u"Name"_s);
        // The accessible text repeats the title, Sortable follows the column's flag, and vertical
        // headers give nothing.
        QCOMPARE(model.headerData(1, Qt::Horizontal, Qt::AccessibleTextRole).toString(), u"Betrag"_s);
        QVERIFY(model.headerData(0, Qt::Horizontal, roles::Sortable).toBool());
        QVERIFY(!model.headerData(1, Qt::Horizontal, roles::Sortable).toBool());
        QVERIFY(!model.headerData(0, Qt::Vertical).isValid());

        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        // Rows are positions into records: row 0 is record 2 (Lea) and row 1 is record 0 (Anna,
        // 3); a single reset covers the change.
        model.setPositions({2, 0});
        QCOMPARE(reset.count(), 1);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.index(0, 0).data().toString(), u"Lea"_s);
        QCOMPARE(model.index(1, 1).data().toString(), u"3"_s);
        QCOMPARE(model.index(1, 1).data(Qt::TextAlignmentRole).toInt(),
                 int(Qt::AlignRight | Qt::AlignVCenter));
        // A role that the column does not answer stays invalid.
        QVERIFY(!model.index(0, 0).data(Qt::ToolTipRole).isValid());
        // recordAt and positionAt take a row and go through the positions; shownRecords lists the
        // records in row order.
        QCOMPARE(model.recordAt(1).name, u"Anna"_s);
        QCOMPARE(model.positionAt(0), qsizetype(2));
        QCOMPARE(model.shownRecords().size(), 2);
        QCOMPARE(model.shownRecords().at(0).name, u"Lea"_s);

        // Empty positions leave no rows, and data at an invalid index is invalid.
        model.setPositions({});
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(!model.data(model.index(0, 0)).isValid());
    }

    void columnsFromFunctionsOfTheColumn() {
        // adminColumns builds three columns from functions of the column number: the title, the
        // sortable flag, and a cell function given the position, column and role.
        const QList<AdminColumn> columns = adminColumns(
            3, [](int column) { return QString::number(column); }, [](int column) { return column != 2; },
            [](qsizetype at, int column, int role) -> QVariant {
                return role == Qt::DisplayRole ? QVariant(at * 10 + column) : QVariant();
            });
        AdminColumnModel model(columns);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setPositions({4, 7});
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), u"2"_s);
        QVERIFY(!model.headerData(2, Qt::Horizontal, roles::Sortable).toBool());
        // Row 1 holds position 7, so column 2 gives 7 × 10 + 2 = 72; row 0 holds position 4, so
        // column 0 gives 4 × 10 = 40.
        QCOMPARE(model.index(1, 2).data().toInt(), 72);
        QCOMPARE(model.index(0, 0).data().toInt(), 40);
    }

    void aLongerQueryLooksOnlyAtThePreviousMatches_data() {
        QTest::addColumn<QStringList>("queries");
        QTest::addColumn<QList<int>>("looked");
        // Each query's number of candidates looked at: all of them, unless
        // the query holds the one before (in the same scope).
        QTest::newRow("letter by letter") << QStringList{u"a"_s, u"an"_s, u"ann"_s} << QList<int>{6, 4, 2};
        // A query that does not contain the previous one ("le" after "an", "an" after "ann")
        // starts again from all 6; "ann" after "n" checks only the 4 texts that contain an n.
        QTest::newRow("another word") << QStringList{u"an"_s, u"le"_s} << QList<int>{6, 6};
        QTest::newRow("deleting a letter") << QStringList{u"ann"_s, u"an"_s} << QList<int>{6, 6};
        QTest::newRow("holding it inside") << QStringList{u"n"_s, u"ann"_s} << QList<int>{6, 4};
    }
    void aLongerQueryLooksOnlyAtThePreviousMatches() {
        QFETCH(QStringList, queries);
        QFETCH(QList<int>, looked);
        // Letter by letter: "a" checks all 6 and keeps anna, jonas, lea and hannah; "an" checks
        // those 4 and keeps anna and hannah; "ann" checks only those 2.
        const QStringList texts{u"anna"_s, u"jonas"_s, u"lea"_s, u"hannah"_s, u"ben"_s, u"leo"_s};
        // all holds every position from 0 to 5 and serves as the candidates for each query.
        QList<qsizetype> all(texts.size());
        std::iota(all.begin(), all.end(), qsizetype(0));
        NarrowingSearch search;
        for (qsizetype i = 0; i < queries.size(); ++i) {
            const QString query = queries.at(i);
            int calls = 0;
            // The same scope 1 for every query lets the search reuse the previous matches; calls
            // counts how many candidates the predicate saw.
            const QList<qsizetype> found = search.matches(
                1, query, [&all]() { return all; },
                [&](qsizetype at) {
                    ++calls;
                    return texts.at(at).contains(query);
                });
            QCOMPARE(calls, looked.at(i));
            // expected is computed directly over all candidates, so narrowing must not drop any
            // match.
            QList<qsizetype> expected;
            for (const qsizetype at : all)
                if (texts.at(at).contains(query))
                    expected.append(at);
            QCOMPARE(found, expected);
        }
    }

    void aNewScopeLooksAtEveryCandidateAgain() {
        NarrowingSearch search;
        int calls = 0;
        const auto holds = [&calls](qsizetype at) {
            ++calls;
            return at % 2 == 0;
        };
        search.matches(
            1, u"a"_s,
            []() {
                return QList<qsizetype>{0, 1, 2, 3};
            },
            holds);
        calls = 0;
        // A sort or a chip gives other candidates: the previous matches say nothing of them.
        const QList<qsizetype> found = search.matches(
            2, u"ab"_s,
            []() {
                return QList<qsizetype>{3, 2, 1, 0};
            },
            holds);
        // Scope 2 follows scope 1: although "ab" contains "a", all four candidates are checked
        // again, and the result follows the candidates' order, 2 before 0.
        QCOMPARE(calls, 4);
        QCOMPARE(found, (QList<qsizetype>{2, 0}));
    }

    void workRunsOffTheThreadWhileTheLoopRuns() {
        QThread *const caller = QThread::currentThread();
        bool ticked = false;
        // The 0 ms timer can fire only if the event loop turns while the work is awaited.
        QTimer::singleShot(0, [&ticked]() { ticked = true; });
        // The 50 ms sleep keeps the work running past the loop's first turn.
        QCoro::Task<QThread *> work = offThread([]() {
            QThread::msleep(50);
            return QThread::currentThread();
        });
        // ticked must already be set here, so the loop has to keep running during the await.
        QThread *ranOn = test::await(std::move(work));
        QVERIFY(ranOn != caller);
        QVERIFY(ticked);
        // A result returned by value comes back through the task unchanged.
        QCoro::Task<QList<int>> moved = offThread([]() { return QList<int>{1, 2, 3}; });
        QCOMPARE(test::await(std::move(moved)), (QList<int>{1, 2, 3}));
    }

    void cachedWidthsAreTheMeasuredOnes_data() {
        QTest::addColumn<int>("style");
        // The numbers 0 to 4 are cast to TableText in the body.
        for (int style = 0; style < 5; ++style)
            QTest::addRow("style %d", style) << style;
    }
    void cachedWidthsAreTheMeasuredOnes() {
        QFETCH(int, style);
        const TableFonts fonts = TableFonts::current();
        const TableTextMeasure measure(fonts);
        // widths caches per text for one style; the list mixes digit-shaped amounts, dates and
        // times, names, an em dash and an empty text, and ends with a repeat of 31.12.2025, a text
        // it has already measured.
        TableTextWidths widths(measure, TableText(style));
        // Amounts, dates and times by shape; names, mixed texts and repeats.
        const QStringList texts{u"1.234,56\u00A0€"_s,
                                u"9.876,10\u00A0€"_s,
                                u"-0,01\u00A0€"_s,
                                u"31.12.2025"_s,
                                u"01.01.1999"_s,
                                u"08:15"_s,
                                u"23:59"_s,
                                u"Müller-Lüdenscheidt"_s,
                                u"Hoffmann12"_s,
                                u"Hoffmann71"_s,
                                u"1"_s,
                                u"11"_s,
                                u"—"_s,
                                u""_s,
                                u"31.12.2025"_s};
        for (const QString &text : texts)
            QCOMPARE(widths.width(text), measure.width(text, TableText(style)));
        // A measure built from the current fonts agrees with measureTableText.
        QCOMPARE(measure.width(u"Mitarbeiter"_s, TableText(style)),
                 measureTableText(u"Mitarbeiter"_s, TableText(style)));
    }

    void widthsMeasuredOffTheThreadAreTheUiThreadOnes() {
        const TableFonts fonts = TableFonts::current();
        // fonts is captured by value, and the measure is built from that copy on the worker
        // thread.
        QCoro::Task<qreal> measuring = offThread([fonts]() {
            const TableTextMeasure measure(fonts);
            return measure.width(u"Lohnabrechnungen 2025"_s, TableText::BodyStrong);
        });
        // The width found off the thread must equal the UI thread's width.
        QCOMPARE(test::await(std::move(measuring)),
                 measureTableText(u"Lohnabrechnungen 2025"_s, TableText::BodyStrong));
    }
};

QTEST_MAIN(TestAdminColumnModel)
#include "tst_admin_column_model.moc"
