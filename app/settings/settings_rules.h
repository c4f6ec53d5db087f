#pragma once

#include "app/core/model/account.h"
#include "app/core/records/company.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace quorvel::app {

// Which parts of the settings screen an account sees. Scope tests include
// implied scopes; without an account only the system part shows.
struct SettingsSections {
    bool accountCard = false;
    bool companySection = false;  // COMPANY_ADMIN, SUB_VIEW, SUB_MANAGE or SUPER_ADMIN
    bool featureSwitches = false; // COMPANY_ADMIN (inside the company card)
    bool layoutSwitch = false;    // DESKTOP and TECHNICIAN
    friend bool operator==(const SettingsSections &, const SettingsSections &) = default;
};
SettingsSections settingsSectionsFor(const std::optional<Account> &account);

// The sub-company list is asked for only for SUB_VIEW, SUB_MANAGE or SUPER_ADMIN.
bool wantsSubCompanyList(const Account &account);

// The four forms of the sub-company card, in the order they are tried.
enum class SubCompanyCardForm {
    SubCompanyList, // the company is a SUB_HOLDER: its sub-companies
    ApproveJoin,    // a pending link to a parent company: "Sub‑Beitritt genehmigen"
    RequestButton,  // SUB_MANAGE: "Sub‑Company anfragen"
    NoOpenRequest,  // "Keine offene Sub‑Anfrage vorhanden."
};
SubCompanyCardForm subCompanyCardForm(const Company &company, const Account &account);
// Below the list of a SUB_HOLDER: the request button, for SUB_MANAGE only.
bool offersSubCompanyRequest(const Account &account);

// "Sub‑Holder" for exactly SUB_HOLDER, else "Normal".
QString companyTypeLabel(const QString &type);

// The first character of each name, empty names adding nothing.
QString accountInitials(const Account &account);

// "dd. MMMM yyyy" with German month names.
QString germanLongDate(const QDateTime &instant);

// The values of the account card's eight rows, in their order.
struct AccountRow {
    QString key; // object name suffix
    QString label;
    QString value;
};
QList<AccountRow> accountRows(const Account &account);

} // namespace quorvel::app
