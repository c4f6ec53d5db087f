/*
 * Registers the administration routes: account management, companies and sub-company links, review
 * of sick notes and vacations, payslips, service entries and the calendar. Every handler runs
 * through asCallerWithAny, so it only sees an ACTIVE caller holding one of the route's scopes.
 * Handlers that take a body read every field with JsonBody and check failure() before they change
 * anything. Records that belong to an account are filtered through visibleAccountIds, so an
 * administrator reads or changes only data of accounts in their own company or, with SUB_VIEW, its
 * approved sub-companies, and a record outside that set answers 404, as an unknown id does.
 * Changes are made in place on the server's DevData and BusinessData.
 */
#include "devserver/dev_scopes.h"
#include "devserver/route_support.h"
#include "devserver/routes.h"
#include "devserver/sample_services.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

#include <algorithm>

namespace quorvel::devserver {

namespace {

// The only scope the account-changing routes accept, given as a one-element list.
const QString kAccountManage = QStringLiteral("ACCOUNT_MANAGE");
// Account status must match one of these exactly; POST /account/status does not upper-case it.
const QStringList kAccountStates = {QStringLiteral("ACTIVE"), QStringLiteral("PENDING"),
                                    QStringLiteral("DISABLED")};
// Shared by sick notes and vacations; their routes upper-case the body's status first, so
// "approved" is accepted.
const QStringList kAbsenceStates = {QStringLiteral("NEW"), QStringLiteral("PENDING"),
                                    QStringLiteral("APPROVED"), QStringLiteral("REJECTED")};
// Service entries have no NEW state, unlike absences.
const QStringList kServiceStates = {QStringLiteral("PENDING"), QStringLiteral("APPROVED"),
                                    QStringLiteral("REJECTED")};
// Whoever works on the administration pages may read the accounts and the calendar.
const QStringList kAdministrators = {QStringLiteral("ACCOUNT_MANAGE"),  QStringLiteral("SICK_MANAGE"),
                                     QStringLiteral("HOLIDAY_MANAGE"),  QStringLiteral("PAYSLIP_MANAGE"),
                                     QStringLiteral("SERVICES_MANAGE"), QStringLiteral("BAE_MANAGE"),
                                     QStringLiteral("SUB_VIEW")};

// The fields of an account body; absent optional keys leave the value as it is.
std::optional<DevResponse> applyAccountBody(DevServer &server, JsonBody &body, DevAccount &account,
                                            const QString &ownId) {
    // Every field is read before failure() is checked, so a wrong type anywhere answers 400 with
    // the first problem, and the account stays untouched until every check has passed; firstname,
    // lastname, email and workingDays are required.
    const QString firstname = body.text(QStringLiteral("firstname"));
    const QString lastname = body.text(QStringLiteral("lastname"));
    // Trimmed before the '@' check and the duplicate lookup, so " a@b " is stored and compared as
    // "a@b".
    const QString email = body.text(QStringLiteral("email")).trimmed();
    const std::optional<qint64> holidayDays = body.optionalInteger(QStringLiteral("holidayDays"));
    const std::optional<qint64> bae = body.optionalInteger(QStringLiteral("bae"));
    const qint64 workingDays = body.integer(QStringLiteral("workingDays"));
    const std::optional<qint64> onboard = body.optionalInteger(QStringLiteral("onboard"));
    if (const auto failure = body.failure())
        return failure;
    // The bounds are inclusive: 0 and 127 pass, -1 and 128 answer 400.
    if (workingDays < 0 || workingDays > 127)
        return badRequest(QStringLiteral("workingDays muss zwischen 0 und 127 liegen"));
    // The only format check is an '@' anywhere, so "x@" passes.
    if (!email.contains(u'@'))
        return badRequest(QStringLiteral("Ungültige E-Mail-Adresse"));
    const DevAccount *holder = server.data().accountByEmail(email);
    // ownId lets an account keep its own address on update; for a new account the fresh UUID
    // matches no holder, so any existing holder of the address answers 409.
    if (holder && holder->id != ownId)
        return DevResponse::error(409, QStringLiteral("E-Mail-Adresse bereits vergeben"));
    account.firstname = firstname;
    account.lastname = lastname;
    account.email = email;
    account.workingDays = workingDays;
    // Absent or null optional keys keep the current value, which for a new account is whatever
    // DevAccount starts with.
    if (holidayDays)
        account.holidayDays = *holidayDays;
    if (bae)
        account.bae = *bae;
    if (onboard)
        account.onboard = *onboard;
    return std::nullopt;
}

// Visibility is checked before the lookup, so an existing account of another company answers the
// same as an unknown id.
DevAccount *visibleAccount(DevServer &server, const DevAccount &caller, const QString &id) {
    if (!visibleAccountIds(server, caller).contains(id))
        return nullptr;
    return server.data().accountById(id);
}

// Every record of the list that belongs to an account the caller sees.
template <typename T, typename ToJson>
DevResponse visibleList(DevServer &server, const DevAccount &caller, const QList<T> &records, ToJson toJson) {
    // The visible set is computed once per listing, not once per record.
    const QSet<QString> visible = visibleAccountIds(server, caller);
    QJsonArray list;
    for (const T &record : records) {
        if (visible.contains(record.accountId))
            list.append(toJson(record));
    }
    return DevResponse::json(list);
}

// The record when it belongs to an account the caller sees, else null.
template <typename T> T *visibleRecord(DevServer &server, const DevAccount &caller, T *record) {
    // A null record stays null, so callers need one notFound check for both an unknown id and a
    // record of an account they do not see.
    return record && visibleAccountIds(server, caller).contains(record->accountId) ? record : nullptr;
}

void registerAccountRoutes(DevServer &server) {
    // Accounts come in the DevData's order, and the caller itself is included whenever it has a
    // company.
    server.route("GET", QStringLiteral("/account"), [&server](const DevRequest &request) {
        return asCallerWithAny(server, request, kAdministrators, [&](DevAccount &caller) {
            const QSet<QString> visible = visibleAccountIds(server, caller);
            QJsonArray list;
            for (const DevAccount &account : server.data().accounts()) {
                if (visible.contains(account.id))
                    list.append(account.toJson());
            }
            return DevResponse::json(list);
        });
    });

    // Before /account/<id>, which would take "status" for an id.
    server.route("POST", QStringLiteral("/account/status"), [&server](const DevRequest &request) {
        return asCallerWithAny(server, request, {kAccountManage}, [&](DevAccount &caller) {
            JsonBody body(request);
            // Both keys are required; an administrator may also change their own status, and after
            // DISABLED or PENDING asCaller answers 401 for them.
            const QString id = body.text(QStringLiteral("accountId"));
            const QString status = body.text(QStringLiteral("status"));
            if (const auto failure = body.failure())
                return *failure;
            if (!kAccountStates.contains(status))
                return badRequest(QStringLiteral("Unbekannter Status"));
            DevAccount *account = visibleAccount(server, caller, id);
            if (!account)
                return notFound(QStringLiteral("Account nicht gefunden"));
            account->status = status;
            return DevResponse::json(account->toJson());
        });
    });

    server.route("POST", QStringLiteral("/account"), [&server](const DevRequest &request) {
        return asCallerWithAny(server, request, {kAccountManage}, [&](DevAccount &caller) {
            JsonBody body(request);
            DevAccount account;
            // A new account gets a random UUID, the caller's company, only the TECHNICIAN scope
            // and an unverified PENDING state; the body then sets names, email and days.
            account.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
            account.companyId = caller.companyId;
            account.scopes = {QStringLiteral("TECHNICIAN")};
            account.verified = false;
            account.status = QStringLiteral("PENDING");
            account.created = server.data().now().toMSecsSinceEpoch();
            if (const auto failure = applyAccountBody(server, body, account, account.id))
                return *failure;
            // Appended only after applyAccountBody succeeded, so a rejected request leaves no
            // account behind.
            server.data().accounts().append(account);
            return DevResponse::json(account.toJson());
        });
    });

    server.route("POST", QStringLiteral("/account/<id>"), [&server](const DevRequest &request) {
        return asCallerWithAny(server, request, {kAccountManage}, [&](DevAccount &caller) {
            // args.at(0) is the <id> segment; visibility is checked before the body is read, so a
            // foreign or unknown id answers 404 even when the body is also wrong.
            DevAccount *account = visibleAccount(server, caller, request.args.at(0));
            if (!account)
                return notFound(QStringLiteral("Account nicht gefunden"));
            JsonBody body(request);
            // Changes go to a copy and are assigned back only when every check has passed, so a
            // 400 or 409 leaves the stored account as it was.
            DevAccount changed = *account;
            if (const auto failure = applyAccountBody(server, body, changed, account->id))
                return *failure;
            *account = changed;
            return DevResponse::json(account->toJson());
        });
    });
}

void registerCompanyRoutes(DevServer &server) {
    // Captured by value into each route lambda, because this local string ends with the function
    // while the lambdas stay registered on the server.
    const QString superAdmin = QStringLiteral("SUPER_ADMIN");
    server.route("GET", QStringLiteral("/admin/company"), [&server, superAdmin](const DevRequest &request) {
        // A super administrator sees every company, whichever company they belong to.
        return asCallerWithAny(server, request, {superAdmin}, [&](DevAccount &) {
            QJsonArray list;
            for (const DevCompany &company : server.data().business().companies) {
                const QJsonObject json = companyJson(server, company);
                // A company with listedAsJsonText is sent as a string holding its compact JSON, so
                // the list can mix strings and objects.
                if (company.listedAsJsonText)
                    list.append(QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact)));
                else
                    list.append(json);
            }
            return DevResponse::json(list);
        });
    });

