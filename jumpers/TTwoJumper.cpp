/*
 * Implements the two-pin jumper. Closed changes only through a guarded setter that repaints and
 * announces. Click toggles first and then signals JumperClicks, so a radio panel sees the new
 * state and can override it. drawFrame paints either a full cap rectangle or the rounded base,
 * then two pins.
 */
#include "TTwoJumper.h"

#include "Geometry.h"
#include "JumperAccessible.h"
#include "JumperClicks.h"

#include <algorithm>

TTwoJumper::TTwoJumper(QWidget *parent)
    : JumperWidget(34, 18, parent)
{
    JumperAccessible::install();
}

TTwoJumper::~TTwoJumper() = default;

void TTwoJumper::setClosed(bool closed)
{
    if (closed == m_closed)
        return;
    m_closed = closed;
    update();
    announceState();
}

void TTwoJumper::Click()
{
    setClosed(!m_closed);
    // Because of this order, an OnClick handler sees the state that the radio rule left behind.
    emit JumperClicks::instance().toggled(this); // the radio panel's rule runs here
    JumperWidget::Click();
}

void TTwoJumper::drawFrame(Canvas &canvas, int w, int h)
{
    canvas.pen().style = Canvas::psSolid;
    if (m_closed) {
        canvas.pen().color = outlineColor(jumperColor());
        canvas.brush().color = jumperColor();
        canvas.Rectangle(0, 0, w, h);
    } else {
        canvas.pen().color = outlineColor(baseColor());
        canvas.brush().color = baseColor();
        canvas.RoundRect(1, 1, w - 1, h - 1, Div(h, 2), Div(h, 2));
    }

    canvas.pen().style = Canvas::psClear;
    canvas.brush().color = pinColor();
    // Default 34 x 18 frame: k = 10, r = min(3, 4 or 5) = 3, pins at x = 11 and 23, y = 9.
    const int k = Round(w / 3.5);
    const int r = std::min(Div(k, 3), Round(h / 4.0));
    const int x1 = k + 1;
    const int x2 = w - x1;
    const int y = Div(h, 2);
    canvas.Ellipse(x1 - r, y - r, x1 + r, y + r);
    canvas.Ellipse(x2 - r, y - r, x2 + r, y + r);
}
