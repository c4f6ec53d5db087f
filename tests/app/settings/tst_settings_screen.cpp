// The settings screen against the development backend: what each account
// sees, the company switches, the sub-company actions, the layout switch,
// the URL card and the sign-out.

#include "app/core/api/api_service.h"
#include "app/core/platform/platform.h"
#include "app/core/platform/preferences.h"
#include "app/core/queue/sync_queue_form.h"
#include "app/core/routing/home_route.h"
#include "app/core/startup/app_start.h"
#include "app/settings/company_feature_switch_card.h"
#include "app/settings/settings_rules.h"
#include "app/settings/settings_screen.h"
#include "app/settings/settings_switch.h"
#include "app/shells/admin_shell.h"
#include "app/shells/main_shell.h"
#include "devserver/business_data.h"
#include "devserver/dev_data.h"
#include "devserver/sample_data.h"
#include "tests/support/api_backend.h"
#include "tests/support/await.h"
#include "tests/support/log_capture.h"
#include "tests/support/shell_fixture.h"
#include "toolkit/navigation/navigator.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace quorvel;
using namespace Qt::StringLiterals;
using app::SettingsScreen;
namespace seed = devserver::seed;

namespace {

// Drives the real SettingsScreen against the development backend held by test::ApiBackend. Each
// test builds a Fixture, edits the backend's seed company and technician account, signs in, shows
// the screen and waits for isLoading to turn false. It then looks up widgets by object name.
// Recorded backend requests are counted per method and path to prove what the screen loaded or
// sent, while snack bars and overlays on the window's navigator carry the feedback. kCompany is
// the seed company's id as a QString, used to find and edit that company.
const QString kCompany = QString::fromLatin1(seed::kCompanyId);

// One backend, a shown window and the platform halves on the backend's hub.
struct Fixture {
    // Declared before window because the window's initializer takes backend.api, and members are
    // built in declaration order.
    test::ApiBackend backend;
    test::ShellWindow window{QSize(800, 900), backend.api};

    // The platform is installed on construction, so platform calls made while the screen loads
    // reach the backend hub's app side.
    Fixture() { app::Platform::install(backend.hub.appSide()); }
    // Teardown order matters: overlays and pages go first, pending events settle, and only then is
    // the platform uninstalled. This way no page is left using the platform after it goes.
    ~Fixture() {
        window.navigator()->overlays()->closeAll();
        window.navigator()->replaceAll(new QWidget);
        test::settle();
        app::Platform::install(nullptr);
    }

    // Dereferences the lookup without a check, so the seed company must exist in the backend data.
    devserver::DevCompany &company() { return *backend.server.data().business().companyById(kCompany); }

    // The own company as given; no other company links to it.
    void setCompany(const QString &type, const QString &from, bool active) {
        // Clears every other company's link to the own company. A SUB_HOLDER set here therefore
        // has no sub-companies, and its list shows the empty line.
        for (devserver::DevCompany &other : backend.server.data().business().companies) {
            if (other.id != kCompany && other.subCompanyFrom == kCompany)
                other.subCompanyFrom.clear();
        }
        company().type = type;
        company().subCompanyFrom = from;
        company().subActive = active;
    }

    // Signs the technician seed in with the given scopes and loads it.
    void signIn(const QStringList &scopes) {
        const QString id = QString::fromLatin1(seed::kTechnicianId);
        // The scopes are written on the backend account before sign-in so that fetchMe returns
        // them. The request log is then cleared, so counts start with the screen's own requests.
        backend.server.data().accountById(id)->scopes = scopes;
        backend.signInAs(id);
        test::await(backend.api.fetchMe());
        backend.server.clearRequests();
    }

    // Each call builds a new screen on the shared api and shows it in the fixture's window.
    SettingsScreen *show() {
        auto *screen = new SettingsScreen(backend.api);
        window.show(screen);
        return screen;
    }

    // Counts the recorded requests on one path whose method matches exactly, for example GET on
    // /company.
    int requestCount(const QByteArray &method, const QString &path) const {
        int count = 0;
        for (const devserver::RecordedRequest &request : backend.server.requestsTo(path))
            count += request.method == method ? 1 : 0;
        return count;
    }

