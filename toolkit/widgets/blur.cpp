/*
 * Blurs an image in place with repeated box passes over its raw bytes. Each pass runs along the
 * rows from the image into a tightly packed temporary buffer, then down the columns from that
 * buffer back into the image. Both directions keep a sliding sum per channel, so the cost per
 * pixel does not grow with the radius. Divider turns each sum into an average with a multiply and
 * a shift.
 */
#include "toolkit/widgets/blur.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace quorvel::toolkit {

namespace {

// A rounded sum / window without a division per pixel. The factor is
// rounded down, so a full window of 255 never exceeds 255.
class Divider {
public:
    // factor = floor(2^32 / window), and (sum * factor + 2^31) >> 32 rounds to the nearest value.
    // For window 3, the sum 765 gives 255 * 2^32 - 255 + 2^31, which shifts to 255.
    explicit Divider(int window)
        : m_factor((quint64(1) << 32) / quint64(window)) {}
    uchar operator()(quint32 sum) const { return uchar((sum * m_factor + (quint64(1) << 31)) >> 32); }

private:
    quint64 m_factor;
};

struct Pass {
    int width;
    int height;
    int radius;
    BlurEdge edge;
    Divider divide;
};

// One box pass along each row, from `src` to `dst` (a sliding sum per channel).
template <int Channels>
void blurRows(const uchar *src, qsizetype srcStride, uchar *dst, qsizetype dstStride, const Pass &pass) {
    const int w = pass.width;
    const int r = pass.radius;
    const bool extend = pass.edge == BlurEdge::Extend;
    for (int y = 0; y < pass.height; ++y) {
        const uchar *in = src + y * srcStride;
        uchar *out = dst + y * dstStride;
        quint32 sum[Channels] = {};
        // Pixels beyond the border add nothing under Transparent and repeat the border pixel under
        // Extend. The divisor stays 2r+1 either way, so Transparent edges fade toward zero.
        auto take = [&](int x, bool add) {
            if (x < 0 || x >= w) {
                if (!extend)
                    return;
                x = std::clamp(x, 0, w - 1);
            }
            const uchar *px = in + qsizetype(x) * Channels;
            for (int c = 0; c < Channels; ++c)
                sum[c] = add ? sum[c] + px[c] : sum[c] - px[c];
        };
        // Fills the window -r..r for x = 0. Each step then adds x+r+1 and removes x-r, so output x
        // always averages x-r..x+r. Only pixels added earlier are removed, so the unsigned sums
        // never wrap.
        for (int x = -r; x <= r; ++x)
            take(x, true);
        for (int x = 0; x < w; ++x) {
            uchar *px = out + qsizetype(x) * Channels;
            for (int c = 0; c < Channels; ++c)
                px[c] = pass.divide(sum[c]);
            take(x + r + 1, true);
            take(x - r, false);
        }
    }
}

// One box pass down the columns, from `src` to `dst`: the sliding sums of all
// columns move one row at a time, so both images are read and written row by row.
void blurColumns(const uchar *src, qsizetype srcStride, uchar *dst, qsizetype dstStride, int channels,
                 const Pass &pass, std::vector<quint32> &sums) {
    const int h = pass.height;
    const int r = pass.radius;
    const std::size_t n = std::size_t(pass.width) * std::size_t(channels);
    // Cleared on each pass; the vector belongs to the caller, so its storage is reused across
    // passes.
    sums.assign(n, 0);
    auto take = [&](int y, bool add) {
        if (y < 0 || y >= h) {
            if (pass.edge != BlurEdge::Extend)
                return;
            y = std::clamp(y, 0, h - 1);
        }
        const uchar *row = src + y * srcStride;
        if (add) {
            for (std::size_t i = 0; i < n; ++i)
                sums[i] += row[i];
        } else {
            for (std::size_t i = 0; i < n; ++i)
                sums[i] -= row[i];
        }
    };
    for (int y = -r; y <= r; ++y)
        take(y, true);
    for (int y = 0; y < h; ++y) {
        uchar *out = dst + y * dstStride;
        for (std::size_t i = 0; i < n; ++i)
            out[i] = pass.divide(sums[i]);
        take(y + r + 1, true);
        take(y - r, false);
    }
}

int channelsOf(QImage::Format format) {
    switch (format) {
    case QImage::Format_Alpha8:
    case QImage::Format_Grayscale8:
        return 1;
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        return 4;
    default:
        return 0;
    }
}

} // namespace

int boxRadiusForSigma(qreal sigma) {
    if (sigma <= 0)
        return 0;
    // Solves r(r+1) = sigma². A box of width 2r+1 has variance r(r+1)/3, so three passes add up to
    // r(r+1). For sigma 2, (sqrt(17) - 1)/2 ≈ 1.56, which rounds to 2.
    return std::max(1, int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
}

void boxBlur(QImage &image, int radius, BlurEdge edge, int passes) {
    // A zero radius, which boxRadiusForSigma returns for sigma ≤ 0, leaves the image unchanged.
    if (radius <= 0 || passes <= 0 || image.isNull())
        return;
    int channels = channelsOf(image.format());
    if (channels == 0) {
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
        channels = 4;
    }
    const int w = image.width();
    const int h = image.height();
    const Pass pass{w, h, radius, edge, Divider(2 * radius + 1)};
    uchar *bits = image.bits(); // detaches once, not per line
    const qsizetype stride = image.bytesPerLine();
    // The buffer has no line padding. Only width × channels bytes of each image line are read or
    // written.
    const qsizetype tempStride = qsizetype(w) * channels;
    std::vector<uchar> temp(std::size_t(tempStride) * std::size_t(h));
    std::vector<quint32> sums;
    for (int i = 0; i < passes; ++i) {
        if (channels == 1)
            blurRows<1>(bits, stride, temp.data(), tempStride, pass);
        else
            blurRows<4>(bits, stride, temp.data(), tempStride, pass);
        // Each pass writes its result back into the image, and the next pass reads it from there.
        blurColumns(temp.data(), tempStride, bits, stride, channels, pass, sums);
    }
}

} // namespace quorvel::toolkit
