/*
 * Checks the rules behind the account edit and status dialogs, which are called directly without
 * any dialog. These cover BAE validation and the per-keystroke number filters, German date
 * formatting and parsing, and the path from an Account to the form's text values and on to the
 * saved draft. They also cover who is offered the status action, the status choice and the
 * initials built from first and last name. The _data methods fill QTest tables, and each row runs
 * once through the test of the same name.
 */
#include "app/admin/accounts/account_edit_rules.h"
#include "app/admin/accounts/account_status_rules.h"

#include "tests/app/admin/accounts/account_fixtures.h"

#include <QTest>

using namespace quorvel::app;
using namespace quorvel::app::admin;
using quorvel::test::account;

// Registering these types with the meta-type system lets QTest::addColumn and QFETCH carry them in
// the data tables.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(QList<quorvel::app::UserScope>)

class TestAccountDialogRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bae_data() {
        // Empty and blank text count as no value and pass, surrounding spaces are trimmed, and
        // both bounds 1 and 100 are inclusive.
        const QString notANumber = QStringLiteral("Nur Zahlen erlaubt");
        const QString outOfRange = QStringLiteral("BAE muss zwischen 1 und 100 liegen");
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<QString>>("error");
        QTest::newRow("empty") << "" << std::optional<QString>();
        QTest::newRow("abc") << "abc" << std::optional<QString>(notANumber);
        QTest::newRow("0") << "0" << std::optional<QString>(outOfRange);
        QTest::newRow("101") << "101" << std::optional<QString>(outOfRange);
        QTest::newRow("-5") << "-5" << std::optional<QString>(outOfRange);
        QTest::newRow("1") << "1" << std::optional<QString>();
        QTest::newRow("100") << "100" << std::optional<QString>();
        QTest::newRow("' 7 '") << " 7 " << std::optional<QString>();
        QTest::newRow("blanks") << "   " << std::optional<QString>();
        // The validator itself rejects 1000, apart from the input filter below that refuses it
        // while typing.
        QTest::newRow("stored 1000") << "1000" << std::optional<QString>(outOfRange);
    }
    void bae() {
        QFETCH(QString, text);
        QFETCH(std::optional<QString>, error);
        QCOMPARE(baeValidator(text), error);
    }

    // The filters judge each edit as it is typed: BAE refuses 1000 and a minus sign, and holiday
    // days accept empty text but only ASCII digits, so commas, words and digits of other scripts
    // are refused.
    void numberFieldsTakeDigitsOnly() {
        QVERIFY(baeInputAccepted(u"100"));
        QVERIFY(!baeInputAccepted(u"1000"));
        QVERIFY(!baeInputAccepted(u"-5"));
        QVERIFY(holidayDaysInputAccepted(u""));
        QVERIFY(holidayDaysInputAccepted(u"365"));
        QVERIFY(!holidayDaysInputAccepted(u"2,5"));
        QVERIFY(!holidayDaysInputAccepted(u"zwanzig"));
        QVERIFY(!holidayDaysInputAccepted(u"\u0661\u0662")); // digits of another script
    }

    void dates() {
        // Dates are shown as dd.MM.yyyy with leading zeros. Parsing also accepts one-digit day and
        // month, but it needs exactly three numeric parts that form a real date, so 31.02 fails.
        QCOMPARE(formatDate(QDate(2025, 4, 3)), QStringLiteral("03.04.2025"));
        QCOMPARE(parseGermanDate(QStringLiteral("03.04.2025")), std::optional<QDate>(QDate(2025, 4, 3)));
        QCOMPARE(parseGermanDate(QStringLiteral("3.4.2025")), std::optional<QDate>(QDate(2025, 4, 3)));
        QCOMPARE(parseGermanDate(QString()), std::nullopt);
        QCOMPARE(parseGermanDate(QStringLiteral("03.04")), std::nullopt);
        QCOMPARE(parseGermanDate(QStringLiteral("03.04.2025.1")), std::nullopt);
        QCOMPARE(parseGermanDate(QStringLiteral("aa.04.2025")), std::nullopt);
        QCOMPARE(parseGermanDate(QStringLiteral("31.02.2025")), std::nullopt);
    }

    void newAccountDraft() {
        // Passing nullopt yields the blank form of a new account.
        AccountFormValues values = accountFormValues(std::nullopt);
        values.firstname = QStringLiteral("  Ada ");
        values.lastname = QStringLiteral("Lovelace");
        values.email = QStringLiteral(" ada@example.test ");
        const AccountDraft draft = accountDraft(values);
        QCOMPARE(draft.firstname, QStringLiteral("Ada"));
        QCOMPARE(draft.email, QStringLiteral("ada@example.test"));
        // Defaults of a new account: 30 holiday days, and no BAE or onboard date, since those
        // fields were left empty.
        QCOMPARE(draft.holidayDays, std::optional<qint64>(30));
        QCOMPARE(draft.bae, std::nullopt);
        // 31 = 1 + 2 + 4 + 8 + 16, the bits of weekdays 0 to 4 in withWeekday's numbering.
        QCOMPARE(draft.workingDays, 31);
        QCOMPARE(draft.onboard, std::nullopt);
    }

    void existingAccountDraft() {
        Account existing = account(QStringLiteral("x"), QStringLiteral("Ben"), QStringLiteral("Ott"));
        existing.bae = 0;
        existing.holidayDays = 24;
        existing.workingDays = 96;
        existing.onboard = Instant::fromDateTime(QDateTime(QDate(2024, 9, 15), QTime(10, 30)));
        AccountFormValues values = accountFormValues(existing);
        // BAE 0 is out of range, yet the form still shows it as "0" so the validator flags it on
        // save.
        QCOMPARE(values.bae, QStringLiteral("0")); // shown, and rejected on save
        QCOMPARE(baeValidator(values.bae),
                 std::optional<QString>(QStringLiteral("BAE muss zwischen 1 und 100 liegen")));
        QCOMPARE(values.onboard, QStringLiteral("15.09.2024"));
        // The picker opens at the account's onboard date, or at the given fallback date when there
        // is no account.
        QCOMPARE(onboardPickerInitialDate(existing, QDate(2025, 1, 1)), QDate(2024, 9, 15));
        QCOMPARE(onboardPickerInitialDate(std::nullopt, QDate(2025, 1, 1)), QDate(2025, 1, 1));

        AccountDraft draft = accountDraft(values);
        // The parsed onboard date becomes the start of that day, so the stored 10:30 is dropped.
        QCOMPARE(draft.onboard, std::optional<QDateTime>(QDate(2024, 9, 15).startOfDay()));
        // Mask 96 = 32 + 64, weekdays 5 and 6, passes through the form unchanged.
        QCOMPARE(draft.workingDays, 96);
        QCOMPARE(draft.holidayDays, std::optional<qint64>(24));

        // Cleared fields leave their keys out; no weekday gives the mask 0.
        values.bae.clear();
        values.onboard.clear();
        for (int day = 0; day < 7; ++day)
            values.workingDaysMask = withWeekday(values.workingDaysMask, day, false);
        draft = accountDraft(values);
        QCOMPARE(draft.bae, std::nullopt);
        QCOMPARE(draft.onboard, std::nullopt);
        QCOMPARE(draft.workingDays, 0);
        // withWeekday sets bit day: day 2 gives 1 << 2 = 4.
        QCOMPARE(withWeekday(0, 2, true), 4);
    }

    void statusGate_data() {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QList<UserScope>>("scopes");
        QTest::addColumn<bool>("offered");
        // Of these rows, only COMPANY_ADMIN, SUPER_ADMIN and ACCOUNT_MANAGE get the status action.
        QTest::newRow("COMPANY_ADMIN") << true << QList<UserScope>{UserScope::COMPANY_ADMIN} << true;
        QTest::newRow("SUPER_ADMIN") << true << QList<UserScope>{UserScope::SUPER_ADMIN} << true;
        QTest::newRow("ACCOUNT_MANAGE") << true << QList<UserScope>{UserScope::ACCOUNT_MANAGE} << true;
        QTest::newRow("TECHNICIAN") << true << QList<UserScope>{UserScope::TECHNICIAN} << false;
        QTest::newRow("SUB_MANAGE") << true << QList<UserScope>{UserScope::SUB_MANAGE} << false;
        // Without a signed-in account the action is not offered.
        QTest::newRow("nobody signed in") << false << QList<UserScope>{} << false;
    }
    void statusGate() {
        QFETCH(bool, signedIn);
        QFETCH(QList<UserScope>, scopes);
        QFETCH(bool, offered);
        std::optional<Account> current;
        if (signedIn) {
            current = account(QStringLiteral("me"), QStringLiteral("Ich"), QStringLiteral("Selbst"));
            current->scopes = scopes;
        }
        QCOMPARE(statusActionOffered(current), offered);
    }

    void statusChoiceStartsEmpty() {
        AccountStatusChoice choice;
        QVERIFY(!choice.canSave());
        // Matching is case-sensitive against accountStatusValues, so lower-case "active" leaves
        // nothing chosen.
        choice.choose(QStringLiteral("active")); // not one of the values
        QVERIFY(!choice.canSave());
        choice.choose(QStringLiteral("DISABLED"));
        QVERIFY(choice.canSave());
        QCOMPARE(choice.chosen, std::optional<QString>(QStringLiteral("DISABLED")));
        QCOMPARE(accountStatusValues(), (QStringList{QStringLiteral("ACTIVE"), QStringLiteral("PENDING"),
                                                     QStringLiteral("DISABLED")}));
    }

    void initials_data() {
        QTest::addColumn<QString>("firstname");
        QTest::addColumn<QString>("lastname");
        QTest::addColumn<QString>("initials");
        // The first characters of first and last name are upper-cased; a missing name is skipped,
        // and "?" stands in when both are empty.
        QTest::newRow("both") << "ada"
                              << "lovelace"
                              << "AL";
        QTest::newRow("lower-case x, no last name") << "xaver"
                                                    << ""
                                                    << "X";
        QTest::newRow("only a last name") << ""
                                          << "ott"
                                          << "O";
        QTest::newRow("both empty") << ""
                                    << ""
                                    << "?";
        // A character outside the Basic Multilingual Plane takes two UTF-16 code units and is kept
        // whole instead of being split.
        QTest::newRow("a character beyond one code unit") << "\U0001D400bc"
                                                          << "d"
                                                          << "\U0001D400D";
    }
    void initials() {
        QFETCH(QString, firstname);
        QFETCH(QString, lastname);
        QFETCH(QString, initials);
        QCOMPARE(accountInitials(account(QStringLiteral("i"), firstname, lastname)), initials);
    }
};

// Runs the tests with a QCoreApplication, so no GUI is needed.
QTEST_GUILESS_MAIN(TestAccountDialogRules)
#include "tst_account_dialog_rules.moc"
