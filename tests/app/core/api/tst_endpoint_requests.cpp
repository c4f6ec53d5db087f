// What the backend receives from each endpoint method: method, path and the
// body bytes in their key order; and that the development backend accepts it.

#include "tests/support/endpoint_fixture.h"

#include "app/core/model/errors.h"
#include "devserver/sample_files.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace quorvel::app;
using namespace quorvel::test;
namespace seed = quorvel::devserver::seed;
namespace sample = quorvel::devserver::sample;

namespace {

// 28.03.2025 00:00 (CET) to 01.04.2025 23:59:59 (CEST) in Berlin.
const QDateTime kStart = QDate(2025, 3, 28).startOfDay();
// kStart and kEnd are local times built from a date and clock time, so kStartMs and kEndMs equal
// their epoch milliseconds only when the process runs in the zone the comment above names.
const QDateTime kEnd(QDate(2025, 4, 1), QTime(23, 59, 59));
// Expected bodies carry every time as a bare JSON number of epoch milliseconds, spliced in as raw
// bytes, so the client has to serialise a QDateTime exactly this way.
const QByteArray kStartMs = "1743116400000";
const QByteArray kEndMs = "1743544799000";

// Builds an expected path by putting the id between prefix and suffix unchanged, e.g.
// path("/sick/", id, "/image") gives "/sick/<id>/image"; the empty default suffix serves paths
// that end on the id.
QString path(const char *prefix, const char *id, const char *suffix = "") {
    return latin1(prefix) + latin1(id) + latin1(suffix);
}

} // namespace

// Each test signs in as a seeded or sample user against the development backend, drives one
// ApiService call and inspects what the backend recorded, or reads the data back through the API.
class TestEndpointRequests : public QObject {
    Q_OBJECT

    std::unique_ptr<EndpointBackend> m_fixture;
    // Valid only between init and cleanup, since m_fixture is created and reset around every test.
    ApiBackend &backend() { return m_fixture->backend; }

    // Pushes the values in the same order as the columns declared in requestAsReceived_data;
    // leaving body at its default means the request must arrive without any body.
    void addRow(const char *name, const char *as, EndpointCall call, const char *method, const QString &path,
                const QByteArray &body = {}) {
        QTest::newRow(name) << latin1(as) << call << QByteArray(method) << path << body;
    }

private Q_SLOTS:
    // Qt runs init before every test function and every data row, so each row starts with a fresh
    // backend, fresh sign-ins and an empty request log.
    void init() { m_fixture = std::make_unique<EndpointBackend>(); }
    void cleanup() { m_fixture.reset(); }