    server.route("POST", QStringLiteral("/admin/company"), [&server, superAdmin](const DevRequest &request) {
        return asCallerWithAny(server, request, {superAdmin}, [&](DevAccount &) {
            JsonBody body(request);
            const QString name = body.text(QStringLiteral("name")).trimmed();
            if (const auto failure = body.failure())
                return *failure;
            if (name.isEmpty())
                return badRequest(QStringLiteral("Name fehlt"));
            DevCompany company;
            // A new company starts without a parent link and is not a sub-company of anyone.
            company.id = server.data().business().newId(id_kind::kCompany);
            company.name = name;
            company.created = server.data().now().toMSecsSinceEpoch();
            server.data().business().companies.append(company);
            return DevResponse::json(companyJson(server, company));
        });
    });

    server.route("GET", QStringLiteral("/company/sub/list"), [&server](const DevRequest &request) {
        return asCallerWithAny(server, request, {QStringLiteral("SUB_VIEW")}, [&](DevAccount &caller) {
            QJsonArray list;
            for (const DevCompany &company : server.data().business().companies) {
                // Both pending and approved links are listed here, unlike visibleAccountIds, which
                // counts only approved ones; a caller without a company gets an empty list.
                if (caller.companyId && company.subCompanyFrom == *caller.companyId)
                    list.append(companyJson(server, company));
            }
            return DevResponse::json(list);
        });
    });

