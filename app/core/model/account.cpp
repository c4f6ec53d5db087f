/*
 * Reads Account records from a Qt CBOR tree or straight from a JSON body, through one key table.
 * kKeys names each key, the json helpers fill an array of json::Field indexed by Key, and make
 * turns that array into an Account. Tree reads and single bodies pass no scope cache.
 * accountsFromJsonBody shares one ScopeCache over the batch, so a repeated scopes list is parsed
 * once. The body readers also receive the tree readers accountFromJson and accountsFromJson.
 */
#include "app/core/model/account.h"

#include "app/core/model/errors.h"
#include "app/core/model/json.h"
#include "app/core/model/json_body.h"
#include "app/core/model/json_read.h"

#include <QHash>

namespace quorvel::app {

namespace {

// Indexes kKeys and the field array entry by entry, so both must keep the same order. The slots
// from kMainCount on are the keys of an email object.
enum Key {
    Id,
    CompanyId,
    Firstname,
    Lastname,
    Email,
    Scopes,
    Created,
    HolidayDays,
    Bae,
    WorkingDays,
    Onboard,
    kMainCount,
    // Of an e-mail object.
    EmailAddress = kMainCount,
    EmailVerified,
    kKeyCount
};

// The first "email" entry points to two sub-keys starting at EmailAddress, so an email object
// fills the EmailAddress and EmailVerified slots.
constexpr json::BodyKey kKeys[kKeyCount] = {
    {"id"},
    {"companyId"},
    {"firstname"},
    {"lastname"},
    {"email", json::BodyKey::Content::SubKeys, EmailAddress, 2},
    {"scopes", json::BodyKey::Content::ElementTexts},
    {"created"},
    {"holidayDays"},
    {"bae"},
    {"workingDays"},
    {"onboard"},
    {"email"},
    {"verified"},
};
constexpr json::KeyTable kTable{kKeys, kMainCount};

// The scopes of a list's accounts repeat: they are read once per distinct
// list of elements.
// Keyed by a copy of the bytes: those of a batch are gone after it.
using ScopeCache = QHash<QByteArray, QList<UserScope>>;

// Rejects milliseconds beyond ±kMaxMillisecondsSinceEpoch with a RangeError naming the field;
// otherwise wraps the value unchanged, so 0 is the epoch.
Instant instant(qint64 milliseconds, const QString &name) {
    constexpr qint64 limit = json::kMaxMillisecondsSinceEpoch;
    if (milliseconds > limit || milliseconds < -limit)
        throw RangeError(name, milliseconds, -limit, limit);
    return Instant::fromMSecsSinceEpoch(milliseconds);
}

QList<UserScope> scopesOf(const json::Field &field, ScopeCache *cache) {
    QList<UserScope> scopes;
    if (!field.present())
        return scopes;
    json::checkOptionalList(field, QLatin1String("scopes"));
    const std::string_view bytes = field.elementBytes();
    // A raw view of the batch's bytes, good only for the lookup; the stored key is a deep copy.
    const QByteArray key = QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()));
    // Fields without element bytes are neither looked up nor cached.
    if (cache && bytes.data()) {
        const auto found = cache->constFind(key);
        if (found != cache->constEnd())
            return *found;
    }
    // Scopes that this client does not know are dropped; duplicates stay.
    for (const QString &text : field.elementTexts()) {
        if (const auto scope = parseUserScope(text))
            scopes.append(*scope);
    }
    // The cache stops growing at 1024 distinct lists; later lists are still parsed, just not
    // stored.
    if (cache && bytes.data() && cache->size() < 1024)
        cache->insert(QByteArray(bytes.data(), qsizetype(bytes.size())), scopes);
    return scopes;
}

// Missing numbers take defaults: created 0, holidayDays 0, bae 0, workingDays 31 (bits 0 to 4,
// Monday to Friday), and onboard stays none.
Account make(const json::Field *f, json::TextPool *pool, ScopeCache *cache) {
    // `email` is either an object {email, verified} or the address itself.
    const bool emailObject = f[Email].kind() == json::Field::Kind::Map;
    Account account;
    account.scopes = scopesOf(f[Scopes], cache);
    account.id = json::requiredText(f[Id], QLatin1String("id"));
    account.companyId = json::optionalText(f[CompanyId], QLatin1String("companyId"), pool);
    account.firstname = json::requiredText(f[Firstname], QLatin1String("firstname"), pool);
    account.lastname = json::requiredText(f[Lastname], QLatin1String("lastname"), pool);
    // With an object, a missing verified reads as false. A plain text leaves verified false, and
    // no email at all leaves email empty.
    if (emailObject) {
        account.email = json::requiredText(f[EmailAddress], QLatin1String("email"));
        account.verified = json::optionalBool(f[EmailVerified], QLatin1String("verified")).value_or(false);
    } else if (f[Email].present()) {
        account.email = json::requiredText(f[Email], QLatin1String("email"));
    }
    account.created = instant(json::optionalInteger(f[Created], QLatin1String("created")).value_or(0),
                              QStringLiteral("created"));
    account.holidayDays = json::optionalInteger(f[HolidayDays], QLatin1String("holidayDays")).value_or(0);
    account.bae = json::optionalTruncated(f[Bae], QLatin1String("bae")).value_or(0);
    account.workingDays = json::optionalInteger(f[WorkingDays], QLatin1String("workingDays")).value_or(31);
    if (const auto onboard = json::optionalInteger(f[Onboard], QLatin1String("onboard")))
        account.onboard = instant(*onboard, QStringLiteral("onboard"));
    return account;
}

// Has the (fields, pool) shape that recordFromBody calls, and passes no scope cache.
Account makeSingle(const json::Field *fields, json::TextPool *pool) {
    return make(fields, pool, nullptr);
}

} // namespace

Account accountFromJson(const QCborMap &json) {
    json::Field fields[kKeyCount];
    json::fieldsFromTree(json, kTable, fields);
    return make(fields, nullptr, nullptr);
}

QList<Account> accountsFromJson(const QCborArray &json) {
    QList<Account> accounts;
    accounts.reserve(json.size());
    for (const QCborValue &element : json) {
        // Example: an integer element fails with "type 'int' is not a subtype of type 'Map' (list
        // element)".
        if (!element.isMap())
            throw TypeError::unexpected(QStringLiteral("Map"), json::typeName(element),
                                        QStringLiteral("list element"));
        accounts.append(accountFromJson(element.toMap()));
    }
    return accounts;
}

Account accountFromJsonBody(const QByteArray &body) {
    return json::recordFromBody(body, kTable, makeSingle, accountFromJson);
}

QList<Account> accountsFromJsonBody(const QByteArray &body) {
    // One cache per call; its keys are copies, so they do not depend on the body's bytes, and it
    // ends with the list.
    ScopeCache cache;
    return json::recordsFromBody(
        body, kTable,
        [&cache](const json::Field *fields, json::TextPool *pool) { return make(fields, pool, &cache); },
        accountsFromJson);
}

} // namespace quorvel::app