    // Returns an empty string while no snack bar is up, so a startsWith check simply fails until
    // one appears.
    QString snackText() const {
        const toolkit::SnackBar *bar = window.navigator()->snackBars()->current();
        return bar ? bar->text() : QString();
    }
};

// isVisibleTo is measured against the screen, so the answer does not depend on the window itself,
// and a missing child counts as not shown.
bool shown(const QWidget *screen, const QString &name) {
    const auto *widget = screen->findChild<QWidget *>(name);
    return widget && widget->isVisibleTo(screen);
}

// A missing label reads as an empty string, so the comparison fails instead of dereferencing null.
QString labelText(const QWidget *screen, const QString &name) {
    const auto *label = screen->findChild<QLabel *>(name);
    return label ? label->text() : QString();
}

} // namespace

class TestSettingsScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sectionsByScope_data();
    void sectionsByScope();
    void accountCardTexts();
    void withoutAccountOnlyTheSystemPart();
    void followsServiceValues();
    void companyLoadFailureShowsTheMessage();
    void switchSaveChangesOneFlag();
    void failedSwitchSaveKeepsTheOldValue();
    void subCompanyRequestSendsTrimmedEntry_data();
    void subCompanyRequestSendsTrimmedEntry();
    void cancelledRequestSendsNothing();
    void approvalReloadsTheCompany();
    void layoutSwitch_data();
    void layoutSwitch();
    void copiesTheBaseUrl();
    void logoutAsksFirst();
    void logoutSaysWhatStaysQueued_data();
    void logoutSaysWhatStaysQueued();
};

// The columns are the scopes and the own company's type, subCompanyFrom and subActive. They are
// followed by whether the company section and card, the feature switch card and the layout switch
// row are shown, and whether /company/sub/list is requested.
void TestSettingsScreen::sectionsByScope_data() {
    QTest::addColumn<QStringList>("scopes");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("company");
    QTest::addColumn<bool>("switches");
    QTest::addColumn<bool>("layoutSwitch");
    QTest::addColumn<bool>("subListAsked");
    // The name of the one sub-company control shown: the list's empty line,
    // the approval, the request, or the line about no open request.
    QTest::addColumn<QStringList>("subControls");

    const QString empty = u"settingsNoSubCompanies"_s;
    const QString approve = u"settingsApproveSubJoin"_s;
    const QString request = u"settingsRequestSubCompany"_s;
    const QString none = u"settingsNoOpenSubRequest"_s;
    // A technician sees no company section, so even a holder company shows no sub-company control.
    QTest::newRow("technician only") << QStringList{u"TECHNICIAN"_s} << u"SUB_HOLDER"_s << QString() << false
                                     << false << false << false << false << QStringList{};
    QTest::newRow("sub view") << QStringList{u"SUB_VIEW"_s} << u"NORMAL"_s << QString() << false << true
                              << false << false << true << QStringList{none};
    QTest::newRow("company admin of a holder without sub-companies")
        << QStringList{u"COMPANY_ADMIN"_s} << u"SUB_HOLDER"_s << QString() << false << true << true << false
        << false << QStringList{empty};
    // A holder with SUB_MANAGE shows both the list's empty line and the request below it.
    QTest::newRow("company admin with sub manage of a holder")
        << QStringList{u"COMPANY_ADMIN"_s, u"SUB_MANAGE"_s} << u"SUB_HOLDER"_s << QString() << false << true
        << true << false << true << QStringList{empty, request};
    QTest::newRow("pending link, sub view")
        << QStringList{u"SUB_VIEW"_s} << u"NORMAL"_s << u"parent-1"_s << false << true << false << false
        << true << QStringList{approve};
    QTest::newRow("pending link, company admin with sub manage")
        << QStringList{u"COMPANY_ADMIN"_s, u"SUB_MANAGE"_s} << u"NORMAL"_s << u"parent-1"_s << false << true
        << true << false << true << QStringList{approve};
    // A normal company without links falls through to the request button for SUPER_ADMIN, and its
    // list is still asked for.
    QTest::newRow("super admin without desktop")
        << QStringList{u"SUPER_ADMIN"_s} << u"NORMAL"_s << QString() << false << true << true << false << true
        << QStringList{request};
    QTest::newRow("super admin with desktop")
        << QStringList{u"SUPER_ADMIN"_s, u"DESKTOP"_s} << u"NORMAL"_s << QString() << false << true << true
        << true << true << QStringList{request};
}

