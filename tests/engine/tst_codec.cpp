/*
 * Checks the engine codec. Each CBOR value kind it supports must encode and decode to an equal
 * value of the same type. Malformed or unsupported input must be refused by the value, method-call
 * and reply decoders alike. Method calls and success and error replies must keep their fields when
 * encoded and decoded.
 */
#include "engine/codec.h"

#include <QCborArray>
#include <QCborMap>
#include <QTest>

using namespace quorvel::engine;

class TestCodec : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTrip_data() {
        QTest::addColumn<QCborValue>("value");
        QTest::newRow("null") << QCborValue(nullptr);
        QTest::newRow("true") << QCborValue(true);
        QTest::newRow("false") << QCborValue(false);
        // The magnitude exceeds 2^53, so the value must survive as an exact integer and not pass
        // through a double.
        QTest::newRow("integer") << QCborValue(qint64(-9007199254740993));
        QTest::newRow("large integer") << QCborValue(std::numeric_limits<qint64>::max());
        QTest::newRow("real") << QCborValue(3.25);
        QTest::newRow("real nan") << QCborValue(std::numeric_limits<double>::quiet_NaN());
        QTest::newRow("text") << QCborValue(QStringLiteral("Grüße – \u00a0€"));
        QTest::newRow("empty text") << QCborValue(QString());
        QTest::newRow("bytes") << QCborValue(QByteArray("\x00\x01\xff", 3));
        QTest::newRow("list") << QCborValue(QCborArray{1, QStringLiteral("a"), 2.5, nullptr});
        // A map with an integer key as well as a text key.
        QTest::newRow("map") << QCborValue(
            QCborMap{{QStringLiteral("k"), 1}, {2, QStringLiteral("int key")}});
        QCborMap nested{
            {QStringLiteral("list"), QCborArray{QCborMap{{QStringLiteral("deep"), QCborArray{true}}}}},
            {QStringLiteral("bytes"), QByteArray("xyz")}};
        QTest::newRow("nested") << QCborValue(nested);
    }
    void roundTrip() {
        QFETCH(QCborValue, value);
        const auto decoded = decodeValue(encodeValue(value));
        QVERIFY(decoded.has_value());
        // NaN never equals itself, so only its NaN-ness is checked for that row.
        if (value.isDouble() && std::isnan(value.toDouble()))
            QVERIFY(std::isnan(decoded->toDouble()));
        else
            QCOMPARE(*decoded, value);
        // The type is checked separately, so an integer cannot come back as a double even with an
        // equal value.
        QCOMPARE(decoded->type(), value.type());
    }

    void malformedRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("truncated map") << QByteArray::fromHex("a2616b01");
        QTest::newRow("truncated text") << QByteArray::fromHex("6568656c");
        QTest::newRow("trailing bytes") << (QCborValue(1).toCbor() + QByteArray("x"));
        QTest::newRow("undefined") << QByteArray::fromHex("f7");
        // A date-time is tagged CBOR, which this codec must refuse.
        QTest::newRow("tagged date") << QCborValue(QDateTime::currentDateTimeUtc()).toCbor();
        QTest::newRow("garbage") << QByteArray("\xff\xff\xff\xff", 4);
        QTest::newRow("huge length") << QByteArray::fromHex("5bffffffffffffffff");
        QByteArray deep;
        // Two hundred repetitions of the same prefix byte make a nesting deeper than the decoder
        // accepts.
        for (int i = 0; i < 200; ++i)
            deep.append('\x81');
        deep.append('\x01');
        QTest::newRow("too deep") << deep;
    }
    void malformedRefused() {
        QFETCH(QByteArray, bytes);
        // Every input must be refused by all three decoders, not just by the value decoder.
        QVERIFY(!decodeValue(bytes).has_value());
        QVERIFY(!decodeMethodCall(bytes).has_value());
        QVERIFY(!decodeReply(bytes).has_value());
    }

    void envelopes() {
        const auto call =
            decodeMethodCall(encodeMethodCall({QStringLiteral("setTitle"), QStringLiteral("T")}));
        QVERIFY(call);
        QCOMPARE(call->method, QStringLiteral("setTitle"));
        QCOMPARE(call->arguments, QCborValue(QStringLiteral("T")));

        const auto ok = decodeReply(encodeSuccessReply(QCborArray{1, 2}));
        QVERIFY(ok && ok->ok);
        QCOMPARE(ok->result, QCborValue(QCborArray{1, 2}));

        // The error reply keeps its code, message and details, here the integer 7.
        const auto failed = decodeReply(encodeErrorReply(QStringLiteral("E1"), QStringLiteral("broken"), 7));
        QVERIFY(failed && !failed->ok);
        QCOMPARE(failed->errorCode, QStringLiteral("E1"));
        QCOMPARE(failed->errorMessage, QStringLiteral("broken"));
        QCOMPARE(failed->errorDetails, QCborValue(7));

        // A call whose method is not a text, or a reply of an unknown shape.
        QVERIFY(!decodeMethodCall(QCborValue(QCborMap{{QStringLiteral("method"), 1}}).toCbor()));
        // Neither the array starting with 2 nor the array holding only 0 decodes as a reply.
        QVERIFY(!decodeReply(QCborValue(QCborArray{2, 1}).toCbor()));
        QVERIFY(!decodeReply(QCborValue(QCborArray{0}).toCbor()));
    }
};

// No widgets are involved, so no QApplication is needed.
QTEST_GUILESS_MAIN(TestCodec)
#include "tst_codec.moc"
