// The development backend's sample: the same day gives the same data, the
// documents it hands out are valid files, and the large data sets read back
// with the client's readers.

#include "tests/support/endpoint_fixture.h"

#include "app/core/model/json.h"
#include "devserver/large_data.h"
#include "devserver/sample_files.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

using namespace quorvel::app;
using namespace quorvel::test;
namespace dev = quorvel::devserver;
namespace large = quorvel::devserver::large;

namespace {

// Serialises every service entry and then every account into one compact JSON array. Two DevData
// instances with equal content and equal order then give equal bytes.
QByteArray servicesOf(dev::DevData &data) {
    QJsonArray list;
    for (const dev::DevServiceEntry &entry : data.business().services)
        list.append(entry.toJson());
    for (const dev::DevAccount &account : data.accounts())
        list.append(account.toJson());
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

} // namespace

class TestDevSample : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sameDaySameData() {
        dev::DevData first;
        dev::DevData second;
        // Both instances get the same day before anything is read, so every difference would come
        // from the generation itself.
        first.setToday(kSampleToday);
        second.setToday(kSampleToday);
        // Equality of the serialised bytes proves the two instances generated the same services
        // and accounts in the same order.
        QCOMPARE(servicesOf(first), servicesOf(second));
        // The lower bound keeps the equality check from passing on a nearly empty sample.
        QVERIFY(first.business().services.size() > 1000);

        // Another day moves the data with it.
        second.setToday(kSampleToday.addDays(1));
        QVERIFY(servicesOf(first) != servicesOf(second));
        qint64 newest = 0;
        for (const dev::DevServiceEntry &entry : second.business().services)
            newest = qMax(newest, entry.created);
        // The newest entry must fall on the new day, in local time because fromMSecsSinceEpoch
        // returns local time.
        QCOMPARE(QDateTime::fromMSecsSinceEpoch(newest).date(), kSampleToday.addDays(1));
    }

    void payslipPdfIsWellFormed() {
        // The three lines cover plain text, a euro sign, and the parentheses and backslash that
        // PDF strings must escape.
        const QByteArray pdf = dev::minimalPdf({QStringLiteral("Nordwerk Netzservice GmbH"),
                                                QStringLiteral("Nettobetrag: 2.874,36 €"),
                                                QStringLiteral("Klammern (wie diese) und \\")});
        QVERIFY(pdf.startsWith("%PDF-1.4\n"));
        QVERIFY(pdf.endsWith("%%EOF\n"));
        // Every offset of the cross-reference table points at its object.
        const qsizetype startxref = pdf.lastIndexOf("startxref\n");
        // Skips the 10 characters of "startxref\n"; the next line holds the byte offset of the
        // xref table.
        const qsizetype xref = pdf.mid(startxref + 10).split('\n').first().toLongLong();
        // Six entries: the free object 0 plus objects 1 to 5.
        QVERIFY(pdf.mid(xref).startsWith("xref\n0 6\n"));
        const QList<QByteArray> rows = pdf.mid(xref).split('\n');
        for (int object = 1; object <= 5; ++object) {
            // rows[0] is "xref", rows[1] is "0 6", and rows[2] is object 0, so object n sits at
            // index 2 + n.
            const QByteArray row = rows.at(2 + object);
            QCOMPARE(row.size(), 19); // 20 bytes with the line end
            // The first 10 characters of an entry hold the object's byte offset.
            const qsizetype offset = row.left(10).toLongLong();
            const QByteArray header = QByteArray::number(object) + " 0 obj\n";
            // Each offset must land exactly on that object's "n 0 obj" header.
            QVERIFY(pdf.mid(offset).startsWith(header));
        }
        const qsizetype length = QRegularExpression(QStringLiteral("/Length (\\d+)"))
                                     .match(QString::fromLatin1(pdf))
                                     .captured(1)
                                     .toLongLong();
        // Adding 7 skips "stream\n"; indexOf finds the first stream, whose /Length the regular
        // expression also read.
        const qsizetype stream = pdf.indexOf("stream\n") + 7;
        // Exactly /Length bytes after the data start, "endstream\n" must follow; a wrong length
        // shifts this slice.
        QCOMPARE(pdf.mid(stream + length, 10), QByteArray("endstream\n"));
        QVERIFY(pdf.contains("(Nettobetrag: 2.874,36 \x80) Tj")); // the euro sign in WinAnsiEncoding
        // Both parentheses and the backslash are escaped with a backslash inside the string
        // literal.
        QVERIFY(pdf.contains("(Klammern \\(wie diese\\) und \\\\) Tj"));
    }

