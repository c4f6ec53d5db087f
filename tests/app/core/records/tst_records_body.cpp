// Records read straight from a body's bytes give what reading the parsed tree
// gives, record for record and error for error, on the inputs where the two
// could part: integer versus fraction, numbers at and beyond the limits,
// repeated and escaped keys, invalid UTF-8, lone surrogates, malformed text
// after a bad record.

#include "app/core/model/account.h"
#include "app/core/model/errors.h"
#include "app/core/model/json.h"
#include "app/core/model/json_read.h"
#include "app/core/records/company.h"
#include "app/core/records/dashboard.h"
#include "app/core/records/payslip.h"
#include "app/core/records/service_catalog.h"
#include "app/core/records/service_entry.h"

#include <QTest>

#include <functional>

using namespace quorvel::app;

namespace {

// What one way of reading made of a body: a value of the record, or the
// error with its text.
using Probe = std::function<QString(const QByteArray &body)>;

// Runs the read and returns its text, or turns a FormatError, TypeError or RangeError into its
// class name plus errorText. This lets a failure be compared with the expected string just like a
// value. Any other exception passes through and fails the test.
QString failure(const std::function<QString()> &read) {
    try {
        return read();
    } catch (const FormatError &error) {
        return QStringLiteral("FormatError: ") + errorText(error);
    } catch (const TypeError &error) {
        return QStringLiteral("TypeError: ") + errorText(error);
    } catch (const RangeError &error) {
        return QStringLiteral("RangeError: ") + errorText(error);
    }
}

// Texts with their UTF-16 units spelt out where they are not plain ASCII.
QString units(const QString &text) {
    QString shown;
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
            shown += c;
        else
            shown += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
    }
    return shown;
}

// Parses the whole body before checking its shape, so a syntax error anywhere wins over a wrong
// top-level kind. A list here fails with "(response)" as the name, as the row "a list for the
// object" expects.
QCborMap treeObject(const QByteArray &body) {
    return json::requireMap(json::parse(body), QStringLiteral("response"));
}

// The list counterpart of treeObject. An object body fails with the name "response".
QCborArray treeList(const QByteArray &body) {
    return json::requireList(json::parse(body), QStringLiteral("response"));
}

// The body read both ways, shown by `show`.
template <typename Record>
std::pair<Probe, Probe> objectProbes(Record (*fromBody)(const QByteArray &),
                                     Record (*fromTree)(const QCborMap &), QString (*show)(const Record &)) {
    // The lambdas copy the function pointers, so each Probe outlives this call. The inner [&]
    // lambdas only borrow body for the duration of failure().
    return {[=](const QByteArray &body) { return failure([&] { return show(fromBody(body)); }); },
            [=](const QByteArray &body) {
                return failure([&] { return show(fromTree(treeObject(body))); });
            }};
}

// Works like objectProbes for bodies that hold a list of records. Each record is shown and the
// results are joined with ';', so an empty list shows as an empty string and both order and count
// are compared.
template <typename Record>
std::pair<Probe, Probe> listProbes(QList<Record> (*fromBody)(const QByteArray &),
                                   QList<Record> (*fromTree)(const QCborArray &),
                                   QString (*show)(const Record &)) {
    const auto shown = [show](const QList<Record> &records) {
        QStringList parts;
        for (const Record &record : records)
            parts.append(show(record));
        return parts.join(u';');
    };
    return {[=](const QByteArray &body) { return failure([&] { return shown(fromBody(body)); }); },
            [=](const QByteArray &body) {
                return failure([&] { return shown(fromTree(treeList(body))); });
            }};
}

// The show functions turn one field into text, so a row checks exactly the field its name refers
// to.
QString holidayDays(const Account &a) {
    return QString::number(a.holidayDays);
}
QString bae(const Account &a) {
    return QString::number(a.bae);
}
QString email(const Account &a) {
    // The flag is appended so a row can tell that a repeated "email" text replaced the earlier
    // object, and its verified flag with it.
    return a.email + (a.verified ? u"/verified" : u"/unverified");
}
QString scopes(const Account &a) {
    QStringList names;
    for (const UserScope scope : a.scopes)
        names.append(QString::number(int(scope)));
    return names.join(u',');
}
QString entryId(const ServiceEntry &e) {
    return e.id;
}
QString created(const ServiceEntry &e) {
    // Milliseconds since the epoch make an instant comparable as an exact integer.
    return QString::number(e.created.toMSecsSinceEpoch());
}
QString status(const ServiceEntry &e) {
    return e.status;
}
QString note(const ServiceEntry &e) {
    return units(e.note);
}
QString amount(const ServiceEntry &e) {
    // An absent amount shows as "none". An overflowing 1e400 shows as "inf".
    return e.amount ? QString::number(*e.amount) : QStringLiteral("none");
}
QString payslipId(const Payslip &p) {
    return p.id;
}
QString payslipDate(const Payslip &p) {
    return QString::number(p.date.toMSecsSinceEpoch());
}
QString companyId(const Company &c) {
    return c.id;
}