    // No body: it approves the pending link of the caller's own company.
    server.route("POST", QStringLiteral("/company/sub/approve"), [&server](const DevRequest &request) {
        // The sub-company's own administrator approves: the caller's company is the one that was
        // named as target by the parent's request.
        return asCallerWithAny(server, request, {QStringLiteral("COMPANY_ADMIN")}, [&](DevAccount &caller) {
            // A caller without a company looks up the empty id, finds nothing and gets 404.
            DevCompany *company = server.data().business().companyById(caller.companyId.value_or(QString()));
            if (!company)
                return notFound(QStringLiteral("Keine Firma"));
            // A parent must be set and the link still pending; a second approval or a company that
            // was never requested answers 409.
            if (company->subCompanyFrom.isEmpty() || company->subActive)
                return DevResponse::error(409, QStringLiteral("Keine offene Sub-Anfrage"));
            company->subActive = true;
            return DevResponse::json(companyJson(server, *company));
        });
    });

    server.route("POST", QStringLiteral("/company/sub/request"), [&server](const DevRequest &request) {
        return asCallerWithAny(server, request, {QStringLiteral("SUB_MANAGE")}, [&](DevAccount &caller) {
            JsonBody body(request);
            const QString id = body.text(QStringLiteral("id")).trimmed();
            if (const auto failure = body.failure())
                return *failure;
            BusinessData &business = server.data().business();
            DevCompany *own = business.companyById(caller.companyId.value_or(QString()));
            DevCompany *target = business.companyById(id);
            if (!own || !target)
                return notFound(QStringLiteral("Firma nicht gefunden"));
            // A company cannot link itself, and a target already linked to any parent, pending or
            // approved, answers 409.
            if (target->id == own->id)
                return badRequest(QStringLiteral("Die eigene Firma kann keine Sub-Company sein"));
            if (!target->subCompanyFrom.isEmpty())
                return DevResponse::error(409, QStringLiteral("Firma ist bereits verknüpft"));
            // The link starts pending until the target approves it, while the requesting company
            // is marked SUB_HOLDER at once.
            target->subCompanyFrom = own->id;
            target->subActive = false;
            own->type = QStringLiteral("SUB_HOLDER");
            return DevResponse::json(companyJson(server, *target));
        });
    });
}

