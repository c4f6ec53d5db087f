#pragma once

#include <QImage>

namespace quorvel::toolkit {

// What lies beyond the image's border while blurring.
enum class BlurEdge {
    Transparent, // zero: a shape blurs into nothing (shadows)
    Extend,      // the border pixel repeats: a picture keeps its edges (backdrops)
};

// The box radius whose three passes come closest to a gaussian of `sigma` pixels.
int boxRadiusForSigma(qreal sigma);

// Blurs `image` in place with `passes` box passes of `radius` pixels in each
// direction (three approximate a gaussian). Works on the raw scan lines: one
// channel for 8-bit formats (Alpha8, Grayscale8), four for 32-bit ones, which
// should be premultiplied for translucent pixels; other formats are converted
// to ARGB32_Premultiplied first.
void boxBlur(QImage &image, int radius, BlurEdge edge = BlurEdge::Transparent, int passes = 3);

} // namespace quorvel::toolkit
