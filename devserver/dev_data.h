#pragma once

#include "devserver/business_data.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel::devserver {

// The seed accounts, for tests and the demo.
namespace seed {
inline constexpr char kCompanyId[] = "7d3f1a52-0c4e-4b8a-9e21-5a6b7c8d9e01";
inline constexpr char kCompanyName[] = "Nordwerk Netzservice GmbH";

inline constexpr char kSuperAdminId[] = "0b6e2f4a-1c3d-4e5f-8a9b-000000000001";
inline constexpr char kSuperAdminEmail[] =
    "katharina.schulze@nordwerk-netzservice.de"; // SUPER_ADMIN, DESKTOP
inline constexpr char kCompanyAdminId[] = "0b6e2f4a-1c3d-4e5f-8a9b-000000000002";
inline constexpr char kCompanyAdminEmail[] = "markus.weber@nordwerk-netzservice.de"; // COMPANY_ADMIN, DESKTOP
inline constexpr char kTechnicianId[] = "0b6e2f4a-1c3d-4e5f-8a9b-000000000003";
inline constexpr char kTechnicianEmail[] = "lukas.hoffmann@nordwerk-netzservice.de"; // TECHNICIAN
inline constexpr char kPendingId[] = "0b6e2f4a-1c3d-4e5f-8a9b-000000000004";
inline constexpr char kPendingEmail[] = "jonas.becker@nordwerk-netzservice.de"; // TECHNICIAN, status PENDING
} // namespace seed

struct DevAccount {
    QString id;
    std::optional<QString> companyId;
    QString firstname;
    QString lastname;
    QString email;
    bool verified = true;
    QStringList scopes; // wire names
    qint64 created = 0; // ms since the epoch
    qint64 holidayDays = 30;
    qint64 bae = 0;
    qint64 workingDays = 31;
    std::optional<qint64> onboard;
    QString status = QStringLiteral("ACTIVE"); // ACTIVE, PENDING, DISABLED

    // The wire form of GET /auth/me and of each element of GET /account.
    QJsonObject toJson() const;
};

struct SignInAttempt {
    QString token;
    QString pin;
    QString accountId;
    QDateTime expires;
    int failures = 0;
};

struct Tokens {
    QString accessToken;
    QString refreshToken;
};

struct MailedCode {
    QString email;
    QString pin;
};

// The backend's state. Areas keep their own data here, beside the accounts.
class DevData {
public:
    DevData(); // the seed data

    QList<DevAccount> &accounts() { return m_accounts; }
    const QList<DevAccount> &accounts() const { return m_accounts; }
    DevAccount *accountById(const QString &id);
    // Addresses compare without case, as mail systems do.
    DevAccount *accountByEmail(const QString &email);

    // Sign-in: a new attempt with a fresh six-digit code, valid 10 minutes.
    SignInAttempt startSignIn(const QString &accountId, const QString &email);
    // Tokens for a right code of a live attempt (which ends it); none otherwise.
    // Five wrong codes end the attempt.
    std::optional<Tokens> completeSignIn(const QString &attemptToken, const QString &pin);
    const QList<MailedCode> &mailbox() const { return m_mailbox; }
    std::optional<QString> lastPinFor(const QString &email) const;

    // Tokens issued directly, for tests and demos that skip the sign-in.
    Tokens issueTokens(const QString &accountId);
    DevAccount *accountForAccessToken(const QString &accessToken);
    void revokeAllTokens();

    // --- Business data and the clock (sample_data.cpp) ---
    // Companies, absences, payslips, services, calendar, catalogue.
    BusinessData &business() { return m_business; }
    // The backend's "today": the day set with setToday, else QDate::currentDate().
    QDate today() const;
    // Today's date at the current time of day.
    QDateTime now() const;
    // Sets the clock and rebuilds the sample data around that day (the four
    // seed accounts stay; every other account and all business data are new).
    void setToday(QDate day);

private:
    BusinessData m_business;
    std::optional<QDate> m_today;

    QList<DevAccount> m_accounts;
    QHash<QString, SignInAttempt> m_attempts; // by attempt token
    QHash<QString, QString> m_accessTokens;   // token -> account id
    QList<MailedCode> m_mailbox;
};

// Random texts for codes and tokens.
QString randomDigits(int count);
QString randomToken();

} // namespace quorvel::devserver
