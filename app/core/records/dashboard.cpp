/*
 * Reads the employee dashboard's company flags, provision figures and ranking, each record keeping
 * its source map or list text beside the decoded values. Company and figures bodies are parsed
 * into a tree, where a body starting with a list is refused before any tree is built; figures and
 * ranking treat a null body as no result. The ranking is first read straight from the bytes
 * through RankingSink, which keeps the raw text of the ranks list as a JsonTextPart sharing the
 * body where it can, and falls back to the tree when fromBytes gives nothing.
 */
#include "app/core/records/dashboard.h"

#include "app/core/model/errors.h"
#include "app/core/model/json.h"
#include "app/core/model/json_body.h"
#include "app/core/model/json_read.h"
#include "app/core/records/json_read.h"

#include <QDateTime>
#include <QLocale>

namespace quorvel::app {

namespace {

// The tree of a body that must be an object or null. A list, which a hostile
// or broken backend may send at any size, is refused as the tree would
// refuse it, without the tree: the bytes are only checked to be JSON.
QCborValue objectOrNullTree(const QByteArray &body) {
    qsizetype first = 0;
    // Skips JSON whitespace to find the first significant byte.
    while (first < body.size() && QByteArrayView(" \t\r\n").contains(body.at(first)))
        ++first;
    if (first < body.size() && body.at(first) == '[') {
        // Invalid text such as " [1," still fails as a format error here; valid text such as "
        // [1]" then gets the type error requireMap gives any list, without building the list.
        json::checkJsonText(body);
        json::requireMap(QCborValue(QCborArray()), json::bodyName());
    }
    return json::parse(body);
}

bool isNothing(const QCborValue &value) {
    return value.isNull() || value.isUndefined();
}

// The keys of /dashboard/rank and of its entries.
enum RankKey { Ranks, Name, Points, kRankKeyCount };
// The ranks key holds records whose fields start at Name and span two keys; kRankTable covers only
// the first Name keys, that is ranks alone, and kEntryTable the two entry keys.
constexpr json::BodyKey kRankKeys[kRankKeyCount] = {
    {"ranks", json::BodyKey::Content::Records, Name, 2},
    {"name"},
    {"points"},
};
constexpr json::KeyTable kRankTable{kRankKeys, Name};
// An entry alone, as a tree object is read.
constexpr json::KeyTable kEntryTable{std::span(kRankKeys).subspan(Name), kRankKeyCount - Name};

// The fields start at the entry's first key.
RankingEntry rankingEntryOf(const json::Field *fields) {
    const QLatin1String pointsKey("points");
    // Fields are relative to Name, so points is at index Points - Name, which is 1.
    const std::optional<qint64> points = json::optionalTruncated(fields[Points - Name], pointsKey);
    if (!points)
        throw TypeError::unexpected(QStringLiteral("num"), QStringLiteral("Null"), QString(pointsKey));
    RankingEntry entry;
    entry.name = json::optionalText(fields[0], QLatin1String("name")).value_or(QString(kUnknownRankingName));
    entry.points = *points;
    return entry;
}

// Reads the entries of the last `ranks` (the tree keeps a repeated key's
// last value); throws where the tree must decide (an element that is no object).
struct RankingSink final : json::BodySink {
    const QByteArray &body;
    std::optional<DashboardRanking> ranking;
    QList<RankingEntry> entries;
    std::exception_ptr failure; // of the latest list's entries
    explicit RankingSink(const QByteArray &bytes)
        : body(bytes) {}

    void list(int, qsizetype count) override {
        // Each new ranks list drops the previous list's entries and failure, so a repeated key
        // leaves only the last list, as the tree does.
        entries.clear();
        entries.reserve(count);
        failure = nullptr;
    }
    void element(int, json::Field *fields) override {
        // After the first failing element the rest are skipped; the failure is rethrown only if
        // the object ends with ranks present.
        if (failure)
            return;
        try {
            entries.append(rankingEntryOf(fields));
        } catch (...) {
            failure = std::current_exception();
        }
    }
    void object(json::Field *fields) override {
        const json::Field &ranks = fields[Ranks];
        // A ranks value that is not a list throws; absent ranks leave `ranking` empty, which
        // becomes no ranking.
        json::checkOptionalList(ranks, QLatin1String("ranks"));
        if (!ranks.present())
            return;
        if (failure)
            std::rethrow_exception(failure);
        ranking = DashboardRanking{std::move(entries), copyOf(ranks.listText())};
    }
    // Shares the body where the list lies in it (not in a copy the reader made).
    JsonTextPart copyOf(std::string_view text) const {
        const auto at = reinterpret_cast<quintptr>(text.data());
        const auto start = reinterpret_cast<quintptr>(body.constData());
        // Example: a 100-byte body at address S and a 20-byte text at S+10 give JsonTextPart(body,
        // 10, 20); text outside that range is copied.
        if (at >= start && at + text.size() <= start + quintptr(body.size()))
            return JsonTextPart(body, qsizetype(at - start), qsizetype(text.size()));
        return JsonTextPart(QByteArray(text.data(), qsizetype(text.size())));
    }
};

} // namespace

JsonTextPart::JsonTextPart(QByteArray whole)
    : m_bytes(std::move(whole))
    , m_size(m_bytes.size()) {}

QByteArray JsonTextPart::text() const {
    // The whole buffer is returned without slicing; a part is sliced out.
    if (m_from == 0 && m_size == m_bytes.size())
        return m_bytes;
    return m_bytes.sliced(m_from, m_size);
}

CompanyFeatureFlags companyFeatureFlagsFromJson(const QCborMap &json) {
    CompanyFeatureFlags flags;
    flags.payslip = json::optionalBool(json, QStringLiteral("payslip")).value_or(false);
    flags.provision = json::optionalBool(json, QStringLiteral("provision")).value_or(false);
    flags.ranking = json::optionalBool(json, QStringLiteral("ranking")).value_or(false);
    return flags;
}

RankingEntry rankingEntryFromJson(const QCborMap &json) {
    const records::TreeFields<kRankKeyCount - Name> tree(json, kEntryTable);
    return rankingEntryOf(tree.fields);
}

QList<RankingEntry> rankingFromJson(const QCborArray &ranks) {
    QList<RankingEntry> entries;
    entries.reserve(ranks.size());
    for (const QCborValue &element : ranks)
        entries.append(rankingEntryFromJson(json::requireMap(element, QStringLiteral("ranks"))));
    return entries;
}

QString germanMonthName(qint64 millisecondsSinceEpoch) {
    // The month name comes from the local date in German, so a date in March gives "März".
    static const QLocale german(QLocale::German, QLocale::Germany);
    const QDateTime instant = json::localDateTimeFromMillis(millisecondsSinceEpoch, QStringLiteral("date"));
    return german.toString(instant.date(), QStringLiteral("MMMM"));
}

ProvisionFigures provisionFiguresFromJson(const QCborMap &json) {
    ProvisionFigures figures;
    // Absent numbers become zero; monthName is set only when a date is present.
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
    // The tree path writes the list anew, so its text is json::write's form, not the body's own
    // bytes.
    return DashboardRanking{rankingFromJson(ranks), JsonTextPart(json::write(ranks))};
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
    // The outer optional is empty when the byte reader gives no result; the inner one is empty
    // when the object has no ranks.
    std::optional<std::optional<DashboardRanking>> read = json::fromBytes(body, [&]() {
        RankingSink sink(body);
        json::readBody(body, kRankTable, json::BodyShape::Object, sink);
        return std::move(sink.ranking);
    });
    if (read)
        return std::move(*read);
    // On the fallback, a null body and an object without ranks both give no ranking.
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