// Requests are counted from signIn onwards, so the single GET /company belongs to the screen's
// first load.
void TestSettingsScreen::sectionsByScope() {
    QFETCH(QStringList, scopes);
    QFETCH(QString, type);
    QFETCH(QString, from);
    QFETCH(bool, active);
    QFETCH(bool, company);
    QFETCH(bool, switches);
    QFETCH(bool, layoutSwitch);
    QFETCH(bool, subListAsked);
    QFETCH(QStringList, subControls);

    Fixture f;
    f.setCompany(type, from, active);
    f.signIn(scopes);
    SettingsScreen *screen = f.show();
    QTRY_VERIFY(!screen->isLoading());

    // The company is asked for once, whatever is shown.
    QCOMPARE(f.requestCount("GET", u"/company"_s), 1);
    QCOMPARE(f.requestCount("GET", u"/company/sub/list"_s), subListAsked ? 1 : 0);
    QVERIFY(screen->company().has_value());

    QVERIFY(shown(screen, u"settingsAccountCard"_s));
    QCOMPARE(shown(screen, u"settingsCompanySection"_s), company);
    QCOMPARE(shown(screen, u"settingsCompanyCard"_s), company);
    QCOMPARE(shown(screen, u"companyFeatureSwitchCard"_s), switches);
    QCOMPARE(shown(screen, u"settingsLayoutSwitchRow"_s), layoutSwitch);
    QVERIFY(shown(screen, u"settingsApiUrlCard"_s));
    QVERIFY(shown(screen, u"settingsLogoutCard"_s));
    // The controls are collected from a fixed name list and both sides are sorted. The comparison
    // therefore ignores order and checks only which controls are visible.
    QStringList controls;
    for (const QString &name : {u"settingsNoSubCompanies"_s, u"settingsRequestSubCompany"_s,
                                u"settingsApproveSubJoin"_s, u"settingsNoOpenSubRequest"_s}) {
        if (shown(screen, name))
            controls << name;
    }
    QStringList expected = subControls;
    expected.sort();
    controls.sort();
    QCOMPARE(controls, expected);
}

// Shows the card for a SUB_MANAGE and DESKTOP account of a holder company, keeping the sample
// data's sub-companies linked. With no first name, the name label keeps the leading space of the
// joined names. Zero working days and no onboarding show the dash, and an unverified account shows
// the pending text without the verified mark.
void TestSettingsScreen::accountCardTexts() {
    Fixture f;
    f.company().type = u"SUB_HOLDER"_s; // with the sample data's two sub-companies
    devserver::DevAccount *account =
        f.backend.server.data().accountById(QString::fromLatin1(seed::kTechnicianId));
    account->firstname = QString();
    account->lastname = u"Hoffmann"_s;
    account->workingDays = 0;
    account->onboard.reset();
    account->verified = false;
    f.signIn({u"SUB_MANAGE"_s, u"DESKTOP"_s});
    SettingsScreen *screen = f.show();
    QTRY_VERIFY(!screen->isLoading());

    QCOMPARE(labelText(screen, u"settingsAccountName"_s), u" Hoffmann"_s);
    QCOMPARE(labelText(screen, u"settingsValue_workingDays"_s), u"—"_s);
    QCOMPARE(labelText(screen, u"settingsValue_onboard"_s), u"—"_s);
    QCOMPARE(labelText(screen, u"settingsValue_emailStatus"_s), u"Ausstehend"_s);
    QVERIFY(!shown(screen, u"settingsVerifiedMark"_s));
    // Only the scopes held, by their wire names; implied ones are not added.
    QStringList chips;
    for (const QLabel *chip : screen->findChildren<QLabel *>(u"settingsScopeChip"_s))
        chips << chip->text();
    QCOMPARE(chips, (QStringList{u"SUB_MANAGE"_s, u"DESKTOP"_s}));
    QVERIFY(!shown(screen, u"settingsNoScopes"_s));
    QCOMPARE(labelText(screen, u"settingsCompanyType"_s), u"Sub\u2011Holder"_s);
    QCOMPARE(labelText(screen, u"settingsValue_subFrom"_s), u"—"_s);
    // The holder's sub-companies of the sample data, with their state, and
    // the request below them for SUB_MANAGE.
    QStringList rows;
    // Only visible rows are taken, and both lists are sorted, so the check ignores row order.
    for (const QWidget *row : screen->findChildren<QWidget *>(u"settingsSubCompanyRow"_s)) {
        if (row->isVisibleTo(screen))
            rows << labelText(row, u"settingsSubCompanyName"_s) + u' ' +
                        labelText(row, u"settingsSubCompanyState"_s);
    }
    rows.sort();
    QStringList expected{QString::fromUtf8(devserver::sample::kSubCompanyName) + u" Aktiv"_s,
                         QString::fromUtf8(devserver::sample::kPendingSubCompanyName) + u" Inaktiv"_s};
    expected.sort();
    QCOMPARE(rows, expected);
    QVERIFY(shown(screen, u"settingsRequestSubCompany"_s));
    QVERIFY(!shown(screen, u"settingsNoSubCompanies"_s));
}