void registerAbsenceRoutes(DevServer &server) {
    const QString sickManage = QStringLiteral("SICK_MANAGE");
    server.route("GET", QStringLiteral("/sick/admin"), [&server, sickManage](const DevRequest &request) {
        return asCallerWithAny(server, request, {sickManage}, [&](DevAccount &caller) {
            // The image is resolved for each note, which may store a sample photo the first time a
            // note is listed.
            return visibleList(
                server, caller, server.data().business().sickNotes,
                [&](const DevSickNote &note) { return note.toJson(sickNoteImage(server, note)); });
        });
    });

    server.route(
        "POST", QStringLiteral("/sick/admin/<id>"), [&server, sickManage](const DevRequest &request) {
            return asCallerWithAny(server, request, {sickManage}, [&](DevAccount &caller) {
                DevSickNote *note =
                    visibleRecord(server, caller, server.data().business().sickNoteById(request.args.at(0)));
                if (!note)
                    return notFound(QStringLiteral("Krankmeldung nicht gefunden"));
                JsonBody body(request);
                // Status, start and end are all required and all replaced; the instants are stored
                // as sent.
                const QString status = body.text(QStringLiteral("status")).toUpper();
                const qint64 start = body.integer(QStringLiteral("start"));
                const qint64 end = body.integer(QStringLiteral("end"));
                if (const auto failure = body.failure())
                    return *failure;
                if (!kAbsenceStates.contains(status))
                    return badRequest(QStringLiteral("Unbekannter Status"));
                note->status = status;
                note->start = start;
                note->end = end;
                return DevResponse::json(note->toJson(sickNoteImage(server, *note)));
            });
        });

    const QString holidayManage = QStringLiteral("HOLIDAY_MANAGE");
    server.route("GET", QStringLiteral("/holiday/admin"),
                 [&server, holidayManage](const DevRequest &request) {
                     return asCallerWithAny(server, request, {holidayManage}, [&](DevAccount &caller) {
                         return visibleList(
                             server, caller, server.data().business().vacations,
                             [&](const DevVacation &vacation) { return vacationJson(server, vacation); });
                     });
                 });

    server.route(
        "POST", QStringLiteral("/holiday/admin/<id>"), [&server, holidayManage](const DevRequest &request) {
            return asCallerWithAny(server, request, {holidayManage}, [&](DevAccount &caller) {
                DevVacation *vacation =
                    visibleRecord(server, caller, server.data().business().vacationById(request.args.at(0)));
                if (!vacation)
                    return notFound(QStringLiteral("Urlaubsantrag nicht gefunden"));
                JsonBody body(request);
                const QString status = body.text(QStringLiteral("status")).toUpper();
                // The type is upper-cased too and must be NORMAL, SPECIAL or UNPAID, so "special"
                // is accepted.
                const QString type = body.text(QStringLiteral("type")).toUpper();
                const qint64 start = body.integer(QStringLiteral("start"));
                const qint64 end = body.integer(QStringLiteral("end"));
                if (const auto failure = body.failure())
                    return *failure;
                if (!kAbsenceStates.contains(status) || !vacationTypes().contains(type))
                    return badRequest(QStringLiteral("Unbekannter Status oder unbekannte Urlaubsart"));
                vacation->status = status;
                vacation->type = type;
                vacation->start = start;
                vacation->end = end;
                // The duration is recomputed with mondayToFriday from the local dates of the new
                // start and end, so it always follows the range just stored.
                vacation->duration = mondayToFriday(localDate(start), localDate(end));
                return DevResponse::json(vacationJson(server, *vacation));
            });
        });
}

