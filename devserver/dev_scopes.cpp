/*
 * Decides whether an account holds a scope, either directly or through a fixed implication table.
 * It walks the held scopes breadth first and expands each one through that table.
 */
#include "devserver/dev_scopes.h"

#include <QHash>
#include <QSet>

namespace quorvel::devserver {

namespace {

// Built once, on the first call, as a function-local static. Each key lists the scopes it grants
// directly, and a granted scope can grant more in turn: SUB_MANAGE lists SUB_VIEW, which lists
// TECHNICIAN again.
const QHash<QString, QStringList> &implications() {
    static const QHash<QString, QStringList> table = [] {
        const QStringList plain = {QStringLiteral("SERVICES"), QStringLiteral("SICK"),
                                   QStringLiteral("HOLIDAY"), QStringLiteral("PAYSLIP")};
        const QStringList manage = {QStringLiteral("ACCOUNT_MANAGE"), QStringLiteral("SERVICES_MANAGE"),
                                    QStringLiteral("SICK_MANAGE"),    QStringLiteral("PAYSLIP_MANAGE"),
                                    QStringLiteral("HOLIDAY_MANAGE"), QStringLiteral("BAE_MANAGE")};
        QHash<QString, QStringList> t;
        t.insert(QStringLiteral("TECHNICIAN"), plain);
        t.insert(QStringLiteral("SUB_VIEW"), QStringList{QStringLiteral("TECHNICIAN")} + plain);
        t.insert(QStringLiteral("SUB_MANAGE"),
                 QStringList{QStringLiteral("SUB_VIEW"), QStringLiteral("TECHNICIAN")} + plain);
        t.insert(QStringLiteral("COMPANY_ADMIN"), manage + QStringList{QStringLiteral("TECHNICIAN")} + plain);
        t.insert(QStringLiteral("SUPER_ADMIN"),
                 QStringList{QStringLiteral("COMPANY_ADMIN"), QStringLiteral("SUB_MANAGE"),
                             QStringLiteral("SUB_VIEW"), QStringLiteral("TECHNICIAN")} +
                     manage + plain);
        return t;
    }();
    return table;
}

} // namespace

bool devHasScope(const DevAccount &account, const QString &scope) {
    // Lets each scope expand only once, even when the walk reaches it by several routes.
    // TECHNICIAN, for example, comes from SUPER_ADMIN directly and again through COMPANY_ADMIN.
    QSet<QString> seen;
    QStringList queue = account.scopes;
    while (!queue.isEmpty()) {
        const QString held = queue.takeFirst();
        // Compared before the seen check, so a repeat still matches. For example, an account
        // holding only SUB_VIEW asks for SICK: SUB_VIEW expands to TECHNICIAN and the plain
        // scopes, and SICK is found on that level.
        if (held == scope)
            return true;
        if (seen.contains(held))
            continue;
        seen.insert(held);
        // A scope that is not a key in the table, such as SICK, adds nothing to the queue.
        queue.append(implications().value(held));
    }
    return false;
}

bool devHasAnyScope(const DevAccount &account, const QStringList &scopes) {
    // Each scope runs its own walk, and the first hit stops the loop. An empty list gives false.
    for (const QString &scope : scopes) {
        if (devHasScope(account, scope))
            return true;
    }
    return false;
}

} // namespace quorvel::devserver
