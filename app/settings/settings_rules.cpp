/*
 * Turns an account and a company into display decisions and rows for the settings screen: which
 * sections show, which sub-company card form applies, and the label texts. Every rule is a check
 * of the account's scopes or the company's fields, with no stored state.
 */
#include "app/settings/settings_rules.h"

#include "app/core/vocabulary/account_text.h"
#include "toolkit/core/locale.h"

namespace quorvel::app {

SettingsSections settingsSectionsFor(const std::optional<Account> &account) {
    SettingsSections sections;
    // Without an account the sections are returned as default-constructed.
    if (!account)
        return sections;
    using enum UserScope;
    sections.accountCard = true;
    // For example, COMPANY_ADMIN alone shows the section with switches, while SUB_VIEW alone shows
    // it without them.
    sections.companySection = hasAnyScope(*account, {COMPANY_ADMIN, SUB_VIEW, SUB_MANAGE, SUPER_ADMIN});
    sections.featureSwitches = sections.companySection && hasScope(*account, COMPANY_ADMIN);
    // The layout switch needs both scopes; DESKTOP alone is not enough.
    sections.layoutSwitch = hasScope(*account, DESKTOP) && hasScope(*account, TECHNICIAN);
    return sections;
}

bool wantsSubCompanyList(const Account &account) {
    using enum UserScope;
    return hasAnyScope(account, {SUB_VIEW, SUB_MANAGE, SUPER_ADMIN});
}

SubCompanyCardForm subCompanyCardForm(const Company &company, const Account &account) {
    // The order of checks matters: a SUB_HOLDER company gets the list even when it is itself
    // linked to a holder.
    if (company.type == QLatin1String("SUB_HOLDER"))
        return SubCompanyCardForm::SubCompanyList;
    // Linked but not yet active wins over the SUB_MANAGE request button.
    if (!company.subCompanyFrom.isEmpty() && !company.subActive)
        return SubCompanyCardForm::ApproveJoin;
    if (hasScope(account, UserScope::SUB_MANAGE))
        return SubCompanyCardForm::RequestButton;
    return SubCompanyCardForm::NoOpenRequest;
}

bool offersSubCompanyRequest(const Account &account) {
    return hasScope(account, UserScope::SUB_MANAGE);
}

QString companyTypeLabel(const QString &type) {
    // The non-breaking hyphen keeps "Sub-Holder" on one line; every other type reads "Normal".
    return type == QLatin1String("SUB_HOLDER") ? QStringLiteral("Sub\u2011Holder") : QStringLiteral("Normal");
}

QString accountInitials(const Account &account) {
    // An empty name contributes nothing, so initials may have one character or none.
    return account.firstname.left(1) + account.lastname.left(1);
}

QString germanLongDate(const QDateTime &instant) {
    return toolkit::germanLocale().toString(instant.date(), QStringLiteral("dd. MMMM yyyy"));
}

// The company row shows the id, or the fallback text when there is none; a missing onboard instant
// shows a dash.
QList<AccountRow> accountRows(const Account &account) {
    return {
        {QStringLiteral("emailStatus"), QStringLiteral("E-Mail Status"),
         account.verified ? QStringLiteral("Verifiziert") : QStringLiteral("Ausstehend")},
        {QStringLiteral("userId"), QStringLiteral("Nutzer ID"), account.id},
        {QStringLiteral("company"), QStringLiteral("Unternehmen"),
         account.companyId.value_or(QStringLiteral("Privat / Keine"))},
        {QStringLiteral("holidayDays"), QStringLiteral("Urlaubstage"), QString::number(account.holidayDays)},
        {QStringLiteral("bae"), QStringLiteral("BAE"), QString::number(account.bae)},
        {QStringLiteral("workingDays"), QStringLiteral("Arbeitstage"), weekdayMaskText(account.workingDays)},
        {QStringLiteral("onboard"), QStringLiteral("Ramp-Up Start"),
         account.onboard ? germanLongDate(*account.onboard) : QStringLiteral("—")},
        {QStringLiteral("created"), QStringLiteral("Registriert am"), germanLongDate(account.created)},
    };
}

} // namespace quorvel::app