void registerPayslipAdminRoutes(DevServer &server) {
    const QString payslipManage = QStringLiteral("PAYSLIP_MANAGE");
    server.route("GET", QStringLiteral("/payslip/admin"),
                 [&server, payslipManage](const DevRequest &request) {
                     return asCallerWithAny(server, request, {payslipManage}, [&](DevAccount &caller) {
                         // The administration form of each payslip, filtered to visible accounts.
                         return visibleList(server, caller, server.data().business().payslips,
                                            [](const DevPayslip &payslip) { return payslip.toAdminJson(); });
                     });
                 });

    server.route("POST", QStringLiteral("/payslip/admin"),
                 [&server, payslipManage](const DevRequest &request) {
                     return asCallerWithAny(server, request, {payslipManage}, [&](DevAccount &caller) {
                         JsonBody body(request);
                         const QString accountId = body.text(QStringLiteral("accountId"));
                         // netAmount arrives as text, not as a JSON number.
                         const QString amount = body.text(QStringLiteral("netAmount"));
                         const qint64 date = body.integer(QStringLiteral("date"));
                         if (const auto failure = body.failure())
                             return *failure;
                         const DevAccount *account = visibleAccount(server, caller, accountId);
                         if (!account)
                             return notFound(QStringLiteral("Account nicht gefunden"));
                         bool ok = false;
                         const double netAmount = amount.toDouble(&ok); // "." as decimal separator, as agreed
                         if (!ok)
                             return badRequest(QStringLiteral("netAmount ist keine Zahl"));
                         // The payslip gets no file key here, so its /file route answers 404 until
                         // an upload URL is requested through /image.
                         DevPayslip payslip;
                         payslip.id = server.data().business().newId(id_kind::kPayslip);
                         payslip.accountId = account->id;
                         // An account without a company gives the payslip an empty companyId, and
                         // its sample document then falls back to a generic title.
                         payslip.companyId = account->companyId.value_or(QString());
                         payslip.date = date;
                         payslip.netAmount = netAmount;
                         server.data().business().payslips.append(payslip);
                         // Only the new id is returned, not the whole payslip.
                         return DevResponse::json(QJsonObject{{QStringLiteral("id"), payslip.id}});
                     });
                 });

    server.route("GET", QStringLiteral("/payslip/admin/<id>/file"),
                 [&server, payslipManage](const DevRequest &request) {
                     return asCallerWithAny(server, request, {payslipManage}, [&](DevAccount &caller) {
                         const DevPayslip *payslip = visibleRecord(
                             server, caller, server.data().business().payslipById(request.args.at(0)));
                         if (!payslip)
                             return notFound(QStringLiteral("Abrechnung nicht gefunden"));
                         // Answers 404 both when no key was ever set and when an upload URL was
                         // issued but nothing has been stored yet.
                         if (!ensurePayslipDocument(server, *payslip))
                             return notFound(QStringLiteral("Kein Dokument hinterlegt"));
                         return DevResponse::json(QJsonObject{
                             {QStringLiteral("url"), server.presignedDownloadUrl(payslip->fileKey)}});
                     });
                 });

    server.route(
        "POST", QStringLiteral("/payslip/admin/<id>/image"),
        [&server, payslipManage](const DevRequest &request) {
            return asCallerWithAny(server, request, {payslipManage}, [&](DevAccount &caller) {
                DevPayslip *payslip =
                    visibleRecord(server, caller, server.data().business().payslipById(request.args.at(0)));
                if (!payslip)
                    return notFound(QStringLiteral("Abrechnung nicht gefunden"));
                JsonBody body(request);
                const QString suffix = body.text(QStringLiteral("suffix"));
                if (const auto failure = body.failure())
                    return *failure;
                // storageSuffix lower-cases first, so "PDF" is accepted; any other suffix,
                // including one it rejects as nullopt, answers 400.
                if (storageSuffix(suffix) != std::optional<QString>(QStringLiteral("pdf")))
                    return badRequest(QStringLiteral("Nur PDF"));
                // The key is derived from the payslip id, so asking again hands out an upload URL
                // for the same key.
                payslip->fileKey = QStringLiteral("payslips/") + payslip->id + QStringLiteral(".pdf");
                // Clearing seedFile stops ensurePayslipDocument from drawing a sample PDF into
                // this key, so /file answers 404 until the upload has arrived.
                payslip->seedFile = false;
                return DevResponse::json(
                    QJsonObject{{QStringLiteral("url"), server.presignedUploadUrl(payslip->fileKey)}});
            });
        });
}

