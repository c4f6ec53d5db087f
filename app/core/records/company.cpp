#include "app/core/records/company.h"

#include "app/core/records/json_read.h"

namespace quorvel::app {

Company companyFromJson(const QCborMap &json)
{
    Company company;
    company.id = json::requireText(json, QStringLiteral("id"));
    company.name = json::optionalText(json, QStringLiteral("name")).value_or(QString());
    if (std::optional<QString> type = json::optionalText(json, QStringLiteral("type")))
        company.type = std::move(*type);
    company.subActive = json::optionalBool(json, QStringLiteral("subActive")).value_or(false);
    company.subCompanyFrom = json::optionalText(json, QStringLiteral("subCompanyFrom")).value_or(QString());
    company.provision = json::optionalBool(json, QStringLiteral("provision")).value_or(false);
    company.ranking = json::optionalBool(json, QStringLiteral("ranking")).value_or(false);
    company.payslip = json::optionalBool(json, QStringLiteral("payslip")).value_or(false);
    company.created = records::optionalInstant(json, QStringLiteral("created"));
    // Every element of `sub` has a text form, so only the list itself can be wrong.
    json::optionalList(json, QStringLiteral("sub"));
    return company;
}

QList<Company> companiesFromJson(const QCborArray &json)
{
    return records::readList(json, companyFromJson);
}

} // namespace quorvel::app
