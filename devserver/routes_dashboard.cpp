/*
 * Computes the employee dashboard figures on the fly from the stored service entries. The first
 * route gives the caller's summed provision for the current and the previous calendar month. The
 * second gives a top-ten point ranking of the caller's company for the current month. Both sort
 * entries into months by the first day of their local creation date and use the same rule for
 * which entries count.
 */
#include "devserver/dev_scopes.h"
#include "devserver/route_support.h"
#include "devserver/routes.h"

#include <QHash>
#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace quorvel::devserver {

namespace {

QDate firstOfMonth(QDate day) {
    return QDate(day.year(), day.month(), 1);
}

// Only REJECTED entries are left out; every other status, including pending, counts toward
// provision and points.
bool counts(const DevServiceEntry &entry) {
    return entry.status != u"REJECTED";
}

// Ten points per counted entry of the month, five more for an express one.
qint64 points(const DevServiceEntry &entry) {
    return entry.express ? 15 : 10;
}

} // namespace

// The employee dashboard: the caller's provision of this month and the last,
// and the company's ranking of this month.
void registerDashboardRoutes(DevServer &server) {
    server.route("GET", QStringLiteral("/dashboard"), [&server](const DevRequest &request) {
        return asCaller(server, request, [&](DevAccount &caller) {
            const QDate month = firstOfMonth(server.data().today());
            const QDate lastMonth = month.addMonths(-1);
            // Provision that has not been set on an entry adds 0 through value_or.
            double current = 0;
            double last = 0;
            for (const DevServiceEntry &entry : server.data().business().services) {
                if (entry.accountId != caller.id || !counts(entry))
                    continue;
                const QDate created = firstOfMonth(localDate(entry.created));
                if (created == month)
                    current += entry.provision.value_or(0);
                else if (created == lastMonth)
                    last += entry.provision.value_or(0);
            }
            // Sums are rounded to cents, e.g. 23.456 becomes round(2345.6) = 2346 and then 23.46;
            // date is midnight of the month's first day in epoch milliseconds.
            return DevResponse::json(QJsonObject{
                {QStringLiteral("currentProvision"), std::round(current * 100) / 100},
                {QStringLiteral("lastProvision"), std::round(last * 100) / 100},
                {QStringLiteral("date"), month.startOfDay().toMSecsSinceEpoch()},
            });
        });
    });

    server.route("GET", QStringLiteral("/dashboard/rank"), [&server](const DevRequest &request) {
        return asCaller(server, request, [&](DevAccount &caller) {
            const QDate month = firstOfMonth(server.data().today());
            // Points are summed over every account first and filtered to the caller's company
            // afterwards.
            QHash<QString, qint64> byAccount;
            for (const DevServiceEntry &entry : server.data().business().services) {
                if (counts(entry) && firstOfMonth(localDate(entry.created)) == month)
                    byAccount[entry.accountId] += points(entry);
            }
            struct Rank {
                QString name;
                qint64 points;
            };
            QList<Rank> ranks;
            for (const DevAccount &account : server.data().accounts()) {
                // Accounts with no points this month are left off; the label is the first name, a
                // space, the first letter of the last name and a dot.
                if (account.companyId == caller.companyId && byAccount.value(account.id) > 0)
                    ranks.append({account.firstname + u' ' + account.lastname.left(1) + u'.',
                                  byAccount.value(account.id)});
            }
            // Stable sorting keeps accounts with equal points in account-list order, which decides
            // who makes the cut at ten.
            std::stable_sort(ranks.begin(), ranks.end(),
                             [](const Rank &a, const Rank &b) { return a.points > b.points; });
            QJsonArray list;
            for (qsizetype i = 0; i < ranks.size() && i < 10; ++i)
                list.append(QJsonObject{{QStringLiteral("name"), ranks.at(i).name},
                                        {QStringLiteral("points"), ranks.at(i).points}});
            return DevResponse::json(QJsonObject{{QStringLiteral("ranks"), list}});
        });
    });
}

} // namespace quorvel::devserver
