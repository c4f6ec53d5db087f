#pragma once

// What the routes of the business areas share: the bearer-token and scope
// checks, reading request bodies strictly, the accounts an administrator may
// see, and the documents behind pre-signed URLs.

#include "devserver/dev_server.h"

#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace quorvel::devserver {

using CallerHandler = std::function<DevResponse(DevAccount &caller)>;

// Answers 401 unless the request carries the token of an ACTIVE account;
// otherwise the handler's answer.
DevResponse asCaller(DevServer &server, const DevRequest &request, const CallerHandler &handle);
// The same, and 403 unless the caller has one of the scopes (implied ones count).
DevResponse asCallerWithAny(DevServer &server, const DevRequest &request, const QStringList &scopes,
                            const CallerHandler &handle);

DevResponse badRequest(const QString &message);
DevResponse notFound(const QString &message);

// A request body read strictly: it must be a JSON object, and each value
// asked for must be of the kind asked for. The first problem is kept and
// answered with 400.
class JsonBody {
public:
    explicit JsonBody(const DevRequest &request);

    QString text(const QString &key);
    std::optional<QString> optionalText(const QString &key);
    qint64 integer(const QString &key);
    std::optional<qint64> optionalInteger(const QString &key);
    bool flag(const QString &key);
    bool has(const QString &key) const;

    // The 400 answer for the first problem, or none.
    std::optional<DevResponse> failure() const;

private:
    void fail(const QString &message);
    QJsonObject m_object;
    QString m_problem;
};

QString fullName(const DevAccount &account);

// The accounts whose data an administrator sees: those of the caller's
// company and, with SUB_VIEW, those of its active sub-companies.
QSet<QString> visibleAccountIds(DevServer &server, const DevAccount &caller);
// Ids of the companies that name `companyId` as their parent (active or not).
QStringList subCompanyIds(DevServer &server, const QString &companyId);
QJsonObject companyJson(DevServer &server, const DevCompany &company);
// With the owner's names joined in.
QJsonObject vacationJson(DevServer &server, const DevVacation &vacation);

// A sick note's `image`: its inline data, or a pre-signed download URL of
// its stored photo (drawing a sample photo on first use); empty for none.
QString sickNoteImage(DevServer &server, const DevSickNote &note);
// Puts the payslip's document into the storage when it is a sample that was
// not asked for yet; false when the payslip has no document.
bool ensurePayslipDocument(DevServer &server, const DevPayslip &payslip);
// A suffix for a storage key: lower case, letters and digits only.
std::optional<QString> storageSuffix(const QString &suffix);

// NORMAL, SPECIAL, UNPAID.
const QStringList &vacationTypes();

// An instant's local date.
QDate localDate(qint64 msecs);

} // namespace quorvel::devserver
