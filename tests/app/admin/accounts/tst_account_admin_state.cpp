/*
 * Exercises AccountAdminState against fetches that the test completes by hand through HeldFetches,
 * so loading, failure and late results can be checked step by step. The loadAccounts calls are
 * answered by held fetches in call order, index 0 first. QTRY_VERIFY runs the event loop until a
 * completed fetch has been applied to the state. The cases cover the default newest-first order,
 * keeping rows after a failed load, a result that arrives after the state is destroyed, header
 * taps that resort, and filters, chips and summary across reloads.
 */
#include "app/admin/accounts/account_admin_state.h"

#include "tests/app/admin/accounts/account_fixtures.h"
#include "tests/app/admin/common/held_fetch.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace quorvel::app;
using namespace quorvel::app::admin;
using quorvel::test::account;
using quorvel::test::HeldFetches;

namespace {
// Creation years, BAE values, verification and scopes differ between the three accounts, so each
// sort and filter gives a distinct order: a is 2023, verified, BAE 10, technician; b is 2025, BAE
// 4, sick; c is 2024, BAE 1, no scope.
QList<Account> sample() {
    Account a = account(QStringLiteral("a"), QStringLiteral("Ada"), QStringLiteral("L"),
                        QDateTime(QDate(2023, 3, 1), QTime(9, 0)));
    a.verified = true;
    a.bae = 10;
    a.scopes = {UserScope::TECHNICIAN};
    Account b = account(QStringLiteral("b"), QStringLiteral("Ben"), QStringLiteral("O"),
                        QDateTime(QDate(2025, 3, 1), QTime(9, 0)));
    b.bae = 4;
    b.scopes = {UserScope::SICK};
    Account c = account(QStringLiteral("c"), QStringLiteral("Cem"), QStringLiteral("Y"),
                        QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
    c.bae = 1;
    return {a, b, c};
}

// Reduces accounts to their ids so orders can be compared as short string lists.
QStringList ids(const QList<Account> &accounts) {
    QStringList result;
    for (const Account &a : accounts)
        result.append(a.id);
    return result;
}
} // namespace

class TestAccountAdminState : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loadsSortedAndKeepsRowsWhenALoadFails() {
        HeldFetches<Account> fetches;
        AccountAdminState state(fetches.callable());
        QSignalSpy failed(&state, &AccountAdminState::loadFailed);
        // The state already reports loading before any loadAccounts call.
        QVERIFY(state.isLoading());

