// Reading straight from body bytes, without the tree to fall back on: it
// reads ordinary bodies itself, and it never accepts what the parser refuses
// (simdjson On-Demand checks less than a parser does on its own).

#include "app/core/model/errors.h"
#include "app/core/model/json.h"
#include "app/core/model/json_body.h"

#include <QTest>

using namespace quorvel::app;
using namespace Qt::StringLiterals;
using Kind = json::Field::Kind;

namespace {

// Slot numbers into the field array that object() receives. kMainCount (4) counts the object-level
// keys, and InnerX reuses that value, so the one sub-key sits just after them. kKeyCount (5) sizes
// kKeys.
enum Key { Id, Count, Tags, Inner, kMainCount, InnerX = kMainCount, kKeyCount };

// Entries follow the Key order. "tags" is read as the texts of its elements. "inner" is read as a
// map whose keys start at slot InnerX and number 1, so an "x" inside it lands in f[InnerX].
constexpr json::BodyKey kKeys[kKeyCount] = {
    {"id"},
    {"n"},
    {"tags", json::BodyKey::Content::ElementTexts},
    {"inner", json::BodyKey::Content::SubKeys, InnerX, 1},
    {"x"},
};
// Only the first kMainCount entries are matched in each object. "x" is reached only through
// "inner".
constexpr json::KeyTable kTable{kKeys, kMainCount};

// A list is read whole, in batches of one element, and in batches of a few.
constexpr qsizetype kBatchSizes[] = {json::kListBatchBytes, 1, 16};

// What each object held, in a line: "id=<text> n=<kind>:<value> ...".
struct Collect final : json::BodySink {
    // One summary line per object, in the order the objects come.
    QStringList objects;
    // Stays -1 unless reserve() is called. The tests expect it to equal the object count at every
    // batch size, so the count is announced before the objects.
    qsizetype reserved = -1;
    json::TextPool pool; // found by their bytes, which a batch's end takes away
    void reserve(qsizetype count) override { reserved = count; }
    // f is indexed by Key. A key that is absent, or has another kind, adds nothing, so an object
    // with no matching fields adds an empty line.
    void object(json::Field *f) override {
        QStringList parts;
        if (f[Id].kind() == Kind::String)
            parts.append(u"id=" + f[Id].text(&pool));
        // Integer and Double are kept apart: "25" reads as int and "25.0" as double, though
        // QString::number prints both as 25.
        if (f[Count].kind() == Kind::Integer)
            parts.append(u"n=int:" + QString::number(f[Count].integer()));
        if (f[Count].kind() == Kind::Double)
            parts.append(u"n=double:" + QString::number(f[Count].real()));
        // Elements that are not strings come back as their value's text. For example 2, true and
        // null stay as written, and -1.5e1 becomes -15.0.
        if (f[Tags].kind() == Kind::List)
            parts.append(u"tags=" + f[Tags].elementTexts().join(u','));
        // Both checks are needed, since "inner" may be absent, be no map, or be a map without "x".
        if (f[Inner].kind() == Kind::Map && f[InnerX].present())
            parts.append(u"x=" + f[InnerX].typeName());
        // Appended even when empty, so each object keeps its place in the list.
        objects.append(parts.join(u' '));
    }
};

// An object with a list of records under "list", each read with its "id".
enum RecordsKey { List, Other, ElementId, kRecordsKeyCount };
// "list" is read as records. Each element's fields start at slot ElementId and number 1, so
// element() sees "id" as f[0].
constexpr json::BodyKey kRecordsKeys[kRecordsKeyCount] = {
    {"list", json::BodyKey::Content::Records, ElementId, 1},
    {"other"},
    {"id"},
};
// ElementId (2) as the main count leaves only "list" and "other" at object level. "id" counts only
// inside an element.
constexpr json::KeyTable kRecordsTable{kRecordsKeys, ElementId};

// Each list as "[<count>] id id ...", and the last list's text.
struct CollectRecords final : json::BodySink {
    QStringList lists;
    QByteArray text;
    json::TextPool pool;
    // Called once per "list" value with its element count, before its elements. A repeated key
    // therefore starts a new "[n]" entry.
    void list(int, qsizetype count) override { lists.append(u'[' + QString::number(count) + u']'); }
    // A non-string id shows its type name: 7 gives "int".
    void element(int, json::Field *f) override {
        lists.last() += u' ' + (f[0].kind() == Kind::String ? f[0].text(&pool) : f[0].typeName());
    }
    void object(json::Field *f) override {
        // listText is the list's bytes as they stand in the body, white space included. When
        // "list" repeats, the last one is kept.
        const std::string_view list = f[List].listText();
        text = QByteArray(list.data(), qsizetype(list.size()));
    }
};

} // namespace

