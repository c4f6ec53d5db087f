/*
 * Checks BarcodeDecoder::decode against images built with the barcode_images helpers. Each test
 * renders ZXing symbols, places, rotates or blurs them, calls decode with an image and a window,
 * and compares the result with the texts or DetectedBarcode lists it expects. Between them they
 * cover the five supported symbologies, imperfect labels, the window's bounds, duplicates,
 * symbologies that must stay unreported, limited format lists and Qt pixel layouts.
 */
#include "plugins/barcode_scanner/scanner/barcode_decoder.h"

#include "tests/plugins/barcode_scanner/barcode_images.h"

#include <ZXing/ReadBarcode.h>

#include <QPainter>
#include <QTest>

using namespace quorvel::plugins::barcode_scanner;
using namespace quorvel::test;
using ZXing::BarcodeFormat;

// QTest data columns can hold only registered metatypes, so both enums are declared here.
Q_DECLARE_METATYPE(ZXing::BarcodeFormat)
Q_DECLARE_METATYPE(quorvel::plugins::barcode_scanner::Symbology)

namespace {

// With these three, the symbol spans x 120..680 and y 120..280, leaving 120 pixels of white on
// every side.
constexpr QSize kCanvas(800, 400);
constexpr QSize kSymbol(560, 160);
constexpr QPoint kAt(120, 120);

QImage labelWith(BarcodeFormat format, const char *text, QImage::Format pixels = QImage::Format_RGB32) {
    return placeOnCanvas(renderBarcode(format, text, kSymbol), kCanvas, kAt, pixels);
}

QStringList texts(const QList<DetectedBarcode> &found) {
    QStringList list;
    for (const DetectedBarcode &barcode : found)
        list.append(barcode.rawValue.value_or(QStringLiteral("<none>")));
    return list;
}

// The five symbologies with a value each; UPC-A is read as UPC-A, not as an
// EAN-13 with a leading zero.
void addSymbologyRows() {
    QTest::addColumn<BarcodeFormat>("writer");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Symbology>("format");
    QTest::newRow("code128") << BarcodeFormat::Code128 << QStringLiteral("SNR-4711-ab") << Symbology::Code128;
    QTest::newRow("code39") << BarcodeFormat::Code39 << QStringLiteral("SNR4711-AB") << Symbology::Code39;
    QTest::newRow("ean13") << BarcodeFormat::EAN13 << QStringLiteral("4006381333931") << Symbology::Ean13;
    QTest::newRow("ean8") << BarcodeFormat::EAN8 << QStringLiteral("96385074") << Symbology::Ean8;
    // Expecting Symbology::UpcA here is what proves UPC-A is not reported as EAN-13.
    QTest::newRow("upcA") << BarcodeFormat::UPCA << QStringLiteral("036000291452") << Symbology::UpcA;
}

} // namespace

