#include "app/core/records/company.h"

#include "app/core/records/json_read.h"

namespace quorvel::app {

Company companyFromJson(const QCborMap &json) {
    const records::Fields fields(json);
    Company company;
    company.id = fields.requiredText(QLatin1String("id"));
    company.name = fields.optionalText(QLatin1String("name")).value_or(QString());
    if (std::optional<QString> type = fields.optionalText(QLatin1String("type")))
        company.type = std::move(*type);
    company.subActive = fields.optionalBool(QLatin1String("subActive")).value_or(false);
    company.subCompanyFrom = fields.optionalText(QLatin1String("subCompanyFrom")).value_or(QString());
    company.provision = fields.optionalBool(QLatin1String("provision")).value_or(false);
    company.ranking = fields.optionalBool(QLatin1String("ranking")).value_or(false);
    company.payslip = fields.optionalBool(QLatin1String("payslip")).value_or(false);
    company.created = fields.optionalInstant(QLatin1String("created"));
    // Every element of `sub` has a text form, so only the list itself can be wrong.
    fields.optionalList(QLatin1String("sub"));
    return company;
}

QList<Company> companiesFromJson(const QCborArray &json) {
    return records::readList(json, companyFromJson);
}

} // namespace quorvel::app
