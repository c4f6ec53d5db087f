// The rules behind the settings screen: which parts an account sees, the
// form of the sub-company card, and the account card's texts.

#include "app/settings/settings_rules.h"

#include <QtTest>

using namespace quorvel::app;
using namespace Qt::StringLiterals;

// Checks the settings rules on their own, without any widget. It covers which sections
// settingsSectionsFor turns on for a scope set, which form subCompanyCardForm picks for a company
// and an account, and the exact texts from companyTypeLabel, accountInitials, accountRows and
// logoutQuestion. Each table-driven test pairs a _data slot that fills a QTest table with a slot
// that fetches one row and compares it. The metatype declaration lets SubCompanyCardForm serve as
// a table column and a QFETCH target.
Q_DECLARE_METATYPE(SubCompanyCardForm)

namespace {

// Builds an otherwise default Account whose scopes are looked up by wire name, in the given order.
// An empty list gives an account without scopes, which the "no scopes" row needs.
Account withScopes(const QStringList &names) {
    Account account;
    for (const QString &name : names)
        account.scopes.append(userScopeByName(name));
    return account;
}

} // namespace

// QtTest runs each private slot as a test function, and each _data slot feeds the slot of the same
// name without the suffix.
class TestSettingsRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sections_data();
    void sections();
    void noAccountShowsOnlyTheSystemPart();
    void subCompanyForm_data();
    void subCompanyForm();
    void companyTypeLabelIsExact();
    void initials_data();
    void initials();
    void accountRowsTexts();
    void logoutQuestionCountsTheKeptEntries_data();
    void logoutQuestionCountsTheKeptEntries();
};

// One row per scope set, and the last four columns are the expected companySection,
// featureSwitches, layoutSwitch and wantsSubCompanyList. The rows pin these rules: DESKTOP opens
// nothing alone and only turns the layout switch on beside TECHNICIAN, COMPANY_ADMIN or
// SUPER_ADMIN. The sub scopes give the company section and the list but no switches, and
// COMPANY_ADMIN gives switches but no list.
void TestSettingsRules::sections_data() {
    QTest::addColumn<QStringList>("scopes");
    QTest::addColumn<bool>("company");
    QTest::addColumn<bool>("switches");
    QTest::addColumn<bool>("layoutSwitch");
    QTest::addColumn<bool>("subList");
    QTest::newRow("technician only") << QStringList{u"TECHNICIAN"_s} << false << false << false << false;
    QTest::newRow("technician with desktop")
        << QStringList{u"TECHNICIAN"_s, u"DESKTOP"_s} << false << false << true << false;
    QTest::newRow("sub view") << QStringList{u"SUB_VIEW"_s} << true << false << false << true;
    QTest::newRow("sub manage") << QStringList{u"SUB_MANAGE"_s} << true << false << false << true;
    QTest::newRow("company admin") << QStringList{u"COMPANY_ADMIN"_s} << true << true << false << false;
    QTest::newRow("company admin with desktop")
        << QStringList{u"COMPANY_ADMIN"_s, u"DESKTOP"_s} << true << true << true << false;
    // SUPER_ADMIN is the only scope in this table with both the switches and the sub list, yet
    // without DESKTOP its layout switch still stays off.
    QTest::newRow("super admin without desktop")
        << QStringList{u"SUPER_ADMIN"_s} << true << true << false << true;
    QTest::newRow("super admin with desktop")
        << QStringList{u"SUPER_ADMIN"_s, u"DESKTOP"_s} << true << true << true << true;
    QTest::newRow("desktop alone") << QStringList{u"DESKTOP"_s} << false << false << false << false;
    QTest::newRow("no scopes") << QStringList{} << false << false << false << false;
    // Managing scopes for accounts or sick days open no settings section at all.
    QTest::newRow("managing scopes only")
        << QStringList{u"ACCOUNT_MANAGE"_s, u"SICK_MANAGE"_s} << false << false << false << false;
}

// Every signed-in account gets the account card, so it is verified rather than tabled. The sub
// list flag comes from wantsSubCompanyList, not from SettingsSections.
void TestSettingsRules::sections() {
    QFETCH(QStringList, scopes);
    QFETCH(bool, company);
    QFETCH(bool, switches);
    QFETCH(bool, layoutSwitch);
    QFETCH(bool, subList);
    const Account account = withScopes(scopes);
    const SettingsSections sections = settingsSectionsFor(account);
    QVERIFY(sections.accountCard);
    QCOMPARE(sections.companySection, company);
    QCOMPARE(sections.featureSwitches, switches);
    QCOMPARE(sections.layoutSwitch, layoutSwitch);
    QCOMPARE(wantsSubCompanyList(account), subList);
}

