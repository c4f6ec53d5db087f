// How the endpoint methods read what comes back: the URL and id rules, the
// shape of lists, and the records of the development backend's sample.

#include "tests/support/endpoint_fixture.h"

#include "app/core/api/dashboard_reads.h"
#include "app/core/model/errors.h"
#include "app/core/model/json.h"

#include <QTest>

#include <algorithm>
#include <limits>

using namespace quorvel::app;
using namespace quorvel::test;
namespace seed = quorvel::devserver::seed;
namespace sample = quorvel::devserver::sample;

namespace {

using UrlCall = std::function<QCoro::Task<QString>(ApiService &api)>;

// The two content types handed to answerWith; a kPlain row checks how a reader treats a body that
// is not declared JSON. Plain text fails the URL rule but is taken whole as a created payslip id.
const QByteArray kJson = "application/json";
const QByteArray kPlain = "text/plain";

// Returns a pointer to the first element that matches pred, or nullptr. The pointer points into
// the list itself, so it is only valid while that list is alive and unchanged. Callers use it both
// as a presence check in QVERIFY and to read the fields of the element found.
template <typename T, typename Pred> const T *findIn(const QList<T> &list, Pred pred) {
    const auto it = std::find_if(list.cbegin(), list.cend(), pred);
    return it == list.cend() ? nullptr : &*it;
}

} // namespace

// Registers the std::function type with Qt's meta-type system so that QTest::addColumn<UrlCall>
// and QFETCH can store and hand out the callables of the data rows.
Q_DECLARE_METATYPE(UrlCall)

class TestEndpointResponses : public QObject {
    Q_OBJECT

    std::unique_ptr<EndpointBackend> m_fixture;
    // Both accessors dereference m_fixture, so they work only between init and cleanup.
    ApiBackend &backend() { return m_fixture->backend; }
    quorvel::devserver::DevServer &server() { return m_fixture->backend.server; }

private Q_SLOTS:
    // Qt Test calls init before every test function and before each data row of it, so each run
    // starts with a fresh backend, fresh canned answers and no earlier requests. The default
    // sign-in is the super admin; tests that need another role sign in again.
    void init() {
        m_fixture = std::make_unique<EndpointBackend>();
        backend().signInAs(latin1(seed::kSuperAdminId));
    }
    // Destroying the fixture here means no server state or stored token carries over into the next
    // run.
    void cleanup() { m_fixture.reset(); }

    // --- The URL rule ---

