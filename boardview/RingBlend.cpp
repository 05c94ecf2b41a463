#include "RingBlend.h"

#include <cmath>

using namespace BoardView;

namespace RingBlend {

namespace {

// Where a pixel lies on the ring: on the band or inside the inner disc, with its weight before
// glow and intensity.
struct RingPoint
{
    bool band;
    float weight;
};

// Calls visit(x, y, point) for every pixel of a w x h rectangle inside the ring's ellipse, in
// single precision as the ring is defined. Nothing for a rectangle narrower or lower than 2.
template<class Visit>
void WalkRing(int w, int h, Visit visit)
{
    if (w < 2 || h < 2)
        return;
    const float stepX = 2.0f / float(w - 1);
    const float stepY = 2.0f / float(h - 1);
    for (int y = 0; y < h; ++y) {
        const float v = float(y) * stepY - 1.0f;
        const float vv = v * v;
        for (int x = 0; x < w; ++x) {
            const float u = float(x) * stepX - 1.0f;
            const float d = u * u + vv;
            if (d >= 1.0f)
                continue;
            if (d < 0.5929f)
                visit(x, y, RingPoint{false, 0.16f});
            else
                visit(x, y, RingPoint{true, 1.0f - 8.0f * std::fabs(std::sqrt(d) - 0.875f)});
        }
    }
}

struct RingColour
{
    explicit RingColour(TColor colour)
        : red(float(colour & 0xFF)), green(float((colour >> 8) & 0xFF)), blue(float((colour >> 16) & 0xFF))
    {
    }
    float red, green, blue;
};

// A blended component (never negative, at most 255) rounded to the nearest integer, halves to
// even, exactly as std::nearbyintf rounds it: once 2^23 is added no bits below the units are
// left, so the addition itself rounds, and taking 2^23 away again is exact. nearbyintf is a
// library call that saves and restores the floating-point state, three times a pixel; this is
// two additions.
int RoundHalfEven(float component)
{
    constexpr float Units = 8388608.0f; // 2^23
    return int((component + Units) - Units);
}

QRgb BlendPixel(QRgb pixel, const RingPoint &point, const RingColour &ring, float intensity, bool glow)
{
    float weight = point.weight;
    if (glow && point.band) {
        weight = 2.0f * weight;
        if (weight > 1.0f) {
            pixel = qRgb(255, 255, 255);
            weight = 2.0f - weight;
        }
    }
    weight = weight * intensity;
    const auto blend = [weight](int p, float c) { return RoundHalfEven(float(p) * (1.0f - weight) + c * weight); };
    return qRgb(blend(qRed(pixel), ring.red), blend(qGreen(pixel), ring.green), blend(qBlue(pixel), ring.blue));
}

} // namespace

RingStyle StyleOf(THighlightType type)
{
    switch (type) {
    case htOptions: return {0xFF0000, 0.25f, 0.5f, 1.0f};
    case htSettings: return {0x00FFFF, 0.5f, 0.75f, 1.0f};
    case htCalibration: return {0x0000FF, 0.5f, 0.75f, 1.0f};
    }
    return {0x00FFFF, 0.5f, 0.75f, 1.0f};
}

RingImages Blend(const QImage &source, const RingStyle &style)
{
    QImage background = source;
    if (background.format() != QImage::Format_RGB32)
        background = background.convertToFormat(QImage::Format_RGB32);
    RingImages images{background, background, background};
    // Each image gets its own pixels before the ring goes on.
    images.rest.detach();
    images.lit.detach();
    images.glow.detach();
    // The three in one walk: they share every pixel's place on the ring, and only the blend
    // differs.
    const RingColour ring(style.color);
    QRgb *rest = reinterpret_cast<QRgb *>(images.rest.bits());
    QRgb *lit = reinterpret_cast<QRgb *>(images.lit.bits());
    QRgb *glow = reinterpret_cast<QRgb *>(images.glow.bits());
    const qsizetype stride = background.bytesPerLine() / qsizetype(sizeof(QRgb));
    WalkRing(background.width(), background.height(), [&](int x, int y, const RingPoint &point) {
        const qsizetype at = y * stride + x;
        rest[at] = BlendPixel(rest[at], point, ring, style.rest, false);
        glow[at] = BlendPixel(glow[at], point, ring, style.glow, true);
        lit[at] = BlendPixel(lit[at], point, ring, style.lit, false);
    });
    return images;
}

} // namespace RingBlend