QString catalogue(const ServiceCatalog &c) {
    const auto items = [](const QList<CatalogItem> &list) {
        QStringList parts;
        for (const CatalogItem &item : list)
            parts.append(units(item.name) + u'/' + item.type + u'/' + item.category + u'/' +
                         QString::number(int(item.icon)));
        return parts.join(u',');
    };
    return items(c.hardware) + u'|' + items(c.service);
}

// The catalogue as the service reads its body, against the tree rule.
std::pair<Probe, Probe> catalogueProbes() {
    return {[](const QByteArray &body) {
                // The bytes path goes through ServiceCatalogData::fromJsonBody and its lists().
                return failure([&] { return catalogue(ServiceCatalogData::fromJsonBody(body).lists()); });
            },
            [](const QByteArray &body) {
                // The tree path wraps the required object back into a QCborValue, so it runs the
                // same readServiceCatalog used for the stored copy.
                return failure([&] { return catalogue(*readServiceCatalog(QCborValue(treeObject(body)))); });
            }};
}

// The catalogue as its stored copy is read: none when it is no object.
std::pair<Probe, Probe> storedCatalogueProbes() {
    const auto shown = [](const std::optional<ServiceCatalog> &c) {
        // An empty optional shows as "none", which is the result for a top-level value that is not
        // an object, such as "alt".
        return c ? catalogue(*c) : QStringLiteral("none");
    };
    // One probe hands the raw text to readServiceCatalog; the other parses it first. A syntax
    // error surfaces as a FormatError in both.
    return {[=](const QByteArray &text) { return failure([&] { return shown(readServiceCatalog(text)); }); },
            [=](const QByteArray &text) {
                return failure([&] { return shown(readServiceCatalog(json::parse(text))); });
            }};
}

// The ranking of /dashboard/rank as its body is read, against the tree rule;
// its copy shown as the list it holds.
std::pair<Probe, Probe> rankingProbes() {
    // The copy is parsed and written again so layout does not matter. For example, "[ ]" shows as
    // "[]" and the whitespace around entries is dropped. rankingCopyAsReceived checks the copy
    // byte for byte instead.
    const auto shown = [](const std::optional<DashboardRanking> &ranking) -> QString {
        if (!ranking)
            return QStringLiteral("none");
        QStringList parts;
        for (const RankingEntry &entry : ranking->ranking)
            parts.append(entry.name + u'/' + QString::number(entry.points));
        return parts.join(u';') + u" copy " +
               QString::fromUtf8(json::write(json::parse(ranking->copy.text())));
    };
    return {[=](const QByteArray &body) {
                return failure([&] { return shown(dashboardRankingFromJsonBody(body)); });
            },
            [=](const QByteArray &body) {
                return failure([&] {
                    const QCborValue tree = json::parse(body);
                    // A top-level null yields no ranking instead of a TypeError, matching the row
                    // "ranking: null".
                    if (tree.isNull())
                        return shown(std::nullopt);
                    // A "ranks" key that is absent or null gives nothing, so the ranking shows as
                    // "none". A non-list value fails with "List?" in the message.
                    const std::optional<QCborArray> ranks = json::optionalList(
                        json::requireMap(tree, QStringLiteral("response")), QStringLiteral("ranks"));
                    return shown(ranks ? std::optional(dashboardRankingFromJson(*ranks)) : std::nullopt);
                });
            }};
}

// Wraps a fragment in an account with fixed id and names. For example,
// account(R"("holidayDays":25)") gives
// {"id":"a1","firstname":"A","lastname":"B","holidayDays":25}.
QByteArray account(const char *extra) {
    return QByteArray(R"({"id":"a1","firstname":"A","lastname":"B",)") + extra + '}';
}

} // namespace

