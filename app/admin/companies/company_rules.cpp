/*
 * Pure rules of the company page: the permission, the search filter, the counters, the display
 * texts, the name a create sends and the tile grid geometry. None of them keeps state; each result
 * comes only from the arguments.
 */
#include "app/admin/companies/company_rules.h"

#include "app/admin/common/admin_rules.h"
#include "app/core/model/user_scope.h"

#include <algorithm>

namespace quorvel::app::admin {

bool companyPagePermitted(const std::optional<Account> &signedIn) {
    return signedIn && hasScope(*signedIn, UserScope::SUPER_ADMIN);
}

QList<Company> filteredCompanies(const QList<Company> &companies, const QString &search) {
    const std::optional<QString> query = searchQuery(search);
    // searchQuery yields nothing for a blank search, and then the list is returned unchanged.
    if (!query)
        return companies;
    QList<Company> passed;
    for (const Company &company : companies) {
        if (anyTextMatches({company.name, company.id}, *query))
            passed.append(company);
    }
    return passed;
}

CompanyCounters companyCounters(const QList<Company> &companies) {
    CompanyCounters c;
    c.total = companies.size();
    for (const Company &company : companies) {
        // Each bool adds 0 or 1, so every counter counts the companies with that flag set; for
        // example, three companies of which two have provision give provision 2.
        c.subHolders += isSubHolder(company);
        c.subActive += company.subActive;
        c.provision += company.provision;
        c.ranking += company.ranking;
        c.payslip += company.payslip;
    }
    return c;
}

bool isSubHolder(const Company &company) {
    // Comparing the upper-cased type makes "sub_holder" and "Sub_Holder" count as sub-holders too.
    return company.type.toUpper() == u"SUB_HOLDER";
}

QString companyTypeLabel(const Company &company) {
    return isSubHolder(company) ? QStringLiteral("Sub‑Holder") : QStringLiteral("Normal");
}

QString companySubText(const Company &company) {
    return company.subActive ? QStringLiteral("Sub aktiv") : QStringLiteral("Sub inaktiv");
}

QString companyCreatedText(const Company &company) {
    const QString date = company.created
                             ? company.created->toLocalDateTime().toString(QStringLiteral("dd.MM.yyyy"))
                             : QStringLiteral("—");
    return u"Erstellt " + date;
}

QString companyCountText(qint64 total) {
    return QString::number(total) + u" Firmen im System";
}

std::optional<QString> companyNameToCreate(const QString &typed) {
    const QString name = typed.trimmed();
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

int companyGridColumns(qreal gridWidth) {
    // A width of exactly 1200 px still gives two columns.
    return gridWidth > 1200 ? 3 : 2;
}

QSizeF companyTileSize(qreal gridWidth, int columns) {
    // Example: a 1232 px grid in three columns gives (1232 − 2·16) / 3 = 400 px per tile and 400 /
    // 2.2 ≈ 181.8 px of height; a grid narrower than its gaps gives width 0 instead of a negative
    // width.
    const qreal width = std::max<qreal>(0, (gridWidth - kCompanyTileGap * (columns - 1)) / columns);
    return {width, width / 2.2};
}

} // namespace quorvel::app::admin