// The current account is cleared before the screen exists. Only the heading, the URL card and the
// logout card remain.
void TestSettingsScreen::withoutAccountOnlyTheSystemPart() {
    Fixture f;
    f.backend.api.currentAccount().set(std::nullopt);
    SettingsScreen *screen = f.show();
    QVERIFY(shown(screen, u"settingsHeading"_s));
    QVERIFY(!shown(screen, u"settingsAccountCard"_s));
    QVERIFY(!shown(screen, u"settingsCompanySection"_s));
    QVERIFY(!shown(screen, u"settingsLayoutSwitchRow"_s));
    QVERIFY(shown(screen, u"settingsApiUrlCard"_s));
    QVERIFY(shown(screen, u"settingsLogoutCard"_s));
}

// The screen must follow the api's observable values after it is built. Replacing the account adds
// the layout switch row and renames the card, preferDesktopMode drives the toggle both ways, and a
// new base URL updates its label. Clearing the account hides the account card.
void TestSettingsScreen::followsServiceValues() {
    Fixture f;
    f.signIn({u"TECHNICIAN"_s});
    SettingsScreen *screen = f.show();
    QTRY_VERIFY(!screen->isLoading());
    QVERIFY(!shown(screen, u"settingsLayoutSwitchRow"_s));
    QCOMPARE(labelText(screen, u"settingsApiUrl"_s), f.backend.server.baseUrl());

    // A copy of the current account is changed and set back whole, and setting it is what the
    // screen reacts to.
    app::Account account = *f.backend.api.currentAccount().value();
    account.scopes = {app::UserScope::TECHNICIAN, app::UserScope::DESKTOP};
    account.firstname = u"Lea"_s;
    f.backend.api.currentAccount().set(account);
    QVERIFY(shown(screen, u"settingsLayoutSwitchRow"_s));
    QCOMPARE(labelText(screen, u"settingsAccountName"_s), u"Lea Hoffmann"_s);

    auto *toggle = screen->findChild<app::SettingsSwitch *>(u"settingsLayoutSwitch"_s);
    f.backend.api.preferDesktopMode().set(true);
    QVERIFY(toggle->isChecked());
    f.backend.api.preferDesktopMode().set(false);
    QVERIFY(!toggle->isChecked());

    // Awaited because setting the base URL completes asynchronously. The label then shows the URL
    // exactly as given, trailing slash included.
    test::await(f.backend.api.setApiBaseUrl(u"https://api.example.test/v2/"_s));
    QCOMPARE(labelText(screen, u"settingsApiUrl"_s), u"https://api.example.test/v2/"_s);

    f.backend.api.currentAccount().set(std::nullopt);
    QVERIFY(!shown(screen, u"settingsAccountCard"_s));
}

