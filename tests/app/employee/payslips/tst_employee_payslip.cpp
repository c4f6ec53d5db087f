// The employee payslip's readers and cache form, the list rules of the
// screen, the download name and the messages of a failed open.

#include "app/core/api/http_error.h"
#include "app/core/model/errors.h"
#include "app/core/model/json.h"
#include "app/employee/payslips/employee_payslip.h"
#include "app/employee/payslips/payslip_download.h"

#include <QCborArray>
#include <QTest>

using namespace quorvel::app;
using namespace Qt::StringLiterals;

namespace {

// Every input in these tests is a JSON object, so only its map is kept.
QCborMap object(const QByteArray &jsonText) {
    return json::parse(jsonText).toMap();
}

// Milliseconds of a local wall time. Hour and minute default to midnight.
qint64 localMillis(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::LocalTime).toMSecsSinceEpoch();
}

// Only id, date and net amount vary. The file name is fixed because the year and total rules do
// not read it.
EmployeePayslip payslip(const char *id, const QDateTime &date, double net) {
    EmployeePayslip p;
    p.id = QString::fromLatin1(id);
    p.date = date;
    p.netAmount = net;
    p.fileName = u"x.pdf"_s;
    return p;
}

// 10:00 local on the given day.
QDateTime local(int y, int m, int d) {
    return QDateTime(QDate(y, m, d), QTime(10, 0), Qt::LocalTime);
}

} // namespace

class TestEmployeePayslip : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void backendDate_data();
    void backendDate();
    void backendFileName_data();
    void backendFileName();
    void backendIdAndAmount();
    void netAmountOfAnotherKindFails();
    void listDropsEmptyIdsAndSortsNewestFirst();
    void cacheFormKeepsOrderAndReadsBack();
    void cacheReaderFallbacks();
    void yearsFilterAndTotal();
    void monthTitleIsGerman();
    void downloadName_data();
    void downloadName();
    void openFailureMessages_data();
    void openFailureMessages();
};

void TestEmployeePayslip::backendDate_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QDateTime>("expected");
    // 31 March 2025, 10:00 local, as epoch milliseconds.
    const qint64 march = localMillis(2025, 3, 31, 10);
    QTest::newRow("integer millis, local")
        << QByteArray(R"({"id":"1","date":)" + QByteArray::number(march) + "}")
        << QDateTime::fromMSecsSinceEpoch(march, Qt::LocalTime);
    // The fraction .875 is cut off, not rounded, so this row gives the same millisecond as the
    // integer one.
    QTest::newRow("fractional millis cut")
        << QByteArray(R"({"id":"1","date":)" + QByteArray::number(march) + ".875}")
        << QDateTime::fromMSecsSinceEpoch(march, Qt::LocalTime);
    QTest::newRow("ISO text") << QByteArray(R"({"id":"1","date":"2025-03-31T10:00:00"})")
                              << local(2025, 3, 31);
    // 08:00 UTC equals local(2025, 3, 31) at 10:00 only where local time is two hours ahead of UTC
    // on that date.
    QTest::newRow("ISO text with zone, shown local")
        << QByteArray(R"({"id":"1","date":"2025-03-31T08:00:00Z"})") << local(2025, 3, 31);
    // An unreadable or missing date both give epoch 0, shown in local time.
    const QDateTime epoch = QDateTime::fromMSecsSinceEpoch(0, Qt::LocalTime);
    QTest::newRow("unreadable text") << QByteArray(R"({"id":"1","date":"Mitte März"})") << epoch;
    QTest::newRow("absent") << QByteArray(R"({"id":"1"})") << epoch;
}

