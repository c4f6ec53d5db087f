/*
 * Holds the dev backend's accounts and its sign-in flow. The constructor seeds four accounts and
 * then the sample business data. `startSignIn` records an attempt under a random token and puts
 * its code into an in-memory mailbox, where `lastPinFor` reads it back; `completeSignIn` checks
 * the code and issues tokens. Access tokens map to account ids, which `accountForAccessToken`
 * resolves again on each lookup. Codes and tokens come from Qt's system random generator.
 */
#include "devserver/dev_data.h"

#include "devserver/sample_data.h"

#include <QJsonArray>
#include <QRandomGenerator>

namespace quorvel::devserver {

namespace {

QString text(const char *latin1) {
    return QString::fromLatin1(latin1);
}

// Every seeded account belongs to the seed company; fields not passed in keep DevAccount's
// defaults.
DevAccount seedAccount(const char *id, const char *email, const QString &firstname, const QString &lastname,
                       QStringList scopes, qint64 created) {
    DevAccount account;
    account.id = text(id);
    account.companyId = text(seed::kCompanyId);
    account.firstname = firstname;
    account.lastname = lastname;
    account.email = text(email);
    account.scopes = std::move(scopes);
    account.created = created;
    return account;
}

} // namespace

// An unset `companyId` or `onboard` is sent as JSON null, not left out; the address goes out
// nested with its verified flag.
QJsonObject DevAccount::toJson() const {
    QJsonArray scopeList;
    for (const QString &scope : scopes)
        scopeList.append(scope);
    QJsonObject json{
        {QStringLiteral("id"), id},
        {QStringLiteral("companyId"), companyId ? QJsonValue(*companyId) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("firstname"), firstname},
        {QStringLiteral("lastname"), lastname},
        {QStringLiteral("email"),
         QJsonObject{{QStringLiteral("email"), email}, {QStringLiteral("verified"), verified}}},
        {QStringLiteral("scopes"), scopeList},
        {QStringLiteral("created"), created},
        {QStringLiteral("holidayDays"), holidayDays},
        {QStringLiteral("bae"), bae},
        {QStringLiteral("workingDays"), workingDays},
        {QStringLiteral("onboard"), onboard ? QJsonValue(*onboard) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("status"), status},
    };
    return json;
}

// The accounts are in place before `seedSampleData` runs on this object.
DevData::DevData() {
    DevAccount superAdmin = seedAccount(
        seed::kSuperAdminId, seed::kSuperAdminEmail, QStringLiteral("Katharina"), QStringLiteral("Schulze"),
        {QStringLiteral("SUPER_ADMIN"), QStringLiteral("DESKTOP")}, 1609743600000);
    superAdmin.bae = 0;
    DevAccount companyAdmin = seedAccount(
        seed::kCompanyAdminId, seed::kCompanyAdminEmail, QStringLiteral("Markus"), QStringLiteral("Weber"),
        {QStringLiteral("COMPANY_ADMIN"), QStringLiteral("DESKTOP")}, 1654063200000);
    companyAdmin.bae = 4;
    DevAccount technician =
        seedAccount(seed::kTechnicianId, seed::kTechnicianEmail, QStringLiteral("Lukas"),
                    QStringLiteral("Hoffmann"), {QStringLiteral("TECHNICIAN")}, 1693548000000);
    technician.bae = 12;
    technician.holidayDays = 28;
    technician.onboard = 1694988000000; // ramp-up from 18.09.2023
    DevAccount pending = seedAccount(seed::kPendingId, seed::kPendingEmail, QStringLiteral("Jonas"),
                                     QStringLiteral("Becker"), {QStringLiteral("TECHNICIAN")}, 1738566000000);
    pending.status = QStringLiteral("PENDING");
    // The one seed account that is unverified and not yet active.
    pending.verified = false;
    m_accounts = {superAdmin, companyAdmin, technician, pending};
    seedSampleData(*this); // sample_data.h
}

DevAccount *DevData::accountById(const QString &id) {
    for (DevAccount &account : m_accounts) {
        if (account.id == id)
            return &account;
    }
    return nullptr;
}

// The first account in list order whose address matches, ignoring case.
DevAccount *DevData::accountByEmail(const QString &email) {
    for (DevAccount &account : m_accounts) {
        if (account.email.compare(email, Qt::CaseInsensitive) == 0)
            return &account;
    }
    return nullptr;
}

// Neither the account id nor the address is checked here; earlier attempts for the same account
// stay live, and the code is recorded under the address passed in.
SignInAttempt DevData::startSignIn(const QString &accountId, const QString &email) {
    SignInAttempt attempt;
    attempt.token = randomToken();
    attempt.pin = randomDigits(6);
    attempt.accountId = accountId;
    attempt.expires = QDateTime::currentDateTimeUtc().addSecs(10 * 60);
    m_attempts.insert(attempt.token, attempt);
    m_mailbox.append({email, attempt.pin});
    return attempt;
}

std::optional<Tokens> DevData::completeSignIn(const QString &attemptToken, const QString &pin) {
    const auto it = m_attempts.find(attemptToken);
    if (it == m_attempts.end())
        return std::nullopt;
    // Expiry is checked before the code, so an expired attempt is removed even when the right code
    // is given.
    if (it->expires < QDateTime::currentDateTimeUtc()) {
        m_attempts.erase(it);
        return std::nullopt;
    }
    if (it->pin != pin) {
        // The fifth wrong code removes the attempt; later tries, even with the right code, find
        // nothing.
        if (++it->failures >= 5)
            m_attempts.erase(it);
        return std::nullopt;
    }
    // Copied out because erasing the entry invalidates the iterator.
    const QString accountId = it->accountId;
    m_attempts.erase(it);
    return issueTokens(accountId);
}

// Searches newest first, so the most recent code sent to an address is returned even when older
// ones are still in the mailbox.
std::optional<QString> DevData::lastPinFor(const QString &email) const {
    for (auto it = m_mailbox.crbegin(); it != m_mailbox.crend(); ++it) {
        if (it->email.compare(email, Qt::CaseInsensitive) == 0)
            return it->pin;
    }
    return std::nullopt;
}

// Only the access token is recorded; each call adds another live token for the account.
Tokens DevData::issueTokens(const QString &accountId) {
    Tokens tokens{randomToken(), randomToken()};
    m_accessTokens.insert(tokens.accessToken, accountId);
    return tokens;
}

// Null for an unknown token, and also when the account the token maps to no longer exists.
DevAccount *DevData::accountForAccessToken(const QString &accessToken) {
    const auto it = m_accessTokens.constFind(accessToken);
    if (it == m_accessTokens.constEnd())
        return nullptr;
    return accountById(*it);
}

// Only access tokens go; pending sign-in attempts and the mailbox are kept.
void DevData::revokeAllTokens() {
    m_accessTokens.clear();
}

// Each digit is uniform over 0 to 9, and leading zeros stay because the code is text.
QString randomDigits(int count) {
    QString digits;
    for (int i = 0; i < count; ++i)
        digits.append(QChar(u'0' + int(QRandomGenerator::system()->bounded(10))));
    return digits;
}

// 32 random bytes in hex: 64 lowercase hex characters.
QString randomToken() {
    QByteArray bytes(32, '\0');
    for (char &byte : bytes)
        byte = char(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(bytes.toHex());
}

} // namespace quorvel::devserver
