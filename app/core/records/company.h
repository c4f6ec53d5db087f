#pragma once

#include "app/core/model/instant.h"

#include <QByteArray>
#include <QCborArray>
#include <QCborMap>
#include <QList>
#include <QString>

#include <optional>

namespace quorvel::app {

// A customer company of the portal with its feature switches and its link to
// a parent company.
struct Company {
    QString id;
    QString name;
    QString type = QStringLiteral("NORMAL"); // NORMAL or SUB_HOLDER
    bool subActive = false;                  // the link to the parent company is active
    QString subCompanyFrom;                  // id of the parent company of a sub-company
    bool provision = false;                  // provision figures shown to employees
    bool ranking = false;                    // ranking shown to employees
    bool payslip = false;                    // payslips offered to employees
    std::optional<Instant> created;

    friend bool operator==(const Company &, const Company &) = default;
};

// Throws TypeError or RangeError. `sub` (the ids of the sub-companies) must be
// a list when present; it is not kept.
Company companyFromJson(const QCborMap &json);
QList<Company> companiesFromJson(const QCborArray &json);
// A list whose elements may also be the JSON text of a company's object, as
// some backends deliver them.
QList<Company> companiesOrTextsFromJson(const QCborArray &json);
// The same, straight from the bytes of a body (app/core/model/json_body.h):
// one object, or a list. Also FormatError for text that is no JSON.
Company companyFromJsonBody(const QByteArray &body);
QList<Company> companiesFromJsonBody(const QByteArray &body);
QList<Company> companiesOrTextsFromJsonBody(const QByteArray &body);

} // namespace quorvel::app
