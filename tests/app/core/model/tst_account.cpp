/*
 * Tests reading an account record from JSON through two entry points: straight from the response
 * bytes, and from an already parsed CBOR tree. Each table row either yields an expected Account or
 * must throw TypeError or RangeError. The helpers build those expectations. base() is the record
 * the minimal object text reads to, with() copies it and applies one change, and object() splices
 * extra members into that minimal text. read() sends every row through readOneWay() once per entry
 * point. Further slots check list bodies, local-time display of instants and the exact RangeError
 * text.
 */
#include "app/core/model/account.h"
#include "app/core/model/errors.h"
#include "app/core/model/json.h"

#include <QTest>

#include <functional>
#include <limits>

using namespace quorvel::app;

// Registers Account with the meta-type system so QTest::addColumn<Account> and QFETCH can carry it
// through the data table; the macro has to sit at global scope.
Q_DECLARE_METATYPE(quorvel::app::Account)

namespace {

// Wraps a millisecond count since the epoch as an Instant, so rows state expected times in the
// same unit the JSON uses.
Instant local(qint64 ms) {
    return Instant::fromMSecsSinceEpoch(ms);
}

// id, firstname and lastname, everything else as the reader's defaults.
Account base() {
    Account account;
    account.id = QStringLiteral("a1");
    account.firstname = QStringLiteral("Anna");
    account.lastname = QStringLiteral("Kraus");
    // Reading the minimal object yields created at instant 0: the "e-mail missing" row expects
    // base() unchanged.
    account.created = local(0);
    return account;
}

// Returns a fresh copy of base() with one change applied, so each expectation differs from the
// minimal record only where the row's JSON adds a member.
Account with(const std::function<void(Account &)> &change) {
    Account account = base();
    change(account);
    return account;
}

// The three required members come first and extra is spliced in before the closing brace:
// object(R"("bae":12)") ends in ,"bae":12}.
QByteArray object(const QByteArray &extra) {
    QByteArray text = R"({"id":"a1","firstname":"Anna","lastname":"Kraus")";
    // The comma is added only for a non-empty extra, so object({}) stays valid JSON with no
    // trailing comma.
    if (!extra.isEmpty())
        text += ',' + extra;
    return text + '}';
}

} // namespace

