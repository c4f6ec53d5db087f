#pragma once

// The backend's business data beyond the accounts: companies, absences,
// payslips, service entries, the calendar and the service catalogue, each
// with its wire form as the routes send it.

#include <QDate>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel::devserver {

struct DevCompany {
    QString id;
    QString name;
    QString type = QStringLiteral("NORMAL"); // NORMAL or SUB_HOLDER
    bool subActive = false;
    QString subCompanyFrom; // the parent company of a sub-company
    bool provision = false;
    bool ranking = false;
    bool payslip = false;
    std::optional<qint64> created;
    // GET /admin/company sends this company as the JSON text of its object,
    // as the real backend does for some of its entries.
    bool listedAsJsonText = false;

    QJsonObject toJson(const QStringList &subCompanyIds) const;
};

struct DevSickNote {
    QString id;
    QString accountId;
    qint64 start = 0;
    qint64 end = 0;
    QString status = QStringLiteral("NEW");
    QString inlineImage; // a data URI sent as it is
    QString imageKey;    // a stored certificate, sent as a pre-signed download URL
    int seedImage = -1;  // >= 0: a sample certificate that the server draws on first use

    // `image` is the reference to send, or empty for none.
    QJsonObject toJson(const QString &image) const;
};

struct DevVacation {
    QString id;
    QString accountId;
    qint64 start = 0;
    qint64 end = 0;
    qint64 duration = 0;                     // Monday-to-Friday days
    QString type = QStringLiteral("NORMAL"); // NORMAL, SPECIAL, UNPAID
    QString status = QStringLiteral("NEW");  // NEW, PENDING, APPROVED, REJECTED

    // With the owner's names, as the backend joins them in.
    QJsonObject toJson(const QString &firstname, const QString &lastname) const;
};

struct DevPayslip {
    QString id;
    QString accountId;
    QString companyId;
    qint64 date = 0;
    double netAmount = 0;
    QString fileName;      // empty: the key is left out
    QString fileKey;       // empty: no document yet
    bool seedFile = false; // the server writes the sample document on first use

    QJsonObject toAdminJson() const;    // GET /payslip/admin
    QJsonObject toEmployeeJson() const; // GET /payslip
};

struct DevServiceEntry {
    QString id;
    QString accountId;
    QString taskId;
    QString type;
    QString serial;
    QString note;
    bool express = false;
    qint64 created = 0;
    QString status = QStringLiteral("PENDING"); // PENDING, APPROVED, REJECTED
    std::optional<double> provision;
    // Set only on entries whose account is gone: they stay the company's.
    std::optional<QString> companyId;

    QJsonObject toJson() const;
};

struct DevCalendarEntry {
    QString id;
    QString companyId;
    qint64 start = 0;
    qint64 end = 0;
    QString type = QStringLiteral("GENERAL");
    QString title;
    std::optional<qint64> bae;

    QJsonObject toJson() const;
};

struct DevCatalogItem {
    QString name;
    QString type;
    QString category;
    QString icon;     // empty: the key is left out
    double provision; // what an entry of this type earns; not on the wire

    QJsonObject toJson() const;
};

struct BusinessData {
    QList<DevCompany> companies;
    QList<DevSickNote> sickNotes;
    QList<DevVacation> vacations;
    QList<DevPayslip> payslips;
    QList<DevServiceEntry> services;
    QList<DevCalendarEntry> calendar; // entries of their own; absences are added when listed
    QList<DevCatalogItem> hardware;
    QList<DevCatalogItem> serviceItems;

    DevCompany *companyById(const QString &id);
    DevSickNote *sickNoteById(const QString &id);
    DevVacation *vacationById(const QString &id);
    DevPayslip *payslipById(const QString &id);
    DevServiceEntry *serviceById(const QString &id);
    const DevCatalogItem *catalogItem(const QString &type) const;

    // A fresh id of the kind's form ("5c000000-0000-4000-8000-00000000002a"),
    // numbered per kind from 1.
    QString newId(quint32 kind);
    QHash<quint32, quint64> lastSerial;
};

// Id kinds: the first group of an id says what it names.
namespace id_kind {
inline constexpr quint32 kCompany = 0xc0000000;
inline constexpr quint32 kSickNote = 0x5c000000;
inline constexpr quint32 kVacation = 0x7a000000;
inline constexpr quint32 kPayslip = 0x9a000000;
inline constexpr quint32 kService = 0x5e000000;
inline constexpr quint32 kCalendar = 0xca000000;
} // namespace id_kind

QString makeId(quint32 kind, quint64 serial);

// The Monday-to-Friday days from `first` through `last` (a vacation's duration).
qint64 mondayToFriday(QDate first, QDate last);

} // namespace quorvel::devserver