    void urlRule_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("url"); // empty: "Ungültige Response: url fehlt"
        QTest::newRow("url text") << QByteArray("{\"url\":\"https://s3.example/p.pdf?sig=1\"}") << kJson
                                  << QStringLiteral("https://s3.example/p.pdf?sig=1");
        // A number under url is accepted and turned into its decimal text, so the rule asks for a
        // present, non-null scalar rather than for a string.
        QTest::newRow("url number gives its text")
            << QByteArray("{\"url\":42}") << kJson << QStringLiteral("42");
        // A null url, a missing key, a plain-text body, a top-level list and an empty body all
        // count as "url missing" and give the same message.
        QTest::newRow("url null") << QByteArray("{\"url\":null}") << kJson << QString();
        QTest::newRow("no url") << QByteArray("{\"link\":\"https://x\"}") << kJson << QString();
        QTest::newRow("plain text") << QByteArray("https://s3.example/p.pdf") << kPlain << QString();
        QTest::newRow("a list") << QByteArray("[{\"url\":\"https://x\"}]") << kJson << QString();
        QTest::newRow("empty body") << QByteArray() << kJson << QString();
    }

    // An empty expected url marks a row that must fail, so one function covers both the success
    // and the failure rows.
    void urlRule() {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, url);
        server().answerWith(QStringLiteral("/payslip/p-1/file"), 200, body, contentType);
        // The task is created before the branch and moved into exactly one of await or
        // expectFailure, so each row awaits the same call once.
        QCoro::Task<QString> call = backend().api.fetchPayslipFileUrl(QStringLiteral("p-1"));
        if (!url.isEmpty()) {
            QCOMPARE(await(std::move(call)), url);
            return;
        }
        const PlainError error = expectFailure<PlainError>(std::move(call));
        QCOMPARE(error.message(), QStringLiteral("Ungültige Response: url fehlt"));
        // errorText puts "Exception: " in front of the message, so both the raw message and the
        // shown text are fixed by this row.
        QCOMPARE(errorText(error), QStringLiteral("Exception: Ungültige Response: url fehlt"));
    }

    // Pairs each endpoint that returns a URL with the path the dev server answers on. Two of them
    // ask for an upload URL and two read a file URL, and all four must apply the same rule as
    // fetchPayslipFileUrl.
    void everyUrlEndpointFollowsTheRule_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<UrlCall>("call");
        QTest::newRow("requestSickNoteUploadUrl")
            << QStringLiteral("/sick/s-1/image") << UrlCall([](ApiService &api) {
                   return api.requestSickNoteUploadUrl(QStringLiteral("s-1"), QStringLiteral("jpg"));
               });
        QTest::newRow("fetchPayslipFileUrl")
            << QStringLiteral("/payslip/p-1/file")
            << UrlCall([](ApiService &api) { return api.fetchPayslipFileUrl(QStringLiteral("p-1")); });
        QTest::newRow("fetchAdminPayslipFileUrl")
            << QStringLiteral("/payslip/admin/p-1/file")
            << UrlCall([](ApiService &api) { return api.fetchAdminPayslipFileUrl(QStringLiteral("p-1")); });
        QTest::newRow("requestPayslipUploadUrl")
            << QStringLiteral("/payslip/admin/p-1/image") << UrlCall([](ApiService &api) {
                   return api.requestPayslipUploadUrl(QStringLiteral("p-1"), QStringLiteral("pdf"));
               });
    }

    void everyUrlEndpointFollowsTheRule() {
        QFETCH(QString, path);
        QFETCH(UrlCall, call);
        // The second answerWith on the same path replaces the first, so the same call is checked
        // once with a valid url and once with a null one.
        server().answerWith(path, 200, "{\"url\":\"https://s3.example/k?x=1\"}");
        QCOMPARE(await(call(backend().api)), QStringLiteral("https://s3.example/k?x=1"));
        server().answerWith(path, 200, "{\"url\":null}");
        QCOMPARE(expectFailure<PlainError>(call(backend().api)).message(),
                 QStringLiteral("Ungültige Response: url fehlt"));
    }

    // Each upload first asks its path for an upload URL and only then would send the bytes. The
    // byte literals are never sent, because the URL step already fails.
    void uploadsStopWithoutUrl_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<EndpointCall>("upload");
        QTest::newRow("sick-note photo")
            << QStringLiteral("/sick/s-1/image") << EndpointCall([](ApiService &api) {
                   return api.uploadSickNoteImage("\x89PNG", QStringLiteral("image/png"),
                                                  QStringLiteral("s-1"), QStringLiteral("png"));
               });
        QTest::newRow("payslip PDF") << QStringLiteral("/payslip/admin/p-1/image")
                                     << EndpointCall([](ApiService &api) {
                                            return api.uploadPayslipPdf("%PDF-1.4", QStringLiteral("p-1"),
                                                                        QStringLiteral("pdf"));
                                        });
    }

    void uploadsStopWithoutUrl() {
        QFETCH(QString, path);
        QFETCH(EndpointCall, upload);
        server().answerWith(path, 200, "{}");
        // Clearing the log after setting the answer leaves only the requests of this upload in it.
        // The single request counted below is the URL request itself, which proves that no
        // transfer followed.
        server().clearRequests();
        QCOMPARE(expectFailure<PlainError>(upload(backend().api)).message(),
                 QStringLiteral("Ungültige Response: url fehlt"));
        QCOMPARE(server().requests().size(), 1); // nothing was PUT anywhere
    }

    // --- The id rule of a created payslip ---

    void createdPayslipId_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("id"); // empty: "Ungültige Response: id fehlt"
        // Unlike a sick-note id, a numeric payslip id is turned into its text.
        QTest::newRow("id number") << QByteArray("{\"id\":42}") << kJson << QStringLiteral("42");
        QTest::newRow("id text") << QByteArray("{\"id\":\"9a-17\"}") << kJson << QStringLiteral("9a-17");
        // A body that is not declared JSON is taken whole as the id, and a JSON string body is
        // unwrapped to its text.
        QTest::newRow("plain-text answer") << QByteArray("9a-18") << kPlain << QStringLiteral("9a-18");
        QTest::newRow("JSON text answer") << QByteArray("\"9a-19\"") << kJson << QStringLiteral("9a-19");
        // Empty text, an object without id, a null id and a list all fail with the same "id fehlt"
        // message.
        QTest::newRow("empty text") << QByteArray() << kPlain << QString();
        QTest::newRow("object without id") << QByteArray("{\"ok\":true}") << kJson << QString();
        QTest::newRow("id null") << QByteArray("{\"id\":null}") << kJson << QString();
        QTest::newRow("a list") << QByteArray("[\"9a-20\"]") << kJson << QString();
    }

    // The payslip fields sent are fixed; only the server's answer varies by row, so any difference
    // in outcome comes from reading the answer.
    void createdPayslipId() {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, id);
        server().answerWith(QStringLiteral("/payslip/admin"), 200, body, contentType);
        QCoro::Task<QString> call = backend().api.createPayslip(
            {latin1(seed::kTechnicianId), QDateTime(kSampleToday, QTime(8, 0)), QStringLiteral("1.5")});
        if (!id.isEmpty()) {
            QCOMPARE(await(std::move(call)), id);
            return;
        }
        const PlainError error = expectFailure<PlainError>(std::move(call));
        QCOMPARE(errorText(error), QStringLiteral("Exception: Ungültige Response: id fehlt"));
    }

    // --- The id of a created sick note ---

    void createdSickNoteId_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("id"); // empty: a type error
        // The sick-note id is stricter than the payslip id: only a text id is read. A number, a
        // missing id or a list raises a TypeError, not the PlainError of the payslip rule.
        QTest::newRow("id text") << QByteArray("{\"id\":\"s-17\"}") << QStringLiteral("s-17");
        QTest::newRow("id number") << QByteArray("{\"id\":17}") << QString();
        QTest::newRow("no id") << QByteArray("{\"ok\":true}") << QString();
        QTest::newRow("a list") << QByteArray("[\"s-17\"]") << QString();
    }

    void createdSickNoteId() {
        QFETCH(QByteArray, body);
        QFETCH(QString, id);
        server().answerWith(QStringLiteral("/sick"), 200, body, kJson);
        const QDateTime day = kSampleToday.startOfDay();
        // The range runs from local midnight of the sample day to 86399 seconds later, which is
        // 24*3600 - 1, i.e. 23:59:59 of the same day.
        QCoro::Task<QString> call = backend().api.createSickNote(day, day.addSecs(86399));
        if (id.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(TypeError, await(std::move(call)));
            return;
        }
        QCOMPARE(await(std::move(call)), id);
    }

    // --- Shapes of lists ---

    void listAnsweredWithAnObject_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<EndpointCall>("call");
        QTest::addColumn<QByteArray>("body");
        // There are two kinds of bad body: an object where a list belongs, and a list whose
        // element is a number where records belong.
        const QByteArray object = "{\"id\":\"x\"}";
        const QByteArray numberInList = "[1]";
        QTest::newRow("sick notes, object")
            << QStringLiteral("/sick")
            << EndpointCall([](ApiService &api) { return dropResult(api.fetchMySickNotes()); }) << object;
        QTest::newRow("accounts, object")
            << QStringLiteral("/account")
            << EndpointCall([](ApiService &api) { return dropResult(api.fetchAccounts()); }) << object;
        QTest::newRow("calendar, object")
            << QStringLiteral("/calendar")
            << EndpointCall([](ApiService &api) { return dropResult(api.fetchCalendar()); }) << object;
        QTest::newRow("admin companies, object")
            << QStringLiteral("/admin/company")
            << EndpointCall([](ApiService &api) { return dropResult(api.fetchAdminCompanies()); }) << object;
        QTest::newRow("own payslips, number element")
            << QStringLiteral("/payslip")
            << EndpointCall([](ApiService &api) { return dropResult(api.fetchMyPayslips()); })
            << numberInList;
        QTest::newRow("admin services, number element")
            << QStringLiteral("/services/admin")
            << EndpointCall([](ApiService &api) { return dropResult(api.fetchAdminServices()); })
            << numberInList;
        // Admin companies accept JSON texts as elements, but a text that holds a list is not an
        // object, so this still fails as the wrong kind.
        QTest::newRow("admin companies, text holding a list")
            << QStringLiteral("/admin/company")
            << EndpointCall([](ApiService &api) { return dropResult(api.fetchAdminCompanies()); })
            << QByteArray("[\"[1]\"]");
        // The catalogue must be an object at the top level, so a list that wraps a valid-looking
        // object fails.
        QTest::newRow("catalogue, list")
            << QStringLiteral("/services/types")
            << EndpointCall([](ApiService &api) { return dropResult(api.fetchServiceCatalog()); })
            << QByteArray("[{\"hardware\":[]}]");
    }

    // Every row expects TypeError, a value of the wrong kind, rather than a FormatError or an HTTP
    // error.
    void listAnsweredWithAnObject() {
        QFETCH(QString, path);
        QFETCH(EndpointCall, call);
        QFETCH(QByteArray, body);
        server().answerWith(path, 200, body);
        QVERIFY_THROWS_EXCEPTION(TypeError, await(call(backend().api)));
    }

    // The elements of this list may be objects or JSON texts that each encode an object; a text
    // element is parsed and then read like an object, fields included.
    void adminCompaniesMayBeJsonTexts() {
        server().answerWith(QStringLiteral("/admin/company"), 200,
                            "[{\"id\":\"c1\",\"name\":\"Eins\",\"type\":\"SUB_HOLDER\"},"
                            "\"{\\\"id\\\":\\\"c2\\\",\\\"name\\\":\\\"Zwei\\\",\\\"ranking\\\":true}\"]");
        const QList<Company> companies = await(backend().api.fetchAdminCompanies());
        QCOMPARE(companies.size(), 2);
        QCOMPARE(companies.at(0).type, QStringLiteral("SUB_HOLDER"));
        QCOMPARE(companies.at(1).id, QStringLiteral("c2"));
        QCOMPARE(companies.at(1).name, QStringLiteral("Zwei"));
        QVERIFY(companies.at(1).ranking);

        // A text element that is not JSON at all gives a FormatError. A text that parses to a
        // non-object (see the row with "[1]") gives a TypeError instead.
        server().answerWith(QStringLiteral("/admin/company"), 200, "[\"kein JSON\"]");
        QVERIFY_THROWS_EXCEPTION(FormatError, await(backend().api.fetchAdminCompanies()));
    }

    // Records are read from the body where the HTTP layer holds it: a body
    // that is no JSON still fails the call as a malformed response, and one
    // that is not declared JSON as a value of the wrong kind.
    void recordsOfABodyThatIsNoJson_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<EndpointCall>("call");
        // The rows cover list endpoints and single-record endpoints, so both kinds of reader must
        // meet the same rule.
        QTest::newRow("admin services")
            << QStringLiteral("/services/admin")
            << EndpointCall([](ApiService &api) { return dropResult(api.fetchAdminServices()); });
        QTest::newRow("accounts") << QStringLiteral("/account") << EndpointCall([](ApiService &api) {
            return dropResult(api.fetchAccounts());
        });
        QTest::newRow("admin companies")
            << QStringLiteral("/admin/company")
            << EndpointCall([](ApiService &api) { return dropResult(api.fetchAdminCompanies()); });
        QTest::newRow("own company") << QStringLiteral("/company") << EndpointCall([](ApiService &api) {
            return dropResult(api.fetchMyCompany());
        });
        QTest::newRow("signed-in account")
            << QStringLiteral("/auth/me")
            << EndpointCall([](ApiService &api) { return dropResult(api.fetchMe()); });
    }

    void recordsOfABodyThatIsNoJson() {
        QFETCH(QString, path);
        QFETCH(EndpointCall, call);
        // A truncated body declared as JSON fails in the HTTP layer as MalformedResponse. The
        // error keeps the status 200 and the raw body exactly as received.
        server().answerWith(path, 200, "[{\"id\":\"x\"},", kJson);
        const HttpClientError error = expectFailure<HttpClientError>(call(backend().api));
        QCOMPARE(error.kind(), HttpClientError::Kind::MalformedResponse);
        QCOMPARE(error.statusCode(), std::optional(200));
        QCOMPARE(error.body(), QByteArray("[{\"id\":\"x\"},"));

        // Even a well-formed empty list fails when it is declared plain text, because the reader
        // then sees a string and not a list.
        server().answerWith(path, 200, "[]", kPlain);
        QVERIFY_THROWS_EXCEPTION(TypeError, await(call(backend().api)));
    }

    // --- The sample of the development backend ---

    void ownRecordsOfTheSample() {
        // Own records belong to the signed-in account, so this test switches from the default
        // super admin to the technician.
        backend().signInAs(latin1(seed::kTechnicianId));
        const QList<SickNote> notes = await(backend().api.fetchMySickNotes());
        QCOMPARE(notes.size(), 3);
        QCOMPARE(notes.at(0).id, latin1(sample::kSickPendingId)); // newest first
        QCOMPARE(notes.at(0).status, QStringLiteral("PENDING"));
        // The image field can hold an inline data URL or a storage URL on the dev server, and the
        // note with the REJECTED status has no certificate at all.
        QVERIFY(notes.at(0).image.value_or(QString()).startsWith(QStringLiteral("data:image/png;base64,")));
        QCOMPARE(notes.at(0).end.localDate(), kSampleToday);
        QCOMPARE(notes.at(1).status, QStringLiteral("REJECTED"));
        QVERIFY(!hasCertificate(notes.at(1)));
        QCOMPARE(notes.at(2).id, latin1(sample::kSickApprovedId));
        QVERIFY(notes.at(2).image.value_or(QString()).startsWith(server().baseUrl() +
                                                                 QStringLiteral("/storage/")));

        // The statuses are sorted before the comparison, because the test does not assert the
        // order of the vacations, only the multiset: two APPROVED and one each of NEW, PENDING and
        // REJECTED.
        const QList<VacationRequest> vacations = await(backend().api.fetchMyVacations());
        QStringList states;
        for (const VacationRequest &request : vacations)
            states.append(request.status);
        states.sort();
        QCOMPARE(states,
                 (QStringList{QStringLiteral("APPROVED"), QStringLiteral("APPROVED"), QStringLiteral("NEW"),
                              QStringLiteral("PENDING"), QStringLiteral("REJECTED")}));
        // The year filter for 2024 returns exactly the one vacation of the sample that lies in
        // that year.
        const QList<VacationRequest> lastYear = await(backend().api.fetchVacationsOfYear(2024));
        QCOMPARE(lastYear.size(), 1);
        QCOMPARE(lastYear.first().id, latin1(sample::kVacationLastYearId));
        const VacationRequest *pending = findIn(
            vacations, [](const VacationRequest &r) { return r.id == latin1(sample::kVacationPendingId); });
        QVERIFY(pending);
        QCOMPARE(pending->duration, qint64(10)); // working days

        const EmployeePayslips payslips = await(backend().api.fetchMyPayslips());
        QCOMPARE(payslips.payslips.size(), 14); // this morning's and thirteen months before it
        QCOMPARE(payslips.payslips.first().id, latin1(sample::kPayslipCurrentId));
        // cacheForm keeps one JSON entry per payslip. Its first entry equals employeePayslipToJson
        // of the first parsed payslip, so the cached form and the parsed list stay in step.
        QCOMPARE(payslips.cacheForm.size(), 14);
        QCOMPARE(payslips.cacheForm.first().toMap(), employeePayslipToJson(payslips.payslips.first()));

        const QList<ServiceEntry> services = await(backend().api.fetchMyServices());
        QVERIFY(services.size() > 20);
        QCOMPARE(services.first().id, latin1(sample::kServiceTodayId));
        QCOMPARE(services.first().amount, std::optional<double>(23.0)); // 18 for the router, 5 for express
        // Every entry belongs to the technician and lies between kSampleToday minus 89 days and
        // kSampleToday, both included, which is 90 calendar days.
        for (const ServiceEntry &entry : services) {
            QCOMPARE(entry.accountId, latin1(seed::kTechnicianId));
            QVERIFY(entry.created.localDate() >= kSampleToday.addDays(-89));
            QVERIFY(entry.created.localDate() <= kSampleToday);
        }

        const Company company = await(backend().api.fetchMyCompany());
        QCOMPARE(company.id, latin1(seed::kCompanyId));
        QCOMPARE(company.type, QStringLiteral("SUB_HOLDER"));
        // The technician's own company has all three features switched on; the dashboard test
        // below relies on provision being on.
        QVERIFY(company.payslip && company.provision && company.ranking);

        const ServiceCatalogData catalogue = await(backend().api.fetchServiceCatalog());
        const ServiceCatalog lists = catalogue.lists();
        QCOMPARE(lists.hardware.size(), sample::kHardwareItems + 1); // and the manual device
        QCOMPARE(lists.service.size(), sample::kServiceItems);
        // The copy is the object as sent.
        QCOMPARE(json::parse(catalogue.copy()).toMap().value(QStringLiteral("hardware")).toArray().size(),
                 sample::kHardwareItems);
    }

    // This test runs as the super admin signed in by init.
    void administrationSeesItsCompanyAndTheActiveSubCompany() {
        const QList<Account> accounts = await(backend().api.fetchAccounts());
        // Counts the seed company's accounts that carry TECHNICIAN or SUB_MANAGE scope. An account
        // without a company would add an empty string to the set, so the set comparison also shows
        // that every account returned has one of the two company ids.
        int technicians = 0;
        QSet<QString> companies;
        for (const Account &account : accounts) {
            companies.insert(account.companyId.value_or(QString()));
            if (account.companyId == latin1(seed::kCompanyId) &&
                (account.scopes.contains(UserScope::TECHNICIAN) ||
                 account.scopes.contains(UserScope::SUB_MANAGE)))
                ++technicians;
        }
        QCOMPARE(technicians, sample::kNordwerkTechnicians);
        QCOMPARE(companies, (QSet<QString>{latin1(seed::kCompanyId), latin1(sample::kSubCompanyId)}));

        const QList<Company> all = await(backend().api.fetchAdminCompanies());
        QCOMPARE(all.size(), 4);
        QCOMPARE(all.last().name, QStringLiteral("Havelnetz Technik GmbH")); // sent as a JSON text
        // The company sent as a JSON text carries no created value.
        QVERIFY(!all.last().created);

        // Order matters here: the first sub-company is active and the second is not.
        const QList<Company> subs = await(backend().api.fetchSubCompanies());
        QCOMPARE(subs.size(), 2);
        QVERIFY(subs.at(0).subActive);
        QVERIFY(!subs.at(1).subActive);

        // Across all sick notes each of the four statuses occurs, and at least three notes carry a
        // certificate.
        const QList<SickNote> notes = await(backend().api.fetchAdminSickNotes());
        QSet<QString> states;
        int withPhoto = 0;
        for (const SickNote &note : notes) {
            states.insert(note.status);
            withPhoto += hasCertificate(note) ? 1 : 0;
        }
        QCOMPARE(states, (QSet<QString>{QStringLiteral("NEW"), QStringLiteral("PENDING"),
                                        QStringLiteral("APPROVED"), QStringLiteral("REJECTED")}));
        QVERIFY(withPhoto >= 3);

        const QList<VacationRequest> vacations = await(backend().api.fetchAdminVacations());
        // Counts the approved vacations whose local start and end dates enclose kSampleToday, both
        // ends included.
        const auto onVacationToday =
            std::count_if(vacations.cbegin(), vacations.cend(), [](const VacationRequest &r) {
                return r.status == u"APPROVED" && r.start.localDate() <= kSampleToday &&
                       kSampleToday <= r.end.localDate();
            });
        QVERIFY(onVacationToday >= 2);

        const QList<CalendarEntry> calendar = await(backend().api.fetchCalendar());
        // The calendar must hold a SICK entry and a BAE_OVERRIDE entry with bae 8 for the same
        // sample person, matched by title text.
        QVERIFY(findIn(calendar, [](const CalendarEntry &e) {
            return e.type == u"SICK" && e.title == u"Krankmeldung | Lukas Hoffmann";
        }));
        QVERIFY(findIn(calendar, [](const CalendarEntry &e) {
            return e.type == u"BAE_OVERRIDE" && e.bae == 8 &&
                   e.title.contains(QStringLiteral("Lukas Hoffmann"));
        }));
    }

    void dashboardReads() {
        backend().signInAs(latin1(seed::kTechnicianId));
        // The provision flag appears both in the parsed flags and in the raw copy of the company
        // object.
        const DashboardCompany company = await(readDashboardCompany(backend().api));
        QCOMPARE(company.flags.provision, true);
        QCOMPARE(company.copy.value(QStringLiteral("provision")).toBool(), true);

        const std::optional<DashboardFigures> figures = await(readDashboardFigures(backend().api));
        QVERIFY(figures);
        // Recomputes the expected provision from the service list. REJECTED entries are skipped,
        // amounts dated from 1 March 2025 sum to the current figure and February 2025 to the last
        // one, and a missing amount counts as 0. Earlier entries are ignored, so the test assumes
        // the current month is March 2025.
        double march = 0;
        double february = 0;
        for (const ServiceEntry &entry : await(backend().api.fetchMyServices())) {
            if (entry.status == u"REJECTED")
                continue;
            const QDate day = entry.created.localDate();
            if (day >= QDate(2025, 3, 1))
                march += entry.amount.value_or(0);
            else if (day >= QDate(2025, 2, 1))
                february += entry.amount.value_or(0);
        }
        QCOMPARE(figures->figures.currentProvision, march);
        QCOMPARE(figures->figures.lastProvision, february);
        QCOMPARE(figures->figures.monthName, std::optional<QString>(QStringLiteral("März")));
        QCOMPARE(figures->copy.value(QStringLiteral("currentProvision")).toDouble(), march);
        QCOMPARE(figures->copy.value(QStringLiteral("lastProvision")).toDouble(), february);
        // The copy stores the month as milliseconds since the epoch at local midnight of 1 March
        // 2025.
        QCOMPARE(figures->copy.value(QStringLiteral("date")).toInteger(),
                 QDate(2025, 3, 1).startOfDay().toMSecsSinceEpoch());

        const std::optional<DashboardRanking> ranking = await(readDashboardRanking(backend().api));
        // The ranking has between three and ten entries, and its raw copy parses to an array of
        // the same length.
        QVERIFY(ranking && ranking->ranking.size() >= 3 && ranking->ranking.size() <= 10);
        QCOMPARE(json::parse(ranking->copy.text()).toArray().size(), ranking->ranking.size());
        // previous starts at the largest qint64, so the first entry always passes; after that,
        // points may never rise, and each name must end with a period.
        qint64 previous = std::numeric_limits<qint64>::max();
        for (const RankingEntry &rank : ranking->ranking) {
            QVERIFY(rank.points <= previous);
            previous = rank.points;
            QVERIFY(rank.name.endsWith(u'.'));
        }

        // A null body gives an empty optional instead of an error, and so does a ranking answer
        // without the ranks key. A ranks value that is an object and not a list raises a
        // TypeError.
        server().answerWith(QStringLiteral("/dashboard"), 200, "null");
        QVERIFY(!await(readDashboardFigures(backend().api)));
        server().answerWith(QStringLiteral("/dashboard/rank"), 200, "{\"other\":[]}");
        QVERIFY(!await(readDashboardRanking(backend().api)));
        server().answerWith(QStringLiteral("/dashboard/rank"), 200, "{\"ranks\":{}}");
        QVERIFY_THROWS_EXCEPTION(TypeError, await(readDashboardRanking(backend().api)));
        // A list where an object belongs fails as the tree would, and so does
        // one that is no JSON after all.
        server().answerWith(QStringLiteral("/dashboard"), 200, "[{\"currentProvision\":1}]");
        // An object expected and a list sent gives a TypeError, while a truncated body fails
        // earlier, in the HTTP layer.
        QVERIFY_THROWS_EXCEPTION(TypeError, await(readDashboardFigures(backend().api)));
        server().answerWith(QStringLiteral("/dashboard"), 200, "[{\"currentProvision\":1},");
        QVERIFY_THROWS_EXCEPTION(HttpClientError, await(readDashboardFigures(backend().api)));
    }

    // --- Rights the backend enforces ---

    void backendRefuses_data() {
        QTest::addColumn<QString>("as"); // empty: no token
        QTest::addColumn<EndpointCall>("call");
        QTest::addColumn<int>("status");
        // An empty as means no sign-in at all, so the backend sees no token and answers 401.
        QTest::newRow("no token") << QString() << EndpointCall([](ApiService &api) {
            return dropResult(api.fetchMySickNotes());
        }) << 401;
        QTest::newRow("technician reads accounts")
            << latin1(seed::kTechnicianId)
            << EndpointCall([](ApiService &api) { return dropResult(api.fetchAccounts()); }) << 403;
        QTest::newRow("company admin lists all companies")
            << latin1(seed::kCompanyAdminId)
            << EndpointCall([](ApiService &api) { return dropResult(api.fetchAdminCompanies()); }) << 403;
        QTest::newRow("company admin without SUB_VIEW lists sub-companies")
            << latin1(seed::kCompanyAdminId)
            << EndpointCall([](ApiService &api) { return dropResult(api.fetchSubCompanies()); }) << 403;
        QTest::newRow("technician switches company features")
            << latin1(seed::kTechnicianId) << EndpointCall([](ApiService &api) {
                   return dropResult(
                       api.saveCompanySettings({.provision = true, .ranking = true, .payslip = true}));
               })
            << 403;
        QTest::newRow("dispatcher reads payslips")
            << latin1(sample::kDispatcherId)
            << EndpointCall([](ApiService &api) { return dropResult(api.fetchAdminPayslips()); }) << 403;
        // Reading a colleague's payslip and editing an account of another company both give 404,
        // not 403.
        QTest::newRow("technician opens a colleague's payslip")
            << latin1(sample::kTeamLeadId) << EndpointCall([](ApiService &api) {
                   return dropResult(api.fetchPayslipFileUrl(latin1(sample::kPayslipCurrentId)));
               })
            << 404;
        QTest::newRow("admin of another company edits an account")
            << latin1(sample::kOtherAdminId) << EndpointCall([](ApiService &api) {
                   return api.setAccountStatus(latin1(seed::kTechnicianId), QStringLiteral("DISABLED"));
               })
            << 404;
        // The JSON is posted raw through httpClient, past ApiService's request building, so a
        // numeric serial reaches the backend unchanged and is refused with 400.
        QTest::newRow("serial sent as a number")
            << latin1(seed::kTechnicianId) << EndpointCall([](ApiService &api) {
                   return dropResult(
                       api.httpClient().post(QStringLiteral("/services"),
                                             RequestBody::jsonText(QStringLiteral(
                                                 "{\"taskId\":\"400012345678\",\"type\":\"SRV_REPAIR\","
                                                 "\"serial\":5,\"note\":\"\",\"express\":\"true\"}"))));
               })
            << 400;
    }

    void backendRefuses() {
        QFETCH(QString, as);
        QFETCH(EndpointCall, call);
        QFETCH(int, status);
        // Clearing secure storage drops the super-admin token left by init. Only then is the row's
        // account signed in, if it names one.
        backend().secureStorage.values.clear();
        if (!as.isEmpty())
            backend().signInAs(as);
        // The status is compared as an optional, because HttpClientError::statusCode can be empty.
        QCOMPARE(expectFailure<HttpClientError>(call(backend().api)).statusCode(),
                 std::optional<int>(status));
    }
};

// Runs the test class with a Qt core application and no GUI. The moc include after it is needed
// because this .cpp file declares a Q_OBJECT class.
QTEST_GUILESS_MAIN(TestEndpointResponses)
#include "tst_endpoint_responses.moc"