class TestJsonBody : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each body is read as a top-level list at every size in kBatchSizes.
    void readsOrdinaryBodiesItself_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("objects");
        // Keys match in any order. An unknown key's value is skipped whole, nested lists and
        // objects included.
        QTest::newRow("keys in any order, others skipped")
            << QByteArray(R"([{"other":{"a":[1,{"b":null}]},"n":25,"id":"a"},{"id":"b","n":25.0}])")
            << QStringList{u"id=a n=int:25"_s, u"id=b n=double:25"_s};
        // The later value replaces the earlier. "n":null leaves n neither Integer nor Double, so
        // only the id shows.
        QTest::newRow("repeated key: the last value")
            << QByteArray(R"([{"id":"a","n":1,"id":"b","n":null}])") << QStringList{u"id=b"_s};
        QTest::newRow("escapes in texts and keys")
            << QByteArray("[{\"\\u0069d\":\"\\u00e4\\n\\\"\",\"t\\u0061gs\":[\"x\",2,true,null,-1.5e1]}]")
            << QStringList{u"id=ä\n\" tags=x,2,true,null,-15.0"_s};
        QTest::newRow("U+FEFF at a text's start stays")
            << QByteArray("[{\"id\":\"\\ufeffa\",\"tags\":[\"\xEF\xBB\xBF\xEF\xBB\xBF\"]}]")
            << QStringList{QString(u"id=\uFEFFa tags=\uFEFF\uFEFF"_s)};
        // In the second object the later "inner" is a string. Its line is empty even though an
        // earlier "inner" was a map with "x".
        QTest::newRow("a map read with its keys")
            << QByteArray(R"([{"inner":{"x":[],"y":1}},{"inner":{"x":{}},"inner":"no map"}])")
            << QStringList{u"x=List"_s, QString()};
        // -0 reads as the integer 0.
        QTest::newRow("white space everywhere")
            << QByteArray(" [ {\n\"id\" :\t\"a\" , \"n\" : -0 } ]\r\n ") << QStringList{u"id=a n=int:0"_s};
        // An empty list reports reserve(0) and no objects.
        QTest::newRow("empty list") << QByteArray("[]") << QStringList{};
        QTest::newRow("empty list with white space") << QByteArray("[ \n ]") << QStringList{};
        // Commas and brackets inside strings end nothing. This holds after an escaped quote and
        // after an escaped backslash too.
        QTest::newRow("commas and brackets in texts")
            << QByteArray("[{\"id\":\"a,]}\"},{\"id\":\"\\\",[{\"},{\"id\":\"\\\\\",\"o\":[{\"p\":\"]\"}]},"
                          "{\"id\":\"}\"}]")
            << QStringList{u"id=a,]}"_s, u"id=\",[{"_s, u"id=\\"_s, u"id=}"_s};
        // Each batch is larger than the one before, so its bytes lie elsewhere.
        QTest::newRow("a text repeated in growing batches")
            << QByteArray(R"([{"id":"a"},{"id":"a","o":")" + QByteArray(100, 'x') + R"("},{"id":"a","o":")" +
                          QByteArray(3000, 'y') + R"("}])")
            << QStringList{u"id=a"_s, u"id=a"_s, u"id=a"_s};
    }

    void readsOrdinaryBodiesItself() {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, objects);
        // Each size is read with a fresh sink. Size 1 puts one element in each batch.
        for (const qsizetype batch : kBatchSizes) {
            Collect sink;
            json::readBody(body, kTable, json::BodyShape::List, sink, batch);
            QCOMPARE(sink.objects, objects);
            // The announced count must match the objects delivered, whatever the batch size.
            QCOMPARE(sink.reserved, objects.size());
        }
    }

    void readsOneObject() {
        Collect sink;
        // BodyShape::Object reads one top-level object, so object() runs once. An empty list gives
        // "tags=" with nothing after it.
        json::readBody(QByteArray(R"({"id":"a","tags":[]})"), kTable, json::BodyShape::Object, sink);
        QCOMPARE(sink.objects, QStringList{u"id=a tags="_s});
    }

    void readsListsOfRecordsInObjects_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("lists");
        QTest::addColumn<QByteArray>("text");
        // The whole of this text must come back from listText. The "id" 5 nested under "x" is not
        // an element, so three elements remain: "a", "b,]}" and 7.
        const QByteArray list = "[ {\"id\":\"a\"}, {\"id\":\"b,]}\",\"x\":[{\"id\":5}]} ,{\"id\":7}]";
        QTest::newRow("among other keys")
            << QByteArray(R"({"a":[1,{"b":2}],"list":)" + list + R"(,"c":"list"})")
            << QStringList{u"[3] a b,]} int"_s} << list;
        QTest::newRow("a repeated list")
            << QByteArray(R"({"list":[{"id":"a"},{"id":"b"}],"other":1,"list":[{"id":"c"},{"id":"d"}]})")
            << QStringList{u"[2] a b"_s, u"[2] c d"_s} << QByteArray(R"([{"id":"c"},{"id":"d"}])");
        // Only the top-level "list" key counts. Neither the string "list", nor a list under "y",
        // nor "list" nested under "z" does, so one empty list is reported.
        QTest::newRow("a key's name as a value before another list")
            << QByteArray(R"({"x":"list","y":[{"id":"n"},{"id":"o"}],"z":{"list":[{"id":"p"}]},"list":[]})")
            << QStringList{u"[0]"_s} << QByteArray("[]");
        // The white space inside the brackets is kept in listText.
        QTest::newRow("an empty list with white space")
            << QByteArray("{\"list\" : [ \n ] }") << QStringList{u"[0]"_s} << QByteArray("[ \n ]");
    }

    // A large list of records in an object is read in batches, with the same results.
    void readsListsOfRecordsInObjects() {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, lists);
        QFETCH(QByteArray, text);
        // Results must not depend on how the list is split into batches.
        for (const qsizetype batch : kBatchSizes) {
            CollectRecords sink;
            json::readBody(body, kRecordsTable, json::BodyShape::Object, sink, batch);
            QCOMPARE(sink.lists, lists);
            QCOMPARE(sink.text, text);
        }
    }

    // Malformed list syntax inside an object, which a parse of the whole body also refuses.
    void neverAcceptsBrokenListsOfRecords_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("two commas") << QByteArray(R"({"list":[{"id":"a"},,{"id":"b"}]})");
        QTest::newRow("a comma last") << QByteArray(R"({"list":[{"id":"a"},{"id":"b"},]})");
        QTest::newRow("a brace closes the list") << QByteArray(R"({"list":[{"id":"a"},{"id":"b"}}})");
        QTest::newRow("the object left open") << QByteArray(R"({"list":[{"id":"a"},{"id":"b"}])");
        QTest::newRow("the list left open") << QByteArray(R"({"list":[{"id":"a"},{"id":"b"})");
        QTest::newRow("closed twice") << QByteArray(R"({"list":[{"id":"a"},{"id":"b"}]}})");
        QTest::newRow("a colon in the list") << QByteArray(R"({"list":[{"id":"a"},"b":{"id":"b"}]})");
        QTest::newRow("a missing colon") << QByteArray(R"({"list"[{"id":"a"},{"id":"b"}]})");
    }

    void neverAcceptsBrokenListsOfRecords() {
        QFETCH(QByteArray, body);
        // The parser's refusal is checked first, so every row is known to be invalid JSON.
        QVERIFY_THROWS_EXCEPTION(FormatError, json::parse(body));
        for (const qsizetype batch : kBatchSizes) {
            CollectRecords sink;
            // Any std::exception counts as a refusal from readBody.
            QVERIFY_THROWS_EXCEPTION(
                std::exception, json::readBody(body, kRecordsTable, json::BodyShape::Object, sink, batch));
        }
    }

    // Each of these the parser refuses; the bytes must not read either.
    void neverAcceptsWhatTheParserRefuses_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("a key's colon in a list") << QByteArray(R"([{"id":"a","o":[1,"b":2]}])");
        QTest::newRow("a colon after a value") << QByteArray(R"([{"id":"a":"b"}])");
        QTest::newRow("a colon after a skipped value") << QByteArray(R"([{"o":"a":"b"}])");
        QTest::newRow("trailing comma") << QByteArray(R"([{"id":"a",}])");
        QTest::newRow("trailing comma in a list") << QByteArray(R"([{"o":[1,]}])");
        QTest::newRow("missing comma") << QByteArray(R"([{"o":[1 2]}])");
        QTest::newRow("short literal") << QByteArray(R"([{"o":tru}])");
        QTest::newRow("long literal") << QByteArray(R"([{"o":nulll}])");
        QTest::newRow("leading zero") << QByteArray(R"([{"n":01}])");
        QTest::newRow("fraction without digits") << QByteArray(R"([{"o":1.}])");
        QTest::newRow("bad escape") << QByteArray(R"([{"o":"\q"}])");
        QTest::newRow("bad escape in a key") << QByteArray(R"([{"\q":1}])");
        QTest::newRow("short unicode escape") << QByteArray(R"([{"id":"\u12"}])");
        QTest::newRow("control character") << QByteArray("[{\"id\":\"a\tb\"}]");
        QTest::newRow("unclosed") << QByteArray(R"([{"id":"a"})");
        QTest::newRow("closed twice") << QByteArray(R"([{"id":"a"}]])");
        QTest::newRow("mismatched brackets") << QByteArray(R"([{"o":[1}]])");
        QTest::newRow("a second value") << QByteArray(R"([] [])");
        QTest::newRow("invalid UTF-8") << QByteArray("[{\"id\":\"\xff\"}]");
        // 600 levels of nesting, which the parser refuses as too deep.
        QTest::newRow("too deep") << QByteArray(R"([{"o":)") + QByteArray(600, '[') + QByteArray(600, ']') +
                                         "}]";
        QTest::newRow("two commas") << QByteArray(R"([{"id":"a"},,{"id":"b"}])");
        QTest::newRow("a comma first") << QByteArray(R"([,{"id":"a"}])");
        QTest::newRow("a comma last") << QByteArray(R"([{"id":"a"},{"id":"b"},])");
        QTest::newRow("only a comma") << QByteArray(R"([,])");
        QTest::newRow("a brace closes the list") << QByteArray(R"([{"id":"a"},{"id":"b"}})");
        QTest::newRow("text after the list") << QByteArray(R"([{"id":"a"},{"id":"b"}] x)");
        // The escaped quote does not close "b", so the text runs on to the body's end.
        QTest::newRow("an escaped quote leaves the text open")
            << QByteArray("[{\"id\":\"a\"},{\"id\":\"b\\\"}]");
        QTest::newRow("a second list after elements") << QByteArray(R"([{"id":"a"},{"id":"b"}][{"id":"c"}])");
    }

    void neverAcceptsWhatTheParserRefuses() {
        QFETCH(QByteArray, body);
        // parse throws FormatError on refusal, and parsed records whether it did.
        bool parsed = true;
        try {
            json::parse(body);
        } catch (const FormatError &) {
            parsed = false;
        }
        // Invalid UTF-8 reads as U+FFFD in the parser; the bytes leave it to it.
        const bool replaced = !body.isValidUtf8();
        // Each row must be refused by the parser, unless its bytes are invalid UTF-8.
        QVERIFY(!parsed || replaced);
        for (const qsizetype batch : kBatchSizes) {
            // readBody must throw on every row, the invalid UTF-8 one included, at each batch
            // size.
            Collect sink;
            QVERIFY_THROWS_EXCEPTION(std::exception,
                                     json::readBody(body, kTable, json::BodyShape::List, sink, batch));
        }
    }
};

QTEST_GUILESS_MAIN(TestJsonBody)
#include "tst_json_body.moc"
