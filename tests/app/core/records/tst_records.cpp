/*
 * Tests the readers that turn JSON into app records: sick notes, vacation requests, service
 * entries, companies, payslips and calendar entries, plus Instant and localIsoText. Each text goes
 * through json::parse, as a response body would. failureOf turns a thrown TypeError into "type"
 * and a RangeError into "range", so each row states which error a bad value must raise. Rows cover
 * defaults for absent or null keys, strict types for required keys, the bounds of time values,
 * lenient amount and date reading, and cache forms that drop keys and read back. initTestCase
 * requires TZ to be Europe/Berlin, because the local-time rows depend on it.
 */
#include "app/core/model/errors.h"
#include "app/core/model/json.h"
#include "app/core/records/calendar_entry.h"
#include "app/core/records/company.h"
#include "app/core/records/instant.h"
#include "app/core/records/payslip.h"
#include "app/core/records/service_entry.h"
#include "app/core/records/sick_note.h"
#include "app/core/records/vacation_request.h"

#include <QTest>

#include <functional>

using namespace quorvel::app;

namespace {

// Records are read from JSON text through the application's own parser, as
// the service layer does with a response body. Test texts write ' for ".
QByteArray jsonText(const char *text) {
    // Replaces every apostrophe, so a test text cannot hold a literal apostrophe. This version
    // works on bytes, since json::parse takes a QByteArray.
    return QByteArray(text).replace('\'', '"');
}

QCborValue parsed(const char *text) {
    return json::parse(jsonText(text));
}

// toMap and toArray give an empty container when the parsed value is of another kind.
QCborMap object(const char *text) {
    return parsed(text).toMap();
}

QCborArray list(const char *text) {
    return parsed(text).toArray();
}

// "type", "range" or "" for no failure.
QString failureOf(const std::function<void()> &read) {
    try {
        read();
    } catch (const TypeError &) {
        return QStringLiteral("type");
    } catch (const RangeError &) {
        return QStringLiteral("range");
    }
    return QString();
}

// Built in Qt::LocalTime, so the instant depends on the TZ checked in initTestCase.
QDateTime local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime);
}

} // namespace

// Lets QTest columns hold optionals and a reader function, so one test can run every list reader.
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<qint64>)
using ListReader = std::function<void(const QCborArray &)>;
Q_DECLARE_METATYPE(ListReader)