        state.loadAccounts();
        fetches.at(0).succeed(sample());
        QTRY_VERIFY(!state.isLoading());
        // The default order is newest created first: b (2025), c (2024), a (2023).
        QCOMPARE(ids(state.accounts()),
                 (QStringList{QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")}));

        state.loadAccounts();
        QVERIFY(state.isLoading());
        fetches.at(1).fail();
        QTRY_VERIFY(!state.isLoading());
        // The failed second load leaves the three rows from the first load in place.
        QCOMPARE(state.accounts().size(), 3);
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.at(0).at(0).toString(),
                 QStringLiteral("Fehler beim Laden der Accounts: Exception: Verbindung fehlgeschlagen"));
    }

    void resultAfterThePageIsGoneChangesNothing() {
        HeldFetches<Account> fetches;
        // Held in a unique_ptr so the state can be destroyed while its fetch is still pending.
        auto state = std::make_unique<AccountAdminState>(fetches.callable());
        state->loadAccounts();
        state.reset();
        fetches.at(0).succeed(sample());
        QTRY_VERIFY(fetches.at(0).finished()); // ASan reports any touch of the closed page
    }

    void headerTapsResortAndFiltersSurviveReloads() {
        HeldFetches<Account> fetches;
        AccountAdminState state(fetches.callable());
        state.loadAccounts();
        fetches.at(0).succeed(sample());
        QTRY_VERIFY(!state.isLoading());

        // "Erstellt" is already sorted: the first tap turns to oldest first.
        state.tapHeader(kAccountCreatedColumn);
        // Oldest first by creation: a 2023, c 2024, b 2025.
        QCOMPARE(ids(state.accounts()),
                 (QStringList{QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("b")}));
        // A tap on another column sorts it ascending first, c (1), b (4), a (10); a second tap on
        // it reverses that order.
        state.tapHeader(kAccountBaeColumn);
        QCOMPARE(ids(state.accounts()),
                 (QStringList{QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")}));
        state.tapHeader(kAccountBaeColumn);
        QCOMPARE(ids(state.accounts()),
                 (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
        QSignalSpy changed(&state, &AccountAdminState::changed);
        // The actions column does not sort: no changed signal is emitted and the BAE sort from the
        // last tap stays.
        state.tapHeader(kAccountActionsColumn);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(state.sort(), (SortState{kAccountBaeColumn, false}));

        // A reload keeps the sort and the filters.
        state.tapYearChip(QStringLiteral("2024"));
        state.loadAccounts();
        fetches.at(1).succeed(sample());
        QTRY_VERIFY(!state.isLoading());
        // After the reload, accounts() keeps the descending BAE order of all three rows, while
        // filtered() holds only c, the one created in 2024.
        QCOMPARE(ids(state.accounts()),
                 (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
        QCOMPARE(ids(state.filtered()), QStringList{QStringLiteral("c")});
    }

    void summaryFollowsTheFiltersWhileChipsFollowAllAccounts() {
        HeldFetches<Account> fetches;
        AccountAdminState state(fetches.callable());
        state.loadAccounts();
        fetches.at(0).succeed(sample());
        QTRY_VERIFY(!state.isLoading());
        const QStringList years{QStringLiteral("2025"), QStringLiteral("2024"), QStringLiteral("2023")};
        const QList<UserScope> scopes{UserScope::SICK, UserScope::TECHNICIAN}; // "Krankmeldung", "Techniker"
        // All three accounts: one verified, two not, and a BAE total of 10 + 4 + 1 = 15.
        QCOMPARE(state.summary(), (AccountSummary{3, 1, 2, 15}));

        state.toggleUnverifiedOnly();
        // Unverified only leaves b and c, so the BAE total is 4 + 1 = 5.
        QCOMPARE(state.summary(), (AccountSummary{2, 0, 2, 5}));
        state.setSearch(QStringLiteral("ben"));
        QCOMPARE(state.summary(), (AccountSummary{1, 0, 1, 4}));
        // The chips still list all three years newest first and both scopes, although only b
        // passes the filters.
        QCOMPARE(state.yearChips(), years);
        QCOMPARE(state.scopeChips(), scopes);

        // A search of blanks filters nothing, so the search no longer narrows the rows.
        state.setSearch(QStringLiteral("  "));
        state.toggleScope(UserScope::TECHNICIAN);
        // The only technician is a, which is verified, so with unverified-only still on no account
        // remains.
        QCOMPARE(state.summary(), (AccountSummary{0, 0, 0, 0}));
        state.toggleScope(UserScope::TECHNICIAN);
        state.toggleUnverifiedOnly();
        QCOMPARE(state.summary(), (AccountSummary{3, 1, 2, 15}));

        // A selected year that no account has any more keeps filtering;
        // tapping its chip again clears it.
        state.tapYearChip(QStringLiteral("2023"));
        state.loadAccounts();
        fetches.at(1).succeed(sample().mid(1));
        QTRY_VERIFY(!state.isLoading());
        // The 2023 chip disappears because the reload holds only b and c.
        QCOMPARE(state.yearChips(), (QStringList{QStringLiteral("2025"), QStringLiteral("2024")}));
        QVERIFY(state.filtered().isEmpty());
        state.tapYearChip(QStringLiteral("2023"));
        // Clearing the year filter brings back both b and c.
        QCOMPARE(state.filtered().size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestAccountAdminState)
#include "tst_account_admin_state.moc"