void registerServiceAdminRoutes(DevServer &server) {
    const QString servicesManage = QStringLiteral("SERVICES_MANAGE");
    server.route("GET", QStringLiteral("/services/admin"),
                 [&server, servicesManage](const DevRequest &request) {
                     return asCallerWithAny(server, request, {servicesManage}, [&](DevAccount &caller) {
                         return DevResponse::json(visibleServicesJson(server, caller));
                     });
                 });

    server.route("POST", QStringLiteral("/services/admin/<id>"),
                 [&server, servicesManage](const DevRequest &request) {
                     return asCallerWithAny(server, request, {servicesManage}, [&](DevAccount &caller) {
                         DevServiceEntry *entry = visibleService(server, caller, request.args.at(0));
                         if (!entry)
                             return notFound(QStringLiteral("Service nicht gefunden"));
                         JsonBody body(request);
                         // Only the status changes; it is upper-cased first, so "rejected" is
                         // accepted.
                         const QString status = body.text(QStringLiteral("status")).toUpper();
                         if (const auto failure = body.failure())
                             return *failure;
                         if (!kServiceStates.contains(status))
                             return badRequest(QStringLiteral("Unbekannter Status"));
                         entry->status = status;
                         return DevResponse::json(entry->toJson());
                     });
                 });
}