class TestRecords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The offsets of 3600 and 7200 and the local wall times below only hold in this zone.
    void initTestCase() { QCOMPARE(qgetenv("TZ"), QByteArray("Europe/Berlin")); }

    // --- Instants ------------------------------------------------------

    void instantIsShownInLocalTimeAcrossDaylightSaving_data() {
        // Each row gives epoch milliseconds, the expected local wall time and the UTC offset. The
        // spring rows are 3600000 ms apart yet show 01:30 and 03:30, across the skipped hour. The
        // autumn rows are also 3600000 ms apart and both show 02:30, at offsets 7200 then 3600.
        QTest::addColumn<qint64>("msecs");
        QTest::addColumn<QDateTime>("shown");
        QTest::addColumn<int>("offsetSeconds");
        QTest::newRow("winter before the spring change")
            << qint64(1711845000000) << local(2024, 3, 31, 1, 30) << 3600;
        QTest::newRow("summer after the spring change")
            << qint64(1711848600000) << local(2024, 3, 31, 3, 30) << 7200;
        QTest::newRow("summer before the autumn change")
            << qint64(1729989000000) << local(2024, 10, 27, 2, 30) << 7200;
        QTest::newRow("winter in the repeated hour")
            << qint64(1729992600000) << local(2024, 10, 27, 2, 30) << 3600;
        // Epoch 0 shows as 01:00 local at offset 3600.
        QTest::newRow("epoch") << qint64(0) << local(1970, 1, 1, 1, 0) << 3600;
    }

    void instantIsShownInLocalTimeAcrossDaylightSaving() {
        QFETCH(qint64, msecs);
        QFETCH(QDateTime, shown);
        QFETCH(int, offsetSeconds);
        // start and end 0 are placeholders; start is then replaced by the row's milliseconds.
        const QCborMap json = object("{\"id\":\"s\",\"start\":0,\"end\":0}");
        QCborMap withStart = json;
        withStart.insert(QStringLiteral("start"), msecs);
        const SickNote note = sickNoteFromJson(withStart);
        const QDateTime dateTime = note.start.toLocalDateTime();
        // Date, time and offset are compared on their own, because QDateTime equality compares
        // instants and could not tell which 02:30 of the repeated hour is shown.
        QCOMPARE(dateTime.timeSpec(), Qt::LocalTime);
        QCOMPARE(dateTime.date(), shown.date());
        QCOMPARE(dateTime.time(), shown.time());
        QCOMPARE(dateTime.offsetFromUtc(), offsetSeconds);
        // The instant read from JSON keeps its exact millisecond count.
        QCOMPARE(note.start.toMSecsSinceEpoch(), msecs);
    }

    // localIsoText always writes three digits of milliseconds and no zone. A UTC input is shown in
    // local time first: 10:00 UTC on 1 July becomes 12:00.
    void localIsoTextHasMillisecondsAndNoZone_data() {
        QTest::addColumn<QDateTime>("dateTime");
        QTest::addColumn<QString>("text");
        QTest::newRow("milliseconds") << QDateTime(QDate(2025, 3, 4), QTime(9, 5, 7, 123), Qt::LocalTime)
                                      << QStringLiteral("2025-03-04T09:05:07.123");
        QTest::newRow("whole second") << QDateTime(QDate(2025, 3, 4), QTime(9, 5, 7), Qt::LocalTime)
                                      << QStringLiteral("2025-03-04T09:05:07.000");
        QTest::newRow("UTC shown as local summer time") << QDateTime(QDate(2024, 7, 1), QTime(10, 0), Qt::UTC)
                                                        << QStringLiteral("2024-07-01T12:00:00.000");
    }

    void localIsoTextHasMillisecondsAndNoZone() {
        QFETCH(QDateTime, dateTime);
        QFETCH(QString, text);
        QCOMPARE(localIsoText(dateTime), text);
    }

    // --- Sick notes ----------------------------------------------------

    void sickNoteReads_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<std::optional<QString>>("accountId");
        QTest::addColumn<std::optional<QString>>("image");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("certificate");
        const std::optional<QString> none;
        // Absent or null optional keys read as nullopt, and status defaults to NEW. An empty image
        // is present but gives no certificate. Only a non-empty image does.
        QTest::newRow("required keys only: NEW")
            << QByteArray("{'id':'s1','start':1709251200000,'end':1709337600000}") << none << none
            << QStringLiteral("NEW") << false;
        QTest::newRow("nulls count as absent")
            << QByteArray("{'id':'s1','start':1709251200000,'end':1709337600000,'accountId':null,'image':"
                          "null,'status':null}")
            << none << none << QStringLiteral("NEW") << false;
        QTest::newRow("empty image is no certificate")
            << QByteArray(
                   "{'id':'s1','start':1709251200000,'end':1709337600000,'image':'','status':'APPROVED'}")
            << none << std::optional(QString()) << QStringLiteral("APPROVED") << false;
        QTest::newRow("all keys")
            << QByteArray("{'id':'s1','accountId':'a7','start':1709251200000,'end':1709337600000,'image':'"
                          "https://cdn.example/c.jpg','status':'REJECTED'}")
            << std::optional(QStringLiteral("a7"))
            << std::optional(QStringLiteral("https://cdn.example/c.jpg")) << QStringLiteral("REJECTED")
            << true;
    }

    void sickNoteReads() {
        QFETCH(QByteArray, json);
        QFETCH(std::optional<QString>, accountId);
        QFETCH(std::optional<QString>, image);
        QFETCH(QString, status);
        QFETCH(bool, certificate);
        const SickNote note = sickNoteFromJson(object(json.constData()));
        QCOMPARE(note.id, QStringLiteral("s1"));
        QCOMPARE(note.start.toMSecsSinceEpoch(), qint64(1709251200000));
        QCOMPARE(note.end.toMSecsSinceEpoch(), qint64(1709337600000));
        QCOMPARE(note.accountId, accountId);
        QCOMPARE(note.image, image);
        QCOMPARE(note.status, status);
        QCOMPARE(hasCertificate(note), certificate);
    }

    // start and end must be JSON integers. A text, a fraction, 1709251200000.0 or 1e3 is a type
    // error even when its value is whole. Missing id or end, or a non-text status or image, is
    // also a type error. Magnitudes up to 8640000000000000 are read, and one more is a range
    // error.
    void sickNoteFails_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("failure");
        QTest::newRow("start as text") << QByteArray("{'id':'s','start':'1709251200000','end':0}") << "type";
        QTest::newRow("start with a fraction") << QByteArray("{'id':'s','start':1.5,'end':0}") << "type";
        QTest::newRow("start written as a real")
            << QByteArray("{'id':'s','start':1709251200000.0,'end':0}") << "type";
        QTest::newRow("start with an exponent") << QByteArray("{'id':'s','start':1e3,'end':0}") << "type";
        QTest::newRow("start missing") << QByteArray("{'id':'s','end':0}") << "type";
        QTest::newRow("end null") << QByteArray("{'id':'s','start':0,'end':null}") << "type";
        QTest::newRow("id missing") << QByteArray("{'start':0,'end':0}") << "type";
        QTest::newRow("id a number") << QByteArray("{'id':5,'start':0,'end':0}") << "type";
        QTest::newRow("status a flag") << QByteArray("{'id':'s','start':0,'end':0,'status':true}") << "type";
        QTest::newRow("image a list") << QByteArray("{'id':'s','start':0,'end':0,'image':[]}") << "type";
        QTest::newRow("end beyond the range")
            << QByteArray("{'id':'s','start':0,'end':8640000000000001}") << "range";
        QTest::newRow("start before the range")
            << QByteArray("{'id':'s','start':-8640000000000001,'end':0}") << "range";
        QTest::newRow("the ends of the range")
            << QByteArray("{'id':'s','start':-8640000000000000,'end':8640000000000000}") << "";
    }

    void sickNoteFails() {
        QFETCH(QByteArray, json);
        QFETCH(QString, failure);
        const QCborMap map = object(json.constData());
        QCOMPARE(failureOf([&map] { sickNoteFromJson(map); }), failure);
    }

    // The input keys are out of order. The cache form writes only id, start, end and status, in
    // that order, and drops image and accountId.
    void sickNoteCacheFormKeepsIdTimesAndStatusInOrder() {
        const SickNote note = sickNoteFromJson(
            object("{'status':'APPROVED','image':'data:image/"
                   "png;base64,AAAA','accountId':'a7','end':1711848600000,'start':1711845000000,'id':'s1'}"));
        const QCborMap form = sickNoteToJson(note);
        QCOMPARE(json::write(form),
                 jsonText("{'id':'s1','start':1711845000000,'end':1711848600000,'status':'APPROVED'}"));

        // Reading the written form back keeps id, times and status. With the image gone, the copy
        // has no certificate, while the original does.
        const SickNote back = sickNoteFromJson(json::parse(json::write(form)).toMap());
        QCOMPARE(back.id, note.id);
        QCOMPARE(back.start, note.start);
        QCOMPARE(back.end, note.end);
        QCOMPARE(back.status, note.status);
        QCOMPARE(back.accountId, std::nullopt);
        QCOMPARE(back.image, std::nullopt);
        QVERIFY(hasCertificate(note));
        QVERIFY(!hasCertificate(back));
    }

    // --- Lists ---------------------------------------------------------

    void listReadsInOrderAndOneBadElementFailsIt_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("failure");
        QTest::newRow("all good") << QByteArray("[{'id':'a','start':1,'end':2},{'id':'b','start':3,'end':4}]")
                                  << "";
        QTest::newRow("an element that is no object")
            << QByteArray("[{'id':'a','start':1,'end':2},'b']") << "type";
        QTest::newRow("a null element") << QByteArray("[null,{'id':'a','start':1,'end':2}]") << "type";
        QTest::newRow("an element of the wrong shape")
            << QByteArray("[{'id':'a','start':1,'end':2},{'id':'b','start':'3','end':4}]") << "type";
        // 9000000000000000 is above the 8640000000000000 bound, so this element raises a range
        // error.
        QTest::newRow("an element out of range")
            << QByteArray("[{'id':'a','start':1,'end':2},{'id':'b','start':9000000000000000,'end':4}]")
            << "range";
    }

    void listReadsInOrderAndOneBadElementFailsIt() {
        QFETCH(QByteArray, json);
        QFETCH(QString, failure);
        const QCborArray array = list(json.constData());
        QList<SickNote> notes;
        // notes is assigned only if the read returns, so it stays empty when a row fails.
        QCOMPARE(failureOf([&] { notes = sickNotesFromJson(array); }), failure);
        if (failure.isEmpty()) {
            QCOMPARE(notes.size(), 2);
            QCOMPARE(notes.at(0).id, QStringLiteral("a"));
            QCOMPARE(notes.at(1).id, QStringLiteral("b"));
        }
    }

    // Every list reader must accept the same minimal object with id, start and end, and must fail
    // with a type error on a trailing non-object element.
    void everyListReaderFailsOnOneBadElement_data() {
        QTest::addColumn<ListReader>("read");
        QTest::newRow("sick notes") << ListReader(sickNotesFromJson);
        QTest::newRow("vacation requests") << ListReader(vacationRequestsFromJson);
        QTest::newRow("service entries") << ListReader(serviceEntriesFromJson);
        QTest::newRow("companies") << ListReader(companiesFromJson);
        QTest::newRow("payslips") << ListReader(payslipsFromJson);
        QTest::newRow("calendar entries") << ListReader(calendarEntriesFromJson);
    }

    void everyListReaderFailsOnOneBadElement() {
        QFETCH(ListReader, read);
        const QCborArray good = list("[{'id':'x','start':1,'end':2}]");
        QCOMPARE(failureOf([&] { read(good); }), QString());
        const QCborArray bad = list("[{'id':'x','start':1,'end':2},7]");
        QCOMPARE(failureOf([&] { read(bad); }), QStringLiteral("type"));
    }

    // --- Vacation requests ---------------------------------------------

    void vacationRequestReads() {
        // Absent keys give type "Urlaub", status PENDING, duration 0 and no accountId.
        const VacationRequest minimal = vacationRequestFromJson(object("{'id':'v1','start':1,'end':2}"));
        QCOMPARE(minimal.type, QStringLiteral("Urlaub"));
        QCOMPARE(minimal.status, QStringLiteral("PENDING"));
        QCOMPARE(minimal.duration, qint64(0));
        QCOMPARE(minimal.accountId, std::nullopt);

        const VacationRequest full = vacationRequestFromJson(
            object("{'id':'v1','accountId':'a1','start':1,'end':2,'duration':3,'type':'SPECIAL','status':'"
                   "APPROVED','firstname':'Anna','lastname':'Berg'}"));
        QCOMPARE(full.accountId, std::optional(QStringLiteral("a1")));
        QCOMPARE(full.duration, qint64(3));
        QCOMPARE(full.type, QStringLiteral("SPECIAL"));
        QCOMPARE(full.status, QStringLiteral("APPROVED"));
    }

    // Every row is a type error: names that are not texts, a type that is not a text, and a
    // duration that is a fraction, written as a real, or a text.
    void vacationRequestFails_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("firstname a number") << QByteArray("{'id':'v','start':1,'end':2,'firstname':7}");
        QTest::newRow("lastname a list") << QByteArray("{'id':'v','start':1,'end':2,'lastname':[]}");
        QTest::newRow("duration with a fraction")
            << QByteArray("{'id':'v','start':1,'end':2,'duration':2.5}");
        QTest::newRow("duration written as a real")
            << QByteArray("{'id':'v','start':1,'end':2,'duration':2.0}");
        QTest::newRow("duration as text") << QByteArray("{'id':'v','start':1,'end':2,'duration':'2'}");
        QTest::newRow("type a number") << QByteArray("{'id':'v','start':1,'end':2,'type':1}");
    }

    void vacationRequestFails() {
        QFETCH(QByteArray, json);
        const QCborMap map = object(json.constData());
        QCOMPARE(failureOf([&map] { vacationRequestFromJson(map); }), QStringLiteral("type"));
    }

    // The cache form keeps id, start, end, duration, type and status, in that order. It writes no
    // accountId and no name keys.
    void vacationCacheFormReadsBack() {
        const VacationRequest request = vacationRequestFromJson(
            object("{'status':'NEW','type':'UNPAID','duration':5,'end':1729992600000,'start':1729989000000,'"
                   "accountId':'a1','id':'v1','firstname':'Anna'}"));
        const QCborMap form = vacationRequestToCacheJson(request);
        QCOMPARE(json::write(form), jsonText("{'id':'v1','start':1729989000000,'end':1729992600000,'duration'"
                                             ":5,'type':'UNPAID','status':'NEW'}"));
        // accountId is nullopt after reading back and is copied from the original before the whole
        // records are compared.
        VacationRequest back = vacationRequestFromJson(json::parse(json::write(form)).toMap());
        QCOMPARE(back.accountId, std::nullopt);
        back.accountId = request.accountId;
        QCOMPARE(back, request);
    }

    // --- Service entries -----------------------------------------------

    void serviceEntryWithOnlyIdReadsDefaults() {
        // With only id present, texts default to empty, type to "Unbekannt", serial to "-", status
        // to PENDING, express to false, and amount to nullopt.
        const ServiceEntry entry = serviceEntryFromJson(object("{'id':'e1'}"));
        QCOMPARE(entry.id, QStringLiteral("e1"));
        QCOMPARE(entry.taskId, QString());
        QCOMPARE(entry.note, QString());
        QCOMPARE(entry.accountId, QString());
        QCOMPARE(entry.type, QStringLiteral("Unbekannt"));
        QCOMPARE(entry.serial, QStringLiteral("-"));
        QCOMPARE(entry.express, false);
        QCOMPARE(entry.created, Instant());
        // The default created is the zero Instant, shown as epoch 0 in local time.
        QCOMPARE(entry.created.toLocalDateTime(), QDateTime::fromMSecsSinceEpoch(0, Qt::LocalTime));
        QCOMPARE(entry.status, QStringLiteral("PENDING"));
        QCOMPARE(entry.amount, std::nullopt);

        // Explicit nulls on every optional key read the same as absent keys.
        const ServiceEntry nulls =
            serviceEntryFromJson(object("{'id':'e1','taskId':null,'type':null,'serial':null,'note':null,'"
                                        "express':null,'accountId':null,'created':null,'status':null}"));
        QCOMPARE(nulls, entry);
    }

    // The amount is taken from provision first, then commission or payout, with amount last. A
    // present provision that cannot be read, a flag for example, gives none rather than falling
    // through to amount. Texts are trimmed and may use a decimal comma: "12,50" gives 12.5.
    // Grouped thousands and empty texts are no number. A list or an object gives none.
    void serviceEntryAmount_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<std::optional<double>>("amount");
        const std::optional<double> none;
        QTest::newRow("provision as text with a comma")
            << QByteArray("{'id':'e','provision':'12,50'}") << std::optional(12.5);
        QTest::newRow("provision null, payout 30")
            << QByteArray("{'id':'e','provision':null,'payout':30}") << std::optional(30.0);
        QTest::newRow("provision no number, amount 5")
            << QByteArray("{'id':'e','provision':'viel','amount':5}") << none;
        QTest::newRow("text with white space")
            << QByteArray("{'id':'e','provision':' 7.25 '}") << std::optional(7.25);
        QTest::newRow("commission when provision absent")
            << QByteArray("{'id':'e','commission':3.5,'amount':9}") << std::optional(3.5);
        QTest::newRow("amount last") << QByteArray("{'id':'e','amount':-2}") << std::optional(-2.0);
        QTest::newRow("a flag gives none") << QByteArray("{'id':'e','provision':true,'amount':5}") << none;
        QTest::newRow("a list gives none") << QByteArray("{'id':'e','payout':[1]}") << none;
        QTest::newRow("an object gives none") << QByteArray("{'id':'e','payout':{'v':1}}") << none;
        QTest::newRow("grouped thousands are no number")
            << QByteArray("{'id':'e','provision':'1.234,50'}") << none;
        QTest::newRow("empty text is no number") << QByteArray("{'id':'e','provision':''}") << none;
        QTest::newRow("zero") << QByteArray("{'id':'e','provision':0}") << std::optional(0.0);
        QTest::newRow("all absent") << QByteArray("{'id':'e'}") << none;
    }

    void serviceEntryAmount() {
        QFETCH(QByteArray, json);
        QFETCH(std::optional<double>, amount);
        QCOMPARE(serviceEntryFromJson(object(json.constData())).amount, amount);
    }

    // Strict keys of a service entry: express must be a flag, taskId a text, and created an
    // integer within the bound. A missing id is a type error.
    void serviceEntryFails_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("failure");
        QTest::newRow("express as text") << QByteArray("{'id':'e','express':'true'}") << "type";
        QTest::newRow("taskId a number") << QByteArray("{'id':'e','taskId':123456789012}") << "type";
        QTest::newRow("created as text") << QByteArray("{'id':'e','created':'2024-03-01'}") << "type";
        QTest::newRow("created with a fraction") << QByteArray("{'id':'e','created':1.5}") << "type";
        QTest::newRow("created beyond the range")
            << QByteArray("{'id':'e','created':8640000000000001}") << "range";
        QTest::newRow("id missing") << QByteArray("{'taskId':'1'}") << "type";
    }

    void serviceEntryFails() {
        QFETCH(QByteArray, json);
        QFETCH(QString, failure);
        const QCborMap map = object(json.constData());
        QCOMPARE(failureOf([&map] { serviceEntryFromJson(map); }), failure);
    }

    // Equal texts in one list share a single buffer. The same constData pointers for type, status
    // and accountId show that the reader reuses one string, while the different serials stay
    // separate.
    void serviceEntriesOfOneListShareRepeatedTexts() {
        const QList<ServiceEntry> entries = serviceEntriesFromJson(
            list("[{'id':'e1','type':'ROUTER_X','status':'APPROVED','accountId':'acc-1','serial':'S1'},"
                 "{'id':'e2','type':'ROUTER_X','status':'APPROVED','accountId':'acc-1','serial':'S2'}]"));
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries.at(1).type, QStringLiteral("ROUTER_X"));
        QCOMPARE(entries.at(1).accountId, QStringLiteral("acc-1"));
        QCOMPARE(entries.at(1).serial, QStringLiteral("S2"));
        QCOMPARE(entries.at(0).type.constData(), entries.at(1).type.constData());
        QCOMPARE(entries.at(0).status.constData(), entries.at(1).status.constData());
        QCOMPARE(entries.at(0).accountId.constData(), entries.at(1).accountId.constData());
    }

    // --- Companies -----------------------------------------------------

    void companyReads_data() {
        // sub may be a list of numbers or null, but a text fails. Switch keys must be flags,
        // created must be a whole number, and id must be a text.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("failure");
        QTest::newRow("only id") << QByteArray("{'id':'c1'}") << "";
        QTest::newRow("sub a list of numbers") << QByteArray("{'id':'c1','sub':[1,2]}") << "";
        QTest::newRow("sub null") << QByteArray("{'id':'c1','sub':null}") << "";
        QTest::newRow("sub a text") << QByteArray("{'id':'c1','sub':'c2'}") << "type";
        QTest::newRow("a switch as text") << QByteArray("{'id':'c1','provision':'true'}") << "type";
        QTest::newRow("created with a fraction") << QByteArray("{'id':'c1','created':10.5}") << "type";
        QTest::newRow("id a number") << QByteArray("{'id':1}") << "type";
    }

    void companyReads() {
        QFETCH(QByteArray, json);
        QFETCH(QString, failure);
        const QCborMap map = object(json.constData());
        Company company;
        QCOMPARE(failureOf([&] { company = companyFromJson(map); }), failure);
        if (!failure.isEmpty())
            return;
        QCOMPARE(company.id, QStringLiteral("c1"));
        QCOMPARE(company.name, QString());
        QCOMPARE(company.subCompanyFrom, QString());
        QCOMPARE(company.type, QStringLiteral("NORMAL"));
        // Switches default to false, type to NORMAL, the texts to empty, and created to nullopt.
        QVERIFY(!company.subActive && !company.provision && !company.ranking && !company.payslip);
        QCOMPARE(company.created, std::nullopt);
    }

    void companyWithEveryKey() {
        const Company company = companyFromJson(
            object("{'id':'c2','name':'Netz "
                   "GmbH','type':'SUB_HOLDER','subActive':true,'subCompanyFrom':'c1','provision':true,'"
                   "ranking':false,'payslip':true,'created':1709251200000,'sub':['c3']}"));
        QCOMPARE(company.name, QStringLiteral("Netz GmbH"));
        QCOMPARE(company.type, QStringLiteral("SUB_HOLDER"));
        QCOMPARE(company.subCompanyFrom, QStringLiteral("c1"));
        QVERIFY(company.subActive && company.provision && !company.ranking && company.payslip);
        // A present created becomes an optional Instant with the same milliseconds.
        QCOMPARE(company.created, std::optional(Instant::fromMSecsSinceEpoch(1709251200000)));
    }

    // --- Payslips ------------------------------------------------------

    void payslipReads_data() {
        // A payslip id or accountId may be a number, turned into text as written: 17 gives "17",
        // 17.0 gives "17.0", 4 gives "4". Absent or null values give an empty text and 0 for
        // netAmount. An integer netAmount reads as a double.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("accountId");
        QTest::addColumn<double>("netAmount");
        QTest::newRow("id a number") << QByteArray("{'id':17,'accountId':'a1','netAmount':1234.56}") << "17"
                                     << "a1" << 1234.56;
        QTest::newRow("id a real, netAmount absent") << QByteArray("{'id':17.5,'accountId':4}") << "17.5"
                                                     << "4" << 0.0;
        QTest::newRow("id a whole real") << QByteArray("{'id':17.0}") << "17.0"
                                         << "" << 0.0;
        QTest::newRow("nothing") << QByteArray("{'id':null,'netAmount':null}") << ""
                                 << "" << 0.0;
        QTest::newRow("netAmount an integer")
            << QByteArray("{'id':'p','netAmount':1000,'companyId':9}") << "p"
            << "" << 1000.0;
    }

    void payslipReads() {
        QFETCH(QByteArray, json);
        QFETCH(QString, id);
        QFETCH(QString, accountId);
        QFETCH(double, netAmount);
        const Payslip payslip = payslipFromJson(object(json.constData()));
        QCOMPARE(payslip.id, id);
        QCOMPARE(payslip.accountId, accountId);
        QCOMPARE(payslip.netAmount, netAmount);
        // No row has a date, so the date is epoch 0 in local time.
        QCOMPARE(payslip.date, QDateTime::fromMSecsSinceEpoch(0));
    }

    void payslipNetAmountMustBeANumber() {
        // netAmount must be a number. A text with a decimal comma is a type error, unlike a text
        // provision of a service entry.
        const QCborMap map = object("{'id':'p','netAmount':'12,5'}");
        QCOMPARE(failureOf([&map] { payslipFromJson(map); }), QStringLiteral("type"));
    }

    // Numbers are milliseconds cut toward zero: -1.9 gives -1. An ISO date is local midnight, and
    // an ISO date-time without a zone is local. With Z or an offset the result is in UTC, and both
    // rows give the same instant. Digit-only texts, other texts, flags, lists, null and absence
    // all give epoch 0 in local time.
    void parsePayslipDate_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("msecs");
        QTest::addColumn<int>("timeSpec");
        const int localSpec = Qt::LocalTime;
        const int utcSpec = Qt::UTC;
        QTest::newRow("absent") << QByteArray("{}") << qint64(0) << localSpec;
        QTest::newRow("null") << QByteArray("{'date':null}") << qint64(0) << localSpec;
        QTest::newRow("integer") << QByteArray("{'date':1709251200000}") << qint64(1709251200000)
                                 << localSpec;
        QTest::newRow("same count with a fraction")
            << QByteArray("{'date':1709251200000.7}") << qint64(1709251200000) << localSpec;
        QTest::newRow("negative fraction toward zero")
            << QByteArray("{'date':-1.9}") << qint64(-1) << localSpec;
        QTest::newRow("ISO date: midnight local")
            << QByteArray("{'date':'2024-03-01'}") << qint64(1709247600000) << localSpec;
        // 03:30 local on the spring change day gives 1711848600000, the same instant as the summer
        // row of the instant test.
        QTest::newRow("ISO date-time without zone: local")
            << QByteArray("{'date':'2024-03-31T03:30:00'}") << qint64(1711848600000) << localSpec;
        QTest::newRow("ISO with Z: UTC")
            << QByteArray("{'date':'2024-03-01T10:15:30Z'}") << qint64(1709288130000) << utcSpec;
        QTest::newRow("ISO with offset: that instant in UTC")
            << QByteArray("{'date':'2024-03-01T12:15:30+02:00'}") << qint64(1709288130000) << utcSpec;
        QTest::newRow("digits only") << QByteArray("{'date':'1709251200000'}") << qint64(0) << localSpec;
        QTest::newRow("basic form digits") << QByteArray("{'date':'20240301'}") << qint64(0) << localSpec;
        QTest::newRow("no date") << QByteArray("{'date':'März 2024'}") << qint64(0) << localSpec;
        QTest::newRow("empty text") << QByteArray("{'date':''}") << qint64(0) << localSpec;
        QTest::newRow("flag") << QByteArray("{'date':true}") << qint64(0) << localSpec;
        QTest::newRow("list") << QByteArray("{'date':[1709251200000]}") << qint64(0) << localSpec;
    }

    void parsePayslipDate() {
        QFETCH(QByteArray, json);
        QFETCH(qint64, msecs);
        QFETCH(int, timeSpec);
        const QCborValue value = object(json.constData()).value(QStringLiteral("date"));
        const QDateTime date = quorvel::app::parsePayslipDate(value);
        QCOMPARE(date.toMSecsSinceEpoch(), msecs);
        QCOMPARE(int(date.timeSpec()), timeSpec);
        // payslipFromJson reads its date key the same way.
        QCOMPARE(payslipFromJson(object(json.constData())).date.toMSecsSinceEpoch(), msecs);
    }

    void parsePayslipDateOfIsoDateIsThatDayAtMidnight() {
        const QDateTime date = quorvel::app::parsePayslipDate(QCborValue(QStringLiteral("2024-03-01")));
        QCOMPARE(date.date(), QDate(2024, 3, 1));
        QCOMPARE(date.time(), QTime(0, 0));
    }

    // Unlike the unreadable inputs, which give epoch 0, numbers past the bound raise a range
    // error, in both directions.
    void parsePayslipDateOutOfRange() {
        QCOMPARE(failureOf([] { quorvel::app::parsePayslipDate(QCborValue(qint64(8640000000000001))); }),
                 QStringLiteral("range"));
        QCOMPARE(failureOf([] { quorvel::app::parsePayslipDate(QCborValue(-1e300)); }),
                 QStringLiteral("range"));
    }

    // --- Calendar entries ----------------------------------------------

    void calendarEntryReads_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<std::optional<qint64>>("bae");
        const std::optional<qint64> none;
        QTest::newRow("defaults") << QByteArray("{'id':'k','start':1,'end':2}") << "GENERAL"
                                  << "Unbenannter Termin" << none;
        QTest::newRow("nulls") << QByteArray(
                                      "{'id':'k','start':1,'end':2,'type':null,'title':null,'bae':null}")
                               << "GENERAL"
                               << "Unbenannter Termin" << none;
        QTest::newRow("bae 3.8 gives 3")
            << QByteArray("{'id':'k','start':1,'end':2,'type':'BAE','bae':3.8}") << "BAE"
            << "Unbenannter Termin" << std::optional<qint64>(3);
        QTest::newRow("bae -3.8 gives -3")
            << QByteArray("{'id':'k','start':1,'end':2,'type':'BAE_OVERRIDE','title':'Schulung','bae':-3.8}")
            << "BAE_OVERRIDE"
            << "Schulung" << std::optional<qint64>(-3);
        QTest::newRow("huge bae held at the limit")
            << QByteArray("{'id':'k','start':1,'end':2,'bae':1e300}") << "GENERAL"
            << "Unbenannter Termin" << std::optional<qint64>(std::numeric_limits<qint64>::max());
    }

    void calendarEntryReads() {
        QFETCH(QByteArray, json);
        QFETCH(QString, type);
        QFETCH(QString, title);
        QFETCH(std::optional<qint64>, bae);
        const CalendarEntry entry = calendarEntryFromJson(object(json.constData()));
        QCOMPARE(entry.start.toMSecsSinceEpoch(), qint64(1));
        QCOMPARE(entry.end.toMSecsSinceEpoch(), qint64(2));
        QCOMPARE(entry.type, type);
        QCOMPARE(entry.title, title);
        QCOMPARE(entry.bae, bae);
    }

    // Each row must be a type error: a numeric or missing id, bae as text, or a missing end.
    void calendarEntryFails_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("id a number") << QByteArray("{'id':3,'start':1,'end':2}");
        QTest::newRow("id missing") << QByteArray("{'start':1,'end':2}");
        QTest::newRow("bae as text") << QByteArray("{'id':'k','start':1,'end':2,'bae':'3'}");
        QTest::newRow("end missing") << QByteArray("{'id':'k','start':1}");
    }

    void calendarEntryFails() {
        QFETCH(QByteArray, json);
        const QCborMap map = object(json.constData());
        QCOMPARE(failureOf([&map] { calendarEntryFromJson(map); }), QStringLiteral("type"));
    }
};

// Runs the tests without a GUI; the TZ check in initTestCase runs before any of them.
QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