// A 500 on /company leaves company() empty and shows the error card in place of the company card.
// The error label has a fixed message, not the backend's message text.
void TestSettingsScreen::companyLoadFailureShowsTheMessage() {
    Fixture f;
    f.signIn({u"COMPANY_ADMIN"_s});
    f.backend.server.answerWith(u"/company"_s, 500, R"({"message":"kaputt"})");
    SettingsScreen *screen = f.show();
    QTRY_VERIFY(!screen->isLoading());
    QVERIFY(!screen->company());
    QVERIFY(shown(screen, u"settingsCompanyErrorCard"_s));
    QVERIFY(!shown(screen, u"settingsCompanyCard"_s));
    QCOMPARE(labelText(screen, u"settingsCompanyError"_s),
             u"Unternehmensdaten konnten nicht geladen werden."_s);

    // The refresh button loads again.
    f.backend.server.clearFaults();
    auto *refresh = screen->findChild<QAbstractButton *>(u"settingsCompanyRefresh"_s);
    QVERIFY(refresh->isVisibleTo(screen));
    QTest::mouseClick(refresh, Qt::LeftButton);
    QTRY_VERIFY(screen->company().has_value());
    QTRY_VERIFY(!screen->isLoading());
    QVERIFY(shown(screen, u"settingsCompanyCard"_s));

    // A later failure keeps the company already loaded.
    f.backend.server.answerWith(u"/company"_s, 500);
    test::await(screen->loadCompanyData());
    QVERIFY(screen->company().has_value());
    QVERIFY(shown(screen, u"settingsCompanyCard"_s));
    QCOMPARE(screen->errorText(),
             std::optional<QString>(u"Unternehmensdaten konnten nicht geladen werden."_s));
}

// Clicking one switch sends a single POST /company whose body carries all three flags. Provision
// and payslip keep their loaded values and ranking is flipped to true. Afterwards the switch, the
// screen's company and the backend data all hold ranking as set.
void TestSettingsScreen::switchSaveChangesOneFlag() {
    Fixture f;
    f.company().provision = true;
    f.company().ranking = false;
    f.company().payslip = true;
    f.signIn({u"COMPANY_ADMIN"_s});
    SettingsScreen *screen = f.show();
    QTRY_VERIFY(!screen->isLoading());
    auto *card = screen->findChild<app::CompanyFeatureSwitchCard *>();
    app::SettingsSwitch *ranking = card->switchFor(app::CompanySwitch::Ranking);
    QVERIFY(!ranking->isChecked());
    QTest::mouseClick(ranking, Qt::LeftButton);
    QTRY_COMPARE(f.requestCount("POST", u"/company"_s), 1);
    const QJsonObject body =
        QJsonDocument::fromJson(f.backend.server.requestsTo(u"/company"_s).last().body).object();
    QCOMPARE(body.value(u"provision"_s).toBool(), true);
    QCOMPARE(body.value(u"ranking"_s).toBool(), true);
    QCOMPARE(body.value(u"payslip"_s).toBool(), true);
    QTRY_VERIFY(ranking->isChecked());
    QVERIFY(screen->company()->ranking);
    QVERIFY(f.company().ranking);
}

// With saving failing, toggling payslip by keyboard shows a snack that starts with the save-error
// prefix and is followed by further detail, shown for 4000 ms. The switch and the screen's company
// keep the old checked value.
void TestSettingsScreen::failedSwitchSaveKeepsTheOldValue() {
    Fixture f;
    f.company().payslip = true;
    f.signIn({u"COMPANY_ADMIN"_s});
    SettingsScreen *screen = f.show();
    QTRY_VERIFY(!screen->isLoading());
    // The fault is set only after the first load has succeeded, so only the save fails.
    f.backend.server.answerWith(u"/company"_s, 500, R"({"message":"nein"})");
    app::SettingsSwitch *payslip =
        screen->findChild<app::CompanyFeatureSwitchCard *>()->switchFor(app::CompanySwitch::Payslip);
    QVERIFY(payslip->isChecked());
    QTest::keyClick(payslip, Qt::Key_Space);
    QTRY_VERIFY(f.snackText().startsWith(u"Fehler beim Speichern: "_s));
    QVERIFY(f.snackText().size() > QStringLiteral("Fehler beim Speichern: ").size());
    QCOMPARE(f.window.navigator()->snackBars()->current()->durationMs(), 4000);
    QVERIFY(payslip->isChecked());
    QVERIFY(screen->company()->payslip);
}

// The entry is trimmed before it is sent. An empty or blank-only entry is still posted, as an
// empty id, and the refusal shows as an error snack.
void TestSettingsScreen::subCompanyRequestSendsTrimmedEntry_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("message");
    const QString other = QString::fromLatin1(devserver::sample::kOtherCompanyId);
    QTest::newRow("surrounding blanks") << (u"  "_s + other + u"\t "_s) << other << u"Anfrage versendet."_s;
    QTest::newRow("empty") << QString() << QString() << u"Fehler: "_s;
    QTest::newRow("blanks only") << u"   "_s << QString() << u"Fehler: "_s;
}