class TestBarcodeDecoder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsEachSymbology_data() { addSymbologyRows(); }
    void readsEachSymbology() {
        QFETCH(BarcodeFormat, writer);
        QFETCH(QString, text);
        QFETCH(Symbology, format);
        // The row's text goes through UTF-8 because labelWith takes a C string.
        const QImage image = labelWith(writer, text.toUtf8().constData());
        const QList<DetectedBarcode> found = BarcodeDecoder().decode(image, image.rect());
        // The whole list is compared, so there must be exactly one detection, and its format must
        // be right as well as its text.
        QCOMPARE(found, QList<DetectedBarcode>({DetectedBarcode{text, format}}));
    }

    // A label held slightly askew, or slightly out of focus, is still read.
    void readsImperfectLabels_data() { addSymbologyRows(); }
    void readsImperfectLabels() {
        QFETCH(BarcodeFormat, writer);
        QFETCH(QString, text);
        const QImage label = labelWith(writer, text.toUtf8().constData());
        const BarcodeDecoder decoder;
        // Three variants per row: turned 8 degrees each way, and a radius-1 blur that averages 3 x
        // 3 squares.
        for (const QImage &image : {rotated(label, 8), rotated(label, -8), blurred(label, 1)})
            QCOMPARE(texts(decoder.decode(image, image.rect())), QStringList{text});
    }

    // Only the window's pixels count: of two labels the one outside is not
    // read, and a window beside both finds nothing.
    void readsOnlyInsideTheWindow_data() {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QStringList>("expected");
        // The upper symbol covers y 25..175 and the lower y 225..375, so each half-height window
        // holds one label whole.
        QTest::newRow("upper label") << QRect(0, 0, 800, 200) << QStringList{QStringLiteral("UPPER-0001")};
        QTest::newRow("lower label") << QRect(0, 200, 800, 200) << QStringList{QStringLiteral("LOWER-0002")};
        // The labels start at x 120, so this window holds only white.
        QTest::newRow("left margin only") << QRect(0, 0, 100, 400) << QStringList{};
        // The window ends at x 400, cutting the label (x 120..680) roughly in half.
        QTest::newRow("half of the upper label") << QRect(0, 0, 400, 200) << QStringList{};
        // The window lies wholly right of the 800-pixel-wide image.
        QTest::newRow("outside the image") << QRect(900, 0, 200, 400) << QStringList{};
        QTest::newRow("empty") << QRect() << QStringList{};
    }
    void readsOnlyInsideTheWindow() {
        QFETCH(QRect, window);
        QFETCH(QStringList, expected);
        QImage both(kCanvas, QImage::Format_RGB32);
        both.fill(Qt::white);
        QPainter painter(&both);
        painter.drawImage(QPoint(120, 25),
                          renderBarcode(BarcodeFormat::Code128, "UPPER-0001", QSize(560, 150)));
        painter.drawImage(QPoint(120, 225),
                          renderBarcode(BarcodeFormat::Code128, "LOWER-0002", QSize(560, 150)));
        painter.end();
        QCOMPARE(texts(BarcodeDecoder().decode(both, window)), expected);
    }

    // Every symbol in the window is reported once: two equal labels twice
    // (ZXing 1.4 itself aborts on those), one label seen on several scales
    // of a large picture once.
    void readsEverySymbolOnce_data() {
        QTest::addColumn<QSize>("canvas");
        QTest::addColumn<QList<QPoint>>("places");
        QTest::addColumn<QStringList>("labels");
        const QString one = QStringLiteral("SNR-0001");
        const QString two = QStringLiteral("SNR-0002");
        // The 300 x 110 symbols span x 40..340 and 440..740, so two identical labels sit apart in
        // one row.
        QTest::newRow("equal, side by side")
            << QSize(800, 200) << QList<QPoint>{{40, 60}, {440, 60}} << QStringList{one, one};
        QTest::newRow("equal, stacked")
            << QSize(400, 300) << QList<QPoint>{{50, 20}, {50, 170}} << QStringList{one, one};
        QTest::newRow("different, side by side")
            << QSize(800, 200) << QList<QPoint>{{40, 60}, {440, 60}} << QStringList{one, two};
        QTest::newRow("one in a large picture")
            << QSize(1280, 720) << QList<QPoint>{{490, 320}} << QStringList{one};
    }
    void readsEverySymbolOnce() {
        QFETCH(QSize, canvas);
        QFETCH(QList<QPoint>, places);
        QFETCH(QStringList, labels);
        QImage image(canvas, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        for (qsizetype i = 0; i < places.size(); ++i)
            painter.drawImage(places.at(i), renderBarcode(BarcodeFormat::Code128, labels.at(i).toStdString(),
                                                          QSize(300, 110)));
        painter.end();
        QStringList read = texts(BarcodeDecoder().decode(image, image.rect()));
        // Both lists are sorted, so the order of reports does not matter; `labels` is a local copy
        // from QFETCH.
        read.sort();
        labels.sort();
        QCOMPARE(read, labels);
    }

    // Equal labels crowded together and askew may merge into one read, but
    // decoding never aborts and never reports a label more often than it is
    // there.
    void survivesCrowdedEqualLabels() {
        const QImage symbol = renderBarcode(BarcodeFormat::EAN13, "4006381333931", QSize(360, 110));
        // The second symbol spans x 240..600 against the first's 40..400; with gap -20 it starts
        // at y 130, inside the first (40..150), so they overlap; with 5 and 20 it starts 5 and 20
        // pixels below it.
        for (const int gap : {-20, 5, 20})
            for (const qreal degrees : {0.0, -9.0}) {
                QImage image(QSize(900, 320), QImage::Format_RGB32);
                image.fill(Qt::white);
                QPainter painter(&image);
                painter.drawImage(QPoint(40, 40), symbol);
                painter.drawImage(QPoint(240, 150 + gap), symbol);
                painter.end();
                const QImage askew = rotated(image, degrees);
                const QStringList read = texts(BarcodeDecoder().decode(askew, askew.rect()));
                // At least one read and no more than the two labels present.
                QVERIFY2(!read.isEmpty() && read.size() <= 2, qPrintable(read.join(u',')));
                // Every read must be the EAN value; any other text makes the count smaller than
                // the size.
                QCOMPARE(read.count(QStringLiteral("4006381333931")), read.size());
            }
    }

    // Symbols of other kinds are never reported, though ZXing itself reads
    // them in the same image.
    void ignoresOtherSymbologies_data() {
        QTest::addColumn<BarcodeFormat>("writer");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("read"); // by ZXing with every format
        const QString snr = QStringLiteral("SNR-4711-AB");
        QTest::newRow("qr") << BarcodeFormat::QRCode << snr << snr;
        QTest::newRow("data matrix") << BarcodeFormat::DataMatrix << snr << snr;
        QTest::newRow("code93") << BarcodeFormat::Code93 << snr << snr;
        QTest::newRow("itf") << BarcodeFormat::ITF << QStringLiteral("12345678901234")
                             << QStringLiteral("12345678901234");
        // The expected read drops the A and B start and stop characters of the written text.
        QTest::newRow("codabar") << BarcodeFormat::Codabar << QStringLiteral("A12345678B")
                                 << QStringLiteral("12345678");
    }
    void ignoresOtherSymbologies() {
        QFETCH(BarcodeFormat, writer);
        QFETCH(QString, text);
        QFETCH(QString, read);
        // Matrix codes are rendered square, while linear codes take the wide label size.
        const bool matrix = writer == BarcodeFormat::QRCode || writer == BarcodeFormat::DataMatrix;
        const QImage symbol = renderBarcode(writer, text.toStdString(), matrix ? QSize(240, 240) : kSymbol);
        // Grayscale8 lets the pixel bytes be handed to ZXing directly as luminance.
        const QImage image = placeOnCanvas(symbol, kCanvas, QPoint(120, 80), QImage::Format_Grayscale8);

        // The row stride is passed because Qt pads rows, so a width-based stride would misread
        // them.
        const ZXing::ImageView view(image.constBits(), image.width(), image.height(), ZXing::ImageFormat::Lum,
                                    int(image.bytesPerLine()));
        // ZXing with its default options must read the symbol, so an empty decoder result below
        // comes from the decoder's own filtering, not from an unreadable image.
        QCOMPARE(QString::fromStdString(ZXing::ReadBarcode(view).text()), read);
        QCOMPARE(BarcodeDecoder().decode(image, image.rect()), QList<DetectedBarcode>{});
    }

    // A decoder limited to some symbologies reads those and no others.
    void honoursItsFormats_data() {
        QTest::addColumn<QList<Symbology>>("formats");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("all") << allSymbologies() << QStringList{QStringLiteral("SNR-0815")};
        QTest::newRow("code128 only")
            << QList<Symbology>{Symbology::Code128} << QStringList{QStringLiteral("SNR-0815")};
        // Only EANs are allowed, so the Code 128 label must go unreported.
        QTest::newRow("eans only") << QList<Symbology>{Symbology::Ean13, Symbology::Ean8} << QStringList{};
        // An empty list reads nothing; it does not mean every format.
        QTest::newRow("none") << QList<Symbology>{} << QStringList{};
    }
    void honoursItsFormats() {
        QFETCH(QList<Symbology>, formats);
        QFETCH(QStringList, expected);
        const QImage image = labelWith(BarcodeFormat::Code128, "SNR-0815");
        QCOMPARE(texts(BarcodeDecoder(formats).decode(image, image.rect())), expected);
    }

    // Camera pictures come in several pixel layouts; each is read in place
    // (or converted), and a window that does not start at the image's edge
    // is read from the right pixels.
    void readsPixelLayouts_data() {
        QTest::addColumn<QImage::Format>("pixels");
        QTest::newRow("rgb32") << QImage::Format_RGB32;
        QTest::newRow("argb32 premultiplied") << QImage::Format_ARGB32_Premultiplied;
        QTest::newRow("rgba8888") << QImage::Format_RGBA8888;
        QTest::newRow("rgbx8888") << QImage::Format_RGBX8888;
        QTest::newRow("rgb888") << QImage::Format_RGB888;
        QTest::newRow("bgr888") << QImage::Format_BGR888;
        QTest::newRow("grayscale8") << QImage::Format_Grayscale8;
        QTest::newRow("rgb16 (converted)") << QImage::Format_RGB16;
        QTest::newRow("grayscale16 (converted)") << QImage::Format_Grayscale16;
    }
    void readsPixelLayouts() {
        QFETCH(QImage::Format, pixels);
        // Dark blue bars on yellow: only a correct luminance tells them apart
        // in every layout.
        QImage colour = labelWith(BarcodeFormat::EAN13, "4006381333931");
        // Dark pixels become (20, 20, 120) and light ones (250, 230, 60); by qGray's weights that
        // is about 35 against 210, while the blue channel alone runs the other way, 120 against
        // 60.
        for (int y = 0; y < colour.height(); ++y)
            for (int x = 0; x < colour.width(); ++x)
                colour.setPixel(x, y,
                                qGray(colour.pixel(x, y)) < 128 ? qRgb(20, 20, 120) : qRgb(250, 230, 60));
        const QImage image = colour.convertToFormat(pixels);
        // Confirms the conversion produced the asked-for layout, otherwise the row would not
        // exercise it.
        QCOMPARE(image.format(), pixels);
        // The window x 100..720, y 100..320 holds the whole symbol (x 120..680, y 120..280) but
        // starts away from the image's origin, so a wrong offset or stride would miss it.
        const QRect window(100, 100, 620, 220);
        QCOMPARE(texts(BarcodeDecoder().decode(image, window)), QStringList{QStringLiteral("4006381333931")});
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication.
QTEST_GUILESS_MAIN(TestBarcodeDecoder)
#include "tst_barcode_decoder.moc"