    // One row per endpoint method: the user to sign in as, the call, and the exact method, path
    // and body bytes expected. Bodies are compared byte for byte, so key order, spacing and
    // escaping are part of what each row pins down.
    void requestAsReceived_data() {
        QTest::addColumn<QString>("as");
        QTest::addColumn<EndpointCall>("call");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body"); // empty: no body at all

        const char *lukas = seed::kTechnicianId;
        const char *admin = seed::kSuperAdminId;
        const char *dispatcher = sample::kDispatcherId;
        const char *payroll = sample::kPayrollId;

        // Self-service.
        addRow(
            "fetchMySickNotes", lukas, [](ApiService &api) { return dropResult(api.fetchMySickNotes()); },
            "GET", QStringLiteral("/sick"));
        // Body keys come out as start then end, both in milliseconds, matching the argument order.
        addRow(
            "createSickNote", lukas,
            [](ApiService &api) { return dropResult(api.createSickNote(kStart, kEnd)); }, "POST",
            QStringLiteral("/sick"), "{\"start\":" + kStartMs + ",\"end\":" + kEndMs + "}");
        addRow(
            "requestSickNoteUploadUrl", lukas,
            [](ApiService &api) {
                // dropResult discards the typed result so the lambda fits EndpointCall; rows whose
                // call is returned directly pass its result on as it is.
                return dropResult(
                    api.requestSickNoteUploadUrl(latin1(sample::kSickRejectedId), QStringLiteral("jpg")));
            },
            "POST", path("/sick/", sample::kSickRejectedId, "/image"), R"({"suffix":"jpg"})");
        addRow(
            "fetchMyVacations", lukas, [](ApiService &api) { return dropResult(api.fetchMyVacations()); },
            "GET", QStringLiteral("/holiday"));
        // The year travels as a path segment; requestAsReceived also checks that no query string
        // is sent.
        addRow(
            "fetchVacationsOfYear", lukas,
            [](ApiService &api) { return dropResult(api.fetchVacationsOfYear(2025)); }, "GET",
            QStringLiteral("/holiday/year/2025"));
        addRow(
            "createVacationRequest", lukas,
            [](ApiService &api) {
                // The request is built positionally as start, end, type, and the type key comes
                // last in the body.
                return dropResult(api.createVacationRequest({kStart, kEnd, QStringLiteral("SPECIAL")}));
            },
            "POST", QStringLiteral("/holiday"),
            "{\"start\":" + kStartMs + ",\"end\":" + kEndMs + ",\"type\":\"SPECIAL\"}");
        addRow(
            "fetchMyPayslips", lukas, [](ApiService &api) { return dropResult(api.fetchMyPayslips()); },
            "GET", QStringLiteral("/payslip"));
        addRow(
            "fetchPayslipFileUrl", lukas,
            [](ApiService &api) {
                return dropResult(api.fetchPayslipFileUrl(latin1(sample::kPayslipCurrentId)));
            },
            "GET", path("/payslip/", sample::kPayslipCurrentId, "/file"));
        addRow(
            "fetchMyServices", lukas, [](ApiService &api) { return dropResult(api.fetchMyServices()); },
            "GET", QStringLiteral("/services"));
        // Unset serial and note still appear in the body as empty strings, unlike createAccount,
        // where unset optional values drop their keys entirely.
        addRow(
            "createServiceEntry without serial and note", lukas,
            [](ApiService &api) {
                return dropResult(api.createServiceEntry({.taskId = QStringLiteral("400012345678"),
                                                          .type = QStringLiteral("SRV_REPAIR"),
                                                          .express = true}));
            },
            "POST", QStringLiteral("/services"),
            R"({"taskId":"400012345678","type":"SRV_REPAIR","serial":"","note":"","express":true})");
        addRow(
            "createServiceEntry with serial and note", lukas,
            [](ApiService &api) {
                return dropResult(api.createServiceEntry({.taskId = QStringLiteral("123-4567890/12"),
                                                          .type = QStringLiteral("HW_ROUTER_GR700"),
                                                          .serial = QStringLiteral("SN4711"),
                                                          .note = QStringLiteral("Kunde wünscht Rückruf"),
                                                          .express = false}));
            },
            "POST", QStringLiteral("/services"),
            QStringLiteral(R"({"taskId":"123-4567890/12","type":"HW_ROUTER_GR700","serial":"SN4711",)"
                           R"("note":"Kunde wünscht Rückruf","express":false})")
                .toUtf8());
        addRow(
            "fetchServiceCatalog", lukas,
            [](ApiService &api) { return dropResult(api.fetchServiceCatalog()); }, "GET",
            QStringLiteral("/services/types"));
        addRow(
            "fetchMyCompany", lukas, [](ApiService &api) { return dropResult(api.fetchMyCompany()); }, "GET",
            QStringLiteral("/company"));
        // Company settings are saved by the company admin, not by the technician used in the other
        // self-service rows.
        addRow(
            "saveCompanySettings", seed::kCompanyAdminId,
            [](ApiService &api) {
                return dropResult(
                    api.saveCompanySettings({.provision = true, .ranking = false, .payslip = false}));
            },
            "POST", QStringLiteral("/company"), R"({"provision":true,"ranking":false,"payslip":false})");

        // Accounts and companies.
        addRow(
            "fetchAccounts", admin, [](ApiService &api) { return dropResult(api.fetchAccounts()); }, "GET",
            QStringLiteral("/account"));
        // With holidayDays, bae and onboard unset, their keys are omitted; workingDays is always
        // sent.
        addRow(
            "createAccount without optional values", admin,
            [](ApiService &api) {
                return api.createAccount({.firstname = QStringLiteral("Erika"),
                                          .lastname = QStringLiteral("Mustermann"),
                                          .email = QStringLiteral("erika.mustermann@nordwerk-netzservice.de"),
                                          .workingDays = 31});
            },
            "POST", QStringLiteral("/account"),
            R"({"firstname":"Erika","lastname":"Mustermann","email":"erika.mustermann@nordwerk-netzservice.de",)"
            R"("workingDays":31})");
        // With every value set, the keys follow the order firstname, lastname, email, holidayDays,
        // bae, workingDays, onboard, and onboard becomes milliseconds like every other time.
        addRow(
            "createAccount with every value", admin,
            [](ApiService &api) {
                return api.createAccount({.firstname = QStringLiteral("Erika"),
                                          .lastname = QStringLiteral("Mustermann"),
                                          .email = QStringLiteral("erika.mustermann@nordwerk-netzservice.de"),
                                          .holidayDays = 30,
                                          .bae = 12,
                                          .workingDays = 15,
                                          .onboard = kStart});
            },
            "POST", QStringLiteral("/account"),
            R"({"firstname":"Erika","lastname":"Mustermann","email":"erika.mustermann@nordwerk-netzservice.de",)"
            R"("holidayDays":30,"bae":12,"workingDays":15,"onboard":)" +
                kStartMs + "}");
        // A workingDays of 0 is still sent, so zero is not treated as unset, while the unset
        // holidayDays and onboard are left out. The account id ends the path because path() gets
        // no suffix.
        addRow(
            "updateAccount", admin,
            [](ApiService &api) {
                return api.updateAccount(latin1(seed::kTechnicianId),
                                         {.firstname = QStringLiteral("Lukas"),
                                          .lastname = QStringLiteral("Hoffmann"),
                                          .email = latin1(seed::kTechnicianEmail),
                                          .bae = 14,
                                          .workingDays = 0});
            },
            "POST", path("/account/", seed::kTechnicianId),
            R"({"firstname":"Lukas","lastname":"Hoffmann","email":"lukas.hoffmann@nordwerk-netzservice.de",)"
            R"("bae":14,"workingDays":0})");
        // Here the account id goes in the body as accountId, and the path is the fixed
        // /account/status.
        addRow(
            "setAccountStatus", admin,
            [](ApiService &api) {
                return api.setAccountStatus(latin1(seed::kPendingId), QStringLiteral("ACTIVE"));
            },
            "POST", QStringLiteral("/account/status"),
            "{\"accountId\":\"" + QByteArray(seed::kPendingId) + "\",\"status\":\"ACTIVE\"}");
        addRow(
            "fetchAdminCompanies", admin,
            [](ApiService &api) { return dropResult(api.fetchAdminCompanies()); }, "GET",
            QStringLiteral("/admin/company"));
        addRow(
            "createCompany", admin,
            [](ApiService &api) { return dropResult(api.createCompany(QStringLiteral("Spreenetz GmbH"))); },
            "POST", QStringLiteral("/admin/company"), R"({"name":"Spreenetz GmbH"})");
        addRow(
            "fetchSubCompanies", admin, [](ApiService &api) { return dropResult(api.fetchSubCompanies()); },
            "GET", QStringLiteral("/company/sub/list"));
        // The expected body is empty, so requestAsReceived also skips the Content-Type and JSON
        // checks for this row.
        addRow(
            "approveSubCompany sends no body", sample::kPendingSubAdminId,
            [](ApiService &api) { return api.approveSubCompany(); }, "POST",
            QStringLiteral("/company/sub/approve"));
        // The other company's id is sent in the body under the key id.
        addRow(
            "requestSubCompanyLink", sample::kTeamLeadId,
            [](ApiService &api) { return api.requestSubCompanyLink(latin1(sample::kOtherCompanyId)); },
            "POST", QStringLiteral("/company/sub/request"),
            "{\"id\":\"" + QByteArray(sample::kOtherCompanyId) + "\"}");

        // Absences, payslips and services of all employees.
        addRow(
            "fetchAdminSickNotes", dispatcher,
            [](ApiService &api) { return dropResult(api.fetchAdminSickNotes()); }, "GET",
            QStringLiteral("/sick/admin"));
        // The body keys come out as status, start, end, the same order as the positional
        // initialiser.
        addRow(
            "updateAdminSickNote", dispatcher,
            [](ApiService &api) {
                return api.updateAdminSickNote(latin1(sample::kSickPendingId),
                                               {QStringLiteral("APPROVED"), kStart, kEnd});
            },
            "POST", path("/sick/admin/", sample::kSickPendingId),
            "{\"status\":\"APPROVED\",\"start\":" + kStartMs + ",\"end\":" + kEndMs + "}");
        addRow(
            "fetchAdminVacations", dispatcher,
            [](ApiService &api) { return dropResult(api.fetchAdminVacations()); }, "GET",
            QStringLiteral("/holiday/admin"));
        addRow(
            "updateAdminVacation", dispatcher,
            [](ApiService &api) {
                // Status and type come before the two times, as in the initialiser.
                return api.updateAdminVacation(
                    latin1(sample::kVacationPendingId),
                    {QStringLiteral("APPROVED"), QStringLiteral("NORMAL"), kStart, kEnd});
            },
            "POST", path("/holiday/admin/", sample::kVacationPendingId),
            "{\"status\":\"APPROVED\",\"type\":\"NORMAL\",\"start\":" + kStartMs + ",\"end\":" + kEndMs +
                "}");
        addRow(
            "fetchAdminPayslips", payroll,
            [](ApiService &api) { return dropResult(api.fetchAdminPayslips()); }, "GET",
            QStringLiteral("/payslip/admin"));
        // Built as accountId, date, netAmount, but the body orders them accountId, netAmount,
        // date, and the amount stays a JSON string rather than a number.
        addRow(
            "createPayslip", payroll,
            [](ApiService &api) {
                return dropResult(
                    api.createPayslip({latin1(seed::kTechnicianId), kStart, QStringLiteral("2874.36")}));
            },
            "POST", QStringLiteral("/payslip/admin"),
            "{\"accountId\":\"" + QByteArray(seed::kTechnicianId) +
                "\",\"netAmount\":\"2874.36\",\"date\":" + kStartMs + "}");
        addRow(
            "fetchAdminPayslipFileUrl", payroll,
            [](ApiService &api) {
                return dropResult(api.fetchAdminPayslipFileUrl(latin1(sample::kPayslipPreviousId)));
            },
            "GET", path("/payslip/admin/", sample::kPayslipPreviousId, "/file"));
        // The upload URL request for a payslip PDF ends in /image, like the one for sick note
        // photos.
        addRow(
            "requestPayslipUploadUrl", payroll,
            [](ApiService &api) {
                return dropResult(
                    api.requestPayslipUploadUrl(latin1(sample::kPayslipPreviousId), QStringLiteral("pdf")));
            },
            "POST", path("/payslip/admin/", sample::kPayslipPreviousId, "/image"), R"({"suffix":"pdf"})");
        addRow(
            "fetchAdminServices", dispatcher,
            [](ApiService &api) { return dropResult(api.fetchAdminServices()); }, "GET",
            QStringLiteral("/services/admin"));
        addRow(
            "updateServiceStatus", dispatcher,
            [](ApiService &api) {
                return api.updateServiceStatus(latin1(sample::kServiceTodayId), QStringLiteral("APPROVED"));
            },
            "POST", path("/services/admin/", sample::kServiceTodayId), R"({"status":"APPROVED"})");

        // Calendar.
        addRow(
            "fetchCalendar", dispatcher, [](ApiService &api) { return dropResult(api.fetchCalendar()); },
            "GET", QStringLiteral("/calendar"));
        // The reason holds a quote and a backslash, so the body must carry \" and \\; the expected
        // part goes through QStringLiteral and toUtf8 so the ü stays raw UTF-8.
        addRow(
            "saveBaeOverride escapes the reason", dispatcher,
            [](ApiService &api) {
                return api.saveBaeOverride({latin1(seed::kTechnicianId), 8,
                                            QStringLiteral("Schulung \"Glasfaser\" \\ Süd"), kStart, kEnd});
            },
            "POST", QStringLiteral("/calendar/bae"),
            "{\"accountId\":\"" + QByteArray(seed::kTechnicianId) +
                QStringLiteral("\",\"bae\":8,\"reason\":\"Schulung \\\"Glasfaser\\\" \\\\ Süd\",\"start\":")
                    .toUtf8() +
                kStartMs + ",\"end\":" + kEndMs + "}");
    }

