// Shadows drawn by the painter: the box blur on raw scan lines, the cached
// nine-slice shadow against the outline blurred at its full size, and the
// surfaces that carry them without a graphics effect.

#include "toolkit/toolkit.h"

#include <QApplication>
#include <QGraphicsEffect>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>
#include <vector>

using namespace quorvel;
using namespace quorvel::toolkit;

// Registers these types with the meta-type system so the data columns and QFETCH below can carry
// them.
Q_DECLARE_METATYPE(QImage::Format)
Q_DECLARE_METATYPE(quorvel::toolkit::BlurEdge)
Q_DECLARE_METATYPE(quorvel::toolkit::Corners)

namespace {

// Pixels of a fixed pseudo-random picture; premultiplied where the format is.
QImage noise(QSize size, QImage::Format format) {
    // A fixed seed gives every run and every data row the same picture, so any difference from the
    // reference is reproducible.
    QRandomGenerator random(4711);
    QImage image(size, format);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // Alpha is drawn first; in an 8-bit format that one byte is the whole pixel.
            const int a = int(random.bounded(256));
            if (image.depth() == 8) {
                image.scanLine(y)[x] = uchar(a);
                continue;
            }
            auto channel = [&]() {
                // Each colour channel is drawn from 0..a, so colour never exceeds alpha and the
                // pixel is valid premultiplied ARGB; with a = 0 every channel is 0.
                return int(random.bounded(a + 1));
            };
            image.setPixel(x, y, qRgba(channel(), channel(), channel(), a));
        }
    }
    return image;
}

// One box pass per direction and round, written out plainly: every output
// pixel sums its window anew.
std::vector<int> referenceBlur(const std::vector<int> &pixels, int w, int h, int channels, int radius,
                               BlurEdge edge, int passes) {
    // `a` holds the current result and `b` the horizontal intermediate: each pass blurs rows from
    // `a` into `b`, then columns from `b` back into `a`.
    std::vector<int> a = pixels;
    std::vector<int> b(a.size());
    // Reads one channel, outside the image either 0 (Transparent) or the nearest edge pixel
    // (Extend); with w = 13, x = -3 reads column 0 under Extend.
    auto at = [&](const std::vector<int> &v, int x, int y, int c) -> int {
        if (x < 0 || x >= w || y < 0 || y >= h) {
            if (edge == BlurEdge::Transparent)
                return 0;
            x = std::clamp(x, 0, w - 1);
            y = std::clamp(y, 0, h - 1);
        }
        // Pixels are interleaved: channel c of (x, y) sits at (y * w + x) * channels + c.
        return v[std::size_t((y * w + x) * channels + c)];
    };
    // The divisor stays the full window even where samples fall outside, so a transparent edge
    // darkens; radius 3 gives 7 samples.
    const int window = 2 * radius + 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < channels; ++c) {
                    int sum = 0;
                    for (int k = -radius; k <= radius; ++k)
                        sum += at(a, x + k, y, c);
                    // Rounds to nearest; the test allows a difference of 1 for a blur that rounds
                    // otherwise.
                    b[std::size_t((y * w + x) * channels + c)] = int(std::lround(double(sum) / window));
                }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < channels; ++c) {
                    int sum = 0;
                    for (int k = -radius; k <= radius; ++k)
                        sum += at(b, x, y + k, c);
                    a[std::size_t((y * w + x) * channels + c)] = int(std::lround(double(sum) / window));
                }
    }
    return a;
}

// Collects width × channels raw bytes per scan line, which skips any padding at the end of a line;
// each byte is handled as its own channel, so byte order does not matter.
std::vector<int> channelsOf(const QImage &image, int channels) {
    std::vector<int> values;
    for (int y = 0; y < image.height(); ++y) {
        const uchar *line = image.constScanLine(y);
        for (int i = 0; i < image.width() * channels; ++i)
            values.push_back(line[i]);
    }
    return values;
}

