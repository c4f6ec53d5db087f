// The service entries of technicians who have left: the administration sees
// them (with no account behind them) in every status and may decide them;
// another company's administrator sees none of them.

#include "tests/support/endpoint_fixture.h"

#include "app/core/model/account.h"
#include "app/core/records/service_entry.h"
#include "devserver/sample_data.h"

#include <QSet>
#include <QTest>

using namespace quorvel::app;
using namespace quorvel::test;
namespace dev = quorvel::devserver;

class TestDevServices : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void formerTechniciansStayWithTheCompany() {
        EndpointBackend fixture;
        fixture.backend.signInAs(latin1(dev::seed::kCompanyAdminId));
        const QList<ServiceEntry> services = await(fixture.backend.api.fetchAdminServices());
        QSet<QString> accounts;
        // Collects the ids of the accounts that still exist, so that service entries can be
        // matched against them.
        for (const Account &account : await(fixture.backend.api.fetchAccounts()))
            accounts.insert(account.id);
        QSet<QString> orphans;
        QSet<QString> states;
        int withoutAmount = 0;
        QString orphanId;
        for (const ServiceEntry &entry : services) {
            states.insert(entry.status);
            // Entries whose account is in the list are skipped; the rest belong to former
            // technicians.
            if (accounts.contains(entry.accountId))
                continue;
            orphans.insert(entry.accountId);
            // Counts the entries whose amount is absent or zero.
            withoutAmount += !entry.amount;
            orphanId = entry.id;
        }
        // Exactly two distinct account ids have no account behind them.
        QCOMPARE(orphans.size(), 2);
        QVERIFY(withoutAmount > 0);
        // The strings are compared case-sensitively, so lower-case "approved" must appear as a
        // status of its own.
        for (const char *state : {"PENDING", "APPROVED", "REJECTED", "NEW", "approved"})
            QVERIFY2(states.contains(QString::fromLatin1(state)), state);

        // orphanId is the last orphan entry seen; the update must reach the server's stored entry.
        await(fixture.backend.api.updateServiceStatus(orphanId, QStringLiteral("REJECTED")));
        QCOMPARE(fixture.server().data().business().serviceById(orphanId)->status,
                 QStringLiteral("REJECTED"));
    }

    void anotherCompanySeesNone() {
        EndpointBackend fixture;
        fixture.backend.signInAs(latin1(dev::sample::kOtherAdminId));
        for (const ServiceEntry &entry : await(fixture.backend.api.fetchAdminServices()))
            QVERIFY(!entry.accountId.startsWith(QStringLiteral("0b6e2f4a-1c3d-4e5f-8a9b-00000000f")));
    }
};

QTEST_GUILESS_MAIN(TestDevServices)
#include "tst_dev_services.moc"