// The request dialog opens as an overlay, so its field and buttons are found on the navigator
// rather than inside the screen. The field must start empty.
void TestSettingsScreen::subCompanyRequestSendsTrimmedEntry() {
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    QFETCH(QString, message);
    Fixture f;
    // A normal company without links plus SUB_MANAGE yields the request button.
    f.setCompany(u"NORMAL"_s, QString(), false);
    f.signIn({u"SUB_MANAGE"_s});
    SettingsScreen *screen = f.show();
    QTRY_VERIFY(!screen->isLoading());
    auto *request = screen->findChild<QPushButton *>(u"settingsRequestSubCompany"_s);
    QVERIFY(request->isVisibleTo(screen));
    QTest::mouseClick(request, Qt::LeftButton);
    QTRY_VERIFY(f.window.navigator()->findChild<QLineEdit *>(u"subCompanyRequestField"_s));
    auto *field = f.window.navigator()->findChild<QLineEdit *>(u"subCompanyRequestField"_s);
    QVERIFY(field->text().isEmpty());
    field->setText(typed);
    QTest::mouseClick(f.window.navigator()->findChild<QPushButton *>(u"subCompanyRequestSend"_s),
                      Qt::LeftButton);
    QTRY_COMPARE(f.requestCount("POST", u"/company/sub/request"_s), 1);
    const QJsonObject body =
        QJsonDocument::fromJson(f.backend.server.requestsTo(u"/company/sub/request"_s).last().body).object();
    QVERIFY(body.contains(u"id"_s));
    QCOMPARE(body.value(u"id"_s).toString(), sent);
    QTRY_VERIFY(f.snackText().startsWith(message));
}

// Cancelling closes the overlay without a POST. settle lets any late event run before the count is
// checked.
void TestSettingsScreen::cancelledRequestSendsNothing() {
    Fixture f;
    f.setCompany(u"NORMAL"_s, QString(), false);
    f.signIn({u"SUB_MANAGE"_s});
    SettingsScreen *screen = f.show();
    QTRY_VERIFY(!screen->isLoading());
    QTest::mouseClick(screen->findChild<QPushButton *>(u"settingsRequestSubCompany"_s), Qt::LeftButton);
    QTRY_VERIFY(f.window.navigator()->findChild<QLineEdit *>(u"subCompanyRequestField"_s));
    f.window.navigator()->findChild<QLineEdit *>(u"subCompanyRequestField"_s)->setText(u"abc"_s);
    QTest::mouseClick(f.window.navigator()->findChild<QPushButton *>(u"subCompanyRequestCancel"_s),
                      Qt::LeftButton);
    QTRY_COMPARE(f.window.navigator()->overlays()->count(), 0);
    test::settle();
    QCOMPARE(f.requestCount("POST", u"/company/sub/request"_s), 0);
}

// Approving a pending link posts to /company/sub/approve once, then loads the company again.
// Afterwards the status reads active, the approval button hides and the no-open-request line
// shows.
void TestSettingsScreen::approvalReloadsTheCompany() {
    Fixture f;
    f.setCompany(u"NORMAL"_s, QString::fromLatin1(devserver::sample::kOtherCompanyId), false);
    f.signIn({u"COMPANY_ADMIN"_s});
    SettingsScreen *screen = f.show();
    QTRY_VERIFY(!screen->isLoading());
    auto *approve = screen->findChild<QPushButton *>(u"settingsApproveSubJoin"_s);
    QVERIFY(approve->isVisibleTo(screen));
    QTest::mouseClick(approve, Qt::LeftButton);
    QTRY_COMPARE(f.snackText(), u"Sub-Company genehmigt."_s);
    QCOMPARE(f.requestCount("POST", u"/company/sub/approve"_s), 1);
    // Two GETs in all: the first load and the reload after approval, since signIn cleared the
    // earlier requests.
    QCOMPARE(f.requestCount("GET", u"/company"_s), 2);
    QVERIFY(screen->company()->subActive);
    QCOMPARE(labelText(screen, u"settingsValue_subStatus"_s), u"Aktiv"_s);
    QVERIFY(shown(screen, u"settingsNoOpenSubRequest"_s));
    QVERIFY(!approve->isVisibleTo(screen));

    // A second approval is refused by the backend and reported.
    f.window.navigator()->snackBars()->clear();
    // Called directly because the button is hidden by now. The backend refuses the second
    // approval, and the snack carries the error prefix.
    test::await(screen->approveSubCompanyJoin());
    QTRY_VERIFY(f.snackText().startsWith(u"Fehler: "_s));
}

