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
    void parseValues_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QCborValue>("expected");
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("integer") << QByteArray("25") << QCborValue(25);
        QTest::newRow("integral fraction stays a double") << QByteArray("25.0") << QCborValue(25.0);
        QTest::newRow("exponent is a double") << QByteArray("1e3") << QCborValue(1000.0);
        QTest::newRow("negative exponent") << QByteArray("2.5E-1") << QCborValue(0.25);
        QTest::newRow("minus zero integer") << QByteArray("-0") << QCborValue(0);
        QTest::newRow("largest integer")
            << QByteArray("9223372036854775807") << QCborValue(std::numeric_limits<qint64>::max());
        QTest::newRow("smallest integer")
            << QByteArray("-9223372036854775808") << QCborValue(std::numeric_limits<qint64>::min());
        QTest::newRow("beyond 64 bits is a double")
            << QByteArray("9223372036854775808") << QCborValue(9223372036854775808.0);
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
        QTest::newRow("invalid UTF-8 reads as replacement")
            << QByteArray("\"a\xff\"")
            << QCborValue(QString(QStringLiteral("a") + QChar(QChar::ReplacementCharacter)));
        QTest::newRow("literals") << QByteArray(" [true, false, null] ")
                                  << QCborValue(QCborArray{true, false, QCborValue(nullptr)});
        QTest::newRow("nested") << QByteArray(R"({"a":[{"b":{}}],"c":[]})")
                                << QCborValue(
                                       QCborMap{{QStringLiteral("a"),
                                                 QCborArray{QCborMap{{QStringLiteral("b"), QCborMap{}}}}},
                                                {QStringLiteral("c"), QCborArray{}}});
        QTest::newRow("repeated key keeps the last value")
            << QByteArray(R"({"a":1,"a":2})") << QCborValue(QCborMap{{QStringLiteral("a"), 2}});
    }

    void parseValues() {
        QFETCH(QByteArray, text);
        QFETCH(QCborValue, expected);
        const QCborValue value = json::parse(text);
        QCOMPARE(value.type(), expected.type());
        QCOMPARE(value, expected);
    }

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
        QTest::newRow("too deep") << QByteArray(600, '[') + QByteArray(600, ']');
    }

    void parseFailures() {
        QFETCH(QByteArray, text);
        QVERIFY_THROWS_EXCEPTION(FormatError, json::parse(text));
    }

    void objectsKeepTheirOrder() {
        const QCborMap map = json::parse(QByteArray(R"({"zeta":1,"alpha":2,"mid":3})")).toMap();
        QStringList keys;
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            keys.append(it.key().toString());
        QCOMPARE(keys, (QStringList{QStringLiteral("zeta"), QStringLiteral("alpha"), QStringLiteral("mid")}));
    }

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
        QTest::newRow("lone surrogate escaped")
            << QCborValue(QString(QChar(0xd800))) << QByteArray("\"\\ud800\"");
        QTest::newRow("slash unescaped") << QCborValue(QStringLiteral("a/b")) << QByteArray(R"("a/b")");
        QTest::newRow("integers") << QCborValue(QCborArray{0, -7, std::numeric_limits<qint64>::max()})
                                  << QByteArray("[0,-7,9223372036854775807]");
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
        QCOMPARE(json::parse(json::write(value)), value);
    }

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
            QCOMPARE(errorText(error), QStringLiteral("type 'int' is not a subtype of type 'String' (i)"));
        }
    }

    void instantsAcrossDaylightSaving() {
        // 2024-03-31 01:30 and 03:30 Berlin: one hour apart on the wall, one hour as instants.
        const QDateTime before = json::localDateTimeFromMillis(1711845000000, QStringLiteral("t"));
        const QDateTime after = json::localDateTimeFromMillis(1711848600000, QStringLiteral("t"));
        QCOMPARE(before.time(), QTime(1, 30));
        QCOMPARE(after.time(), QTime(3, 30));
        QCOMPARE(json::millisSinceEpoch(after) - json::millisSinceEpoch(before), 3600000);
    }
};

QTEST_GUILESS_MAIN(TestJson)
#include "tst_json.moc"