// The shadow of (rect, radius, corners) as the surfaces always looked: the
// outline at its full size blurred by three box passes of half the blur
// extent (1.5 x elevation + 1), dropped by half the elevation, in the colour
// at 35 % of its alpha. Painted into a transparent image of `canvas`.
QImage outlineBlurredAtFullSize(const QRectF &rect, qreal radius, qreal elevation, const QColor &color,
                                Corners corners, qreal dpr, QSize canvas) {
    // Blur extent from the elevation: elevation 4 gives ceil(7) = 7.
    const int extent = int(std::ceil(elevation * 1.5 + 1));
    // Transparent margin in device pixels on every side so the blur has room to spread: extent 7
    // at dpr 1 gives 14.
    const int pad = int(std::ceil(extent * 2 * dpr));
    const QSizeF device = rect.size() * dpr;
    // Device size rounded up plus both margins: 300 × 200 at dpr 1 and elevation 4 gives 328 ×
    // 228.
    QImage alpha(QSize(int(std::ceil(device.width())), int(std::ceil(device.height()))) +
                     QSize(2 * pad, 2 * pad),
                 QImage::Format_Alpha8);
    alpha.fill(0);
    {
        QPainter p(&alpha);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(surfacePath(QRectF(QPointF(pad, pad), device), radius * dpr, corners), Qt::black);
    }
    // Half the extent in device pixels, rounded up: extent 7 at dpr 1 gives a box radius of 4.
    boxBlur(alpha, int(std::ceil(extent * dpr / 2.0)));
    QColor tint = color;
    // 35 % of the colour's alpha, capped at 1: alpha 200 gives about 0.27.
    tint.setAlphaF(std::min(1.0f, color.alphaF() * 0.35f));
    QImage shadow(alpha.size(), QImage::Format_ARGB32_Premultiplied);
    shadow.fill(tint);
    {
        QPainter p(&shadow);
        // DestinationIn keeps the tint only where the blurred mask has alpha, scaled by it,
        // turning the mask into a coloured shadow.
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, alpha);
    }
    // With the ratio set, the shadow is drawn in logical units below, so the pad is divided by
    // dpr.
    shadow.setDevicePixelRatio(dpr);
    QImage out(canvas * dpr, QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(dpr);
    out.fill(Qt::transparent);
    QPainter p(&out);
    // Moves the image left and up by the pad and down by half the elevation rounded: elevation 4
    // drops it by 2 logical pixels.
    p.drawImage(rect.topLeft() - QPointF(pad / dpr, pad / dpr - std::round(elevation * 0.5)), shadow);
    return out;
}

// Walks the dimensions of `a` only; both images must be at least that size.
int largestAlphaDifference(const QImage &a, const QImage &b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            largest = std::max(largest, std::abs(qAlpha(a.pixel(x, y)) - qAlpha(b.pixel(x, y))));
    return largest;
}

bool darker(QRgb pixel, QRgb than) {
    // Needs a gray at least 3 levels below, so rounding near white does not count as shadow.
    return qGray(pixel) < qGray(than) - 2;
}

// A white page with a card in a layout, as screens build them.
struct Page {
    QWidget page;
    // Members initialise in declaration order: `page` exists before the layout takes it as parent;
    // the card and content get their parents when added to layouts below.
    QVBoxLayout *layout = new QVBoxLayout(&page);
    Card *card = new Card;
    QWidget *content = new QWidget;

    Page() {
        page.setAutoFillBackground(true);
        QPalette white = page.palette();
        white.setColor(QPalette::Window, Qt::white);
        page.setPalette(white);
        // The 40-pixel margins leave room around the card for its shadow.
        layout->setContentsMargins(40, 40, 40, 40);
        card->setRadius(20);
        card->setElevation(6);
        card->setColor(QColor(Qt::white));
        auto *inside = new QVBoxLayout(card);
        inside->setContentsMargins(0, 0, 0, 0);
        // The blue content fills the card, so any blue in a corner shows the card did not clip it.
        content->setAutoFillBackground(true);
        QPalette blue = content->palette();
        blue.setColor(QPalette::Window, QColor(0, 0, 255));
        content->setPalette(blue);
        inside->addWidget(content);
        layout->addWidget(card);
        // With the margins this places the card at (40, 40) with size 320 × 220.
        page.resize(400, 300);
    }
    QImage picture() { return page.grab().toImage(); }
};

} // namespace