void TestEmployeePayslip::backendDate() {
    QFETCH(QByteArray, json);
    QFETCH(QDateTime, expected);
    const EmployeePayslip read = employeePayslipFromJson(object(json));
    QCOMPARE(read.date.toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
    // Every row, whether from number or text, reads back as local time.
    QCOMPARE(read.date.timeSpec(), Qt::LocalTime);
}

void TestEmployeePayslip::backendFileName_data() {
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<QString>("expected");
    // With no usable key the name comes from the date's month. 2025-03-15 gives
    // "abrechnung_2025_03.pdf".
    QTest::newRow("no key: month name") << QByteArray() << u"abrechnung_2025_03.pdf"_s;
    // The key order is fileName, then filename, then name. The first usable one wins and its value
    // is trimmed. A null value is skipped, and a blank one falls through to the month name.
    QTest::newRow("fileName first") << QByteArray(R"(,"name":"B","fileName":"A.pdf","filename":"C")")
                                    << u"A.pdf"_s;
    QTest::newRow("filename before name") << QByteArray(R"(,"name":"B","filename":"C")") << u"C"_s;
    QTest::newRow("name, trimmed") << QByteArray(R"(,"name":"  Lohn ")") << u"Lohn"_s;
    QTest::newRow("blanks: month name") << QByteArray(R"(,"filename":"   ")") << u"abrechnung_2025_03.pdf"_s;
    QTest::newRow("null counts as absent") << QByteArray(R"(,"fileName":null,"name":"N")") << u"N"_s;
    QTest::newRow("number: its text form") << QByteArray(R"(,"fileName":42)") << u"42"_s;
}

void TestEmployeePayslip::backendFileName() {
    QFETCH(QByteArray, keys);
    QFETCH(QString, expected);
    // Each row's keys start with a comma and are spliced in after the date.
    const QByteArray text = R"({"id":"1","date":"2025-03-15T12:00:00")" + keys + "}";
    QCOMPARE(employeePayslipFromJson(object(text)).fileName, expected);
}

void TestEmployeePayslip::backendIdAndAmount() {
    // A numeric id is read as its text, and an integer amount as a double. With neither key, the
    // id is empty and the amount is 0.
    const EmployeePayslip read = employeePayslipFromJson(object(R"({"id":17,"netAmount":2650})"));
    QCOMPARE(read.id, u"17"_s);
    QCOMPARE(read.netAmount, 2650.0);
    const EmployeePayslip bare = employeePayslipFromJson(object("{}"));
    QCOMPARE(bare.id, QString());
    QCOMPARE(bare.netAmount, 0.0);
}

void TestEmployeePayslip::netAmountOfAnotherKindFails() {
    // A text amount in one entry makes reading the whole list throw, even though the first entry
    // is fine.
    const QList<QCborMap> list{object(R"({"id":"1","netAmount":1})"),
                               object(R"({"id":"2","netAmount":"12,50"})")};
    QVERIFY_THROWS_EXCEPTION(TypeError, readEmployeePayslips(list));
}

void TestEmployeePayslip::listDropsEmptyIdsAndSortsNewestFirst() {
    const QByteArray older = QByteArray::number(localMillis(2024, 12, 31));
    const QByteArray newer = QByteArray::number(localMillis(2025, 2, 28));
    // An empty id and a missing id are both dropped. b is newest; a and c share a date.
    const QList<QCborMap> list{
        object(QByteArray(R"({"id":"a","date":)" + older + "}")),
        object(QByteArray(R"({"id":"","date":)" + newer + "}")),
        object(QByteArray(R"({"date":)" + newer + "}")),
        object(QByteArray(R"({"id":"b","date":)" + newer + "}")),
        object(QByteArray(R"({"id":"c","date":)" + older + "}")),
    };
    const QList<EmployeePayslip> read = readEmployeePayslips(list);
    QStringList ids;
    for (const EmployeePayslip &p : read)
        ids.append(p.id);
    // Equal dates keep their received order.
    QCOMPARE(ids, (QStringList{u"b"_s, u"a"_s, u"c"_s}));
}

void TestEmployeePayslip::cacheFormKeepsOrderAndReadsBack() {
    EmployeePayslip p;
    p.id = u"9a"_s;
    p.date = QDateTime(QDate(2025, 3, 31), QTime(10, 5, 7, 120), Qt::LocalTime);
    p.netAmount = 2874.36;
    p.fileName = u" Lohn März.pdf"_s;
    // The cache form writes the keys in this order. The date is local ISO text with milliseconds
    // and no zone, and the file name keeps its leading space.
    const QCborMap cached = employeePayslipToJson(p);
    QCOMPARE(
        json::write(cached),
        QByteArray(
            R"({"id":"9a","date":"2025-03-31T10:05:07.120","netAmount":2874.36,"fileName":" Lohn März.pdf"})"));
    QCOMPARE(employeePayslipFromCacheJson(cached), p);
}

void TestEmployeePayslip::cacheReaderFallbacks() {
    // No other keys and no trimming; the fixed fallback name.
    const EmployeePayslip read =
        employeePayslipFromCacheJson(object(R"({"id":"1","name":"Lohn","date":"x"})"));
    QCOMPARE(read.fileName, u"abrechnung.pdf"_s);
    QCOMPARE(read.date.toMSecsSinceEpoch(), 0);
    QCOMPARE(employeePayslipFromCacheJson(object(R"({"fileName":"  a.pdf "})")).fileName, u"  a.pdf "_s);
    const qint64 millis = localMillis(2025, 1, 31, 9);
    QCOMPARE(
        employeePayslipFromCacheJson(object(QByteArray(R"({"date":)" + QByteArray::number(millis) + "}")))
            .date.toMSecsSinceEpoch(),
        millis);
}

void TestEmployeePayslip::yearsFilterAndTotal() {
    const QList<EmployeePayslip> all{
        payslip("1", local(2025, 2, 28), 2000.5), payslip("2", local(2024, 12, 31), 100),
        payslip("3", local(2025, 1, 31), 1000.25), payslip("4", local(2023, 6, 30), 7)};
    // Years are distinct, newest first, as text. Filtering keeps the input order: 1 (February),
    // then 3 (January). Their total is 2000.5 + 1000.25 = 3000.75.
    QCOMPARE(payslipYears(all), (QStringList{u"2025"_s, u"2024"_s, u"2023"_s}));
    const QList<EmployeePayslip> of2025 = payslipsOfYear(all, u"2025"_s);
    QCOMPARE(of2025.size(), 2);
    QCOMPARE(of2025.at(0).id, u"1"_s);
    QCOMPARE(of2025.at(1).id, u"3"_s);
    QCOMPARE(payslipTotal(of2025), 3000.75);
    // std::nullopt returns the list unchanged. A year with a leading space matches nothing.
    QCOMPARE(payslipsOfYear(all, std::nullopt), all);
    QVERIFY(payslipsOfYear(all, u"2022"_s).isEmpty());
    QVERIFY(payslipsOfYear(all, u" 2025"_s).isEmpty()); // no year's text
    QCOMPARE(payslipTotal({}), 0.0);
}

void TestEmployeePayslip::monthTitleIsGerman() {
    // Month names are German, whatever the system locale.
    QCOMPARE(payslipMonthTitle(local(2025, 3, 31)), u"März 2025"_s);
    QCOMPARE(payslipMonthTitle(local(2024, 12, 1)), u"Dezember 2024"_s);
}

void TestEmployeePayslip::downloadName_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("expected");
    const QString fallback = u"abrechnung_2025_03.pdf"_s;
    QTest::newRow("plain") << u"Lohnabrechnung_2025_03.pdf"_s << u"Lohnabrechnung_2025_03.pdf"_s;
    QTest::newRow("no extension") << u"Lohn"_s << u"Lohn.pdf"_s;
    QTest::newRow("upper-case extension") << u"Lohn.PDF"_s << u"Lohn.PDF"_s;
    QTest::newRow("parent steps") << u"../../x.pdf"_s << u"x.pdf"_s;
    QTest::newRow("absolute") << u"/abs/x.pdf"_s << u"x.pdf"_s;
    QTest::newRow("backslashes") << u"..\\..\\x.pdf"_s << u"x.pdf"_s;
    QTest::newRow("empty") << QString() << fallback;
    QTest::newRow("dot") << u"."_s << fallback;
    QTest::newRow("dot dot") << u"a/.."_s << fallback;
    QTest::newRow("trailing separator") << u"docs/"_s << fallback;
    QTest::newRow("control characters") << u"Lo\nhn\u0000\u001b.pdf"_s << u"Lohn.pdf"_s;
    QTest::newRow("only control characters") << u"\t\r\n"_s << fallback;
    QTest::newRow("dots are names too") << u"..pdf"_s << u"..pdf"_s;
    // Longer than a file system takes (255 bytes): cut before ".pdf", whole characters only.
    QTest::newRow("300 bytes of ASCII") << QString(296, u'x') + u".pdf"_s << QString(251, u'x') + u".pdf"_s;
    QTest::newRow("300 bytes of umlauts, no extension")
        << QString(150, u'ä') << QString(125, u'ä') + u".pdf"_s;
    QString emoji;
    for (int i = 0; i < 70; ++i)
        emoji += u"\U0001F4C4"_s; // four bytes each, two UTF-16 units
    // 70 emoji plus .pdf is 284 bytes. 62 emoji is 248 + 4 = 252, while 63 would be 256. left()
    // counts UTF-16 units, hence 2 * 62.
    QTest::newRow("280 bytes of emoji") << emoji + u".pdf"_s << emoji.left(2 * 62) + u".pdf"_s;
    QTest::newRow("255 bytes stay") << QString(251, u'x') + u".pdf"_s << QString(251, u'x') + u".pdf"_s;
}

