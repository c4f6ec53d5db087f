/*
 * Shared helpers for the route handlers. asCaller and asCallerWithAny wrap a handler so that it
 * runs only for a signed-in ACTIVE account holding a needed scope. JsonBody reads a request body
 * and keeps the first type problem, so a handler reads all its fields first and then checks
 * failure() once before it changes anything. The other functions work out which accounts a caller
 * sees, join owner names into JSON, and put sample photos and payslip PDFs into the server's
 * object storage on first use before handing out pre-signed URLs.
 */
#include "devserver/route_support.h"

#include "devserver/dev_scopes.h"
#include "devserver/sample_files.h"

#include <QJsonDocument>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace quorvel::devserver {

DevResponse asCaller(DevServer &server, const DevRequest &request, const CallerHandler &handle) {
    DevAccount *caller = server.signedInAccount(request);
    // A missing or unknown token and a PENDING or DISABLED account both answer 401, so a disabled
    // account looks the same as one that is signed out.
    if (!caller || caller->status != u"ACTIVE")
        return DevResponse::unauthorized();
    return handle(*caller);
}

DevResponse asCallerWithAny(DevServer &server, const DevRequest &request, const QStringList &scopes,
                            const CallerHandler &handle) {
    // The scope check runs inside asCaller's handler, so a request without a valid ACTIVE caller
    // gets 401 before any 403 is considered.
    return asCaller(server, request, [&](DevAccount &caller) {
        if (!devHasAnyScope(caller, scopes))
            return DevResponse::error(403, QStringLiteral("Keine Berechtigung"));
        return handle(caller);
    });
}

DevResponse badRequest(const QString &message) {
    return DevResponse::error(400, message);
}

DevResponse notFound(const QString &message) {
    return DevResponse::error(404, message);
}

JsonBody::JsonBody(const DevRequest &request) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(request.body, &error);
    // A parse error and valid JSON that is not an object, such as an array, both fail here;
    // m_object then stays empty, so each later getter fails too, but only this first message is
    // kept.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        fail(QStringLiteral("Body ist kein JSON-Objekt"));
    else
        m_object = document.object();
}

void JsonBody::fail(const QString &message) {
    // Later problems are dropped, so the 400 names the earliest field that was read wrongly.
    if (m_problem.isEmpty())
        m_problem = message;
}

bool JsonBody::has(const QString &key) const {
    const QJsonValue value = m_object.value(key);
    // An explicit JSON null counts as absent, so the optional getters return nullopt for it
    // instead of failing.
    return !value.isUndefined() && !value.isNull();
}

QString JsonBody::text(const QString &key) {
    const QJsonValue value = m_object.value(key);
    if (!value.isString()) {
        fail(key + QStringLiteral(" muss ein Text sein"));
        return {};
    }
    return value.toString();
}

std::optional<QString> JsonBody::optionalText(const QString &key) {
    if (!has(key))
        return std::nullopt;
    return text(key);
}

qint64 JsonBody::integer(const QString &key) {
    const QJsonValue value = m_object.value(key);
    const double number = value.toDouble();
    // JSON numbers arrive as doubles here; instants fit their 53 bits exactly.
    if (!value.isDouble() || std::trunc(number) != number || std::fabs(number) > 9007199254740992.0) {
        fail(key + QStringLiteral(" muss eine ganze Zahl sein"));
        return 0;
    }
    return qint64(number);
}

std::optional<qint64> JsonBody::optionalInteger(const QString &key) {
    if (!has(key))
        return std::nullopt;
    return integer(key);
}

bool JsonBody::flag(const QString &key) {
    const QJsonValue value = m_object.value(key);
    if (!value.isBool()) {
        fail(key + QStringLiteral(" muss true oder false sein"));
        return false;
    }
    return value.toBool();
}

std::optional<DevResponse> JsonBody::failure() const {
    if (m_problem.isEmpty())
        return std::nullopt;
    return badRequest(m_problem);
}

QString fullName(const DevAccount &account) {
    return account.firstname + u' ' + account.lastname;
}

