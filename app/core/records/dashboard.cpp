#include "app/core/records/dashboard.h"

#include "app/core/model/errors.h"
#include "app/core/model/json.h"
#include "app/core/model/json_body.h"
#include "app/core/model/json_read.h"

#include <QDateTime>
#include <QLocale>

namespace quorvel::app {

namespace {

// The tree of a body that must be an object or null. A list, which a hostile
// or broken backend may send at any size, is refused as the tree would
// refuse it, without the tree: the bytes are only checked to be JSON.
QCborValue objectOrNullTree(const QByteArray &body) {
    qsizetype first = 0;
    while (first < body.size() && QByteArrayView(" \t\r\n").contains(body.at(first)))
        ++first;
    if (first < body.size() && body.at(first) == '[') {
        json::checkJsonText(body);
        json::requireMap(QCborValue(QCborArray()), json::bodyName());
    }
    return json::parse(body);
}

bool isNothing(const QCborValue &value) {
    return value.isNull() || value.isUndefined();
}

} // namespace

CompanyFeatureFlags companyFeatureFlagsFromJson(const QCborMap &json) {
    CompanyFeatureFlags flags;
    flags.payslip = json::optionalBool(json, QStringLiteral("payslip")).value_or(false);
    flags.provision = json::optionalBool(json, QStringLiteral("provision")).value_or(false);
    flags.ranking = json::optionalBool(json, QStringLiteral("ranking")).value_or(false);
    return flags;
}

RankingEntry rankingEntryFromJson(const QCborMap &json) {
    const QString pointsKey = QStringLiteral("points");
    const std::optional<qint64> points = json::optionalTruncatedNumber(json, pointsKey);
    if (!points)
        throw TypeError::unexpected(QStringLiteral("num"), QStringLiteral("Null"), pointsKey);
    RankingEntry entry;
    entry.name = json::optionalText(json, QStringLiteral("name")).value_or(QString(kUnknownRankingName));
    entry.points = *points;
    return entry;
}

QList<RankingEntry> rankingFromJson(const QCborArray &ranks) {
    QList<RankingEntry> entries;
    entries.reserve(ranks.size());
    for (const QCborValue &element : ranks)
        entries.append(rankingEntryFromJson(json::requireMap(element, QStringLiteral("ranks"))));
    return entries;
}

QString germanMonthName(qint64 millisecondsSinceEpoch) {
    static const QLocale german(QLocale::German, QLocale::Germany);
    const QDateTime instant = json::localDateTimeFromMillis(millisecondsSinceEpoch, QStringLiteral("date"));
    return german.toString(instant.date(), QStringLiteral("MMMM"));
}

ProvisionFigures provisionFiguresFromJson(const QCborMap &json) {
    ProvisionFigures figures;
    figures.currentProvision = json::optionalNumber(json, QStringLiteral("currentProvision")).value_or(0);
    figures.lastProvision = json::optionalNumber(json, QStringLiteral("lastProvision")).value_or(0);
    if (const std::optional<qint64> date = json::optionalInteger(json, QStringLiteral("date")))
        figures.monthName = germanMonthName(*date);
    return figures;
}

DashboardCompany dashboardCompanyFromJson(const QCborMap &json) {
    return DashboardCompany{companyFeatureFlagsFromJson(json), json};
}

DashboardFigures dashboardFiguresFromJson(const QCborMap &json) {
    return DashboardFigures{provisionFiguresFromJson(json), json};
}

DashboardRanking dashboardRankingFromJson(const QCborArray &ranks) {
    return DashboardRanking{rankingFromJson(ranks), ranks};
}

DashboardCompany dashboardCompanyFromJsonBody(const QByteArray &body) {
    return dashboardCompanyFromJson(json::requireMap(objectOrNullTree(body), json::bodyName()));
}

std::optional<DashboardFigures> dashboardFiguresFromJsonBody(const QByteArray &body) {
    const QCborValue tree = objectOrNullTree(body);
    if (isNothing(tree))
        return std::nullopt;
    return dashboardFiguresFromJson(json::requireMap(tree, json::bodyName()));
}

std::optional<DashboardRanking> dashboardRankingFromJsonBody(const QByteArray &body) {
    const QCborValue tree = objectOrNullTree(body);
    if (isNothing(tree))
        return std::nullopt;
    const QCborMap object = json::requireMap(tree, json::bodyName());
    const std::optional<QCborArray> ranks = json::optionalList(object, QStringLiteral("ranks"));
    if (!ranks)
        return std::nullopt;
    return dashboardRankingFromJson(*ranks);
}

} // namespace quorvel::app