// startDesktop is the preference before the click, and desktop is the expected preference after
// it, always the opposite.
void TestSettingsScreen::layoutSwitch_data() {
    QTest::addColumn<bool>("startDesktop");
    QTest::addColumn<bool>("desktop");
    QTest::newRow("off leads to the main shell") << true << false;
    QTest::newRow("on leads to the admin shell") << false << true;
}

// Clicking the toggle flips preferDesktopMode and stores it under prefer_desktop_mode. It then
// replaces the navigator stack with a single page: the admin shell for desktop, the main shell
// otherwise. The screen is held in a QPointer because replacing the stack may delete it.
void TestSettingsScreen::layoutSwitch() {
    QFETCH(bool, startDesktop);
    QFETCH(bool, desktop);
    Fixture f;
    f.signIn({u"TECHNICIAN"_s, u"DESKTOP"_s});
    f.backend.api.preferDesktopMode().set(startDesktop);
    QPointer<SettingsScreen> screen = f.show();
    QTRY_VERIFY(!screen->isLoading());
    auto *toggle = screen->findChild<app::SettingsSwitch *>(u"settingsLayoutSwitch"_s);
    QVERIFY(toggle->isVisibleTo(screen));
    QCOMPARE(toggle->isChecked(), startDesktop);
    // Logs are captured from the click on, so only messages raised by the shell change are
    // searched.
    test::LogCapture logs;
    QTest::mouseClick(toggle, Qt::LeftButton);

    // The whole stack is replaced by the other shell.
    if (desktop)
        QTRY_VERIFY(qobject_cast<app::AdminShell *>(f.window.navigator()->currentPage()));
    else
        QTRY_VERIFY(qobject_cast<app::MainShell *>(f.window.navigator()->currentPage()));
    QCOMPARE(f.window.navigator()->depth(), 1);
    // Only the technician view sets up the platform services first.
    QCOMPARE(logs.anyContains(u"Falsche Platform"_s), !desktop);
    test::settle();
    QVERIFY(screen.isNull() || !f.window.navigator()->pages().contains(screen.data()));
    QCOMPARE(f.backend.api.preferDesktopMode().value(), desktop);
    QCOMPARE(f.backend.preferences.values.value(u"prefer_desktop_mode"_s), QCborValue(desktop));

    // After a restart the stored choice decides the shell.
    f.backend.api.preferDesktopMode().set(!desktop);
    const std::shared_ptr<app::Preferences> stored =
        test::await(app::Preferences::open(f.backend.hub.appSide()));
    app::loadPreferDesktopMode(f.backend.api, *stored);
    QCOMPARE(f.backend.api.preferDesktopMode().value(), desktop);
    QCOMPARE(app::chooseHomeRoute(f.backend.api.currentAccount().value(),
                                  f.backend.api.preferDesktopMode().value()),
             desktop ? app::HomeRoute::AdminShell : app::HomeRoute::MainShell);
}

// The clipboard is cleared first, so the later comparison proves that the click copied the
// server's base URL.
void TestSettingsScreen::copiesTheBaseUrl() {
    Fixture f;
    f.signIn({u"TECHNICIAN"_s});
    SettingsScreen *screen = f.show();
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(screen->findChild<QPushButton *>(u"settingsApiUrlCard"_s), Qt::LeftButton);
    QTRY_COMPARE(f.snackText(), u"API Base URL kopiert"_s);
    QCOMPARE(QGuiApplication::clipboard()->text(), f.backend.server.baseUrl());
}

