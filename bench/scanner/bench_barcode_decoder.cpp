/*
 * Times one barcode decode of a 1280 x 720 frame for each data row: either a Code128 symbol placed
 * on a blank canvas or the blank canvas alone, decoded within a centred band or the whole frame.
 * QTest feeds the rows to decode(), which builds the frame and decoder outside the timed block and
 * checks the count found afterwards.
 */
#include "plugins/barcode_scanner/scanner/barcode_decoder.h"

#include "tests/plugins/barcode_scanner/barcode_images.h"

#include <QTest>

using namespace quorvel::plugins::barcode_scanner;
using namespace quorvel::test;

// What one decode costs on the event loop, for a 1280 x 720 camera picture:
// the scan window band against the whole frame, with and without a code.
class BenchBarcodeDecoder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decode_data() {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<bool>("withCode");
        // The band is centred: 128 + 1024 + 128 = 1280 wide and 252 + 216 + 252 = 720 high. It
        // holds the symbol placed at (290, 280), which spans 290..990 by 280..440.
        QTest::newRow("band with code") << QRect(128, 252, 1024, 216) << true;
        QTest::newRow("band, empty") << QRect(128, 252, 1024, 216) << false;
        QTest::newRow("whole frame with code") << QRect(0, 0, 1280, 720) << true;
        QTest::newRow("whole frame, empty") << QRect(0, 0, 1280, 720) << false;
    }
    void decode() {
        QFETCH(QRect, window);
        QFETCH(bool, withCode);
        const QImage symbol = renderBarcode(ZXing::BarcodeFormat::Code128, "SNR-4711-AB", QSize(700, 160));
        QImage frame = withCode ? placeOnCanvas(symbol, QSize(1280, 720), QPoint(290, 280),
                                                QImage::Format_RGBA8888_Premultiplied)
                                : placeOnCanvas(QImage(), QSize(1280, 720), QPoint(),
                                                QImage::Format_RGBA8888_Premultiplied);
        const BarcodeDecoder decoder;
        QList<DetectedBarcode> found;
        QBENCHMARK {
            found = decoder.decode(frame, window);
        }
        // Checks the result of the last timed decode, so a row that stops finding its code, or
        // finds a code on the blank canvas, fails instead of reporting a time.
        QCOMPARE(found.size(), withCode ? 1 : 0);
    }
};

QTEST_GUILESS_MAIN(BenchBarcodeDecoder)
#include "bench_barcode_decoder.moc"