    // The sign-in traffic is cleared before the call, so only the endpoint's own request is
    // counted. await surfaces a rejected call as a failure, so the row also fails if the
    // development backend refuses the request.
    void requestAsReceived() {
        QFETCH(QString, as);
        QFETCH(EndpointCall, call);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        // The token returned by sign-in is kept to check the Authorization header sent with the
        // call.
        const QString token = backend().signInAs(as);
        backend().server.clearRequests();

        await(call(backend().api)); // the development backend accepts what the client sends

        // Exactly one request: the call must not retry or fetch anything else first.
        QCOMPARE(backend().server.requests().size(), 1);
        const auto &received = backend().server.requests().first();
        QCOMPARE(received.method, method);
        QCOMPARE(received.path, path);
        // Every parameter has to travel in the path or the body; no row expects a query string.
        QVERIFY(received.query.isEmpty());
        QCOMPARE(received.body, body);
        QCOMPARE(received.header("Authorization"), "Bearer " + token.toUtf8());
        // Content-Type is only required when a body is sent. Parsing the expected body as a JSON
        // object also checks that the hand-written bytes in each row are valid JSON.
        if (!body.isEmpty()) {
            QCOMPARE(received.header("Content-Type"), QByteArray("application/json"));
            QJsonParseError error;
            QVERIFY(QJsonDocument::fromJson(body, &error).isObject());
        }
    }