class TestAccount : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // An empty failure means the row must read and equal expected. Otherwise only the kind of
    // exception thrown is checked, and the expected column is unused.
    void read_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("failure"); // "", "TypeError" or "RangeError"
        QTest::addColumn<Account>("expected");

        // A default QString is empty, which readOneWay takes as "must succeed".
        const QString ok;
        const QString typeError = QStringLiteral("TypeError");
        const QString rangeError = QStringLiteral("RangeError");
        const QString address = QStringLiteral("anna.kraus@nordwerk-netzservice.de");

        // The e-mail member may be an object holding the address and a verified flag, or plain
        // text; both forms fill email, but only the object form can set verified.
        QTest::newRow("minimal with verified e-mail object")
            << object(R"("email":{"email":"anna.kraus@nordwerk-netzservice.de","verified":true})") << ok
            << with([&](Account &a) {
                   a.email = address;
                   a.verified = true;
               });
        QTest::newRow("e-mail as plain text") << object(R"("email":"anna.kraus@nordwerk-netzservice.de")")
                                              << ok << with([&](Account &a) { a.email = address; });
        // A missing or null e-mail leaves email and verified at their defaults.
        QTest::newRow("e-mail missing") << object({}) << ok << base();
        QTest::newRow("e-mail null") << object(R"("email":null)") << ok << base();
        // Inside the e-mail object, verified may be left out and keeps its default, but the
        // address may not: the next row throws TypeError.
        QTest::newRow("e-mail object without verified")
            << object(R"("email":{"email":"x@y.de"})") << ok
            << with([](Account &a) { a.email = QStringLiteral("x@y.de"); });
        QTest::newRow("e-mail object without address")
            << object(R"("email":{"verified":true})") << typeError << base();
        // A member of the wrong JSON kind is a TypeError, whether the e-mail is a number or
        // verified is text instead of a boolean.
        QTest::newRow("e-mail as number") << object(R"("email":42)") << typeError << base();
        QTest::newRow("verified as text")
            << object(R"("email":{"email":"x@y.de","verified":"yes"})") << typeError << base();

        // Scope names are matched exactly against the known UserScope names; unknown names are
        // dropped silently and the rest keep their input order.
        QTest::newRow("unknown scope dropped, order kept")
            << object(R"("scopes":["TECHNICIAN","ROCKET_SCIENCE","DESKTOP"])") << ok << with([](Account &a) {
                   a.scopes = {UserScope::TECHNICIAN, UserScope::DESKTOP};
               });
        // Entries that are not text, or are text in another letter case, are skipped instead of
        // rejected, and nothing is de-duplicated: two SICK entries give two SICK scopes.
        QTest::newRow("duplicates stay, other kinds and cases dropped")
            << object(R"("scopes":["SICK",5,"SICK",null,"sick",{"a":1}])") << ok << with([](Account &a) {
                   a.scopes = {UserScope::SICK, UserScope::SICK};
               });
        // A null scopes member counts as absent, but a non-list value, such as one name as text,
        // is a TypeError.
        QTest::newRow("scopes null") << object(R"("scopes":null)") << ok << base();
        QTest::newRow("scopes not a list") << object(R"("scopes":"TECHNICIAN")") << typeError << base();

        // bae accepts any number and truncates toward zero: 7.9 gives 7, and -7.9 gives -7, not
        // -8.
        QTest::newRow("bae fraction truncated")
            << object(R"("bae":7.9)") << ok << with([](Account &a) { a.bae = 7; });
        QTest::newRow("bae negative fraction toward zero")
            << object(R"("bae":-7.9)") << ok << with([](Account &a) { a.bae = -7; });
        QTest::newRow("bae integer") << object(R"("bae":12)") << ok << with([](Account &a) { a.bae = 12; });
        // Values beyond the qint64 range clamp to its maximum instead of failing: 1e300 reads as
        // 9223372036854775807.
        QTest::newRow("bae beyond 64 bits saturates")
            << object(R"("bae":1e300)") << ok
            << with([](Account &a) { a.bae = std::numeric_limits<qint64>::max(); });
        // A number written as text is not converted.
        QTest::newRow("bae as text") << object(R"("bae":"7")") << typeError << base();

        // Unlike bae, holidayDays takes only JSON integer text. 25 reads, while 25.0 and 2.5e1 are
        // TypeErrors. So the parser's split between integer and double must reach the reader.
        QTest::newRow("holidayDays integer")
            << object(R"("holidayDays":25)") << ok << with([](Account &a) { a.holidayDays = 25; });
        QTest::newRow("holidayDays 25.0 is no integer")
            << object(R"("holidayDays":25.0)") << typeError << base();
        QTest::newRow("holidayDays with exponent") << object(R"("holidayDays":2.5e1)") << typeError << base();
        QTest::newRow("workingDays given")
            << object(R"("workingDays":96)") << ok << with([](Account &a) { a.workingDays = 96; });
        // Zero is stored as given, distinct from the default that a null member leaves in place.
        QTest::newRow("workingDays zero")
            << object(R"("workingDays":0)") << ok << with([](Account &a) { a.workingDays = 0; });
        QTest::newRow("workingDays null is the default") << object(R"("workingDays":null)") << ok << base();

        // onboard and companyId are optional: null leaves them empty, a number gives an instant
        // and text gives the id.
        QTest::newRow("onboard and companyId null")
            << object(R"("onboard":null,"companyId":null)") << ok << base();
        QTest::newRow("onboard and companyId given")
            << object(R"("onboard":1694988000000,"companyId":"c7")") << ok << with([](Account &a) {
                   a.onboard = local(1694988000000);
                   a.companyId = QStringLiteral("c7");
               });
        QTest::newRow("companyId as number") << object(R"("companyId":7)") << typeError << base();
        QTest::newRow("created in winter time") << object(R"("created":1609743600000)") << ok
                                                << with([](Account &a) { a.created = local(1609743600000); });
        // created must be an integer count of milliseconds; a fraction is a TypeError even though
        // it is a number.
        QTest::newRow("created as fraction") << object(R"("created":1609743600000.5)") << typeError << base();
        // Instants are bounded to ±8640000000000000 ms inclusive. The bound itself reads, but one
        // past it on either side, for created or onboard, throws RangeError, not TypeError.
        QTest::newRow("created at the lower limit")
            << object(R"("created":-8640000000000000)") << ok
            << with([](Account &a) { a.created = local(-8640000000000000); });
        QTest::newRow("created beyond the limit")
            << object(R"("created":8640000000000001)") << rangeError << base();
        QTest::newRow("onboard beyond the limit")
            << object(R"("onboard":-8640000000000001)") << rangeError << base();

        // id, firstname and lastname are required text: missing, null or another kind is a
        // TypeError.
        QTest::newRow("firstname missing")
            << QByteArray(R"({"id":"a1","lastname":"Kraus"})") << typeError << base();
        QTest::newRow("lastname null")
            << QByteArray(R"({"id":"a1","firstname":"Anna","lastname":null})") << typeError << base();
        QTest::newRow("id as number")
            << QByteArray(R"({"id":1,"firstname":"Anna","lastname":"Kraus"})") << typeError << base();
    }

    // Straight from the bytes, as the service reads a response, and through
    // the parsed tree: both alike.
    void read() {
        QFETCH(QByteArray, json);
        QFETCH(QString, failure);
        QFETCH(Account, expected);
        // Parsed once up front, outside readOneWay's try, so both ways read the same input; every
        // row's text is well-formed JSON, and its failures lie in member kinds and ranges.
        const QCborMap map = json::parse(json).toMap();
        // Both entry points must agree on every row.
        for (const bool fromBody : {true, false}) {
            // Both lambdas take the body and the tree so readOneWay can call either; each ignores
            // the argument the other uses.
            readOneWay(fromBody ? [](const QByteArray &body, const QCborMap &) { return accountFromJsonBody(body); }
                                : [](const QByteArray &, const QCborMap &tree) { return accountFromJson(tree); },
                       json, map, failure, expected);
            // QCOMPARE and QVERIFY return only from readOneWay, so the failure is checked here to
            // end the slot before the second way adds more messages.
            if (QTest::currentTestFailed())
                return;
        }
    }

    void readsAList() {
        const QByteArray body = '[' + object(R"("scopes":["SICK"],"created":5)") + ',' +
                                object(R"("scopes":["SICK"],"onboard":7)") + ',' +
                                object(R"("scopes":["DESKTOP"])") + ']';
        // A list body reads element by element into Accounts in input order.
        const QList<Account> accounts = accountsFromJsonBody(body);
        // QList equality uses Account's operator==, so this compares whole records from the body
        // path and the tree path.
        QCOMPARE(accounts, accountsFromJson(json::parse(body).toArray()));
        QCOMPARE(accounts.size(), 3);
        QCOMPARE(accounts.at(0).created, local(5));
        // onboard is optional, so the expected value is wrapped in std::optional for QCOMPARE to
        // see matching types.
        QCOMPARE(accounts.at(1).onboard, std::optional(local(7)));
        QCOMPARE(accounts.at(1).scopes, QList<UserScope>{UserScope::SICK});
        QCOMPARE(accounts.at(2).scopes, QList<UserScope>{UserScope::DESKTOP});
        // An element that is not an object fails the whole list with TypeError instead of being
        // skipped.
        QVERIFY_THROWS_EXCEPTION(TypeError, accountsFromJsonBody('[' + object({}) + ",5]"));
    }

    // The expected wall times are stated in Qt::LocalTime for fixed instants, so this slot passes
    // only under the time zone the test process is meant to run in.
    void createdIsShownInLocalTime() {
        const Account account =
            accountFromJsonBody(object(R"("created":1609743600000,"onboard":1719784800000)"));
        QCOMPARE(account.created.toLocalDateTime(), QDateTime(QDate(2021, 1, 4), QTime(8, 0), Qt::LocalTime));
        // onboard is dereferenced without a check because the object text above carries it.
        QCOMPARE(account.onboard->toLocalDateTime(), QDate(2024, 7, 1).startOfDay());
    }

