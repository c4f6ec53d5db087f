#pragma once

#include <QDebug>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace quorvel::app {

struct Account;

// The roles and rights an account holds, in their fixed order; the
// enumerators are the wire names.
enum class UserScope {
    SUPER_ADMIN,
    COMPANY_ADMIN,
    SUB_MANAGE,
    SUB_VIEW,
    TECHNICIAN,
    ACCOUNT_MANAGE,
    SERVICES,
    SERVICES_MANAGE,
    SICK,
    SICK_MANAGE,
    PAYSLIP,
    PAYSLIP_MANAGE,
    HOLIDAY,
    HOLIDAY_MANAGE,
    BAE_MANAGE,
    DESKTOP,
};

inline constexpr int kUserScopeCount = 16;

// All scopes in index order.
const std::array<UserScope, kUserScopeCount> &allUserScopes();

// The wire name ("SUPER_ADMIN").
QString scopeName(UserScope scope);
// The diagnostic text form ("UserScope.SUPER_ADMIN").
QString scopeDebugText(UserScope scope);
// The German display label ("Super Admin").
QString scopeLabel(UserScope scope);

// The scope whose name equals the text exactly (case-sensitive); otherwise
// ArgumentError naming "name" with "No enum value with that name".
UserScope userScopeByName(const QString &name);
// As userScopeByName, but none instead of the error.
std::optional<UserScope> parseUserScope(const QString &name);

// The direct implications of a scope, in table order.
QList<UserScope> directImplications(UserScope scope);
// True when held is wanted or implies it, directly or through other scopes.
bool scopeImplies(UserScope held, UserScope wanted);

// Scope tests include implied scopes. Nothing implies DESKTOP.
bool hasScope(const QList<UserScope> &held, UserScope wanted);
bool hasScope(const Account &account, UserScope wanted);
// False for an empty list.
bool hasAnyScope(const Account &account, const QList<UserScope> &wanted);

} // namespace quorvel::app

QDebug operator<<(QDebug debug, quorvel::app::UserScope scope);
