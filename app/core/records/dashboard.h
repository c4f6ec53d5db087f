#pragma once

#include <QByteArray>
#include <QCborArray>
#include <QCborMap>
#include <QLatin1String>
#include <QList>
#include <QString>

#include <optional>

// The employee dashboard's three reads (GET /company, /dashboard,
// /dashboard/rank) as records, each with its copy form: the value the
// dashboard keeps a copy of, exactly as received.
namespace quorvel::app {

// Which features the company has switched on.
struct CompanyFeatureFlags {
    bool payslip = false;
    bool provision = false;
    bool ranking = false;

    friend bool operator==(const CompanyFeatureFlags &, const CompanyFeatureFlags &) = default;
};

// Reads `payslip`, `provision` and `ranking`; absent or null is false, any
// other value that is no boolean throws TypeError.
CompanyFeatureFlags companyFeatureFlagsFromJson(const QCborMap &json);

struct RankingEntry {
    QString name;
    qint64 points = 0;

    friend bool operator==(const RankingEntry &, const RankingEntry &) = default;
};

inline constexpr QLatin1String kUnknownRankingName("Unbekannt");

// `name` absent or null gives "Unbekannt"; `points` must be a number (a
// fraction is dropped toward zero); absent points throw TypeError.
RankingEntry rankingEntryFromJson(const QCborMap &json);
// One entry per element, in order; an element that is no object, or cannot be
// read, throws (the whole list is unreadable).
QList<RankingEntry> rankingFromJson(const QCborArray &ranks);

// The full German month name ("März") of an instant in milliseconds since the
// epoch, read as local time.
QString germanMonthName(qint64 millisecondsSinceEpoch);

// The figures of a /dashboard object. Absent or null numbers are 0; an absent
// or null `date` leaves the month as it was (none). Throws TypeError for a
// value of the wrong kind, before anything is taken over.
struct ProvisionFigures {
    double currentProvision = 0;
    double lastProvision = 0;
    std::optional<QString> monthName;
};
ProvisionFigures provisionFiguresFromJson(const QCborMap &json);

// GET /company as the dashboard reads it: its switches, and the whole object
// for company_settings.
struct DashboardCompany {
    CompanyFeatureFlags flags;
    QCborMap copy;
};
DashboardCompany dashboardCompanyFromJson(const QCborMap &json);

// GET /dashboard: its figures, and the whole object for dashboard_cache.
struct DashboardFigures {
    ProvisionFigures figures;
    QCborMap copy;
};
DashboardFigures dashboardFiguresFromJson(const QCborMap &json);

// A part of a JSON text that shares the bytes it lies in, so that a large
// part is not held twice.
class JsonTextPart {
public:
    JsonTextPart() = default;
    explicit JsonTextPart(QByteArray whole);
    JsonTextPart(QByteArray bytes, qsizetype from, qsizetype size)
        : m_bytes(std::move(bytes))
        , m_from(from)
        , m_size(size) {}

    QByteArray text() const;

private:
    QByteArray m_bytes;
    qsizetype m_from = 0;
    qsizetype m_size = 0;
};

// GET /dashboard/rank: the entries of its `ranks`, and that list's JSON text
// for rank_cache (as the body holds it).
struct DashboardRanking {
    QList<RankingEntry> ranking;
    JsonTextPart copy;
};
DashboardRanking dashboardRankingFromJson(const QCborArray &ranks);

// The bodies. A body of another kind throws TypeError (a list is refused
// before any tree is built); one that is no JSON FormatError.
// The object of GET /company.
DashboardCompany dashboardCompanyFromJsonBody(const QByteArray &body);
// The object of GET /dashboard; none for null (nothing to apply, nothing to store).
std::optional<DashboardFigures> dashboardFiguresFromJsonBody(const QByteArray &body);
// The object of GET /dashboard/rank; none for null or when its `ranks` is
// absent or null. TypeError when `ranks` is no list. Read straight from the
// bytes, its copy a part of the body.
std::optional<DashboardRanking> dashboardRankingFromJsonBody(const QByteArray &body);

} // namespace quorvel::app
