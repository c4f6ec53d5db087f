/*
 * Registers the signed-in user's self-service routes for sick notes, vacation requests, payslips,
 * service entries and the own company. Every handler runs inside asCaller or asCallerWithAny with
 * the caller's account. List routes filter by the caller's accountId through ownNewestFirst, and
 * single-record routes compare accountId themselves. Write routes read all JSON fields through
 * JsonBody and return its failure before any other validation; only then do they draw an id and
 * append to the business data. Photo and payslip files never pass through these routes, which
 * answer with pre-signed storage URLs instead.
 */
#include "devserver/dev_scopes.h"
#include "devserver/route_support.h"
#include "devserver/routes.h"

#include <QJsonArray>

#include <algorithm>

namespace quorvel::devserver {

namespace {

// The caller's own records that `keep` accepts, newest first by `instant`,
// as `toJson` writes them.
template <typename T, typename Instant, typename Keep, typename ToJson>
DevResponse ownNewestFirst(const DevAccount &caller, const QList<T> &records, Instant instant, Keep keep,
                           ToJson toJson) {
    // Holds pointers into records rather than copies, so the records must not change while the
    // response is being built.
    QList<const T *> own;
    for (const T &record : records) {
        if (record.accountId == caller.id && keep(record))
            own.append(&record);
    }
    // Sorts descending by instant; stable sorting keeps records with equal instants in their list
    // order.
    std::stable_sort(own.begin(), own.end(),
                     [&](const T *a, const T *b) { return instant(*a) > instant(*b); });
    QJsonArray list;
    for (const T *record : own)
        list.append(toJson(*record));
    return DevResponse::json(list);
}

// A keep predicate for routes that list all of the caller's records without filtering.
const auto kEvery = [](const auto &) {
    return true;
};

DevResponse ownVacations(DevServer &server, const DevAccount &caller, std::optional<int> year) {
    return ownNewestFirst(
        caller, server.data().business().vacations, [](const DevVacation &v) { return v.start; },
        [year](const DevVacation &v) {
            // A vacation counts for a year when its start or its end falls in it, so one running
            // from late December into January is listed under both years.
            return !year || localDate(v.start).year() == *year || localDate(v.end).year() == *year;
        },
        [&server](const DevVacation &v) { return vacationJson(server, v); });
}

void registerSickRoutes(DevServer &server) {
    server.route("GET", QStringLiteral("/sick"), [&server](const DevRequest &request) {
        return asCaller(server, request, [&](DevAccount &caller) {
            return ownNewestFirst(
                caller, server.data().business().sickNotes,
                [](const DevSickNote &note) { return note.start; }, kEvery,
                [&](const DevSickNote &note) { return note.toJson(sickNoteImage(server, note)); });
        });
    });

    server.route("POST", QStringLiteral("/sick"), [&server](const DevRequest &request) {
        return asCaller(server, request, [&](DevAccount &caller) {
            JsonBody body(request);
            DevSickNote note;
            note.start = body.integer(QStringLiteral("start"));
            note.end = body.integer(QStringLiteral("end"));
            if (const auto failure = body.failure())
                return *failure;
            // A note whose end equals its start passes; only an end strictly before the start is
            // refused.
            if (note.end < note.start)
                return badRequest(QStringLiteral("Das Ende liegt vor dem Beginn"));
            note.id = server.data().business().newId(id_kind::kSickNote);
            // The owner is always the caller; the body is never read for an account.
            note.accountId = caller.id;
            server.data().business().sickNotes.append(note);
            // A new note has no photo yet, so its JSON gets an empty image string; the photo comes
            // later through the image route.
            return DevResponse::json(note.toJson(QString()));
        });
    });

    server.route("POST", QStringLiteral("/sick/<id>/image"), [&server](const DevRequest &request) {
        return asCaller(server, request, [&](DevAccount &caller) {
            DevSickNote *note = server.data().business().sickNoteById(request.args.at(0));
            // A note belonging to another account gets the same 404 as an unknown id.
            if (!note || note->accountId != caller.id)
                return notFound(QStringLiteral("Krankmeldung nicht gefunden"));
            JsonBody body(request);
            const QString suffix = body.text(QStringLiteral("suffix"));
            if (const auto failure = body.failure())
                return *failure;
            // storageSuffix must accept the suffix, and its result must then be exactly jpg, jpeg
            // or png.
            const std::optional<QString> clean = storageSuffix(suffix);
            if (!clean ||
                !QStringList{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png")}.contains(
                    *clean))
                return badRequest(QStringLiteral("Nur JPG oder PNG"));
            // The photo replaces an earlier one; it shows once it was uploaded.
            note->inlineImage.clear();
            note->seedImage = -1;
            // The key is certificates/<note id>.<suffix>, so a second upload with another suffix
            // points the note at a different key.
            note->imageKey = QStringLiteral("certificates/") + note->id + u'.' + *clean;
            // The note already points at the new key when the URL is returned, before anything has
            // been uploaded.
            return DevResponse::json(
                QJsonObject{{QStringLiteral("url"), server.presignedUploadUrl(note->imageKey)}});
        });
    });
}

void registerHolidayRoutes(DevServer &server) {
    server.route("GET", QStringLiteral("/holiday"), [&server](const DevRequest &request) {
        return asCaller(server, request,
                        [&](DevAccount &caller) { return ownVacations(server, caller, std::nullopt); });
    });

    server.route("GET", QStringLiteral("/holiday/year/<year>"), [&server](const DevRequest &request) {
        return asCaller(server, request, [&](DevAccount &caller) {
            bool ok = false;
            // Non-numeric text and years outside 1 to 9999 are refused with 400.
            const int year = request.args.at(0).toInt(&ok);
            if (!ok || year < 1 || year > 9999)
                return badRequest(QStringLiteral("Ungültiges Jahr"));
            return ownVacations(server, caller, year);
        });
    });

    server.route("POST", QStringLiteral("/holiday"), [&server](const DevRequest &request) {
        return asCaller(server, request, [&](DevAccount &caller) {
            JsonBody body(request);
            DevVacation vacation;
            vacation.start = body.integer(QStringLiteral("start"));
            vacation.end = body.integer(QStringLiteral("end"));
            vacation.type = body.text(QStringLiteral("type"));
            if (const auto failure = body.failure())
                return *failure;
            // The type must be one that vacationTypes() lists, and it is checked before the dates.
            if (!vacationTypes().contains(vacation.type))
                return badRequest(QStringLiteral("Unbekannte Urlaubsart"));
            if (vacation.end < vacation.start)
                return badRequest(QStringLiteral("Das Ende liegt vor dem Beginn"));
            vacation.id = server.data().business().newId(id_kind::kVacation);
            vacation.accountId = caller.id;
            // The duration is computed here from the local start and end dates and is never taken
            // from the body.
            vacation.duration = mondayToFriday(localDate(vacation.start), localDate(vacation.end));
            // Every new request starts as NEW, whatever the body holds.
            vacation.status = QStringLiteral("NEW");
            server.data().business().vacations.append(vacation);
            return DevResponse::json(vacationJson(server, vacation));
        });
    });
}

void registerPayslipRoutes(DevServer &server) {
    server.route("GET", QStringLiteral("/payslip"), [&server](const DevRequest &request) {
        return asCaller(server, request, [&](DevAccount &caller) {
            return ownNewestFirst(
                caller, server.data().business().payslips,
                [](const DevPayslip &payslip) { return payslip.date; }, kEvery,
                [](const DevPayslip &payslip) { return payslip.toEmployeeJson(); });
        });
    });

    server.route("GET", QStringLiteral("/payslip/<id>/file"), [&server](const DevRequest &request) {
        return asCaller(server, request, [&](DevAccount &caller) {
            // As with sick notes, a payslip belonging to another account looks the same as an
            // unknown id.
            const DevPayslip *payslip = server.data().business().payslipById(request.args.at(0));
            if (!payslip || payslip->accountId != caller.id)
                return notFound(QStringLiteral("Abrechnung nicht gefunden"));
            // When ensurePayslipDocument fails, the route answers 404 instead of signing a URL for
            // fileKey.
            if (!ensurePayslipDocument(server, *payslip))
                return notFound(QStringLiteral("Kein Dokument hinterlegt"));
            return DevResponse::json(
                QJsonObject{{QStringLiteral("url"), server.presignedDownloadUrl(payslip->fileKey)}});
        });
    });
}

void registerServiceRoutes(DevServer &server) {
    server.route("GET", QStringLiteral("/services"), [&server](const DevRequest &request) {
        return asCaller(server, request, [&](DevAccount &caller) {
            return ownNewestFirst(
                caller, server.data().business().services,
                [](const DevServiceEntry &entry) { return entry.created; }, kEvery,
                [](const DevServiceEntry &entry) { return entry.toJson(); });
        });
    });

    server.route("GET", QStringLiteral("/services/types"), [&server](const DevRequest &request) {
        // Any signed-in caller may read both catalogues; the account itself is not used.
        return asCaller(server, request, [&](DevAccount &) {
            QJsonArray hardware;
            for (const DevCatalogItem &item : server.data().business().hardware)
                hardware.append(item.toJson());
            QJsonArray service;
            for (const DevCatalogItem &item : server.data().business().serviceItems)
                service.append(item.toJson());
            return DevResponse::json(
                QJsonObject{{QStringLiteral("hardware"), hardware}, {QStringLiteral("service"), service}});
        });
    });

    server.route("POST", QStringLiteral("/services"), [&server](const DevRequest &request) {
        return asCaller(server, request, [&](DevAccount &caller) {
            JsonBody body(request);
            DevServiceEntry entry;
            entry.taskId = body.text(QStringLiteral("taskId"));
            entry.type = body.text(QStringLiteral("type"));
            entry.serial = body.text(QStringLiteral("serial"));
            entry.note = body.text(QStringLiteral("note"));
            entry.express = body.flag(QStringLiteral("express"));
            if (const auto failure = body.failure())
                return *failure;
            // A taskId or type made only of whitespace is refused; serial and note may stay empty.
            if (entry.taskId.trimmed().isEmpty() || entry.type.trimmed().isEmpty())
                return badRequest(QStringLiteral("taskId und type dürfen nicht leer sein"));
            entry.id = server.data().business().newId(id_kind::kService);
            entry.accountId = caller.id;
            // The creation time is DevData::now(), which follows a pinned today if one is set.
            entry.created = server.data().now().toMSecsSinceEpoch();
            // Manual devices and unknown codes earn nothing until the back office prices them.
            if (const DevCatalogItem *item = server.data().business().catalogItem(entry.type))
                entry.provision = item->provision + (entry.express ? 5.0 : 0.0);
            server.data().business().services.append(entry);
            return DevResponse::json(entry.toJson());
        });
    });
}

void registerOwnCompanyRoutes(DevServer &server) {
    server.route("GET", QStringLiteral("/company"), [&server](const DevRequest &request) {
        return asCaller(server, request, [&](DevAccount &caller) {
            // An account without a company looks up an empty id, and the route answers the 404
            // below when no company has that id.
            const DevCompany *company =
                server.data().business().companyById(caller.companyId.value_or(QString()));
            if (!company)
                return notFound(QStringLiteral("Keine Firma"));
            return DevResponse::json(companyJson(server, *company));
        });
    });

    server.route("POST", QStringLiteral("/company"), [&server](const DevRequest &request) {
        // Only callers with COMPANY_ADMIN may change a company, and only the one their own account
        // belongs to.
        return asCallerWithAny(server, request, {QStringLiteral("COMPANY_ADMIN")}, [&](DevAccount &caller) {
            DevCompany *company = server.data().business().companyById(caller.companyId.value_or(QString()));
            if (!company)
                return notFound(QStringLiteral("Keine Firma"));
            JsonBody body(request);
            const bool provision = body.flag(QStringLiteral("provision"));
            const bool ranking = body.flag(QStringLiteral("ranking"));
            const bool payslip = body.flag(QStringLiteral("payslip"));
            // All three flags are read before anything is written, so a body that fails leaves the
            // company unchanged.
            if (const auto failure = body.failure())
                return *failure;
            company->provision = provision;
            company->ranking = ranking;
            company->payslip = payslip;
            return DevResponse::json(companyJson(server, *company));
        });
    });
}

} // namespace

// The signed-in user's own data: sick notes with their photo, vacation,
// payslips, service entries with the catalogue, the own company.
void registerSelfServiceRoutes(DevServer &server) {
    registerSickRoutes(server);
    registerHolidayRoutes(server);
    registerPayslipRoutes(server);
    registerServiceRoutes(server);
    registerOwnCompanyRoutes(server);
}

} // namespace quorvel::devserver
