/*
 * Reads Company records either from a CBOR tree or straight from body bytes, with both paths
 * building the record in make from fields indexed by one key table. Tree reads fill the fields
 * through TreeFields; body reads receive the fields the body reader found, together with a text
 * pool. The variants that accept texts also take list elements that are the JSON text of a company
 * object, decoding each and reading it as a tree.
 */
#include "app/core/records/company.h"

#include "app/core/model/json_body.h"
#include "app/core/records/json_read.h"

namespace quorvel::app {

namespace {

enum Key { Id, Name, Type, SubActive, SubCompanyFrom, Provision, Ranking, Payslip, Created, Sub, kKeyCount };

// Must follow the order of Key, since make indexes the fields by Key.
constexpr json::BodyKey kKeys[kKeyCount] = {
    {"id"},        {"name"},    {"type"},    {"subActive"}, {"subCompanyFrom"},
    {"provision"}, {"ranking"}, {"payslip"}, {"created"},   {"sub"}};
constexpr json::KeyTable kTable{kKeys, kKeyCount};

// `pool` is null on the tree path; only type and subCompanyFrom are read through it.
Company make(const json::Field *f, json::TextPool *pool) {
    Company company;
    // Only id is required: an absent name or subCompanyFrom becomes empty and absent flags false.
    company.id = json::requiredText(f[Id], QLatin1String("id"));
    company.name = json::optionalText(f[Name], QLatin1String("name")).value_or(QString());
    if (std::optional<QString> type = json::optionalText(f[Type], QLatin1String("type"), pool))
        company.type = std::move(*type);
    company.subActive = json::optionalBool(f[SubActive], QLatin1String("subActive")).value_or(false);
    company.subCompanyFrom =
        json::optionalText(f[SubCompanyFrom], QLatin1String("subCompanyFrom"), pool).value_or(QString());
    company.provision = json::optionalBool(f[Provision], QLatin1String("provision")).value_or(false);
    company.ranking = json::optionalBool(f[Ranking], QLatin1String("ranking")).value_or(false);
    company.payslip = json::optionalBool(f[Payslip], QLatin1String("payslip")).value_or(false);
    company.created = records::optionalInstant(f[Created], QLatin1String("created"));
    // Every element of `sub` has a text form, so only the list itself can be wrong.
    json::checkOptionalList(f[Sub], QLatin1String("sub"));
    return company;
}

// Some backends deliver a company as the JSON text of its object.
Company companyFromTextOrObject(const QCborValue &element) {
    if (element.isString()) {
        // Text that is no JSON throws from parse; JSON that is not an object throws through
        // requireMap as "list element".
        const QCborValue decoded = json::parse(QStringView(element.toString()));
        return companyFromJson(json::requireMap(decoded, QStringLiteral("list element")));
    }
    return companyFromJson(json::requireMap(element, QStringLiteral("list element")));
}

} // namespace

Company companyFromJson(const QCborMap &json) {
    const records::TreeFields<kKeyCount> tree(json, kTable);
    return make(tree.fields, nullptr);
}

QList<Company> companiesFromJson(const QCborArray &json) {
    return records::readList(json, companyFromJson);
}

QList<Company> companiesOrTextsFromJson(const QCborArray &json) {
    QList<Company> companies;
    companies.reserve(json.size());
    for (const QCborValue &element : json)
        companies.append(companyFromTextOrObject(element));
    return companies;
}

Company companyFromJsonBody(const QByteArray &body) {
    return json::recordFromBody(body, kTable, make, companyFromJson);
}

QList<Company> companiesFromJsonBody(const QByteArray &body) {
    return json::recordsFromBody(body, kTable, make, companiesFromJson);
}

QList<Company> companiesOrTextsFromJsonBody(const QByteArray &body) {
    // When fromBytes gives no result, the body is parsed into a tree and read by
    // companiesOrTextsFromJson below.
    std::optional<QList<Company>> read = json::fromBytes(body, [&body]() {
        struct Sink final : json::BodySink {
            QList<Company> companies;
            json::TextPool pool;
            void reserve(qsizetype count) override { companies.reserve(count); }
            void object(json::Field *fields) override { companies.append(make(fields, &pool)); }
            void text(const QString &text) override {
                // A text element is decoded on the tree path and does not use the pool.
                companies.append(companyFromTextOrObject(QCborValue(text)));
            }
        } sink;
        // BodyShape::List makes the reader expect a list body.
        json::readBody(body, kTable, json::BodyShape::List, sink);
        return std::move(sink.companies);
    });
    if (read)
        return std::move(*read);
    return companiesOrTextsFromJson(json::requireList(json::parse(body), json::bodyName()));
}

} // namespace quorvel::app
