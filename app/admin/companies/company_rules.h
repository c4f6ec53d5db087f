#pragma once

#include "app/core/model/account.h"
#include "app/core/records/company.h"

#include <QList>
#include <QSizeF>
#include <QString>

#include <optional>

namespace quorvel::app::admin {

// Only super administrators see the companies; the list is loaded all the same.
bool companyPagePermitted(const std::optional<Account> &signedIn);

// The companies whose lower-cased name or id contains the search (lower-cased
// as typed, blanks kept); a blank search keeps all. Order kept.
QList<Company> filteredCompanies(const QList<Company> &companies, const QString &search);

// The counters of the page, always over every loaded company.
struct CompanyCounters {
    qint64 total = 0;
    qint64 subHolders = 0;
    qint64 subActive = 0;
    qint64 provision = 0;
    qint64 ranking = 0;
    qint64 payslip = 0;
    friend bool operator==(const CompanyCounters &, const CompanyCounters &) = default;
};
CompanyCounters companyCounters(const QList<Company> &companies);

bool isSubHolder(const Company &company);           // the type in any letter case
QString companyTypeLabel(const Company &company);   // "Sub‑Holder" or "Normal"
QString companySubText(const Company &company);     // "Sub aktiv" or "Sub inaktiv"
QString companyCreatedText(const Company &company); // "Erstellt dd.MM.yyyy", "Erstellt —"
QString companyCountText(qint64 total);             // "N Firmen im System"

// The name that a create sends: the typed text without surrounding blanks;
// none when nothing is left.
std::optional<QString> companyNameToCreate(const QString &typed);

// The tile grid of wide windows: three columns when the grid is wider than
// 1200 px, two otherwise; 16 px between tiles; each tile 2.2 times as wide
// as it is high.
inline constexpr qreal kCompanyTileGap = 16;
int companyGridColumns(qreal gridWidth);
QSizeF companyTileSize(qreal gridWidth, int columns);

} // namespace quorvel::app::admin