// Lets QTest::addColumn<Probe> and QFETCH store std::function values in data rows.
Q_DECLARE_METATYPE(Probe)

class TestRecordsBody : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row pairs one body with its bytes probe and tree probe. Both must produce the same
    // expected text, which ties the bytes reader to the tree reader case by case.
    void bothWaysReadAlike_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<Probe>("viaBytes");
        QTest::addColumn<Probe>("viaTree");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char *name, const QByteArray &body, const std::pair<Probe, Probe> &probes,
                            const QString &expected) {
            QTest::newRow(name) << body << probes.first << probes.second << expected;
        };
        const auto accountOf = [](QString (*show)(const Account &)) {
            return objectProbes(accountFromJsonBody, accountFromJson, show);
        };
        const auto entryOf = [](QString (*show)(const ServiceEntry &)) {
            return objectProbes(serviceEntryFromJsonBody, serviceEntryFromJson, show);
        };
        const auto entriesOf = [](QString (*show)(const ServiceEntry &)) {
            return listProbes(serviceEntriesFromJsonBody, serviceEntriesFromJson, show);
        };

        row("integer 25", account(R"("holidayDays":25)"), accountOf(holidayDays), QStringLiteral("25"));
        // The fraction syntax alone decides: 25.0 equals 25 but is rejected, while -0 below is
        // accepted and shows as 0.
        row("25.0 is no integer", account(R"("holidayDays":25.0)"), accountOf(holidayDays),
            QStringLiteral("TypeError: type 'double' is not a subtype of type 'int?' (holidayDays)"));
        row("minus zero is an integer", account(R"("holidayDays":-0)"), accountOf(holidayDays),
            QStringLiteral("0"));
        // The same 1.7e12 is rejected for "created" but accepted for a payslip date, giving
        // 1700000000000.
        row("1.7e12 is no integer", R"({"id":"e","created":1.7e12})", entryOf(created),
            QStringLiteral("TypeError: type 'double' is not a subtype of type 'int?' (created)"));
        row("1.7e12 as a payslip date", R"({"date":1.7e12})",
            objectProbes(payslipFromJsonBody, payslipFromJson, payslipDate), QStringLiteral("1700000000000"));
        // 8640000000000001 is one past the inclusive bound 8640000000000000 quoted in the message.
        row("instant beyond the range", R"({"id":"e","created":8640000000000001})", entryOf(created),
            QStringLiteral("RangeError: RangeError (created): Invalid value: Not in inclusive range "
                           "-8640000000000000..8640000000000000: 8640000000000001"));
        // 9223372036854775808 is 2^63, one past the largest qint64, and reads as
        // 9223372036854775807.
        row("beyond 64 bits saturates", account(R"("bae":9223372036854775808)"), accountOf(bae),
            QStringLiteral("9223372036854775807"));
        row("overflow reads as infinity", R"({"id":"e","provision":1e400})", entryOf(amount),
            QStringLiteral("inf"));
        // Later duplicates win in both directions. "b" after 5 succeeds, and 5 after "b" raises
        // the int error.
        row("repeated key: the last value", R"({"id":5,"id":"b"})", entryOf(entryId), QStringLiteral("b"));
        row("repeated key: the last value decides", R"({"id":"b","id":5})", entryOf(entryId),
            QStringLiteral("TypeError: type 'int' is not a subtype of type 'String' (id)"));
        row("repeated e-mail: the text replaces the object",
            account(R"("email":{"email":"x","verified":true},"email":"y")"), accountOf(email),
            QStringLiteral("y/unverified"));
        // Keys are compared after unescaping, so the escaped key is read as "id".
        row("escaped key", R"({"\u0069d":"x"})", entryOf(entryId), QStringLiteral("x"));
        row("escaped key among others", R"({"id":"e","st\u0061tus":"APPROVED"})", entryOf(status),
            QStringLiteral("APPROVED"));
        row("invalid UTF-8 in a text",
            "[{\"id\":\"e\",\"note\":\"a\xff"
            "b\"}]",
            entriesOf(note), QStringLiteral("a\\ufffdb"));
        // `[{"id":"e"}` is 11 bytes, so the stray byte is the one reported at offset 11.
        row("invalid UTF-8 outside a text", "[{\"id\":\"e\"}\xff]", entriesOf(note),
            QStringLiteral("FormatError: FormatException: Expected ',' or ']' (at offset 11)"));
        row("lone surrogate", R"({"id":"e","note":"\ud800"})", entryOf(note), QStringLiteral("\\ud800"));
        row("surrogate pair", R"({"id":"e","note":"\ud83d\ude00"})", entryOf(note),
            QStringLiteral("\\ud83d\\ude00"));
        row("byte order mark", "\xEF\xBB\xBF[{\"id\":\"e\"}]", entriesOf(entryId), QStringLiteral("e"));
        // The syntax error wins over the earlier record's type error. The 16 bytes given are all
        // consumed before the input ends.
        row("a bad record, then text that ends early", R"([{"id":5},{"id":)", entriesOf(entryId),
            QStringLiteral("FormatError: FormatException: Unexpected end of input (at offset 16)"));
        row("an object for the list", R"({"id":"e","note":[1,2]})", entriesOf(entryId),
            QStringLiteral("TypeError: type 'Map' is not a subtype of type 'List' (response)"));
        // The syntax error wins over the wrong top-level kind. The body is 20 bytes long.
        row("an object for the list, then text that ends early", R"({"id":"e","note":[1,)",
            entriesOf(entryId),
            QStringLiteral("FormatError: FormatException: Unexpected end of input (at offset 20)"));
        row("a list for the object", R"([{"id":"e"}])", entryOf(entryId),
            QStringLiteral("TypeError: type 'List' is not a subtype of type 'Map' (response)"));
        // The brackets start at offset 10, so offset 522 is the 513th one. Counting the outer
        // list, that is the 514th open level, the same depth that fails in the row for a key
        // nobody reads.
        row("a bad record, then a list nested too deep",
            R"([{"id":5},)" + QByteArray(600, '[') + QByteArray(600, ']') + "]", entriesOf(entryId),
            QStringLiteral("FormatError: FormatException: Nesting too deep (at offset 522)"));
        // The first element's type error comes before the broken text in the second element is
        // parsed. In the final row, where the first element is valid, the same text gives a
        // FormatError instead.
        row("a bad record, then a text that is no company", "[{\"id\":5},\"{\\\"id\\\":\"]",
            listProbes(companiesOrTextsFromJsonBody, companiesOrTextsFromJson, companyId),
            QStringLiteral("TypeError: type 'int' is not a subtype of type 'String' (id)"));
        // Offset 21 is the colon after "a", which is illegal inside a list.
        row("a key's colon inside a list", R"([{"id":"e","x":[1,"a":2]}])", entriesOf(entryId),
            QStringLiteral("FormatError: FormatException: Expected ',' or ']' (at offset 21)"));
        // `[{"id":"e","x":` is 15 bytes, so offset 526 is the 512th bracket. Counting the outer
        // list and object, that is again the 514th open level. Unread values are still checked in
        // full.
        row("nesting too deep in a key nobody reads",
            R"([{"id":"e","x":)" + QByteArray(600, '[') + QByteArray(600, ']') + "}]", entriesOf(entryId),
            QStringLiteral("FormatError: FormatException: Nesting too deep (at offset 526)"));
        // Of the six entries, three survive as 8,8,15. Numbers, null and objects must be handled
        // alike by both readers.
        row("scopes of every kind", account(R"("scopes":[5,"SICK",null,{"a":1},"SICK","\u0044ESKTOP"])"),
            accountOf(scopes), QStringLiteral("8,8,15"));
        row("a list's text form as payslip id", R"({"id":[1,2.5,"x"]})",
            objectProbes(payslipFromJsonBody, payslipFromJson, payslipId), QStringLiteral("[1, 2.5, x]"));
        // A string element is parsed as a company of its own, giving c2 after c1.
        row("a company as JSON text", "[{\"id\":\"c1\"},\"{\\\"id\\\":\\\"c2\\\"}\"]",
            listProbes(companiesOrTextsFromJsonBody, companiesOrTextsFromJson, companyId),
            QStringLiteral("c1;c2"));
        // The catalogue: icons by number (4 phone, 1 router, 9 build, 0 devices, 10 manual).
        const QString manual = QStringLiteral("Anderes Ger\\u00e4t (Manuell)/MANUAL/Andere/10");
        // Unknown keys "x" and "v" are ignored. The manual item always follows the hardware items,
        // and a hardware item without a category gets "Hardware".
        row("catalogue",
            R"({"hardware":[{"name":"R","type":"T","icon":"Router","x":[{}]}],"v":1,)"
            R"("service":[{"name":"S","type":"ST","category":"C"}]})",
            catalogueProbes(), u"R/T/Hardware/1,"_qs + manual + u"|S/ST/C/9"_qs);
        // Null is treated like an absent field. A service without an icon gets 9, while a non-text
        // icon in the next rows gets 0.
        row("catalogue: defaults for absent and null",
            R"({"hardware":[{}],"service":[{"name":null,"icon":null}]})", catalogueProbes(),
            u"Unbekannt/UNKNOWN/Hardware/0,"_qs + manual +
                u"|Unbekannter Service/SERVICE_UNKNOWN/Service/9"_qs);
        // Numbers keep their source form as text: 25.0 stays "25.0", and 1.7e12 becomes
        // "1700000000000.0".
        row("catalogue: text forms of numbers and flags",
            R"({"service":[{"name":25,"type":25.0,"category":1.7e12,"icon":true}]})", catalogueProbes(),
            manual + u"|25/25.0/1700000000000.0/0"_qs);
        row("catalogue: a list's text form", R"({"service":[{"name":[1,"a"],"icon":{"a":1}}]})",
            catalogueProbes(), manual + u"|[1, a]/SERVICE_UNKNOWN/Service/0"_qs);
        // Only the last value of a repeated list counts. A null last value leaves no hardware
        // apart from the manual item.
        row("catalogue: repeated list, null last", R"({"hardware":[{"name":"A"}],"hardware":null})",
            catalogueProbes(), manual + u"|"_qs);
        row("catalogue: repeated list, list last", R"({"hardware":"x","hardware":[{"name":"A"}]})",
            catalogueProbes(), u"A/UNKNOWN/Hardware/0,"_qs + manual + u"|"_qs);
        row("catalogue: repeated key in an item", R"({"service":[{"name":"A","icon":"phone","name":"B"}]})",
            catalogueProbes(), manual + u"|B/SERVICE_UNKNOWN/Service/4"_qs);
        row("catalogue: escaped keys", R"({"h\u0061rdware":[{"n\u0061me":"A"}]})", catalogueProbes(),
            u"A/UNKNOWN/Hardware/0,"_qs + manual + u"|"_qs);
        row("catalogue: invalid UTF-8 and a lone surrogate", "{\"service\":[{\"name\":\"a\xff\\udc00\"}]}",
            catalogueProbes(), manual + u"|a\\ufffd\\udc00/SERVICE_UNKNOWN/Service/9"_qs);
        // One non-object element fails the whole catalogue, naming the list.
        row("catalogue: an element that is no object", R"({"hardware":[{"name":"A"},5]})", catalogueProbes(),
            QStringLiteral(
                "TypeError: type 'int' is not a subtype of type 'Map<String, dynamic>' (hardware)"));
        row("catalogue: a list that is no list", R"({"service":"x"})", catalogueProbes(),
            QStringLiteral("TypeError: type 'String' is not a subtype of type 'List<dynamic>' (service)"));
        row("catalogue: a list for the object", R"([{"hardware":[]}])", catalogueProbes(),
            QStringLiteral("TypeError: type 'List' is not a subtype of type 'Map' (response)"));
        // The 27-byte body ends where the next key should begin.
        row("catalogue: text that ends early", R"({"hardware":[{"name":"A"}],)", catalogueProbes(),
            QStringLiteral("FormatError: FormatException: Expected a text key (at offset 27)"));
        row("stored catalogue", R"({"service":[{"type":"S"}]})", storedCatalogueProbes(),
            manual + u"|Unbekannter Service/S/Service/9"_qs);
        row("stored catalogue of another kind", R"("alt")", storedCatalogueProbes(), QStringLiteral("none"));
        // The text ends after its 12 bytes.
        row("stored catalogue that is no JSON", R"({"service":[)", storedCatalogueProbes(),
            QStringLiteral("FormatError: FormatException: Unexpected end of input (at offset 12)"));
        // Points are truncated toward zero (2.9 becomes 2, -1.5 becomes -1), and a missing or null
        // name becomes Unbekannt. The copy keeps the original numbers.
        row("ranking",
            R"({"x":[1],"ranks":[{"name":"A","points":3},{"points":2.9},{"name":null,"points":-1.5}]})",
            rankingProbes(),
            QStringLiteral(R"(A/3;Unbekannt/2;Unbekannt/-1 copy [{"name":"A","points":3},{"points":2.9},)"
                           R"({"name":null,"points":-1.5}])"));
        // The earlier list, which lacks points, is never read, so it raises nothing.
        row("ranking: repeated list, a bad entry first", R"({"ranks":[{"name":"A"}],"ranks":[{"points":1}]})",
            rankingProbes(), QStringLiteral(R"(Unbekannt/1 copy [{"points":1}])"));
        row("ranking: repeated list, null last", R"({"ranks":[{"points":1}],"ranks":null})", rankingProbes(),
            QStringLiteral("none"));
        row("ranking: no list", R"({"other":[]})", rankingProbes(), QStringLiteral("none"));
        row("ranking: null", "null", rankingProbes(), QStringLiteral("none"));
        row("ranking: empty list", R"({"ranks":[ ]})", rankingProbes(), QStringLiteral(" copy []"));
        row("ranking: an entry without points", R"({"ranks":[{"name":"A","points":1},{"name":"B"}]})",
            rankingProbes(),
            QStringLiteral("TypeError: type 'Null' is not a subtype of type 'num' (points)"));
        row("ranking: a name that is no text", R"({"ranks":[{"name":7,"points":1}]})", rankingProbes(),
            QStringLiteral("TypeError: type 'int' is not a subtype of type 'String?' (name)"));
        row("ranking: an entry that is no object", R"({"ranks":[{"points":1},3]})", rankingProbes(),
            QStringLiteral("TypeError: type 'int' is not a subtype of type 'Map' (ranks)"));
        row("ranking: ranks that is no list", R"({"ranks":{"points":1}})", rankingProbes(),
            QStringLiteral("TypeError: type 'Map' is not a subtype of type 'List?' (ranks)"));
        row("ranking: a list for the object", R"([{"points":1}])", rankingProbes(),
            QStringLiteral("TypeError: type 'List' is not a subtype of type 'Map' (response)"));
        // The 24-byte body ends at the next key. That syntax error wins over the entry lacking
        // points.
        row("ranking: a bad entry, then text that ends early", R"({"ranks":[{"name":"A"}],)", rankingProbes(),
            QStringLiteral("FormatError: FormatException: Expected a text key (at offset 24)"));
        // Offset 6 is counted within the embedded text `{"id":`, not within the outer body.
        row("a company as text that is no JSON", "[{\"id\":\"c1\"},\"{\\\"id\\\":\"]",
            listProbes(companiesOrTextsFromJsonBody, companiesOrTextsFromJson, companyId),
            QStringLiteral("FormatError: FormatException: Unexpected end of input (at offset 6)"));
    }

    // The bytes probe runs on three buffers: the row's own, a fresh copy built from the raw data,
    // and a copy with 256 bytes reserved. The tree probe then runs once.
    void bothWaysReadAlike() {
        QFETCH(QByteArray, body);
        QFETCH(Probe, viaBytes);
        QFETCH(Probe, viaTree);
        QFETCH(QString, expected);
        QCOMPARE(viaBytes(body), expected);
        // Without spare capacity the bytes are copied first; alike.
        QCOMPARE(viaBytes(QByteArray(body.constData(), body.size())), expected);
        QByteArray roomy = body;
        roomy.reserve(body.size() + 256);
        QCOMPARE(viaBytes(roomy), expected);
        QCOMPARE(viaTree(body), expected);
    }

    // The ranking's copy is its list as the body holds it.
    void rankingCopyAsReceived() {
        const QByteArray list = "[ {\"name\" : \"\\u00c4\", \"points\":1}\n]";
        const std::optional<DashboardRanking> ranking =
            dashboardRankingFromJsonBody("{\"a\":1, \"ranks\" : " + list + " , \"b\":[]}");
        QVERIFY(ranking);
        QCOMPARE(ranking->copy.text(), list);
        QCOMPARE(ranking->ranking, (QList<RankingEntry>{{QStringLiteral("\u00c4"), 1}}));
    }
};

// Runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(TestRecordsBody)
#include "tst_records_body.moc"