private:
    // Reads one row through one entry point and compares each field before whole-record equality,
    // so a mismatch names the field. A TypeError or RangeError passes only when the row expects
    // that kind; otherwise its message is shown. Other exception types are not caught here.
    template <typename Read>
    static void readOneWay(Read read, const QByteArray &json, const QCborMap &map, const QString &failure,
                           const Account &expected) {
        try {
            const Account account = read(json, map);
            QVERIFY2(failure.isEmpty(), "the record was read although it must fail");
            QCOMPARE(account.id, expected.id);
            QCOMPARE(account.companyId, expected.companyId);
            QCOMPARE(account.firstname, expected.firstname);
            QCOMPARE(account.lastname, expected.lastname);
            QCOMPARE(account.email, expected.email);
            QCOMPARE(account.verified, expected.verified);
            QCOMPARE(account.scopes, expected.scopes);
            QCOMPARE(account.created, expected.created);
            QCOMPARE(account.holidayDays, expected.holidayDays);
            QCOMPARE(account.bae, expected.bae);
            QCOMPARE(account.workingDays, expected.workingDays);
            // Presence is compared first, so past this point an onboard in account means expected
            // has one too, and the dereference below stays valid.
            QCOMPARE(account.onboard.has_value(), expected.onboard.has_value());
            if (account.onboard)
                QCOMPARE(*account.onboard, *expected.onboard);
            // operator== is checked last, so any disagreement between it and the field checks
            // above also fails.
            QVERIFY(account == expected);
        } catch (const TypeError &error) {
            QVERIFY2(failure == u"TypeError", qPrintable(errorText(error)));
        } catch (const RangeError &error) {
            QVERIFY2(failure == u"RangeError", qPrintable(errorText(error)));
        }
    }

private Q_SLOTS:
    // RangeError keeps the offending value as an integer and names the member in its text, in the
    // same form from both entry points.
    void rangeErrorText() {
        const QByteArray body = object(R"("created":9000000000000000)");
        for (const bool fromBody : {true, false}) {
            try {
                if (fromBody)
                    accountFromJsonBody(body);
                else
                    accountFromJson(json::parse(body).toMap());
                QFAIL("expected RangeError");
            } catch (const RangeError &error) {
                QCOMPARE(error.value(), 9000000000000000);
                QCOMPARE(errorText(error),
                         QStringLiteral("RangeError (created): Invalid value: Not in inclusive range "
                                        "-8640000000000000..8640000000000000: 9000000000000000"));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestAccount)
#include "tst_account.moc"
