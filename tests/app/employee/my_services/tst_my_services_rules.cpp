// The own services list's rules: status labels and colours, the optional
// lines of a card, the names of type codes, and which push messages reload
// the list how often.

#include "app/core/vocabulary/service_status.h"
#include "app/employee/my_services/my_services_rules.h"

#include <QCborArray>
#include <QCborMap>
#include <QTest>

using namespace quorvel::app;

// Table-driven tests of the rule functions for the own-services list: status label and colour,
// whether a card shows its serial and note lines, how a type code is named from a CBOR catalogue,
// which push message data asks for a reload, and how PushReloadThrottle spaces reloads. The
// helpers build CBOR items and catalogues in which an undefined value leaves the key out, while a
// null value keeps it. Registering std::optional<QCborValue> as a metatype lets it serve as a test
// data column, where an empty optional stands for no catalogue.
Q_DECLARE_METATYPE(std::optional<QCborValue>)

using MessageData = QMap<QString, QString>;

namespace {

QCborMap item(const QCborValue &type, const QCborValue &name) {
    QCborMap map;
    // Undefined means the key is absent, whereas QCborValue(nullptr) still inserts the key with a
    // null value.
    if (!type.isUndefined())
        map.insert(QStringLiteral("type"), type);
    if (!name.isUndefined())
        map.insert(QStringLiteral("name"), name);
    return map;
}

QCborMap catalog(const QCborValue &hardware, const QCborValue &service) {
    QCborMap map;
    if (!hardware.isUndefined())
        map.insert(QStringLiteral("hardware"), hardware);
    if (!service.isUndefined())
        map.insert(QStringLiteral("service"), service);
    return map;
}

// Only serial and note are set; every other field keeps its default.
ServiceEntry entry(const QString &serial, const QString &note) {
    ServiceEntry e;
    e.serial = serial;
    e.note = note;
    return e;
}

} // namespace

class TestMyServicesRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void status_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("label");
        QTest::addColumn<quint32>("color");
        // Known statuses are matched regardless of case, and the colours are ARGB with full alpha.
        QTest::newRow("APPROVED") << QStringLiteral("APPROVED") << QStringLiteral("Genehmigt") << 0xFF4CAF50u;
        QTest::newRow("approved") << QStringLiteral("approved") << QStringLiteral("Genehmigt") << 0xFF4CAF50u;
        QTest::newRow("REJECTED") << QStringLiteral("REJECTED") << QStringLiteral("Abgelehnt") << 0xFFF44336u;
        QTest::newRow("Pending") << QStringLiteral("Pending") << QStringLiteral("In Prüfung") << 0xFFFF9800u;
        // Unknown statuses keep their own spelling as the label, without upper-casing, and both
        // rows expect the same fallback colour.
        QTest::newRow("NEW as given, grey") << QStringLiteral("NEW") << QStringLiteral("NEW") << 0xFF9E9E9Eu;
        QTest::newRow("unknown not upper-cased")
            << QStringLiteral("in_review") << QStringLiteral("in_review") << 0xFF9E9E9Eu;
    }
    void status() {
        QFETCH(QString, status);
        QFETCH(QString, label);
        QFETCH(quint32, color);
        ServiceEntry e;
        e.status = status;
        QCOMPARE(myServiceStatusLabel(e), label);
        // The colour is derived from the status text alone, and the label from the whole entry.
        QCOMPARE(serviceStatusColor(e.status), color);
    }

    void optionalLines_data() {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("note");
        QTest::addColumn<bool>("serialLine");
        QTest::addColumn<bool>("noteLine");
        QTest::newRow("both given") << QStringLiteral("SNR-4711") << QStringLiteral("Zählerschrank") << true
                                    << true;
        // A lone dash hides the serial line, and an empty note hides the note line.
        QTest::newRow("no serial (the record's dash)") << QStringLiteral("-") << QString() << false << false;
        // Text made only of whitespace counts as empty for both lines.
        QTest::newRow("only spaces") << QStringLiteral("   ") << QStringLiteral(" \t ") << false << false;
        QTest::newRow("empty") << QString() << QString() << false << false;
        // A dash inside a longer serial still shows, and so does a note that is a single dash.
        QTest::newRow("dash inside a serial") << QStringLiteral("A-1") << QStringLiteral("-") << true << true;
    }
    void optionalLines() {
        QFETCH(QString, serial);
        QFETCH(QString, note);
        QFETCH(bool, serialLine);
        QFETCH(bool, noteLine);
        QCOMPARE(showsSerialLine(entry(serial, note)), serialLine);
        QCOMPARE(showsNoteLine(entry(serial, note)), noteLine);
    }

    void typeNames_data() {
        QTest::addColumn<std::optional<QCborValue>>("catalogue");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("shown");
        const QCborMap both = catalog(QCborArray{item(QStringLiteral("HW1"), QStringLiteral("Router")),
                                                 item(QStringLiteral("X"), QStringLiteral("Hardware-Name"))},
                                      QCborArray{item(QStringLiteral("X"), QStringLiteral("Service-Name")),
                                                 item(QStringLiteral("SV1"), QStringLiteral("Einrichtung"))});
        QTest::newRow("hardware") << std::optional<QCborValue>(both) << QStringLiteral("HW1")
                                  << QStringLiteral("Router");
        // Both lists name code X, and the service list's name is expected to win: X gives
        // Service-Name, not Hardware-Name.
        QTest::newRow("service list wins")
            << std::optional<QCborValue>(both) << QStringLiteral("X") << QStringLiteral("Service-Name");
        // Codes are trimmed before the lookup, and an unknown code comes back trimmed.
        QTest::newRow("code with spaces")
            << std::optional<QCborValue>(both) << QStringLiteral("  SV1 ") << QStringLiteral("Einrichtung");
        QTest::newRow("unknown code, trimmed")
            << std::optional<QCborValue>(both) << QStringLiteral(" ZZ9 ") << QStringLiteral("ZZ9");
        // An empty optional, a catalogue that is not a map, or a missing or wrong-kind hardware
        // list all leave the hardware side unnamed, while the service list still works.
        QTest::newRow("no catalogue")
            << std::optional<QCborValue>() << QStringLiteral(" HW1") << QStringLiteral("HW1");
        QTest::newRow("catalogue no object")
            << std::optional<QCborValue>(QCborArray{item(QStringLiteral("HW1"), QStringLiteral("Router"))})
            << QStringLiteral("HW1") << QStringLiteral("HW1");
        QTest::newRow("missing hardware list")
            << std::optional<QCborValue>(catalog(
                   QCborValue(), QCborArray{item(QStringLiteral("SV1"), QStringLiteral("Einrichtung"))}))
            << QStringLiteral("SV1") << QStringLiteral("Einrichtung");
        QTest::newRow("list of the wrong kind")
            << std::optional<QCborValue>(
                   catalog(QStringLiteral("kaputt"),
                           QCborArray{item(QStringLiteral("SV1"), QStringLiteral("Einrichtung"))}))
            << QStringLiteral("SV1") << QStringLiteral("Einrichtung");
        // Faulty hardware items: a bare string, an empty name, an item without a code, a null
        // name, and a number as the code; the service list is left out.
        const QCborMap odd = catalog(QCborArray{QStringLiteral("HW1"), item(QStringLiteral("E"), QString()),
                                                item(QCborValue(), QStringLiteral("ohne Code")),
                                                item(QStringLiteral("N"), QCborValue(nullptr)),
                                                item(42, QStringLiteral("Zahl"))},
                                     QCborValue());
        // Items that are not maps are skipped, and an empty or null name falls back to the code
        // itself.
        QTest::newRow("element no object")
            << std::optional<QCborValue>(odd) << QStringLiteral("HW1") << QStringLiteral("HW1");
        QTest::newRow("empty name") << std::optional<QCborValue>(odd) << QStringLiteral("E")
                                    << QStringLiteral("E");
        QTest::newRow("null name") << std::optional<QCborValue>(odd) << QStringLiteral("N")
                                   << QStringLiteral("N");
        // The numeric type 42 is matched by its text form, so looking up "42" finds Zahl.
        QTest::newRow("number code in text form")
            << std::optional<QCborValue>(odd) << QStringLiteral("42") << QStringLiteral("Zahl");
    }
    void typeNames() {
        QFETCH(std::optional<QCborValue>, catalogue);
        QFETCH(QString, code);
        QFETCH(QString, shown);
        // serviceTypeNamesFromCatalog turns the optional catalogue into a lookup, which
        // serviceTypeName then reads with the code.
        QCOMPARE(serviceTypeName(serviceTypeNamesFromCatalog(catalogue), code), shown);
    }

    void reloadMessage_data() {
        QTest::addColumn<MessageData>("data");
        QTest::addColumn<bool>("reloads");
        const auto reload = [](const QString &value) {
            return QMap<QString, QString>{{QStringLiteral("reload"), value}};
        };
        // The value is compared ignoring case but without trimming, and it must be exactly
        // services, not service.
        QTest::newRow("services") << reload(QStringLiteral("services")) << true;
        QTest::newRow("SERVICES") << reload(QStringLiteral("SERVICES")) << true;
        QTest::newRow("Services") << reload(QStringLiteral("Services")) << true;
        QTest::newRow("leading space") << reload(QStringLiteral(" services")) << false;
        QTest::newRow("trailing space") << reload(QStringLiteral("services ")) << false;
        QTest::newRow("service") << reload(QStringLiteral("service")) << false;
        QTest::newRow("other value") << reload(QStringLiteral("vacation")) << false;
        // Only the reload key counts; services under any other key does not.
        QTest::newRow("no reload key")
            << QMap<QString, QString>{{QStringLiteral("type"), QStringLiteral("services")}} << false;
        QTest::newRow("no data") << QMap<QString, QString>() << false;
    }
    void reloadMessage() {
        QFETCH(MessageData, data);
        QFETCH(bool, reloads);
        QCOMPARE(asksForServicesReload(data), reloads);
    }

    // Offsets of the messages in milliseconds from the first; how many start a reload.
    void throttle_data() {
        QTest::addColumn<QList<int>>("offsets");
        QTest::addColumn<int>("reloads");
        QTest::newRow("1.5 s apart") << QList<int>{0, 1500} << 1;
        // The spacing is 2000 ms inclusive, so messages 2000 apart start twice and 1999 apart
        // start once.
        QTest::newRow("2 s apart") << QList<int>{0, 2000} << 2;
        QTest::newRow("just under 2 s") << QList<int>{0, 1999} << 1;
        // Measured from the last start, not the last message: 0 starts, 1500 waits, 2500 is 2500
        // after the start and starts, and 4000 is only 1500 after that and waits, which makes 2.
        // Measured from the last message, nothing after 0 would start.
        QTest::newRow("counted from the last start") << QList<int>{0, 1500, 2500, 4000} << 2;
        QTest::newRow("burst") << QList<int>{0, 0, 10, 20} << 1;
        // A message earlier than the last start, as after a clock set back, does not start a
        // reload.
        QTest::newRow("clock set back") << QList<int>{0, -5000} << 1;
    }
    void throttle() {
        QFETCH(QList<int>, offsets);
        QFETCH(int, reloads);
        // Across the change to summer time: the comparison is of instants.
        const QDateTime start(QDate(2025, 3, 30), QTime(1, 59, 59));
        PushReloadThrottle throttle;
        int started = 0;
        for (const int offset : offsets)
            started += throttle.tryStart(start.addMSecs(offset));
        QCOMPARE(started, reloads);
        // In every row the first message starts a reload, so lastReload must hold a value
        // afterwards.
        QCOMPARE(throttle.lastReload().has_value(), true);
    }
};

// The GUI-less main uses a QCoreApplication, since these rules need no widgets.
QTEST_GUILESS_MAIN(TestMyServicesRules)
#include "tst_my_services_rules.moc"