    // Approval carries no company id, so the test checks through fetchMyCompany that the signed-in
    // user's own company became an active sub company of the seeded company.
    void approveSubCompanyActsOnTheOwnCompany() {
        backend().signInAs(latin1(sample::kPendingSubAdminId));
        await(backend().api.approveSubCompany());
        const Company company = await(backend().api.fetchMyCompany());
        QCOMPARE(company.id, latin1(sample::kPendingSubCompanyId));
        QVERIFY(company.subActive);
        QCOMPARE(company.subCompanyFrom, latin1(seed::kCompanyId));
        // Nothing is pending any more: the backend refuses a second approval.
        const HttpClientError again = expectFailure<HttpClientError>(backend().api.approveSubCompany());
        // The development backend answers the second approval with 409.
        QCOMPARE(again.statusCode(), std::optional<int>(409));
    }

    // Saves an override as dispatcher and reads it back from the calendar. The entry is found by
    // its title suffix because the calendar also holds other entries.
    void saveBaeOverrideReachesTheCalendar() {
        backend().signInAs(latin1(sample::kDispatcherId));
        const QString reason = QStringLiteral("Notdienst \"Nord\"");
        await(backend().api.saveBaeOverride({latin1(seed::kTechnicianId), 11, reason, kStart, kEnd}));
        const QList<CalendarEntry> entries = await(backend().api.fetchCalendar());
        const auto saved = std::find_if(entries.cbegin(), entries.cend(), [&](const CalendarEntry &entry) {
            return entry.title.endsWith(reason);
        });
        QVERIFY(saved != entries.cend());
        QCOMPARE(saved->type, QStringLiteral("BAE_OVERRIDE"));
        QCOMPARE(saved->bae, std::optional<qint64>(11));
        // The title joins the fixed prefix, the technician's full name, the bae value and the
        // reason with " | ", with the reason unescaped again.
        QCOMPARE(saved->title, QStringLiteral("BAE Override | Lukas Hoffmann | 11 | ") + reason);
        // Only the start instant is compared, as epoch milliseconds.
        QCOMPARE(saved->start.toMSecsSinceEpoch(), kStart.toMSecsSinceEpoch());
    }