// The first click is cancelled: the overlay closes, no sign-out is counted and the account stays.
// The second is confirmed and signs out once, which is checked right after the click without
// waiting.
void TestSettingsScreen::logoutAsksFirst() {
    Fixture f;
    f.signIn({u"TECHNICIAN"_s});
    SettingsScreen *screen = f.show();
    QTRY_VERIFY(!screen->isLoading());
    auto *card = screen->findChild<QPushButton *>(u"settingsLogoutCard"_s);
    QTest::mouseClick(card, Qt::LeftButton);
    QTRY_VERIFY(f.window.navigator()->findChild<QPushButton *>(u"logoutDialogCancel"_s));
    QCOMPARE(f.window.navigator()->findChild<QLabel *>(u"logoutDialogTitle"_s)->text(), u"Abmelden?"_s);
    QTest::mouseClick(f.window.navigator()->findChild<QPushButton *>(u"logoutDialogCancel"_s),
                      Qt::LeftButton);
    QTRY_COMPARE(f.window.navigator()->overlays()->count(), 0);
    QCOMPARE(f.backend.signOuts(), 0);
    QVERIFY(f.backend.api.currentAccount().value().has_value());

    QTest::mouseClick(card, Qt::LeftButton);
    QTRY_VERIFY(f.window.navigator()->findChild<QPushButton *>(u"logoutDialogConfirm"_s));
    QTest::mouseClick(f.window.navigator()->findChild<QPushButton *>(u"logoutDialogConfirm"_s),
                      Qt::LeftButton);
    QCOMPARE(f.backend.signOuts(), 1);
    QVERIFY(!f.backend.api.currentAccount().value().has_value());
}

void TestSettingsScreen::logoutSaysWhatStaysQueued_data() {
    QTest::addColumn<bool>("offline");
    QTest::newRow("the backend answered at the start") << false;
    // fetchMe failed: no current account, but the kept one holds the queue.
    QTest::newRow("a start without the backend") << true;
}

// Three entries are stored in secure storage before the screen opens, two for the signed-in id and
// one for another account. The logout message must count the two own ones, even when the current
// account was cleared as after a start without the backend. Confirming removes the access token
// but leaves the stored queue text unchanged.
void TestSettingsScreen::logoutSaysWhatStaysQueued() {
    QFETCH(bool, offline);
    Fixture f;
    f.signIn({u"TECHNICIAN"_s});
    // The id is read before the account may be cleared, so the entries can still be tagged with
    // it.
    const QString own = f.backend.api.currentAccount().value()->id;
    if (offline)
        f.backend.api.currentAccount().set(std::nullopt);
    // Builds one entry with the given task id and a fixed type and time, tagged with the given
    // account id.
    const auto entry = [](const QString &taskId, const QString &account) {
        app::QueuedServiceEntry e;
        e.taskId = taskId;
        e.type = u"HW_ROUTER"_s;
        return app::withSyncQueueAccount(app::syncQueueEntry(e, QDateTime(QDate(2026, 3, 2), QTime(9, 0))),
                                         account);
    };
    // Two of the signed-in account's, one of another account's.
    const QString stored =
        app::encodeSyncQueue({entry(u"100000000001"_s, own), entry(u"100000000002"_s, u"konto-x"_s),
                              entry(u"100000000003"_s, own)});
    f.backend.secureStorage.values.insert(u"sync_queue"_s, stored);
    SettingsScreen *screen = f.show();
    QTRY_VERIFY(!screen->isLoading());
    // The account card shows the backend's answer of this run only.
    QCOMPARE(screen->findChild<QWidget *>(u"settingsAccountCard"_s)->isVisibleTo(screen), !offline);
    QTest::mouseClick(screen->findChild<QPushButton *>(u"settingsLogoutCard"_s), Qt::LeftButton);
    QTRY_VERIFY(f.window.navigator()->findChild<QLabel *>(u"logoutDialogMessage"_s));
    QCOMPARE(f.window.navigator()->findChild<QLabel *>(u"logoutDialogMessage"_s)->text(),
             app::logoutQuestion(2));

    QTest::mouseClick(f.window.navigator()->findChild<QPushButton *>(u"logoutDialogConfirm"_s),
                      Qt::LeftButton);
    QCOMPARE(f.backend.signOuts(), 1);
    QTRY_VERIFY(!f.backend.secureStorage.values.contains(u"access_token"_s));
    QCOMPARE(f.backend.secureStorage.values.value(u"sync_queue"_s), stored);
}

QTEST_MAIN(TestSettingsScreen)
#include "tst_settings_screen.moc"