// The company's own entries, and the absences of its people as the backend
// files them: "Krankmeldung | <name>", "Urlaub | <name>".
QJsonArray calendarJson(DevServer &server, const DevAccount &caller) {
    // Stored entries are filtered by the caller's own company only, while absences use the visible
    // accounts, which with SUB_VIEW include those of approved sub-companies.
    const QSet<QString> visible = visibleAccountIds(server, caller);
    const BusinessData &business = server.data().business();
    QJsonArray list;
    for (const DevCalendarEntry &entry : business.calendar) {
        if (caller.companyId && entry.companyId == *caller.companyId)
            list.append(entry.toJson());
    }
    for (const DevSickNote &note : business.sickNotes) {
        const DevAccount *owner = server.data().accountById(note.accountId);
        // Sick notes of every status except REJECTED appear, NEW and PENDING included; vacations
        // below appear only when APPROVED.
        if (!owner || !visible.contains(owner->id) || note.status == u"REJECTED")
            continue;
        // Absence entries are rebuilt on each call and never stored; the "sick-" and "holiday-"
        // prefixes set their ids apart from stored entries and keep them the same between calls.
        list.append(DevCalendarEntry{
            QStringLiteral("sick-") + note.id,
            {},
            note.start,
            note.end,
            QStringLiteral("SICK"),
            QStringLiteral("Krankmeldung | ") + fullName(*owner),
            {}}.toJson());
    }
    for (const DevVacation &vacation : business.vacations) {
        const DevAccount *owner = server.data().accountById(vacation.accountId);
        if (!owner || !visible.contains(owner->id) || vacation.status != u"APPROVED")
            continue;
        // NORMAL and UNPAID vacations both get the plain "Urlaub" title.
        const QString kind =
            vacation.type == u"SPECIAL" ? QStringLiteral("Sonderurlaub") : QStringLiteral("Urlaub");
        list.append(DevCalendarEntry{
            QStringLiteral("holiday-") + vacation.id,
            {},
            vacation.start,
            vacation.end,
            QStringLiteral("HOLIDAY"),
            kind + QStringLiteral(" | ") + fullName(*owner),
            {}}.toJson());
    }
    return list;
}

void registerCalendarRoutes(DevServer &server) {
    server.route("GET", QStringLiteral("/calendar"), [&server](const DevRequest &request) {
        // Any administration scope may read the calendar, not only BAE_MANAGE.
        return asCallerWithAny(server, request, kAdministrators, [&](DevAccount &caller) {
            return DevResponse::json(calendarJson(server, caller));
        });
    });

    server.route("POST", QStringLiteral("/calendar/bae"), [&server](const DevRequest &request) {
        return asCallerWithAny(server, request, {QStringLiteral("BAE_MANAGE")}, [&](DevAccount &caller) {
            JsonBody body(request);
            const QString accountId = body.text(QStringLiteral("accountId"));
            const qint64 bae = body.integer(QStringLiteral("bae"));
            const QString reason = body.text(QStringLiteral("reason"));
            const qint64 start = body.integer(QStringLiteral("start"));
            const qint64 end = body.integer(QStringLiteral("end"));
            if (const auto failure = body.failure())
                return *failure;
            const DevAccount *account = visibleAccount(server, caller, accountId);
            // The target must be visible and hold TECHNICIAN; an unknown, foreign or
            // non-technician account all answer 404.
            if (!account || !devHasScope(*account, QStringLiteral("TECHNICIAN")))
                return notFound(QStringLiteral("Techniker nicht gefunden"));
            // Checked after the lookup, so an unknown technician answers 404 before an
            // out-of-range value answers 400; 1 and 100 both pass.
            if (bae < 1 || bae > 100)
                return badRequest(QStringLiteral("BAE muss zwischen 1 und 100 liegen"));
            DevCalendarEntry entry;
            entry.id = server.data().business().newId(id_kind::kCalendar);
            // Filed under the caller's company, so the entry shows in the caller's calendar even
            // when the technician belongs to a sub-company.
            entry.companyId = caller.companyId.value_or(QString());
            entry.start = start;
            entry.end = end;
            entry.type = QStringLiteral("BAE_OVERRIDE");
            // For bae 80 and reason "Kurs" the title reads "BAE Override | <full name> | 80 |
            // Kurs".
            entry.title = QStringLiteral("BAE Override | ") + fullName(*account) + QStringLiteral(" | ") +
                          QString::number(bae) + QStringLiteral(" | ") + reason;
            entry.bae = bae;
            server.data().business().calendar.append(entry);
            return DevResponse::json(entry.toJson());
        });
    });
}

} // namespace

// Administration and operations: accounts, companies and sub-companies,
// every employee's absences, payslips and services, the calendar.
void registerAdminRoutes(DevServer &server) {
    registerAccountRoutes(server);
    registerCompanyRoutes(server);
    registerAbsenceRoutes(server);
    registerPayslipAdminRoutes(server);
    registerServiceAdminRoutes(server);
    registerCalendarRoutes(server);
}

} // namespace quorvel::devserver