// With no account, the result must equal a default-built SettingsSections, so those default field
// values decide what a signed-out screen shows.
void TestSettingsRules::noAccountShowsOnlyTheSystemPart() {
    QCOMPARE(settingsSectionsFor(std::nullopt), SettingsSections());
}

// Each row gives the company's type, subCompanyFrom and subActive plus the scopes. form is the
// expected subCompanyCardForm result, and requestBelowList is what offersSubCompanyRequest must
// return for the account alone. The rows trace this precedence: a SUB_HOLDER type gives the list;
// otherwise a link that is not active gives the approval; otherwise SUB_MANAGE gives the request
// button; otherwise the no-open-request line.
void TestSettingsRules::subCompanyForm_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QStringList>("scopes");
    QTest::addColumn<SubCompanyCardForm>("form");
    QTest::addColumn<bool>("requestBelowList");
    using F = SubCompanyCardForm;
    QTest::newRow("holder, company admin") << u"SUB_HOLDER"_s << QString() << false
                                           << QStringList{u"COMPANY_ADMIN"_s} << F::SubCompanyList << false;
    // requestBelowList depends on the scopes alone: SUB_MANAGE turns it on even beside
    // COMPANY_ADMIN, and SUPER_ADMIN turns it on by itself.
    QTest::newRow("holder, sub manage")
        << u"SUB_HOLDER"_s << QString() << false << QStringList{u"COMPANY_ADMIN"_s, u"SUB_MANAGE"_s}
        << F::SubCompanyList << true;
    QTest::newRow("holder, super admin") << u"SUB_HOLDER"_s << QString() << false
                                         << QStringList{u"SUPER_ADMIN"_s} << F::SubCompanyList << true;
    // The holder's list wins over a pending link of its own.
    QTest::newRow("holder with a pending link") << u"SUB_HOLDER"_s << u"parent"_s << false
                                                << QStringList{u"SUB_VIEW"_s} << F::SubCompanyList << false;
    QTest::newRow("pending link, sub view")
        << u"NORMAL"_s << u"parent"_s << false << QStringList{u"SUB_VIEW"_s} << F::ApproveJoin << false;
    QTest::newRow("pending link, sub manage")
        << u"NORMAL"_s << u"parent"_s << false << QStringList{u"SUB_MANAGE"_s} << F::ApproveJoin << true;
    // An active link no longer asks for approval, so SUB_MANAGE falls through to the request
    // button.
    QTest::newRow("active link, sub manage")
        << u"NORMAL"_s << u"parent"_s << true << QStringList{u"SUB_MANAGE"_s} << F::RequestButton << true;
    QTest::newRow("normal, sub manage")
        << u"NORMAL"_s << QString() << false << QStringList{u"SUB_MANAGE"_s} << F::RequestButton << true;
    QTest::newRow("normal, company admin")
        << u"NORMAL"_s << QString() << false << QStringList{u"COMPANY_ADMIN"_s} << F::NoOpenRequest << false;
    // An active link with only SUB_VIEW falls through every branch to the no-open-request line.
    QTest::newRow("active link, sub view")
        << u"NORMAL"_s << u"parent"_s << true << QStringList{u"SUB_VIEW"_s} << F::NoOpenRequest << false;
    // The type is compared exactly.
    QTest::newRow("lower-case holder")
        << u"sub_holder"_s << QString() << false << QStringList{u"SUB_VIEW"_s} << F::NoOpenRequest << false;
}

// Only the three company fields the rule reads are set, and the rest of Company stays default.
void TestSettingsRules::subCompanyForm() {
    QFETCH(QString, type);
    QFETCH(QString, from);
    QFETCH(bool, active);
    QFETCH(QStringList, scopes);
    QFETCH(SubCompanyCardForm, form);
    QFETCH(bool, requestBelowList);
    Company company;
    company.type = type;
    company.subCompanyFrom = from;
    company.subActive = active;
    const Account account = withScopes(scopes);
    QCOMPARE(subCompanyCardForm(company, account), form);
    QCOMPARE(offersSubCompanyRequest(account), requestBelowList);
}

// Only the exact upper-case SUB_HOLDER maps to the holder label, which is written with a
// non-breaking hyphen (U+2011). Any other value, lower case included, yields Normal.
void TestSettingsRules::companyTypeLabelIsExact() {
    QCOMPARE(companyTypeLabel(u"SUB_HOLDER"_s), u"Sub\u2011Holder"_s);
    QCOMPARE(companyTypeLabel(u"sub_holder"_s), u"Normal"_s);
    QCOMPARE(companyTypeLabel(u"NORMAL"_s), u"Normal"_s);
    QCOMPARE(companyTypeLabel(QString()), u"Normal"_s);
}

