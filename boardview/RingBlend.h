// The soft ring of a highlight circle blended over the picture beneath it, as a pure function:
// the kind's colour and strengths, and the three images (rest, lit, glow) a circle copies on
// every paint.
#pragma once

#include "HighlightType.h"
#include "Types.h"

#include <QImage>

namespace RingBlend {

// A kind's ring colour (0x00BBGGRR) and the blend strengths of its three images.
struct RingStyle
{
    TColor color;
    float rest;
    float lit;
    float glow;
};

// The ring of a kind: blue at 0.25 / 0.5 / 1 for htOptions, yellow (htSettings) and red
// (htCalibration) at 0.5 / 0.75 / 1.
RingStyle StyleOf(BoardView::THighlightType type);

// The three appearances of a circle.
struct RingImages
{
    QImage rest;
    QImage lit;
    QImage glow;
};

// The ring blended over background, converted to Format_RGB32, once with each strength of
// style (glow with the band's glow), each image with pixels of its own. Inside the ellipse
// that fills the rectangle, with u and v running from -1 to 1 across it and d = u² + v², the
// inner disc (d below 0.77²) takes weight 0.16 and the band 1 − 8·|√d − 0.875|; a glow doubles
// the band's weight and beyond 1 blends from white instead; each component becomes
// p × (1 − w) + c × w in single precision, halves rounded to even. A background narrower or
// lower than 2 pixels has no ring and is copied as it is.
RingImages Blend(const QImage &background, const RingStyle &style);

} // namespace RingBlend
