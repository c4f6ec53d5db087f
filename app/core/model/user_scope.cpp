/*
 * Maps each UserScope to its wire name and German label through a table indexed by the
 * enumerator's integer value, and answers scope tests through an implication graph.
 * directImplications gives each scope's outgoing edges, scopeImplies walks them breadth first, and
 * hasScope and hasAnyScope apply that walk to a list or to an account's scopes. Name parsing walks
 * allUserScopes and compares each table name exactly.
 */
#include "app/core/model/user_scope.h"

#include "app/core/model/account.h"
#include "app/core/model/errors.h"

#include <QQueue>

namespace quorvel::app {

namespace {

struct ScopeInfo {
    const char *name;
    const char16_t *label;
};

// Rows must follow the enumerator order, because info indexes this array by the scope's integer
// value; a row out of place would give another scope's name and label.
constexpr std::array<ScopeInfo, kUserScopeCount> kScopes{{
    {"SUPER_ADMIN", u"Super Admin"},
    {"COMPANY_ADMIN", u"Admin"},
    {"SUB_MANAGE", u"Sub-Admin"},
    {"SUB_VIEW", u"Sub-View"},
    {"TECHNICIAN", u"Techniker"},
    {"ACCOUNT_MANAGE", u"Accounts"},
    {"SERVICES", u"Services"},
    {"SERVICES_MANAGE", u"Service Admin"},
    {"SICK", u"Krankmeldung"},
    {"SICK_MANAGE", u"Krank Admin"},
    {"PAYSLIP", u"Abrechnung"},
    {"PAYSLIP_MANAGE", u"Abrechnung Admin"},
    {"HOLIDAY", u"Urlaub"},
    {"HOLIDAY_MANAGE", u"Urlaub Admin"},
    {"BAE_MANAGE", u"BAE Admin"},
    {"DESKTOP", u"Desktop"},
}};

// There is no bounds check, so the scope must be one of the declared enumerators.
const ScopeInfo &info(UserScope scope) {
    return kScopes[std::size_t(scope)];
}

} // namespace

const std::array<UserScope, kUserScopeCount> &allUserScopes() {
    // Built once, on the first call. UserScope(i) relies on the enumerators being numbered 0 to
    // kUserScopeCount - 1 with no gaps.
    static const std::array<UserScope, kUserScopeCount> all = [] {
        std::array<UserScope, kUserScopeCount> scopes{};
        for (int i = 0; i < kUserScopeCount; ++i)
            scopes[std::size_t(i)] = UserScope(i);
        return scopes;
    }();
    return all;
}

QString scopeName(UserScope scope) {
    return QString::fromLatin1(info(scope).name);
}

QString scopeDebugText(UserScope scope) {
    return QStringLiteral("UserScope.") + scopeName(scope);
}

QString scopeLabel(UserScope scope) {
    return QString::fromUtf16(info(scope).label);
}

// Linear search and case-sensitive: "SUPER_ADMIN" gives SUPER_ADMIN, while "super_admin" gives
// none.
std::optional<UserScope> parseUserScope(const QString &name) {
    for (UserScope scope : allUserScopes()) {
        if (name == QLatin1String(info(scope).name))
            return scope;
    }
    return std::nullopt;
}

UserScope userScopeByName(const QString &name) {
    if (const auto scope = parseUserScope(name))
        return *scope;
    throw ArgumentError(QStringLiteral("name"), QStringLiteral("No enum value with that name"), name);
}

// The graph's edges. Scopes that fall to the default case, such as DESKTOP, SICK or
// PAYSLIP_MANAGE, imply nothing beyond themselves.
QList<UserScope> directImplications(UserScope scope) {
    using enum UserScope;
    switch (scope) {
    case SUPER_ADMIN:
        return {COMPANY_ADMIN,  SUB_MANAGE,      SUB_VIEW,       TECHNICIAN,  ACCOUNT_MANAGE,
                SERVICES,       SERVICES_MANAGE, SICK,           SICK_MANAGE, PAYSLIP,
                PAYSLIP_MANAGE, HOLIDAY,         HOLIDAY_MANAGE, BAE_MANAGE};
    case COMPANY_ADMIN:
        return {SICK_MANAGE, HOLIDAY_MANAGE, ACCOUNT_MANAGE, SERVICES_MANAGE, PAYSLIP_MANAGE, BAE_MANAGE,
                TECHNICIAN,  SERVICES,       SICK,           HOLIDAY,         PAYSLIP};
    case SUB_MANAGE:
        return {SUB_VIEW, TECHNICIAN, SERVICES, SICK, HOLIDAY, PAYSLIP};
    case SUB_VIEW:
        return {TECHNICIAN, SERVICES, SICK, HOLIDAY, PAYSLIP};
    case TECHNICIAN:
        return {SERVICES, SICK, HOLIDAY, PAYSLIP};
    default:
        return {};
    }
}

// Breadth-first walk from held. Example: held COMPANY_ADMIN, wanted SUB_VIEW. SUB_VIEW is missing
// from COMPANY_ADMIN's list, and TECHNICIAN, the only entry with edges of its own, leads only to
// SERVICES, SICK, HOLIDAY and PAYSLIP, so the result is false.
bool scopeImplies(UserScope held, UserScope wanted) {
    if (held == wanted)
        return true;
    QQueue<UserScope> queue;
    queue.enqueue(held);
    std::array<bool, kUserScopeCount> visited{};
    while (!queue.isEmpty()) {
        const UserScope current = queue.dequeue();
        // A scope can be queued more than once; SUPER_ADMIN, for example, reaches TECHNICIAN
        // directly and again through SUB_MANAGE. This check expands each scope only once, which
        // also ends the walk on a cycle.
        if (visited[std::size_t(current)])
            continue;
        visited[std::size_t(current)] = true;
        for (UserScope implied : directImplications(current)) {
            if (implied == wanted)
                return true;
            queue.enqueue(implied);
        }
    }
    return false;
}

// The contains test is a quick path, and the loop then covers implied scopes. An empty list gives
// false.
bool hasScope(const QList<UserScope> &held, UserScope wanted) {
    if (held.contains(wanted))
        return true;
    for (UserScope scope : held) {
        if (scopeImplies(scope, wanted))
            return true;
    }
    return false;
}

bool hasScope(const Account &account, UserScope wanted) {
    return hasScope(account.scopes, wanted);
}

// Stops at the first wanted scope the account holds or implies.
bool hasAnyScope(const Account &account, const QList<UserScope> &wanted) {
    for (UserScope scope : wanted) {
        if (hasScope(account, scope))
            return true;
    }
    return false;
}

} // namespace quorvel::app

QDebug operator<<(QDebug debug, quorvel::app::UserScope scope) {
    // The saver restores the stream's quoting and spacing on return, so noquote and nospace do not
    // carry over to later output.
    QDebugStateSaver saver(debug);
    debug.noquote().nospace() << quorvel::app::scopeDebugText(scope);
    return debug;
}
