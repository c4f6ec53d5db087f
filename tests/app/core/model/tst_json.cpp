/*
 * Tests the JSON layer between response bytes and QCbor values. json::parse turns text into
 * QCborValue trees and json::write turns them back into compact UTF-8. json::textForm renders
 * values as display text, and the field readers pull typed members out of a map, throwing
 * TypeError on a kind mismatch. Parsing keeps integers apart from doubles and keeps object keys in
 * first-seen order, with the last value winning for a repeated key. Syntax errors come as
 * FormatError with a UTF-16 offset; write must round-trip through parse and throw ArgumentError on
 * values JSON cannot hold.
 */
#include "app/core/model/errors.h"
#include "app/core/model/json.h"
#include "app/core/model/json_read.h"

#include <QCborArray>
#include <QCborMap>
#include <QTest>

#include <cmath>
#include <limits>

using namespace quorvel::app;

class TestJson : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives a JSON text and the exact QCborValue it must parse to. parseValues compares
    // the type as well, so an integer and a double of equal value are told apart.
    void parseValues_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QCborValue>("expected");
        const double inf = std::numeric_limits<double>::infinity();
        // Only a number with neither a fraction nor an exponent becomes an integer: 25 is Integer,
        // while 25.0 and 1e3 are Double.
        QTest::newRow("integer") << QByteArray("25") << QCborValue(25);
        QTest::newRow("integral fraction stays a double") << QByteArray("25.0") << QCborValue(25.0);
        QTest::newRow("exponent is a double") << QByteArray("1e3") << QCborValue(1000.0);
        QTest::newRow("negative exponent") << QByteArray("2.5E-1") << QCborValue(0.25);
        // -0 has no fraction, so it becomes the integer 0 and loses its sign, unlike -0.0, which
        // would stay a double.
        QTest::newRow("minus zero integer") << QByteArray("-0") << QCborValue(0);
        // Integer text within qint64 stays exact at both ends; one past the maximum switches to a
        // double instead of failing.
        QTest::newRow("largest integer")
            << QByteArray("9223372036854775807") << QCborValue(std::numeric_limits<qint64>::max());
        QTest::newRow("smallest integer")
            << QByteArray("-9223372036854775808") << QCborValue(std::numeric_limits<qint64>::min());
        QTest::newRow("beyond 64 bits is a double")
            << QByteArray("9223372036854775808") << QCborValue(9223372036854775808.0);
        // Magnitudes beyond double range become infinity of the right sign, and ones too small
        // become 0.0, whether written with an exponent or as 400 digits; none of these is an
        // error.
        QTest::newRow("overflow") << QByteArray("1e400") << QCborValue(inf);
        QTest::newRow("negative overflow") << QByteArray("-1e400") << QCborValue(-inf);
        QTest::newRow("long integer overflow") << (QByteArray("1") + QByteArray(400, '0')) << QCborValue(inf);
        QTest::newRow("underflow") << QByteArray("1e-400") << QCborValue(0.0);
        QTest::newRow("long fraction underflow")
            << (QByteArray("0.") + QByteArray(400, '0') + "1") << QCborValue(0.0);
        QTest::newRow("escapes") << QByteArray("\"a\\u00e4\\n\\\"\\\\\\/\\t\"")
                                 << QCborValue(QStringLiteral("aä\n\"\\/\t"));
        QTest::newRow("surrogate pair")
            << QByteArray("\"\\ud83d\\ude00\"") << QCborValue(QStringLiteral("😀"));
        QTest::newRow("raw UTF-8") << QByteArray("\"Grüße\"") << QCborValue(QStringLiteral("Grüße"));
        // Malformed UTF-8 inside a text does not fail: the bad byte becomes U+FFFD.
        QTest::newRow("invalid UTF-8 reads as replacement")
            << QByteArray("\"a\xff\"")
            << QCborValue(QString(QStringLiteral("a") + QChar(QChar::ReplacementCharacter)));
        // White space around the top-level value is skipped.
        QTest::newRow("literals") << QByteArray(" [true, false, null] ")
                                  << QCborValue(QCborArray{true, false, QCborValue(nullptr)});
        QTest::newRow("nested") << QByteArray(R"({"a":[{"b":{}}],"c":[]})")
                                << QCborValue(
                                       QCborMap{{QStringLiteral("a"),
                                                 QCborArray{QCborMap{{QStringLiteral("b"), QCborMap{}}}}},
                                                {QStringLiteral("c"), QCborArray{}}});
        // A repeated key keeps its last value but the position of its first appearance, and the
        // earlier value is dropped whole. In the second row a's map replaces 1 and b's 4 replaces
        // [2], yet a stays first.
        QTest::newRow("repeated key keeps the last value")
            << QByteArray(R"({"a":1,"a":2})") << QCborValue(QCborMap{{QStringLiteral("a"), 2}});
        QTest::newRow("repeated key keeps its first place")
            << QByteArray(R"({"a":1,"b":[2],"a":{"c":3},"b":4})")
            << QCborValue(QCborMap{{QStringLiteral("a"), QCborMap{{QStringLiteral("c"), 3}}},
                                   {QStringLiteral("b"), 4}});
        QTest::newRow("repeated escaped key")
            << QByteArray(R"({"ab":1,"a\u0062":2})") << QCborValue(QCborMap{{QStringLiteral("ab"), 2}});
        // Repetition is resolved at each level on its own: the first o, with its x entries, is
        // dropped entirely, and in the second o the two y entries collapse to y:3, ahead of z.
        QTest::newRow("repeated key inside a repeated key")
            << QByteArray(R"({"o":{"x":1,"x":2},"o":{"y":1,"y":3,"z":0}})")
            << QCborValue(QCborMap{
                   {QStringLiteral("o"), QCborMap{{QStringLiteral("y"), 3}, {QStringLiteral("z"), 0}}}});
        QTest::newRow("lone surrogates stay")
            << QByteArray(R"({"\udc00":["\ud800x","\ud83d\ude00"]})")
            << QCborValue(QCborMap{{QString(QChar(0xdc00)), QCborArray{QString(QString(QChar(0xd800)) + u'x'),
                                                                       QStringLiteral("😀")}}});
        // A UTF-8 byte order mark before the first value is skipped.
        QTest::newRow("byte order mark dropped")
            << QByteArray("\xEF\xBB\xBF[1]") << QCborValue(QCborArray{1});
        // Only the one before the value: every U+FEFF inside a text stays.
        const QString bom(QChar(0xFEFF));
        // Escaped or raw, U+FEFF inside a text is an ordinary character; two raw marks at a text's
        // start give two code units.
        QTest::newRow("escaped U+FEFF at a text's start stays")
            << QByteArray(R"({"note":"\ufeffabc"})")
            << QCborValue(QCborMap{{QStringLiteral("note"), QString(bom + u"abc")}});
        QTest::newRow("written U+FEFF at a text's start stays")
            << QByteArray("[\"\xEF\xBB\xBF\xEF\xBB\xBFx\"]")
            << QCborValue(QCborArray{QString(bom + bom + u'x')});
        QTest::newRow("a key with U+FEFF is another key")
            << QByteArray(R"({"\ufeffid":"x","id":"y"})")
            << QCborValue(QCborMap{{QString(bom + u"id"), QStringLiteral("x")},
                                   {QStringLiteral("id"), QStringLiteral("y")}});
        QTest::newRow("a key of two U+FEFF") << QByteArray::fromHex("5b7b22efbbbfefbbbf223a317d5d")
                                             << QCborValue(QCborArray{QCborMap{{QString(bom + bom), 1}}});
    }

    void parseValues() {
        QFETCH(QByteArray, text);
        QFETCH(QCborValue, expected);
        const QCborValue value = json::parse(text);
        // The type is compared first so that confusing integer and double fails with a clear
        // message.
        QCOMPARE(value.type(), expected.type());
        QCOMPARE(value, expected);
    }

    // Each text must throw FormatError. The rows cover empty and blank input, number forms JSON
    // forbids, trailing commas, bad escapes, raw control characters, truncation, a second
    // top-level value and nesting too deep.
    void parseFailures_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("blank") << QByteArray("  ");
        QTest::newRow("leading zero") << QByteArray("01");
        QTest::newRow("dot without digits") << QByteArray("1.");
        QTest::newRow("leading dot") << QByteArray(".5");
        QTest::newRow("plus sign") << QByteArray("+1");
        QTest::newRow("exponent without digits") << QByteArray("1e");
        QTest::newRow("NaN") << QByteArray("NaN");
        QTest::newRow("trailing comma in list") << QByteArray("[1,]");
        QTest::newRow("trailing comma in object") << QByteArray(R"({"a":1,})");
        QTest::newRow("missing colon") << QByteArray(R"({"a" 1})");
        QTest::newRow("unquoted key") << QByteArray("{a:1}");
        QTest::newRow("unknown escape") << QByteArray("\"\\x\"");
        QTest::newRow("short unicode escape") << QByteArray("\"\\u12\"");
        QTest::newRow("raw control character") << QByteArray("\"tab\there\"");
        QTest::newRow("unterminated text") << QByteArray("\"abc");
        QTest::newRow("truncated object") << QByteArray("{\"token\": \"abc");
        QTest::newRow("truncated literal") << QByteArray("nul");
        QTest::newRow("second value") << QByteArray("[1] 2");
        // The matching failureTexts row places this error at offset 513, inside the opening
        // brackets, so the depth limit stops parsing before the text's end.
        QTest::newRow("too deep") << QByteArray(600, '[') + QByteArray(600, ']');
    }

    void parseFailures() {
        QFETCH(QByteArray, text);
        QVERIFY_THROWS_EXCEPTION(FormatError, json::parse(text));
    }

    // The offset counts UTF-16 units of the text, as the caller holds it.
    void failureTexts_data() {
        // Offsets are zero-based: in [1,] the ']' is at offset 3, and in {"a" 1} the 1 is at
        // offset 5.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("trailing comma")
            << QByteArray("[1,]") << QStringLiteral("FormatException: Unexpected character (at offset 3)");
        QTest::newRow("missing colon")
            << QByteArray(R"({"a" 1})") << QStringLiteral("FormatException: Expected ':' (at offset 5)");
        QTest::newRow("short unicode escape")
            << QByteArray(R"("\u12x4")")
            << QStringLiteral("FormatException: Invalid unicode escape (at offset 5)");
        QTest::newRow("raw control character")
            << QByteArray("\"tab\there\"")
            << QStringLiteral("FormatException: Control character in string (at offset 4)");
        // A two-byte and a four-byte UTF-8 sequence count as one and two UTF-16 units, so the x is
        // reported at offset 8 though it is byte 11.
        QTest::newRow("after non-ASCII text")
            << QByteArray("[\"\xc3\xa4\xf0\x9f\x98\x80\", x]")
            << QStringLiteral("FormatException: Unexpected character (at offset 8)");
        // Outside a text an invalid byte is a syntax error at its own offset, unlike inside a
        // text, where it becomes U+FFFD.
        QTest::newRow("invalid UTF-8 outside a text")
            << QByteArray("[\xff, 1]")
            << QStringLiteral("FormatException: Unexpected character (at offset 1)");
        QTest::newRow("too deep") << QByteArray(600, '[') + QByteArray(600, ']')
                                  << QStringLiteral("FormatException: Nesting too deep (at offset 513)");
        // A missing comma is reported at the next key's opening quote, offset 7.
        QTest::newRow("missing comma")
            << QByteArray(R"({"a":1 "b":2})")
            << QStringLiteral("FormatException: Expected ',' or '}' (at offset 7)");
    }

    void failureTexts() {
        QFETCH(QByteArray, text);
        QFETCH(QString, error);
        try {
            json::parse(text);
            QFAIL("expected FormatError");
        } catch (const FormatError &failure) {
            // errorText renders a FormatError as a fixed message followed by the offset.
            QCOMPARE(errorText(failure), error);
        }
    }

    // A text handed over as a QString may hold a surrogate without its
    // partner: inside a JSON text it stays, elsewhere it is no JSON.
    void loneSurrogateInAQString() {
        // The QStringView overload reads UTF-16 directly, so the unpaired unit reaches the parser
        // as it is.
        const QString inside = QStringLiteral("[\"a") + QChar(0xd800) + QStringLiteral("\"]");
        QCOMPARE(json::parse(QStringView(inside)),
                 QCborValue(QCborArray{QString(QStringLiteral("a") + QChar(0xd800))}));
        const QString outside = QStringLiteral("[1,") + QChar(0xdc00) + u']';
        try {
            json::parse(QStringView(outside));
            QFAIL("expected FormatError");
        } catch (const FormatError &failure) {
            // 3 is the surrogate's index in the QString.
            QCOMPARE(failure.offset(), 3);
        }
    }

    // Reading an object costs work in proportion to its keys, not their
    // square: the parser's own count of steps on keys tells.
    void manyKeysParseInLinearWork_data() {
        // In the repeated row every key appears twice, so the second round must replace values and
        // still cost linear work.
        QTest::addColumn<bool>("repeated");
        QTest::newRow("distinct keys") << false;
        QTest::newRow("every key twice") << true;
    }

    void manyKeysParseInLinearWork() {
        QFETCH(bool, repeated);
        // Keys are i in base 36 followed by k, and values count on across rounds. In the repeated
        // row the last value of key i is keys + i, so 0k ends at 80000 when there are 80000 keys.
        const auto object = [repeated](int keys) -> QByteArray {
            QByteArray text = "{";
            for (int round = 0; round < (repeated ? 2 : 1); ++round) {
                for (int i = 0; i < keys; ++i)
                    text +=
                        '"' + QByteArray::number(i, 36) + "k\":" + QByteArray::number(round * keys + i) + ',';
            }
            // Drops the comma after the last member before closing the object.
            text.chop(1);
            return text + '}';
        };
        // ParseWork collects the parser's count of key steps for one parse; separate counters keep
        // the two sizes apart.
        json::detail::ParseWork small;
        json::detail::ParseWork large;
        const QCborMap few = json::detail::parse(object(10'000), &small).toMap();
        const QCborMap many = json::detail::parse(object(80'000), &large).toMap();
        QCOMPARE(few.size(), 10'000);
        QCOMPARE(many.size(), 80'000);
        // 0k holds the second round's value when keys repeat, and the 80000th entry is key 79999,
        // so first-seen order holds at this size.
        QCOMPARE(many.value(QStringLiteral("0k")).toInteger(), repeated ? 80'000 : 0);
        QCOMPARE((many.cbegin() + 79'999).key().toString(), QString::number(79'999, 36) + u'k');
        const qsizetype keys = repeated ? 160'000 : 80'000;
        // At most three steps per key read. Going from 10000 to 80000 keys, eight times as many,
        // must scale the steps by a factor between 6 and 10, near linear; quadratic growth would
        // give about 64.
        QVERIFY2(large.keySteps <= 3 * keys, qPrintable(QString::number(large.keySteps)));
        const double ratio = double(large.keySteps) / double(small.keySteps);
        QVERIFY2(ratio > 6 && ratio < 10, qPrintable(QString::number(ratio)));
    }

    // Objects of more keys than a map is searched for are built another way:
    // they keep every key exactly, their order and the repeated-key rule too.
    void largeObjectsKeepEveryKey_data() {
        // Each row puts a different kind of key at position 20 among forty keys k0 to k39, so
        // exact key handling is checked at the size where objects are built differently.
        QTest::addColumn<QString>("special");
        QTest::newRow("plain keys") << QStringLiteral("k20");
        QTest::newRow("a key that begins with U+FEFF") << QString(QChar(0xFEFF) + QStringLiteral("k1"));
        QTest::newRow("a lone surrogate") << QString(QChar(0xD800));
        QTest::newRow("non-ASCII") << QStringLiteral("Grüße");
    }

    void largeObjectsKeepEveryKey() {
        QFETCH(QString, special);
        QCborMap written;
        QStringList keys;
        for (int i = 0; i < 40; ++i) {
            const QString key = i == 20 ? special : QString(u'k' + QString::number(i));
            keys.append(key);
            // The values begin with U+FEFF so the checks below also show the mark kept in values
            // of a large object.
            written.insert(key, QString(QChar(0xFEFF) + QString::number(i)));
        }
        // "k5" again at the end: its first place, its last value.
        const QByteArray text = json::write(written).chopped(1) + R"(,"k5":{"last":true}})";
        // chopped(1) removed the written object's closing brace so a second k5 could be appended.
        // The text now has 41 members, but the map must hold the original 40 keys in written
        // order.
        const QCborMap map = json::parse(text).toMap();
        QStringList read;
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            read.append(it.key().toString());
        QCOMPARE(read, keys);
        QCOMPARE(map.value(special).toString(), QString(QChar(0xFEFF)) + u"20");
        QCOMPARE(map.value(QStringLiteral("k5")), QCborValue(QCborMap{{QStringLiteral("last"), true}}));
        QCOMPARE(map.value(QStringLiteral("k39")).toString(), QString(QChar(0xFEFF)) + u"39");
    }

    void objectsKeepTheirOrder() {
        // Keys come back in text order, not sorted, because QCborMap keeps insertion order and
        // parse inserts in reading order.
        const QCborMap map = json::parse(QByteArray(R"({"zeta":1,"alpha":2,"mid":3})")).toMap();
        QStringList keys;
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            keys.append(it.key().toString());
        QCOMPARE(keys, (QStringList{QStringLiteral("zeta"), QStringLiteral("alpha"), QStringLiteral("mid")}));
    }

    // write emits compact JSON with keys in map order. It escapes quote, backslash, control
    // characters and lone surrogates, writes other text as raw UTF-8 and leaves / unescaped.
    void write_data() {
        QTest::addColumn<QCborValue>("value");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("insertion order, no white space")
            << QCborValue(QCborMap{{QStringLiteral("token"), QStringLiteral("t")},
                                   {QStringLiteral("pin"), QStringLiteral("123456")}})
            << QByteArray(R"({"token":"t","pin":"123456"})");
        QTest::newRow("reverse alphabetical order stays")
            << QCborValue(QCborMap{{QStringLiteral("provision"), true},
                                   {QStringLiteral("ranking"), false},
                                   {QStringLiteral("payslip"), true}})
            << QByteArray(R"({"provision":true,"ranking":false,"payslip":true})");
        QTest::newRow("quote and backslash") << QCborValue(QStringLiteral("Urlaub \"Sommer\" C:\\"))
                                             << QByteArray("\"Urlaub \\\"Sommer\\\" C:\\\\\"");
        QTest::newRow("control characters")
            << QCborValue(QStringLiteral("a\nb\tc\x01")) << QByteArray("\"a\\nb\\tc\\u0001\"");
        QTest::newRow("non-ASCII as UTF-8")
            << QCborValue(QStringLiteral("Grüße 😀")) << QByteArray("\"Grüße 😀\"");
        QTest::newRow("U+FEFF at the start of a key and a text")
            << QCborValue(QCborMap{{QString(QChar(0xFEFF) + QStringLiteral("id")), QString(QChar(0xFEFF))},
                                   {QStringLiteral("id"), QStringLiteral("y")}})
            << QByteArray("{\"\xEF\xBB\xBFid\":\"\xEF\xBB\xBF\",\"id\":\"y\"}");
        QTest::newRow("lone surrogate escaped")
            << QCborValue(QString(QChar(0xd800))) << QByteArray("\"\\ud800\"");
        QTest::newRow("slash unescaped") << QCborValue(QStringLiteral("a/b")) << QByteArray(R"("a/b")");
        QTest::newRow("integers") << QCborValue(QCborArray{0, -7, std::numeric_limits<qint64>::max()})
                                  << QByteArray("[0,-7,9223372036854775807]");
        // Doubles use the shortest text that reads back to the same value, and 1e21 gets exponent
        // form. A double keeps a fractional part even when whole, as -0.0 shows, so parse restores
        // it as a double.
        QTest::newRow("doubles shortest")
            << QCborValue(QCborArray{0.1, 2.5, 1e21}) << QByteArray("[0.1,2.5,1e+21]");
        QTest::newRow("minus zero stays a double") << QCborValue(QCborArray{-0.0}) << QByteArray("[-0.0]");
        QTest::newRow("null and flags")
            << QCborValue(QCborArray{QCborValue(nullptr), true, false}) << QByteArray("[null,true,false]");
    }

    void write() {
        QFETCH(QCborValue, value);
        QFETCH(QByteArray, expected);
        QCOMPARE(json::write(value), expected);
        // Round trip: parsing the written text must give back an equal value.
        QCOMPARE(json::parse(json::write(value)), value);
    }

    // Values with no JSON form make write throw ArgumentError instead of emitting text: NaN,
    // infinity, byte arrays, non-text keys and undefined. textForm, by contrast, renders infinity.
    void writeRefusals_data() {
        QTest::addColumn<QCborValue>("value");
        QTest::newRow("NaN") << QCborValue(std::nan(""));
        QTest::newRow("infinity") << QCborValue(std::numeric_limits<double>::infinity());
        QTest::newRow("bytes") << QCborValue(QByteArray("x"));
        QTest::newRow("integer key") << QCborValue(QCborMap{{1, 2}});
        QTest::newRow("undefined") << QCborValue();
    }

    void writeRefusals() {
        QFETCH(QCborValue, value);
        QVERIFY_THROWS_EXCEPTION(ArgumentError, json::write(value));
    }

    // textForm is display text, not JSON. Texts appear without quotes and whole doubles keep .0.
    // 0.000001 and 1.2345678901234568e20 print in decimal, while 1.5e-7 and 1e21 use exponent
    // form. Lists and maps use ", " and ": " separators.
    void textForm_data() {
        QTest::addColumn<QCborValue>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("text") << QCborValue(QStringLiteral("abc")) << QStringLiteral("abc");
        QTest::newRow("integer") << QCborValue(42) << QStringLiteral("42");
        QTest::newRow("whole double") << QCborValue(7.0) << QStringLiteral("7.0");
        QTest::newRow("fraction") << QCborValue(7.5) << QStringLiteral("7.5");
        QTest::newRow("minus zero") << QCborValue(-0.0) << QStringLiteral("-0.0");
        QTest::newRow("small decimal") << QCborValue(0.000001) << QStringLiteral("0.000001");
        QTest::newRow("smaller in exponent form") << QCborValue(1.5e-7) << QStringLiteral("1.5e-7");
        QTest::newRow("large decimal")
            << QCborValue(1.2345678901234568e20) << QStringLiteral("123456789012345680000.0");
        QTest::newRow("larger in exponent form") << QCborValue(1e21) << QStringLiteral("1e+21");
        QTest::newRow("infinity") << QCborValue(-std::numeric_limits<double>::infinity())
                                  << QStringLiteral("-Infinity");
        QTest::newRow("flag") << QCborValue(true) << QStringLiteral("true");
        QTest::newRow("null") << QCborValue(nullptr) << QStringLiteral("null");
        QTest::newRow("list") << QCborValue(QCborArray{1, QStringLiteral("a")}) << QStringLiteral("[1, a]");
        QTest::newRow("map") << QCborValue(QCborMap{{QStringLiteral("k"), 1}}) << QStringLiteral("{k: 1}");
    }

    void textForm() {
        QFETCH(QCborValue, value);
        QFETCH(QString, text);
        QCOMPARE(json::textForm(value), text);
    }

    // The optional readers treat null and a missing key alike as empty. optionalInteger accepts
    // only integer text, while optionalNumber takes both kinds and widens an integer to double.
    // The require readers throw TypeError on null or on the wrong kind.
    void fieldReaders() {
        const QCborMap map = json::parse(QByteArray(R"({"n":null,"i":3,"d":3.0,"t":"x","b":true})")).toMap();
        QVERIFY(!json::optionalText(map, QStringLiteral("n")));
        QVERIFY(!json::optionalText(map, QStringLiteral("missing")));
        QCOMPARE(json::optionalInteger(map, QStringLiteral("i")), std::optional<qint64>(3));
        QVERIFY_THROWS_EXCEPTION(TypeError, json::optionalInteger(map, QStringLiteral("d")));
        QCOMPARE(json::optionalNumber(map, QStringLiteral("d")), std::optional<double>(3.0));
        QCOMPARE(json::optionalNumber(map, QStringLiteral("i")), std::optional<double>(3.0));
        QVERIFY_THROWS_EXCEPTION(TypeError, json::optionalBool(map, QStringLiteral("t")));
        QVERIFY_THROWS_EXCEPTION(TypeError, json::requireText(map, QStringLiteral("n")));
        QVERIFY_THROWS_EXCEPTION(TypeError,
                                 json::requireMap(QCborValue(QStringLiteral("x")), QStringLiteral("r")));
        QVERIFY_THROWS_EXCEPTION(TypeError, json::requireList(QCborValue(QCborMap{}), QStringLiteral("r")));
        try {
            json::requireText(map, QStringLiteral("i"));
            QFAIL("expected TypeError");
        } catch (const TypeError &error) {
            // The message names the kind found and the type wanted, then the key in parentheses.
            QCOMPARE(errorText(error), QStringLiteral("type 'int' is not a subtype of type 'String' (i)"));
        }
    }

    void instantsAcrossDaylightSaving() {
        // 2024-03-31 01:30 and 03:30 Berlin: one hour apart on the wall, one hour as instants.
        const QDateTime before = json::localDateTimeFromMillis(1711845000000, QStringLiteral("t"));
        // The wall times are 01:30 and 03:30, yet millisSinceEpoch reverses the conversion to
        // instants exactly 3600000 ms apart. This holds only in a local zone with a clock change
        // between these instants.
        const QDateTime after = json::localDateTimeFromMillis(1711848600000, QStringLiteral("t"));
        QCOMPARE(before.time(), QTime(1, 30));
        QCOMPARE(after.time(), QTime(3, 30));
        QCOMPARE(json::millisSinceEpoch(after) - json::millisSinceEpoch(before), 3600000);
    }
};

QTEST_GUILESS_MAIN(TestJson)
#include "tst_json.moc"
