#include "app/core/api/api_service.h"
#include "app/core/model/account.h"
#include "app/root/app_main.h"
#include "app/signin/login_landing_screen.h"
#include "devserver/dev_data.h"
#include "tests/support/api_backend.h"
#include "tests/support/await.h"
#include "tests/support/shell_fixture.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/navigation/overlay.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

using namespace quorvel;
using quorvel::test::await;

// A 401 outside the sign-in paths signs out through the root navigator: every
// page and overlay goes, the sign-in start page is the only page, the store
// is wiped, and the failed call still ends with its error.
class TestSignOut : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void unauthorisedRequestLeavesOnlyTheStartPage() {
        test::ApiBackend backend;
        app::installSignOutNavigation(backend.api);
        test::ShellWindow window(QSize(1280, 900), backend.api);
        backend.signInAs(QString::fromLatin1(devserver::seed::kTechnicianId));
        await(backend.api.fetchMe());
        QVERIFY(backend.api.currentAccount().value().has_value());

        auto *navigator = window.navigator();
        window.show(new QLabel(QStringLiteral("home")));
        navigator->push(new QLabel(QStringLiteral("second")));
        navigator->showDialog(new QLabel(QStringLiteral("dialog")));
        test::settle();
        QCOMPARE(navigator->depth(), 2);

        backend.server.data().revokeAllTokens();
        QVERIFY_THROWS_EXCEPTION(app::HttpClientError, await(backend.api.fetchMe()));
        test::settle();

        QCOMPARE(navigator->depth(), 1);
        QVERIFY(qobject_cast<app::LoginLandingScreen *>(navigator->currentPage()));
        QVERIFY(!navigator->canPop());
        QVERIFY(!backend.api.currentAccount().value().has_value());
        QTRY_VERIFY(backend.secureStorage.values.isEmpty());
    }
};

QTEST_MAIN(TestSignOut)
#include "tst_sign_out.moc"