QSet<QString> visibleAccountIds(DevServer &server, const DevAccount &caller) {
    QSet<QString> companies;
    // A caller without a company gets an empty set, not even its own id, so every listing filtered
    // by it comes back empty.
    if (caller.companyId)
        companies.insert(*caller.companyId);
    if (caller.companyId && devHasScope(caller, QStringLiteral("SUB_VIEW"))) {
        for (const DevCompany &company : server.data().business().companies) {
            // Only approved links count; a request made through /company/sub/request adds nothing
            // until the sub-company approves it.
            if (company.subActive && company.subCompanyFrom == *caller.companyId)
                companies.insert(company.id);
        }
    }
    QSet<QString> ids;
    for (const DevAccount &account : server.data().accounts()) {
        if (account.companyId && companies.contains(*account.companyId))
            ids.insert(account.id);
    }
    return ids;
}

QStringList subCompanyIds(DevServer &server, const QString &companyId) {
    QStringList ids;
    for (const DevCompany &company : server.data().business().companies) {
        if (company.subCompanyFrom == companyId)
            ids.append(company.id);
    }
    return ids;
}

QJsonObject companyJson(DevServer &server, const DevCompany &company) {
    return company.toJson(subCompanyIds(server, company.id));
}

QJsonObject vacationJson(DevServer &server, const DevVacation &vacation) {
    const DevAccount *owner = server.data().accountById(vacation.accountId);
    return vacation.toJson(owner ? owner->firstname : QString(), owner ? owner->lastname : QString());
}

QString sickNoteImage(DevServer &server, const DevSickNote &note) {
    if (!note.inlineImage.isEmpty())
        return note.inlineImage;
    if (note.imageKey.isEmpty())
        return {};
    // A sample photo is drawn only while its key holds nothing, so later calls reuse the stored
    // object; a negative seedImage means there is no sample to draw.
    if (note.seedImage >= 0 && !server.object(note.imageKey))
        server.storeObject(note.imageKey, certificatePng(note.seedImage), QByteArrayLiteral("image/png"));
    // An upload URL handed out but never used leaves no photo.
    if (!server.object(note.imageKey))
        return {};
    return server.presignedDownloadUrl(note.imageKey);
}

bool ensurePayslipDocument(DevServer &server, const DevPayslip &payslip) {
    if (payslip.fileKey.isEmpty())
        return false;
    // The sample PDF is generated only while nothing is stored under the key, so a document stored
    // there earlier is never replaced by it.
    if (payslip.seedFile && !server.object(payslip.fileKey)) {
        const QLocale german(QLocale::German, QLocale::Germany);
        // The month and year in the text come from the payslip date's local date, so an instant
        // just after midnight UTC may name the previous day.
        const QDate month = localDate(payslip.date);
        const DevAccount *account = server.data().accountById(payslip.accountId);
        const DevCompany *company = server.data().business().companyById(payslip.companyId);
        const QStringList lines = {
            company ? company->name : QStringLiteral("Lohnabrechnung"),
            QStringLiteral("Lohnabrechnung ") + german.monthName(month.month()) + u' ' +
                QString::number(month.year()),
            QStringLiteral("Mitarbeiter: ") + (account ? fullName(*account) : payslip.accountId),
            QStringLiteral("Abrechnungsdatum: ") + month.toString(QStringLiteral("dd.MM.yyyy")),
            QStringLiteral("Nettobetrag: ") + german.toString(payslip.netAmount, 'f', 2) +
                QStringLiteral(" €"),
            QStringLiteral("Erzeugt vom Entwicklungs-Backend."),
        };
        server.storeObject(payslip.fileKey, minimalPdf(lines), QByteArrayLiteral("application/pdf"));
    }
    // True also for an uploaded document that has arrived; false when an upload URL was issued but
    // nothing was stored yet.
    return server.object(payslip.fileKey).has_value();
}

std::optional<QString> storageSuffix(const QString &suffix) {
    // The pattern is compiled once; the suffix is lower-cased before matching, so "PDF" gives
    // "pdf", while "tar.gz" (a dot), "" and nine or more characters give nullopt.
    static const QRegularExpression allowed(QStringLiteral("^[a-z0-9]{1,8}$"));
    const QString lower = suffix.toLower();
    if (!allowed.match(lower).hasMatch())
        return std::nullopt;
    return lower;
}

const QStringList &vacationTypes() {
    static const QStringList types = {QStringLiteral("NORMAL"), QStringLiteral("SPECIAL"),
                                      QStringLiteral("UNPAID")};
    return types;
}

QDate localDate(qint64 msecs) {
    // The instant is converted in the machine's local time zone, so the same value can yield
    // different dates on different machines.
    return QDateTime::fromMSecsSinceEpoch(msecs).date();
}

} // namespace quorvel::devserver
