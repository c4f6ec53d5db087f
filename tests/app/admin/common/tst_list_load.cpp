/*
 * Tests ListLoadSequence by answering each fetch by hand through HeldFetches and watching a shared
 * Rows that the apply callback writes into. A failed load leaves the earlier rows alone, and its
 * prefixed message goes out once through the failed signal and once to the log. When loads
 * overlap, only the newest one applies and ends the loading state. Destroying the sequence before
 * an answer arrives means nothing is applied, but a failure is still logged. The QTRY waits spin
 * the event loop, so a result may arrive queued rather than at once.
 */
#include "app/admin/common/list_load.h"

#include "tests/app/admin/common/held_fetch.h"
#include "tests/support/log_capture.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace quorvel::app::admin;
using quorvel::test::HeldFetches;

namespace {
// What a page would keep: its rows and how often a load applied them.
struct Rows {
    // Rows is reached through a shared_ptr, so it stays alive as long as any apply callback still
    // holds it, even after the sequence is gone.
    QList<int> rows;
    // Counting calls lets a test tell "never applied" apart from "the same rows applied again".
    int applied = 0;
};

// The lambda keeps its own copy of the shared_ptr, replaces the rows wholesale and bumps the count
// on each call.
ListLoadSequence::Apply<int> applyTo(const std::shared_ptr<Rows> &page) {
    return [page](QList<int> rows) {
        page->rows = std::move(rows);
        ++page->applied;
    };
}

// The expected failure texts are this prefix followed by the failed fetch's text, as the
// comparisons below show.
const QString kPrefix = QStringLiteral("Fehler beim Laden der Accounts: ");
} // namespace

class TestListLoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void failedLoadKeepsRowsAndReportsOnce() {
        ListLoadSequence sequence(kPrefix);
        QSignalSpy failed(&sequence, &ListLoadSequence::failed);
        HeldFetches<int> fetches;
        const auto page = std::make_shared<Rows>();
        // Loading is already true before any load call, so a page shows its loading state straight
        // away.
        QVERIFY(sequence.isLoading()); // a page loads from its start

        sequence.load<int>(fetches.callable(), applyTo(page));
        // The first held fetch belongs to the first load; answering it runs that load's apply.
        fetches.at(0).succeed({1, 2, 3});
        QTRY_VERIFY(!sequence.isLoading());
        QCOMPARE(page->rows, (QList<int>{1, 2, 3}));

        // Capturing starts only here, so the log holds nothing from the successful first load.
        quorvel::test::LogCapture log;
        sequence.load<int>(fetches.callable(), applyTo(page));
        // A new load sets loading again even while the old rows are still shown.
        QVERIFY(sequence.isLoading());
        fetches.at(1).fail();
        QTRY_VERIFY(!sequence.isLoading());
        QCOMPARE(page->rows, (QList<int>{1, 2, 3}));
        // The count stays at 1 because a failure never calls apply, not even with an empty list.
        QCOMPARE(page->applied, 1);
        QCOMPARE(failed.count(), 1);
        const QString message = kPrefix + QStringLiteral("Exception: Verbindung fehlgeschlagen");
        QCOMPARE(failed.at(0).at(0).toString(), message);
        QVERIFY(log.anyContains(message));
    }

    // Only the newest started load applies and ends the loading state, in
    // whichever order the answers arrive; an older failure is only logged.
    void overlappingLoads_data() {
        // The four rows cross the older load's outcome with whether it answers before or after the
        // newest one.
        QTest::addColumn<bool>("olderFails");
        QTest::addColumn<bool>("olderAnswersFirst");
        QTest::newRow("older succeeds last") << false << false;
        QTest::newRow("older succeeds first") << false << true;
        QTest::newRow("older fails last") << true << false;
        QTest::newRow("older fails first") << true << true;
    }
    void overlappingLoads() {
        QFETCH(bool, olderFails);
        QFETCH(bool, olderAnswersFirst);
        ListLoadSequence sequence(kPrefix);
        QSignalSpy failed(&sequence, &ListLoadSequence::failed);
        HeldFetches<int> fetches;
        const auto page = std::make_shared<Rows>();
        quorvel::test::LogCapture log;

        sequence.load<int>(fetches.callable(), applyTo(page));
        // The second call is the newest load, and only its answer may reach the page.
        sequence.load<int>(fetches.callable(), applyTo(page));
        // Each load calls the fetch callable once, so fetch 0 is the older load and fetch 1 the
        // newest.
        QCOMPARE(fetches.count(), 2);

        const auto answerOlder = [&]() {
            if (olderFails)
                fetches.at(0).fail();
            else
                fetches.at(0).succeed({1});
        };
        if (olderAnswersFirst) {
            answerOlder();
            // The wait is for the older answer to be processed; it must apply nothing and must
            // leave loading on.
            QTRY_VERIFY(fetches.at(0).finished());
            QCOMPARE(page->applied, 0);
            QVERIFY(sequence.isLoading()); // the newest still runs
            fetches.at(1).succeed({2});
        } else {
            // The newest succeeds first and ends loading; the older answer that follows must not
            // overwrite {2}.
            fetches.at(1).succeed({2});
            QTRY_VERIFY(!sequence.isLoading());
            answerOlder();
        }
        QTRY_VERIFY(fetches.at(0).finished() && fetches.at(1).finished());
        // An older failure shows up only in the log and never in the failed signal, whichever
        // order the answers come in.
        QCOMPARE(log.anyContains(kPrefix + QStringLiteral("Exception: Verbindung fehlgeschlagen")),
                 olderFails);
        // Rows {2} together with a count of 1 means that only the newest load's rows were ever
        // applied.
        QCOMPARE(page->rows, QList<int>{2});
        QCOMPARE(page->applied, 1);
        QVERIFY(!sequence.isLoading());
        QCOMPARE(failed.count(), 0);
    }

    void resultAfterThePageIsGoneChangesNothing_data() {
        QTest::addColumn<bool>("fails");
        QTest::newRow("rows") << false;
        QTest::newRow("failure") << true;
    }
    void resultAfterThePageIsGoneChangesNothing() {
        QFETCH(bool, fails);
        HeldFetches<int> fetches;
        const auto page = std::make_shared<Rows>();
        quorvel::test::LogCapture log;
        // The sequence sits in a unique_ptr so it can be destroyed in the middle of a load.
        auto sequence = std::make_unique<ListLoadSequence>(kPrefix);
        sequence->load<int>(fetches.callable(), applyTo(page));
        // The sequence is destroyed while fetch 0 is still held and unanswered.
        sequence.reset();
        if (fails)
            fetches.at(0).fail();
        else
            fetches.at(0).succeed({7});
        QTRY_VERIFY(fetches.at(0).finished());
        // The failure is still logged; nothing is applied either way.
        QCOMPARE(log.anyContains(kPrefix), fails);
        QCOMPARE(page->applied, 0);
        QVERIFY(page->rows.isEmpty());
    }
};

// No widgets are needed, and the core event loop is enough for the QTRY waits.
QTEST_GUILESS_MAIN(TestListLoad)
#include "tst_list_load.moc"