    // A photo upload is two requests: a POST for an upload URL, then a PUT of the raw bytes. Both
    // land in the same request log.
    void sickNotePhotoTakesTwoRequests() {
        backend().signInAs(latin1(seed::kTechnicianId));
        const QByteArray png = quorvel::devserver::certificatePng(2);
        // The log is cleared after sign-in and image generation, so exactly the two upload
        // requests remain.
        backend().server.clearRequests();
        await(backend().api.uploadSickNoteImage(png, QStringLiteral("image/png"),
                                                latin1(sample::kSickRejectedId), QStringLiteral("png")));

        const auto requests = backend().server.requests();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests.at(0).path, path("/sick/", sample::kSickRejectedId, "/image"));
        QCOMPARE(requests.at(1).method, QByteArray("PUT"));
        QCOMPARE(requests.at(1).body, png);
        QCOMPARE(requests.at(1).header("Content-Type"), QByteArray("image/png"));
        // The PUT to the pre-signed URL must go out without the bearer token.
        QVERIFY(!requests.at(1).hasHeader("Authorization"));

        // The note now shows the photo, fetched by its own pre-signed URL.
        const QList<SickNote> notes = await(backend().api.fetchMySickNotes());
        const auto note = std::find_if(notes.cbegin(), notes.cend(), [](const SickNote &n) {
            return n.id == latin1(sample::kSickRejectedId);
        });
        // QVERIFY returns from the test on failure, so the dereferences of note and note->image
        // below only run once the note is found with a certificate.
        QVERIFY(note != notes.cend() && hasCertificate(*note));
        // The temporary directory and the downloaded file are removed when dir goes out of scope.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("au.png"));
        await(backend().api.downloadToFile(file, *note->image));
        QFile downloaded(file);
        QVERIFY(downloaded.open(QIODevice::ReadOnly));
        QCOMPARE(downloaded.readAll(), png);
    }

    // Creates a payslip to get its id, then uploads a PDF for it: the upload URL request and the
    // PUT are the second and third steps, and the log is cleared between them so only the upload
    // is counted.
    void payslipUploadInThreeSteps() {
        backend().signInAs(latin1(sample::kPayrollId));
        const QByteArray pdf = quorvel::devserver::minimalPdf({QStringLiteral("Lohnabrechnung März 2025")});
        const QString id = await(
            backend().api.createPayslip({latin1(seed::kTechnicianId), kStart, QStringLiteral("3012.50")}));
        QVERIFY(!id.isEmpty());
        backend().server.clearRequests();
        await(backend().api.uploadPayslipPdf(pdf, id, QStringLiteral("pdf")));
        QCOMPARE(backend().server.requests().size(), 2);
        // The upload URL request is built from the id returned by createPayslip.
        QCOMPARE(backend().server.requests().at(0).path, QStringLiteral("/payslip/admin/") + id + u"/image");
        QCOMPARE(backend().server.requests().at(1).header("Content-Type"), QByteArray("application/pdf"));

        const QList<Payslip> payslips = await(backend().api.fetchAdminPayslips());
        const auto created =
            std::find_if(payslips.cbegin(), payslips.cend(), [&](const Payslip &p) { return p.id == id; });
        QVERIFY(created != payslips.cend());
        // The amount sent as the string "3012.50" comes back as the number 3012.5.
        QCOMPARE(created->netAmount, 3012.5);
        QCOMPARE(created->accountId, latin1(seed::kTechnicianId));

        // The employee opens the same document.
        backend().signInAs(latin1(seed::kTechnicianId));
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("lohn.pdf"));
        const QString url = await(backend().api.fetchPayslipFileUrl(id));
        await(backend().api.downloadToFile(file, url));
        QFile downloaded(file);
        QVERIFY(downloaded.open(QIODevice::ReadOnly));
        QCOMPARE(downloaded.readAll(), pdf);
    }

    // An id containing slash, question mark and hash must reach the backend as a single path
    // segment, with nothing split off as query or fragment.
    void idsStayOneSegment() {
        backend().signInAs(latin1(seed::kTechnicianId));
        backend().server.clearRequests();
        const HttpClientError error =
            expectFailure<HttpClientError>(backend().api.fetchPayslipFileUrl(QStringLiteral("a/b?c#d")));
        // No payslip has that id, so the backend answers 404 rather than routing to another
        // endpoint.
        QCOMPARE(error.statusCode(), std::optional<int>(404));
        const auto &received = backend().server.requests().first();
        QCOMPARE(received.path, QStringLiteral("/payslip/a/b?c#d/file")); // decoded, but one segment
        QVERIFY(received.query.isEmpty());
    }

    // Each row gives an argument the client refuses before building any request: invalid times, or
    // empty ids that would change which resource a path addresses.
    void refusedArguments_data() {
        QTest::addColumn<EndpointCall>("call");
        QTest::newRow("invalid start") << EndpointCall(
            [](ApiService &api) { return dropResult(api.createSickNote(QDateTime(), kEnd)); });
        QTest::newRow("invalid onboard") << EndpointCall([](ApiService &api) {
            return api.createAccount({.firstname = QStringLiteral("A"),
                                      .lastname = QStringLiteral("B"),
                                      .email = QStringLiteral("a@b.de"),
                                      .workingDays = 31,
                                      .onboard = QDateTime()});
        });
        // An empty id would address the collection: POST /account/ creates.
        QTest::newRow("empty account id") << EndpointCall([](ApiService &api) {
            return api.updateAccount(QString(), {.firstname = QStringLiteral("A"),
                                                 .lastname = QStringLiteral("B"),
                                                 .email = QStringLiteral("a@b.de"),
                                                 .workingDays = 31});
        });
        // An empty payslip id would turn the path into /payslip/admin//file.
        QTest::newRow("empty payslip id") << EndpointCall(
            [](ApiService &api) { return dropResult(api.fetchAdminPayslipFileUrl(QString())); });
    }

    // Signs in as super admin so a refusal cannot come from missing rights, then checks that
    // ArgumentError is thrown and that the request log stays empty, proving the check happens on
    // the client.
    void refusedArguments() {
        QFETCH(EndpointCall, call);
        backend().signInAs(latin1(seed::kSuperAdminId));
        backend().server.clearRequests();
        QVERIFY_THROWS_EXCEPTION(ArgumentError, await(call(backend().api)));
        QVERIFY(backend().server.requests().isEmpty());
    }
};

// Runs the tests with a QCoreApplication only, since no widgets are needed.
QTEST_GUILESS_MAIN(TestEndpointRequests)
#include "tst_endpoint_requests.moc"
