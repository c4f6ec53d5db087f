/*
 * Checks the account table's widget-free helpers: compareAccounts and sortAccounts per column,
 * filteredAccounts with and without precomputed search texts, the scope, date and working-day cell
 * texts, the year and scope chips, the summary, and ColumnWidthPolicy driven by an injected text
 * measure. Data-driven slots pair a _data method that adds QTest rows with a body that QFETCHes
 * them, so the body runs once per row. Accounts come from the account fixture and are then edited
 * field by field, so each case differs from the fixture only in the fields it sets.
 */
#include "app/admin/accounts/account_table.h"

#include "tests/app/admin/accounts/account_fixtures.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Both types travel through QTest data rows by value, which needs them declared as metatypes.
Q_DECLARE_METATYPE(quorvel::app::Account)
Q_DECLARE_METATYPE(quorvel::app::admin::AccountFilters)

using namespace quorvel::app;
using namespace quorvel::app::admin;
using quorvel::test::account;

namespace {
// Ids in list order, so a QCOMPARE against a QStringList checks order as well as membership.
QStringList ids(const QList<Account> &accounts) {
    QStringList result;
    for (const Account &a : accounts)
        result.append(a.id);
    return result;
}
} // namespace

class TestAccountTable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // a sorts before b ascending by each column; descending turns it round.
    void compareByColumn_data() {
        QTest::addColumn<Account>("a");
        QTest::addColumn<Account>("b");
        QTest::addColumn<int>("column");
        // The first names differ only in case, so the name row rests on 'A' (0x41) sorting before
        // 'a' (0x61) by code unit; later rows copy these two and change one field.
        Account a = account(QStringLiteral("a"), QStringLiteral("Anna"), QStringLiteral("Berg"));
        Account b = account(QStringLiteral("b"), QStringLiteral("anna"), QStringLiteral("Adler"));
        QTest::newRow("name, code units") << a << b << int(kAccountNameColumn);
        QTest::newRow("e-mail") << a << b << int(kAccountEmailColumn);

        Account unverified = a;
        Account verified = b;
        verified.verified = true;
        QTest::newRow("unverified first") << unverified << verified << int(kAccountStatusColumn);

        // COMPANY_ADMIN's label is "Admin" and TECHNICIAN's is "Techniker", so the scope text puts
        // the admin first.
        Account admin = a;
        admin.scopes = {UserScope::COMPANY_ADMIN};
        Account technician = b;
        technician.scopes = {UserScope::TECHNICIAN};
        QTest::newRow("scope text") << admin << technician << int(kAccountScopesColumn);

        // -3 before 20: bae compares as a signed number.
        Account lowBae = a;
        lowBae.bae = -3;
        Account highBae = b;
        highBae.bae = 20;
        QTest::newRow("bae") << lowBae << highBae << int(kAccountBaeColumn);

        // Masks 1 and 31 compare as numbers.
        Account monday = a;
        monday.workingDays = 1;
        Account weekdays = b;
        weekdays.workingDays = 31;
        QTest::newRow("working-days mask") << monday << weekdays << int(kAccountWorkingDaysColumn);

        Account fewDays = a;
        fewDays.holidayDays = 20;
        Account manyDays = b;
        manyDays.holidayDays = 30;
        QTest::newRow("holiday days") << fewDays << manyDays << int(kAccountHolidayDaysColumn);

        // A missing onboard sorts as time zero, after 1969-12-01 and before 1970-01-02; the two
        // rows pin it from both sides.
        Account withoutOnboard = a;
        Account onboarded = b;
        onboarded.onboard = Instant::fromDateTime(QDate(1970, 1, 2).startOfDay());
        QTest::newRow("missing onboard as the epoch")
            << withoutOnboard << onboarded << int(kAccountOnboardColumn);
        Account beforeEpoch = b;
        beforeEpoch.onboard = Instant::fromDateTime(QDate(1969, 12, 1).startOfDay());
        QTest::newRow("onboard before the epoch")
            << beforeEpoch << withoutOnboard << int(kAccountOnboardColumn);

        // One minute apart, so the created column resolves to the minute; column 42 matches no
        // column and falls back to this created order.
        Account older = a;
        older.created = Instant::fromDateTime(QDateTime(QDate(2023, 1, 1), QTime(9, 0)));
        Account newer = b;
        newer.created = Instant::fromDateTime(QDateTime(QDate(2023, 1, 1), QTime(9, 1)));
        QTest::newRow("created") << older << newer << int(kAccountCreatedColumn);
        QTest::newRow("any other column by created") << older << newer << 42;
    }
    void compareByColumn() {
        QFETCH(Account, a);
        QFETCH(Account, b);
        QFETCH(int, column);
        // Ascending order, its mirror with the arguments swapped, the flip when descending, and 0
        // for an account against itself even when descending.
        QCOMPARE(compareAccounts(a, b, column, true), -1);
        QCOMPARE(compareAccounts(b, a, column, true), 1);
        QCOMPARE(compareAccounts(a, b, column, false), 1);
        QCOMPARE(compareAccounts(a, a, column, false), 0);
    }

    void defaultOrderIsNewestFirst() {
        QList<Account> accounts{
            account(QStringLiteral("old"), {}, {}, QDateTime(QDate(2022, 5, 1), QTime(8, 0))),
            account(QStringLiteral("new"), {}, {}, QDateTime(QDate(2025, 5, 1), QTime(8, 0))),
            account(QStringLiteral("mid"), {}, {}, QDateTime(QDate(2024, 5, 1), QTime(8, 0)))};
        // Descending on the default column, with creation years 2022, 2025 and 2024, gives the
        // newest first.
        sortAccounts(accounts, kAccountDefaultSortColumn, false);
        QCOMPARE(ids(accounts), (QStringList{u"new"_s, u"mid"_s, u"old"_s}));
    }

    void filters_data() {
        QTest::addColumn<AccountFilters>("filters");
        QTest::addColumn<QStringList>("kept");
        // Each row lists the ids that stay out of ada, ben, cem and dora (built in filters()), in
        // input order.
        QTest::newRow("nothing set") << AccountFilters{}
                                     << QStringList{u"ada"_s, u"ben"_s, u"cem"_s, u"dora"_s};
        AccountFilters both;
        // Both status chips on act like neither: all four stay.
        both.verifiedOnly = both.unverifiedOnly = true;
        QTest::newRow("both verified chips") << both << QStringList{u"ada"_s, u"ben"_s, u"cem"_s, u"dora"_s};
        AccountFilters verified;
        verified.verifiedOnly = true;
        QTest::newRow("verified") << verified << QStringList{u"ada"_s, u"cem"_s};
        AccountFilters unverified;
        unverified.unverifiedOnly = true;
        QTest::newRow("unverified") << unverified << QStringList{u"ben"_s, u"dora"_s};
        AccountFilters technician;
        // Only scopes listed on the account count: ada's COMPANY_ADMIN does not pass a TECHNICIAN
        // filter, so ben alone stays.
        technician.selectedScopes = {UserScope::TECHNICIAN};
        QTest::newRow("Techniker: implied scopes do not count") << technician << QStringList{u"ben"_s};
        AccountFilters anyOf;
        // Selected scopes are OR-ed: ada has one of them and ben the other.
        anyOf.selectedScopes = {UserScope::TECHNICIAN, UserScope::COMPANY_ADMIN};
        QTest::newRow("any selected scope") << anyOf << QStringList{u"ada"_s, u"ben"_s};
        AccountFilters year;
        // cem, created at 23:00 on 31 December 2023, still counts for 2023; dora, half an hour
        // into 2025, does not.
        year.selectedYear = QStringLiteral("2023");
        QTest::newRow("year") << year << QStringList{u"ben"_s, u"cem"_s};
        AccountFilters goneYear;
        goneYear.selectedYear = QStringLiteral("2019");
        // A year that no account has gives an empty list, not the whole list.
        QTest::newRow("a year no account has") << goneYear << QStringList{};
        // The search field alone: its text against each account's texts.
        const struct {
            const char *row;
            QString search;
            QStringList kept;
        } searches[] = {
            {"search of blanks", u"   "_s, {u"ada"_s, u"ben"_s, u"cem"_s, u"dora"_s}},
            {"search name", u"LOVE"_s, {u"ada"_s}},
            {"search keeps its blanks", u" love"_s, {u"ada"_s}},
            {"search scope label", u"techn"_s, {u"ben"_s}},
            {"search bae", u"17"_s, {u"cem"_s}},
            {"search working days", u"sa-so"_s, {u"dora"_s}},
            {"a line break never joins two texts", u"lovelace\nada"_s, {}},
        };
        // Each search row sets only the text: blanks alone keep everyone; case is ignored ("LOVE"
        // finds Lovelace); a leading blank still finds ada through the blank between "Ada" and
        // "Lovelace"; "techn" hits ben's "Techniker" label; "17" hits cem's bae; and "sa-so" hits
        // dora's mask 96, bits 5 and 6, the last two days when Mo is bit 0 as in cellTexts.
        for (const auto &search : searches) {
            AccountFilters filters;
            filters.search = search.search;
            QTest::newRow(search.row) << filters << search.kept;
        }
        AccountFilters combined;
        // Filters AND together: unverified leaves ben and dora, 2023 leaves ben and cem, and both
        // together leave only ben.
        combined.unverifiedOnly = true;
        combined.selectedYear = QStringLiteral("2023");
        QTest::newRow("filters combine") << combined << QStringList{u"ben"_s};
    }
    void filters() {
        QFETCH(AccountFilters, filters);
        QFETCH(QStringList, kept);
        Account ada = account(QStringLiteral("ada"), QStringLiteral("Ada"), QStringLiteral("Lovelace"),
                              QDateTime(QDate(2024, 2, 1), QTime(9, 0)));
        ada.verified = true;
        ada.scopes = {UserScope::COMPANY_ADMIN};
        Account ben = account(QStringLiteral("ben"), QStringLiteral("Ben"), QStringLiteral("Ott"),
                              QDateTime(QDate(2023, 2, 1), QTime(9, 0)));
        ben.scopes = {UserScope::TECHNICIAN, UserScope::SICK};
        Account cem = account(QStringLiteral("cem"), QStringLiteral("Cem"), QStringLiteral("Yil"),
                              QDateTime(QDate(2023, 12, 31), QTime(23, 0)));
        cem.verified = true;
        cem.bae = 17;
        Account dora = account(QStringLiteral("dora"), QStringLiteral("Dora"), QStringLiteral("Ek"),
                               QDateTime(QDate(2025, 1, 1), QTime(0, 30)));
        dora.workingDays = 96;
        const QList<Account> all{ada, ben, cem, dora};
        QCOMPARE(ids(filteredAccounts(all, filters)), kept);
        // The page's form, over texts lower-cased once per load, keeps the same.
        QList<QString> texts;
        // texts runs parallel to all by index; this overload must keep the same ids as the one
        // that builds the texts itself.
        for (const Account &a : all)
            texts.append(accountSearchText(a));
        QCOMPARE(ids(filteredAccounts(all, filters, texts)), kept);
    }

    void sortFollowsTheComparator() {
        QList<Account> accounts;
        // Forty accounts whose fields cycle with different moduli, so every column has many ties
        // and mixed orders; every fourth account has no onboard.
        for (int i = 0; i < 40; ++i) {
            Account a = account(u"id%1"_s.arg(i), u"N%1"_s.arg((i * 7) % 11), u"L%1"_s.arg(i % 3),
                                QDateTime(QDate(2020 + i % 5, 1 + i % 12, 1 + i % 27), QTime(i % 24, 0)));
            a.verified = i % 3 == 0;
            a.bae = (i * 13) % 17;
            a.holidayDays = 20 + i % 4;
            a.workingDays = (i * 5) % 128;
            if (i % 4 != 0)
                a.onboard = Instant::fromDateTime(QDate(2024, 1 + i % 12, 1).startOfDay());
            a.scopes = i % 2 ? QList<UserScope>{UserScope::TECHNICIAN} : QList<UserScope>{UserScope::SICK};
            accounts.append(a);
        }
        for (int column = 0; column < kAccountColumnCount; ++column) {
            for (const bool ascending : {true, false}) {
                QList<Account> sorted = accounts;
                sortAccounts(sorted, column, ascending);
                QCOMPARE(sorted.size(), accounts.size());
                // Only neighbours are checked: a chain that never rises under the comparator is a
                // sorted list, and the message names the column and position of the first break.
                for (qsizetype i = 1; i < sorted.size(); ++i)
                    QVERIFY2(compareAccounts(sorted.at(i - 1), sorted.at(i), column, ascending) <= 0,
                             qPrintable(u"column %1 at %2"_s.arg(column).arg(i)));
            }
        }
    }

    void scopeTexts() {
        Account none = account(QStringLiteral("n"), {}, {});
        // No scopes gives an empty text and no chips.
        QCOMPARE(accountScopeText(none), QString());
        QVERIFY(accountScopeChips(none).empty());

        Account two = none;
        two.scopes = {UserScope::TECHNICIAN, UserScope::SICK};
        const AccountScopeChips twoChips = accountScopeChips(two);
        // Two scopes both fit as chips, in stored order, with no overflow text.
        QCOMPARE(twoChips.shown, (QStringList{u"Techniker"_s, u"Krankmeldung"_s}));
        QCOMPARE(twoChips.moreText, QString());

        Account four = none;
        four.scopes = {UserScope::SUPER_ADMIN, UserScope::TECHNICIAN, UserScope::HOLIDAY, UserScope::DESKTOP};
        // The full text lists every label in stored order; the chips show the first two and fold
        // the other two into "+2", with their labels as the tooltip.
        QCOMPARE(accountScopeText(four), QStringLiteral("Super Admin, Techniker, Urlaub, Desktop"));
        const AccountScopeChips chips = accountScopeChips(four);
        QCOMPARE(chips.shown, (QStringList{u"Super Admin"_s, u"Techniker"_s}));
        QCOMPARE(chips.moreText, QStringLiteral("+2"));
        QCOMPARE(chips.moreTooltip, QStringLiteral("Urlaub, Desktop"));
    }

    void cellTexts() {
        // A missing date shows an em dash; dates are written dd.MM.yyyy.
        QCOMPARE(optionalDateText(std::nullopt), QStringLiteral("—"));
        QCOMPARE(optionalDateText(QDateTime(QDate(2024, 9, 5), QTime(13, 0))), QStringLiteral("05.09.2024"));
        Account a = account(QStringLiteral("a"), QStringLiteral("Ada"), QStringLiteral("L"),
                            QDateTime(QDate(2024, 3, 7), QTime(6, 5)));
        // 65 = 1 + 64, bits 0 and 6: Monday and Sunday.
        a.workingDays = 65;
        QCOMPARE(accountCellText(a, kAccountWorkingDaysColumn), QStringLiteral("Mo, So"));
        QCOMPARE(accountCreatedDateText(a), QStringLiteral("07.03.2024"));
        // The time is zero-padded to HH:mm.
        QCOMPARE(accountCreatedTimeText(a), QStringLiteral("06:05"));
    }

    void chipsAndSummary() {
        Account a = account(QStringLiteral("a"), {}, {}, QDateTime(QDate(2023, 1, 1), QTime(9, 0)));
        a.scopes = {UserScope::TECHNICIAN, UserScope::COMPANY_ADMIN};
        a.verified = true;
        a.bae = 10;
        Account b = account(QStringLiteral("b"), {}, {}, QDateTime(QDate(2025, 1, 1), QTime(9, 0)));
        b.scopes = {UserScope::COMPANY_ADMIN, UserScope::ACCOUNT_MANAGE};
        b.bae = 5;
        Account c = account(QStringLiteral("c"), {}, {}, QDateTime(QDate(2023, 6, 1), QTime(9, 0)));
        // Distinct creation years, newest first: a and c share 2023, and it appears once.
        QCOMPARE(accountYearChips({a, b, c}), (QStringList{u"2025"_s, u"2023"_s}));
        // Ordered by label: "Accounts", "Admin", "Techniker".
        QCOMPARE(
            accountScopeChipValues({a, b, c}),
            (QList<UserScope>{UserScope::ACCOUNT_MANAGE, UserScope::COMPANY_ADMIN, UserScope::TECHNICIAN}));
        // Three accounts, one verified (a), and 15 is a's bae of 10 plus b's 5; an empty list
        // gives all zeros.
        QCOMPARE(accountSummary({a, b, c}), (AccountSummary{3, 1, 2, 15}));
        QCOMPARE(accountSummary({}), (AccountSummary{0, 0, 0, 0}));
    }

    void columnWidths() {
        // Every character is 10 px wide in the header style, 7 in the body
        // styles, 5 in the small ones (strong ones 1 px more per character).
        const MeasureText measure = [](const QString &text, AccountTextStyle style) -> qreal {
            // A width is the character count times the style's rate, so each expected width below
            // is plain arithmetic.
            const qreal perCharacter = style == AccountTextStyle::Header       ? 10
                                       : style == AccountTextStyle::Body       ? 7
                                       : style == AccountTextStyle::BodyStrong ? 8
                                       : style == AccountTextStyle::Small      ? 5
                                                                               : 6;
            return perCharacter * text.size();
        };
        const ColumnWidthPolicy policy(measure);

        // No accounts: the headers alone, "Status" and "Aktionen" by their parts.
        const QList<qreal> headers = policy.naturalWidths({});
        // Headers alone still give one width per column.
        QCOMPARE(headers.size(), kAccountColumnCount);
        QCOMPARE(headers.at(kAccountNameColumn), 110.0);           // "Mitarbeiter"
        QCOMPARE(headers.at(kAccountStatusColumn), 13 * 6 + 30.0); // "Unverifiziert" + icon, gap, slack
        QCOMPARE(headers.at(kAccountActionsColumn), 96.0);         // two icon buttons

        Account wide =
            account(QStringLiteral("w"), QStringLiteral("Maximiliane"), QStringLiteral("Mustermann"));
        wide.scopes = {UserScope::SUPER_ADMIN, UserScope::TECHNICIAN, UserScope::HOLIDAY};
        const QList<qreal> widths = policy.naturalWidths({wide});
        // The name cell is the first and last name joined by a blank: 22 characters at the body's
        // 7 px make 154.
        QCOMPARE(widths.at(kAccountNameColumn), 22 * 7.0); // "Maximiliane Mustermann"
        // "Super Admin" + 16, 6, "Techniker" + 16, 6, "+1" + 16.
        QCOMPARE(widths.at(kAccountScopesColumn), (11 * 6 + 16) + 6 + (9 * 6 + 16) + 6 + (2 * 6 + 16.0));
        // A column is as wide as the wider of its header and its cells.
        QCOMPARE(widths.at(kAccountCreatedColumn), 80.0); // "Erstellt" in the header beats "01.01.2024"
        QCOMPARE(widths.at(kAccountBaeColumn), 30.0);     // the header is wider than "0"

        // Fitted to a wide card the columns grow in proportion; a narrow card
        // keeps them and scrolls.
        const qreal frame = 2 * 12 + 9 * 20;
        qreal sum = 0;
        for (const qreal width : widths)
            sum += width;
        // With frame + 2·sum available, every column doubles and the table fills the given width.
        const ColumnLayout grown = policy.layout({wide}, frame + 2 * sum);
        QCOMPARE(grown.widths.at(kAccountNameColumn), 2 * widths.at(kAccountNameColumn));
        QCOMPARE(grown.tableWidth, frame + 2 * sum);
        // 300 px is less than the natural total, so the widths stay natural and contentWidth
        // reports frame + sum to scroll over.
        const ColumnLayout kept = policy.layout({wide}, 300);
        QCOMPARE(kept.widths, widths);
        QCOMPARE(kept.contentWidth, frame + sum);
    }

    void columnWidthsMeasuredOncePerValue() {
        // A width made from the text itself: a cell given another text's
        // width (a value taken for another) shows.
        const MeasureText measure = [](const QString &text, AccountTextStyle style) -> qreal {
            // Hashing the text with the style gives widths that differ between texts and styles,
            // so a width reused for another value would show up as a mismatch.
            return qreal(qHash(text, uint(style)) % 100000);
        };
        const ColumnWidthPolicy policy(measure);
        const QDateTime nine(QDate(2024, 3, 1), QTime(9, 0));
        QList<Account> accounts;
        // Four rows that share some values and not others: created at 9:00 or 9:01 on two days,
        // bae 0, 1, 2, 0, holidays 3 or 30, masks 31 or 85.
        for (int i = 0; i < 4; ++i) {
            Account a = account(QString::number(i), QStringLiteral("Anna"), QStringLiteral("Berg"),
                                nine.addSecs(i % 2 ? 60 : 0).addDays(i / 2));
            a.bae = i % 3;
            a.holidayDays = i % 2 ? 30 : 3;
            a.workingDays = i % 2 ? 31 : 0b1010101;
            accounts.append(a);
        }
        // Rows 0 and 1 hold the same two scopes in opposite order, and row 2 adds a third, so the
        // scope chips differ both by order and by count.
        accounts[0].scopes = {UserScope::TECHNICIAN, UserScope::HOLIDAY};
        accounts[1].scopes = {UserScope::HOLIDAY, UserScope::TECHNICIAN};
        accounts[2].scopes = {UserScope::HOLIDAY, UserScope::TECHNICIAN, UserScope::SUPER_ADMIN};
        accounts[1].onboard = Instant::fromDateTime(nine);
        accounts[3].onboard = Instant::fromDateTime(nine.addDays(400));
        // One cache serves all rows and both rounds.
        ColumnWidthPolicy::Known known;
        // Twice over: the second round reads only what the first one kept.
        for (int round = 0; round < 2; ++round) {
            for (const Account &a : std::as_const(accounts)) {
                const AccountLocalTimes local = accountLocalTimes(a);
                // For every row, in both rounds, the cached call must match the uncached one.
                QCOMPARE(policy.rowWidths(a, local, known), policy.rowWidths(a, local));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestAccountTable)
#include "tst_account_table.moc"