void TestEmployeePayslip::downloadName() {
    QFETCH(QString, fileName);
    QFETCH(QString, expected);
    // The fallback here is the same name the rows above expect.
    QCOMPARE(payslipDownloadName(fileName, u"abrechnung_2025_03.pdf"_s), expected);
}

void TestEmployeePayslip::openFailureMessages_data() {
    // kind indexes the errors array in openFailureMessages. Only the two generic failures are
    // logged.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("logged");
    QTest::newRow("status 404") << 0 << u"Download fehlgeschlagen: 404"_s << false;
    QTest::newRow("no answer") << 1 << u"Download fehlgeschlagen:"_s << false;
    QTest::newRow("format error") << 2 << u"Datei ist beschädigt oder kein gültiges Base64."_s << false;
    QTest::newRow("missing URL") << 3 << u"Download fehlgeschlagen. Bitte versuche es später erneut."_s
                                 << true;
    QTest::newRow("file system") << 4 << u"Download fehlgeschlagen. Bitte versuche es später erneut."_s
                                 << true;
}

void TestEmployeePayslip::openFailureMessages() {
    QFETCH(int, kind);
    QFETCH(QString, message);
    QFETCH(bool, logged);
    HttpResponse notFound;
    notFound.statusCode = 404;
    // A bad response that carries status 404, which the message includes.
    const HttpClientError withStatus(HttpClientError::Kind::BadResponse, "GET", u"/storage/x"_s, notFound);
    const HttpClientError withoutAnswer(HttpClientError::Kind::Connection, "GET", u"/storage/x"_s);
    const FormatError format(u"Unexpected character"_s, 3);
    const PlainError missing(u"Ungültige Response: url fehlt"_s);
    const FileError file(u"Permission denied"_s, u"/tmp/x.pdf"_s);
    // One std::exception base for all five errors lets a single index pick the case.
    const std::exception *errors[] = {&withStatus, &withoutAnswer, &format, &missing, &file};
    const PayslipOpenFailure failure = payslipOpenFailure(*errors[kind]);
    QCOMPARE(failure.message, message);
    QCOMPARE(failure.logged, logged);
}

// QTEST_GUILESS_MAIN runs without a GUI application, since these rules use no widgets.
QTEST_GUILESS_MAIN(TestEmployeePayslip)
#include "tst_employee_payslip.moc"