    void certificateIsAPng() {
        const QByteArray png = dev::certificatePng(3);
        const QImage image = QImage::fromData(png, "PNG");
        // A null image means the bytes did not decode as PNG.
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), QSize(180, 240));
        QCOMPARE(image.pixelColor(90, 230), QColor(0xFB, 0xFA, 0xF5)); // paper
        QCOMPARE(image.pixelColor(90, 25), QColor(0x6A, 0x1B, 0x9A));  // the head of variant 3
        // The data URI must carry the same bytes as certificatePng, base64-encoded at its end.
        QVERIFY(dev::certificateDataUri(3).endsWith(QString::fromLatin1(png.toBase64())));
    }

    void largeDataReadsBack() {
        large::LargeDataOptions options;
        options.accounts = 300;
        options.serviceEntries = 5000;
        options.sickNotes = 200;
        options.vacations = 200;
        options.payslips = 300;
        options.calendarEntries = 400;
        options.today = kSampleToday;
        const large::LargeDataSet set = large::generateLargeData(options);
        // Parses the listing's JSON text the way the client does, and hands over its top-level
        // array.
        const auto read = [&set](large::Listing listing) {
            return json::parse(large::listingJson(set, listing)).toArray();
        };
        // Each count equals the requested option, so the reader accepted every generated record.
        QCOMPARE(serviceEntriesFromJson(read(large::Listing::ServiceEntries)).size(), 5000);
        QCOMPARE(sickNotesFromJson(read(large::Listing::SickNotes)).size(), 200);
        QCOMPARE(vacationRequestsFromJson(read(large::Listing::Vacations)).size(), 200);
        QCOMPARE(payslipsFromJson(read(large::Listing::Payslips)).size(), 300);
        QCOMPARE(calendarEntriesFromJson(read(large::Listing::Calendar)).size(), 400);
        int accounts = 0;
        // Accounts are read one by one; each must convert with accountFromJson.
        for (const QCborValue &account : read(large::Listing::Accounts)) {
            accountFromJson(account.toMap());
            ++accounts;
        }
        QCOMPARE(accounts, 300);
        // The same arguments must give identical output, and changing only the second argument
        // must change it.
        QCOMPARE(large::serviceEntriesJson(1000, 7), large::serviceEntriesJson(1000, 7));
        QVERIFY(large::serviceEntriesJson(1000, 7) != large::serviceEntriesJson(1000, 8));
    }

    void largeDataServedByTheBackend() {
        EndpointBackend fixture;
        large::LargeDataOptions options;
        options.accounts = 100;
        options.serviceEntries = 3000;
        options.today = kSampleToday;
        // Puts the generated set into the data of the fixture's server, which backs the API calls
        // below.
        large::installLargeData(fixture.server().data(), large::generateLargeData(options));
        // The company administrator sees the whole company's services and accounts.
        fixture.backend.signInAs(latin1(dev::seed::kCompanyAdminId));
        // Exactly 3000: the admin's list holds only the generated entries, while the accounts add
        // to the seed accounts.
        QCOMPARE(await(fixture.backend.api.fetchAdminServices()).size(), 3000);
        QCOMPARE(await(fixture.backend.api.fetchAccounts()).size(), 104); // with the four seed accounts
    }
};

QTEST_GUILESS_MAIN(TestDevSample)
#include "tst_dev_sample.moc"
