// The record readers on arbitrary bytes, read as the service reads a body
// (straight from the bytes) and as the offline copies are read (the parsed
// tree): both ways must give equal records or the same error, which is one
// of the readers' (TypeError, RangeError) or the parser's (FormatError).
// Anything else, any difference and any crash is a finding. A sick note that
// reads also reads back from its cache form unchanged. The service catalogue
// is read both ways as a body and as its stored copy. Any value that the
// reader gives is written and read back unchanged. A list, and a list of
// records in an object, read whole and in batches give the same.

#include "app/core/model/account.h"
#include "app/core/model/errors.h"
#include "app/core/model/json.h"
#include "app/core/model/json_body.h"
#include "app/core/model/json_read.h"
#include "app/core/records/calendar_entry.h"
#include "app/core/records/company.h"
#include "app/core/records/dashboard.h"
#include "app/core/records/payslip.h"
#include "app/core/records/service_catalog.h"
#include "app/core/records/service_entry.h"
#include "app/core/records/sick_note.h"
#include "app/core/records/vacation_request.h"
#include "fuzz/json_round_trip.h"

#include <QCborArray>
#include <QCborMap>
#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>
#include <optional>

using namespace quorvel::app;

namespace {

// A record, or the text of the error that reading gave.
template <typename Record> struct Outcome {
    std::optional<Record> record;
    QString error;
    friend bool operator==(const Outcome &, const Outcome &) = default;
};

template <typename Read> auto outcomeOf(Read read) -> Outcome<decltype(read())> {
    try {
        return {read(), {}};
    } catch (const FormatError &error) {
        return {std::nullopt, QStringLiteral("FormatError ") + errorText(error)};
    } catch (const TypeError &error) {
        return {std::nullopt, QStringLiteral("TypeError ") + errorText(error)};
    } catch (const RangeError &error) {
        return {std::nullopt, QStringLiteral("RangeError ") + errorText(error)};
    }
}

QCborMap treeObject(const QByteArray &body) {
    return json::requireMap(json::parse(body), QStringLiteral("response"));
}

QCborArray treeList(const QByteArray &body) {
    return json::requireList(json::parse(body), QStringLiteral("response"));
}

template <typename Record>
void compareObject(const QByteArray &body, Record (*fromBody)(const QByteArray &),
                   Record (*fromTree)(const QCborMap &)) {
    if (outcomeOf([&] { return fromBody(body); }) != outcomeOf([&] { return fromTree(treeObject(body)); }))
        std::abort();
}

template <typename Record>
void compareList(const QByteArray &body, QList<Record> (*fromBody)(const QByteArray &),
                 QList<Record> (*fromTree)(const QCborArray &)) {
    if (outcomeOf([&] { return fromBody(body); }) != outcomeOf([&] { return fromTree(treeList(body)); }))
        std::abort();
}

// The catalogue as the service reads its body and as its copy is read.
void compareCatalogue(const QByteArray &body) {
    if (outcomeOf([&] { return ServiceCatalogData::fromJsonBody(body).lists(); }) !=
        outcomeOf([&] { return *readServiceCatalog(QCborValue(treeObject(body))); }))
        std::abort();
    if (outcomeOf([&] { return readServiceCatalog(body); }) !=
        outcomeOf([&] { return readServiceCatalog(json::parse(body)); }))
        std::abort();
}

// The ranking as the dashboard reads its body, against the tree rule.
QString shownRanking(const std::optional<DashboardRanking> &ranking) {
    if (!ranking)
        return QStringLiteral("none");
    QStringList parts;
    for (const RankingEntry &entry : ranking->ranking)
        parts.append(entry.name + u'/' + QString::number(entry.points));
    return parts.join(u';') + u" copy " + QString::fromUtf8(json::write(json::parse(ranking->copy.text())));
}

void compareRanking(const QByteArray &body) {
    const auto viaTree = [&]() {
        const QCborValue tree = json::parse(body);
        if (tree.isNull())
            return shownRanking(std::nullopt);
        const std::optional<QCborArray> ranks =
            json::optionalList(json::requireMap(tree, QStringLiteral("response")), QStringLiteral("ranks"));
        return shownRanking(ranks ? std::optional(dashboardRankingFromJson(*ranks)) : std::nullopt);
    };
    if (outcomeOf([&] { return shownRanking(dashboardRankingFromJsonBody(body)); }) != outcomeOf(viaTree))
        std::abort();
}

// What a list or an object read straight from the bytes handed on, or how it failed.
enum BatchKey { List, Id, Tags, ElementId, kBatchKeyCount };
constexpr json::BodyKey kBatchKeys[kBatchKeyCount] = {
    {"list", json::BodyKey::Content::Records, ElementId, 1},
    {"id"},
    {"tags", json::BodyKey::Content::ElementTexts},
    {"id"},
};
constexpr json::KeyTable kBatchTable{kBatchKeys, ElementId};

QString readInBatches(const QByteArray &body, json::BodyShape shape, qsizetype batchBytes) {
    struct Sink final : json::BodySink {
        QStringList seen;
        json::TextPool pool;
        QString textOf(const json::Field &f) {
            return f.kind() == json::Field::Kind::String ? f.text(&pool) : f.typeName();
        }
        void reserve(qsizetype count) override { seen.append(QString::number(count)); }
        void object(json::Field *f) override {
            const std::string_view list = f[List].listText();
            seen.append(textOf(f[Id]) + u'|' + QString::fromUtf8(list.data(), qsizetype(list.size())));
            if (f[Tags].kind() == json::Field::Kind::List)
                seen.append(f[Tags].elementTexts().join(u','));
        }
        void text(const QString &text) override { seen.append(text); }
        void list(int, qsizetype count) override { seen.append(u'[' + QString::number(count)); }
        void element(int, json::Field *f) override { seen.append(textOf(*f)); }
    } sink;
    try {
        json::readBody(body, kBatchTable, shape, sink, batchBytes);
    } catch (const json::LeftToTree &) {
        return QStringLiteral("left to the tree");
    } catch (const json::CheckedFailure &) {
        return QStringLiteral("checked failure");
    } catch (const TypeError &) {
        return QStringLiteral("other root");
    }
    return sink.seen.join(u'\n');
}

void compareBatches(const QByteArray &body) {
    for (const json::BodyShape shape : {json::BodyShape::List, json::BodyShape::Object}) {
        const QString whole = readInBatches(body, shape, json::kListBatchBytes);
        if (readInBatches(body, shape, 1) != whole || readInBatches(body, shape, 5) != whole)
            std::abort();
    }
}

void checkSickNoteRoundTrip(const QByteArray &body) {
    try {
        const SickNote note = sickNoteFromJsonBody(body);
        const SickNote back = sickNoteFromJsonBody(json::write(sickNoteToJson(note)));
        if (back.id != note.id || back.start != note.start || back.end != note.end ||
            back.status != note.status)
            std::abort();
    } catch (const FormatError &) {
    } catch (const TypeError &) {
    } catch (const RangeError &) {
    }
}

void checkPayslipDates(const QByteArray &body) {
    QCborValue value;
    try {
        value = json::parse(body);
    } catch (const FormatError &) {
        return;
    }
    const auto date = [](const QCborValue &v) {
        try {
            parsePayslipDate(v);
        } catch (const RangeError &) {
        }
    };
    const QCborArray elements = value.isArray() ? value.toArray() : QCborArray{value};
    for (const QCborValue &element : elements) {
        if (!element.isMap()) {
            date(element);
            continue;
        }
        const QCborMap map = element.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            date(it.value());
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    // Local time conversions need a time zone; the tests' one.
    qputenv("TZ", "Europe/Berlin");
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // libFuzzer's bytes have no spare capacity: the reader copies them. Odd
    // sizes get some, so that the read in place runs too.
    QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    if (size % 2 == 1)
        body.reserve(body.size() + 128);

    compareList(body, sickNotesFromJsonBody, sickNotesFromJson);
    compareList(body, vacationRequestsFromJsonBody, vacationRequestsFromJson);
    compareList(body, serviceEntriesFromJsonBody, serviceEntriesFromJson);
    compareList(body, companiesFromJsonBody, companiesFromJson);
    compareList(body, companiesOrTextsFromJsonBody, companiesOrTextsFromJson);
    compareList(body, payslipsFromJsonBody, payslipsFromJson);
    compareList(body, calendarEntriesFromJsonBody, calendarEntriesFromJson);
    compareList(body, accountsFromJsonBody, accountsFromJson);

    compareObject(body, sickNoteFromJsonBody, sickNoteFromJson);
    compareObject(body, vacationRequestFromJsonBody, vacationRequestFromJson);
    compareObject(body, serviceEntryFromJsonBody, serviceEntryFromJson);
    compareObject(body, companyFromJsonBody, companyFromJson);
    compareObject(body, payslipFromJsonBody, payslipFromJson);
    compareObject(body, calendarEntryFromJsonBody, calendarEntryFromJson);
    compareObject(body, accountFromJsonBody, accountFromJson);

    quorvel::fuzz::readAndRoundTrip(body);
    compareCatalogue(body);
    compareRanking(body);
    compareBatches(body);
    checkSickNoteRoundTrip(body);
    checkPayslipDates(body);
    return 0;
}