class TestShadow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Rows cover both formats, both edge modes, radii larger than the image and a one-pixel-wide
    // image.
    void boxBlurMatchesAPlainConvolution_data() {
        QTest::addColumn<QImage::Format>("format");
        QTest::addColumn<BlurEdge>("edge");
        QTest::addColumn<int>("radius");
        QTest::addColumn<QSize>("size");
        QTest::newRow("alpha, transparent edge, radius 1")
            << QImage::Format_Alpha8 << BlurEdge::Transparent << 1 << QSize(37, 23);
        QTest::newRow("alpha, transparent edge, radius 6")
            << QImage::Format_Alpha8 << BlurEdge::Transparent << 6 << QSize(37, 23);
        QTest::newRow("premultiplied, extended edge, radius 3")
            << QImage::Format_ARGB32_Premultiplied << BlurEdge::Extend << 3 << QSize(29, 31);
        QTest::newRow("premultiplied, transparent edge, radius 5")
            << QImage::Format_ARGB32_Premultiplied << BlurEdge::Transparent << 5 << QSize(29, 31);
        QTest::newRow("radius beyond the image, extended")
            << QImage::Format_ARGB32_Premultiplied << BlurEdge::Extend << 40 << QSize(13, 9);
        QTest::newRow("radius beyond the image, transparent")
            << QImage::Format_Alpha8 << BlurEdge::Transparent << 40 << QSize(13, 9);
        QTest::newRow("a single column") << QImage::Format_Alpha8 << BlurEdge::Extend << 2 << QSize(1, 17);
    }
    void boxBlurMatchesAPlainConvolution() {
        QFETCH(QImage::Format, format);
        QFETCH(BlurEdge, edge);
        QFETCH(int, radius);
        QFETCH(QSize, size);
        const QImage input = noise(size, format);
        // One byte per channel: Alpha8 gives 1, premultiplied ARGB gives 4.
        const int channels = input.depth() / 8;
        // Three passes, the number the reference is compared at.
        const std::vector<int> expected = referenceBlur(channelsOf(input, channels), size.width(),
                                                        size.height(), channels, radius, edge, 3);
        QImage blurred = input;
        // boxBlur works in place, so a copy keeps the input for the last check.
        boxBlur(blurred, radius, edge);
        QCOMPARE(blurred.format(), format);
        QCOMPARE(blurred.size(), size);
        const std::vector<int> actual = channelsOf(blurred, channels);
        int largest = 0;
        for (std::size_t i = 0; i < actual.size(); ++i)
            largest = std::max(largest, std::abs(actual[i] - expected[i]));
        QVERIFY2(largest <= 1, qPrintable(QStringLiteral("off by %1").arg(largest)));
        // The blurred image must differ from the input, so a blur that does nothing cannot pass.
        QVERIFY(actual != channelsOf(input, channels));
    }

    // A format without four 8-bit channels is blurred as premultiplied ARGB.
    void boxBlurConvertsOtherFormats() {
        QImage image(16, 12, QImage::Format_RGB888);
        image.fill(Qt::black);
        image.setPixel(8, 6, qRgb(255, 255, 255));
        boxBlur(image, 2, BlurEdge::Extend);
        QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
        // The single white pixel is spread out: partly lit at its own place, neither black nor
        // white.
        QVERIFY(qRed(image.pixel(8, 6)) > 0 && qRed(image.pixel(8, 6)) < 255);
        // Points two pixels to either side get equal light, so the blur is symmetric.
        QCOMPARE(qRed(image.pixel(10, 6)), qRed(image.pixel(6, 6)));
        // An opaque input stays opaque at the corner because extended edges bring in no
        // transparency.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 255);
    }

    void shadowMatchesTheOutlineBlurredAtItsSize_data() {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<qreal>("radius");
        QTest::addColumn<qreal>("elevation");
        QTest::addColumn<qreal>("dpr");
        QTest::addColumn<Corners>("corners");
        QTest::newRow("card") << QSizeF(300, 200) << 16.0 << 4.0 << 1.0 << Corners::All;
        QTest::newRow("sign-in card at twice the density")
            << QSizeF(300, 200) << 24.0 << 6.0 << 2.0 << Corners::All;
        QTest::newRow("panel at one and a half") << QSizeF(260, 140) << 28.0 << 16.0 << 1.5 << Corners::All;
        QTest::newRow("sheet, top corners") << QSizeF(400, 160) << 28.0 << 8.0 << 1.0 << Corners::Top;
        // 40 × 40 with radius 20 leaves no straight middle between the corners.
        QTest::newRow("too small for the slices") << QSizeF(40, 40) << 20.0 << 3.0 << 1.0 << Corners::All;
        // Height 30 limits the radius to 15, which the expected image uses while paintShadow gets
        // 24.
        QTest::newRow("radius beyond half the height")
            << QSizeF(200, 30) << 24.0 << 2.0 << 1.0 << Corners::All;
    }
    void shadowMatchesTheOutlineBlurredAtItsSize() {
        QFETCH(QSizeF, size);
        QFETCH(qreal, radius);
        QFETCH(qreal, elevation);
        QFETCH(qreal, dpr);
        QFETCH(Corners, corners);
        const QColor color(0, 0, 0, 200);
        const QRectF rect(QPointF(60, 60), size);
        // The rect at (60, 60) gets 60 logical pixels of room on every side: 300 × 200 gives a 420
        // × 320 canvas.
        const QSize canvas = (size + QSizeF(120, 120)).toSize();
        const QImage expected =
            outlineBlurredAtFullSize(rect, std::min({radius, size.width() / 2, size.height() / 2}), elevation,
                                     color, corners, dpr, canvas);
        // The canvas is allocated in device pixels and labelled with dpr, so paintShadow draws in
        // logical coordinates.
        QImage painted(canvas * dpr, QImage::Format_ARGB32_Premultiplied);
        painted.setDevicePixelRatio(dpr);
        painted.fill(Qt::transparent);
        {
            QPainter p(&painted);
            paintShadow(p, rect, radius, elevation, color, corners);
        }
        // Up to 2 alpha levels of difference from blurring the full outline.
        QVERIFY(largestAlphaDifference(painted, expected) <= 2);
        // Visible below the rect, nothing far beside it.
        const QPoint below = ((rect.bottomLeft() + QPointF(size.width() / 2, 2)) * dpr).toPoint();
        QVERIFY(qAlpha(painted.pixel(below)) > 0);
        // Device pixel (1, 1) lies far outside the shadow's reach around a rect starting at 60.
        QCOMPARE(qAlpha(painted.pixel(1, 1)), 0);
    }

    void oneCachedPixmapServesEverySize() {
        QImage canvas(600, 600, QImage::Format_ARGB32_Premultiplied);
        // The canvas is never filled; only the cache count is checked, not pixels.
        QPainter p(&canvas);
        const QColor color(10, 20, 30, 120);
        // Counts are compared to the count before, since earlier tests may already have filled the
        // cache.
        const int before = cachedShadowCount();
        for (const QSizeF size : {QSizeF(300, 200), QSizeF(500, 90), QSizeF(120, 480)})
            paintShadow(p, QRectF(QPointF(40, 40), size), 18, 5, color);
        // Three sizes with the same radius, elevation and colour share one cached entry.
        QCOMPARE(cachedShadowCount(), before + 1);
        // A colour differing only by one alpha level needs a new entry.
        paintShadow(p, QRectF(40, 40, 300, 200), 18, 5, QColor(10, 20, 30, 121));
        QCOMPARE(cachedShadowCount(), before + 2);
    }

    // The card keeps the place its layout gives it; its shadow lies below it
    // in the page, painted by the page's children, and follows it.
    void surfaceShadowLiesBelowItOutsideTheLayout() {
        Page page;
        page.page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page.page));
        // The card gets exactly the layout's area, so its shadow takes no space in the layout.
        QCOMPARE(page.card->geometry(), page.page.rect().marginsRemoved(QMargins(40, 40, 40, 40)));
        // No widget on the page uses a graphics effect; the object name identifies a failing
        // widget.
        for (const QWidget *widget : page.page.findChildren<QWidget *>())
            QVERIFY2(!widget->graphicsEffect(), qPrintable(widget->objectName()));

        const QRect card = page.card->geometry();
        // Four pixels under the card, inside the 40-pixel margin; `aside` is 30 pixels right of
        // it.
        const QPoint below(card.center().x(), card.bottom() + 4);
        const QPoint aside(card.right() + 30, card.center().y());
        QImage picture = page.picture();
        QVERIFY(darker(picture.pixel(below), qRgb(255, 255, 255)));
        QCOMPARE(picture.pixel(aside), qRgb(255, 255, 255));

        // Hiding the card clears its shadow, so the shadow belongs to the card and not the page
        // background.
        page.card->hide();
        QCOMPARE(page.picture().pixel(below), qRgb(255, 255, 255));
        page.card->show();
        // A bottom margin of 80 raises the card's bottom by 40; activate() applies the layout at
        // once.
        page.layout->setContentsMargins(40, 40, 40, 80);
        page.layout->activate();
        const QRect moved = page.card->geometry();
        QVERIFY(moved.bottom() < card.bottom());
        picture = page.picture();
        QVERIFY(darker(picture.pixel(moved.center().x(), moved.bottom() + 4), qRgb(255, 255, 255)));
        // The shadow has left the old place under the card.
        QCOMPARE(picture.pixel(below), qRgb(255, 255, 255));

        // No shadow without elevation.
        page.card->setElevation(0);
        QCOMPARE(page.picture().pixel(moved.center().x(), moved.bottom() + 4), qRgb(255, 255, 255));
    }

    // A surface made before its parent, as dialog contents are, casts its shadow once placed.
    void surfaceMadeWithoutParentCastsItsShadowOncePlaced() {
        QWidget parent;
        parent.setAutoFillBackground(true);
        QPalette white = parent.palette();
        white.setColor(QPalette::Window, Qt::white);
        parent.setPalette(white);
        parent.resize(300, 200);
        auto *loose = new Surface;
        loose->setElevation(6);
        loose->setColor(QColor(Qt::white));
        loose->setParent(&parent);
        loose->setGeometry(50, 50, 100, 40);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        // The surface spans y 50 to 89, so (100, 94) lies about four pixels under the middle of
        // its bottom edge.
        QVERIFY(darker(parent.grab().toImage().pixel(100, 94), qRgb(255, 255, 255)));
    }

    // A card takes the radius, elevation and clip of a new theme, except
    // those that were set for it.
    void cardFollowsTheThemeExceptWhereSet() {
        // One controller instance is shared; installing both themes lets setMode switch between
        // them.
        ThemeController *controller = ThemeController::instance();
        ThemeData light = ThemeData::fromColorScheme(ColorScheme::baselineLight());
        light.card.radius = 12;
        light.card.elevation = 1;
        light.card.clip = false;
        ThemeData dark = ThemeData::fromColorScheme(ColorScheme::baselineDark());
        dark.card.radius = 16;
        dark.card.elevation = 4;
        dark.card.clip = true;
        controller->install(light, dark, ThemeMode::Light);
        Card plain;
        // `own` sets radius and elevation but not clip, so its clip still follows the theme: true
        // in dark, false in light.
        Card own;
        own.setRadius(24);
        own.setElevation(0);
        controller->setMode(ThemeMode::Dark);
        QCOMPARE(plain.radius(), 16.0);
        QCOMPARE(plain.elevation(), 4.0);
        QVERIFY(plain.clips());
        QCOMPARE(own.radius(), 24.0);
        QCOMPARE(own.elevation(), 0.0);
        QVERIFY(own.clips());
        controller->setMode(ThemeMode::Light);
        QCOMPARE(plain.radius(), 12.0);
        QCOMPARE(own.radius(), 24.0);
        QVERIFY(!own.clips());
    }

    void surfaceClipsItsChildrenToItsShape_data() {
        QTest::addColumn<bool>("clip");
        QTest::newRow("clipped") << true;
        QTest::newRow("not clipped") << false;
    }
    void surfaceClipsItsChildrenToItsShape() {
        QFETCH(bool, clip);
        Page page;
        page.card->setClip(clip);
        // No elevation, so no shadow changes the corner pixels.
        page.card->setElevation(0);
        page.card->setColor(QColor(255, 0, 0));
        page.page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page.page));
        const QRect card = page.card->geometry();
        const QImage picture = page.picture();
        const QRgb blue = qRgb(0, 0, 255);
        QCOMPARE(picture.pixel(card.center()), blue);
        // One pixel inside a corner of radius 20: content blue if not clipped; otherwise the page
        // shows through outside the rounded shape.
        QCOMPARE(picture.pixel(card.topLeft() + QPoint(1, 1)) == blue, !clip);
        QCOMPARE(picture.pixel(card.bottomRight() - QPoint(1, 1)) == blue, !clip);
        if (!clip)
            return;
        // The rim is antialiased: along the corner's diagonal a pixel shows
        // the red body partly over the white page.
        bool blended = false;
        // With radius 20 the rim crosses the diagonal about 6 pixels in, well within the 12 tried.
        for (int i = 0; i < 12 && !blended; ++i) {
            const QRgb pixel = picture.pixel(card.topLeft() + QPoint(i, i));
            blended = qRed(pixel) == 255 && qGreen(pixel) > 0 && qGreen(pixel) < 255;
        }
        QVERIFY(blended);
    }
};

// Creates the application the widget tests need and runs every private slot.
QTEST_MAIN(TestShadow)
#include "tst_toolkit_shadow.moc"