// Initials take the first character of each name that is present, first name first. Letters are
// kept as they are, so accented lower-case letters are not upper-cased.
void TestSettingsRules::initials_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("initials");
    QTest::newRow("both") << u"Lukas"_s << u"Hoffmann"_s << u"LH"_s;
    QTest::newRow("no first name") << QString() << u"Hoffmann"_s << u"H"_s;
    QTest::newRow("no last name") << u"Lukas"_s << QString() << u"L"_s;
    QTest::newRow("none") << QString() << QString() << QString();
    QTest::newRow("letters unchanged") << u"émile"_s << u"ölz"_s << u"éö"_s;
}

void TestSettingsRules::initials() {
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QString, initials);
    Account account;
    account.firstname = first;
    account.lastname = last;
    QCOMPARE(accountInitials(account), initials);
}

// Checks the account card's eight rows in order, first for an unverified account with no company,
// no working days and no onboarding. A working-day count of 0 and a missing onboard instant both
// show the dash, and no company shows the private text. A registration late in the evening is
// still shown on its own calendar day.
void TestSettingsRules::accountRowsTexts() {
    Account account;
    account.id = u"acc-1"_s;
    account.verified = false;
    account.holidayDays = 28;
    account.bae = 7;
    account.workingDays = 0;
    account.created = Instant::fromDateTime(QDateTime(QDate(2024, 3, 4), QTime(23, 30)));
    QList<AccountRow> rows = accountRows(account);
    QStringList labels;
    QStringList values;
    for (const AccountRow &row : rows) {
        labels << row.label;
        values << row.value;
    }
    QCOMPARE(labels, (QStringList{u"E-Mail Status"_s, u"Nutzer ID"_s, u"Unternehmen"_s, u"Urlaubstage"_s,
                                  u"BAE"_s, u"Arbeitstage"_s, u"Ramp-Up Start"_s, u"Registriert am"_s}));
    QCOMPARE(values, (QStringList{u"Ausstehend"_s, u"acc-1"_s, u"Privat / Keine"_s, u"28"_s, u"7"_s, u"—"_s,
                                  u"—"_s, u"04. März 2024"_s}));

    // The second pass reuses the same account and checks only the changed rows, by index 0, 2, 5
    // and 6, so the row order is part of the rule. A working-day value of 31 must read as the
    // weekday range.
    account.verified = true;
    account.companyId = u"c-9"_s;
    account.workingDays = 31;
    // The onboard instant starts at local midnight and must still be shown on that same day, not
    // the day before.
    account.onboard = Instant::fromDateTime(QDate(2024, 10, 27).startOfDay()); // the day the clocks go back
    rows = accountRows(account);
    QCOMPARE(rows[0].value, u"Verifiziert"_s);
    QCOMPARE(rows[2].value, u"c-9"_s);
    QCOMPARE(rows[5].value, u"Mo-Fr"_s);
    QCOMPARE(rows[6].value, u"27. Oktober 2024"_s);
}

// With nothing queued the question is the plain sentence alone. Otherwise it gains a blank line
// and a sentence with the count, singular for 1 and plural for 12.
void TestSettingsRules::logoutQuestionCountsTheKeptEntries_data() {
    QTest::addColumn<int>("unsent");
    QTest::addColumn<QString>("question");
    const QString plain = QStringLiteral("Möchtest du dich wirklich abmelden?");
    QTest::newRow("none") << 0 << plain;
    QTest::newRow("one") << 1
                         << plain +
                                QStringLiteral("\n\n1 noch nicht gesendete Leistung bleibt gespeichert und "
                                               "wird nach deiner nächsten Anmeldung gesendet.");
    QTest::newRow("twelve") << 12
                            << plain + QStringLiteral(
                                           "\n\n12 noch nicht gesendete Leistungen bleiben gespeichert "
                                           "und werden nach deiner nächsten Anmeldung gesendet.");
}

// The text is compared whole, line breaks and punctuation included.
void TestSettingsRules::logoutQuestionCountsTheKeptEntries() {
    QFETCH(int, unsent);
    QFETCH(QString, question);
    QCOMPARE(logoutQuestion(unsent), question);
}

QTEST_GUILESS_MAIN(TestSettingsRules)
#include "tst_settings_rules.moc"
