/*
 * Implements the three-pin jumper's state cycle and drawing. Every state change goes through
 * setJumperState, which refuses jsOpen while AllowOpen is off. Click advances the cycle and then
 * lets the base class raise OnClick. drawFrame lays out base, cap and pins in the horizontal
 * frame, which JumperWidget turns for display.
 */
#include "TThreeJumper.h"

#include "Geometry.h"
#include "JumperAccessible.h"

#include <algorithm>

using namespace Jumpers;

TThreeJumper::TThreeJumper(QWidget *parent)
    : JumperWidget(43, 18, parent)
{
    JumperAccessible::install();
}

TThreeJumper::~TThreeJumper() = default;

void TThreeJumper::setJumperState(TJumperState state)
{
    if (state == m_state || (state == jsOpen && !m_allowOpen))
        return;
    m_state = state;
    update();
    announceState();
}

void TThreeJumper::setAllowOpen(bool allow)
{
    if (allow == m_allowOpen)
        return;
    m_allowOpen = allow;
    // Going through the setter also announces the new state. The update below repaints even when
    // the state stays the same.
    if (!m_allowOpen && m_state == jsOpen)
        setJumperState(jsLeft);
    update();
}

void TThreeJumper::Click()
{
    switch (m_state) {
    case jsOpen:
        setJumperState(jsLeft);
        break;
    case jsLeft:
        setJumperState(jsRight);
        break;
    case jsRight:
        // Without the AllowOpen check, the setter would refuse jsOpen and the cap would stay at
        // jsRight.
        setJumperState(m_allowOpen ? jsOpen : jsLeft);
        break;
    }
    JumperWidget::Click();
}

void TThreeJumper::drawFrame(Canvas &canvas, int w, int h)
{
    // Default 43 x 18 frame: k = 9, left pin a = 10, middle pin m = 21, right pin 43-10 = 33, y =
    // 9, r = min(3, 4) = 3, g = 13. A jsLeft cap spans 0..27 and a jsRight cap spans 15..43.
    const int k = Round((w - 2) / 4.5);
    const int a = k + 1;         // left pin centre
    const int m = Div(w, 2);     // middle pin centre
    const int y = Div(h, 2);
    const int r = std::min(Div(k, 3), Round((h - 2) / 4.0));
    const int g = m - a + 2;     // a cap reaches g div 2 past the middle pin centre

    canvas.pen().style = Canvas::psSolid;
    canvas.pen().color = outlineColor(baseColor());
    canvas.brush().color = baseColor();
    canvas.RoundRect(1, 1, w - 1, h - 1, Div(h, 2), Div(h, 2));

    // The cap keeps its black outline whatever the border style.
    canvas.pen().color = clBlack;
    canvas.brush().color = jumperColor();
    if (m_state == jsLeft)
        canvas.Rectangle(0, 0, m + Div(g, 2), h);
    else if (m_state == jsRight)
        canvas.Rectangle(m - Div(g, 2), 0, w, h);

    canvas.pen().style = Canvas::psClear;
    canvas.brush().color = pinColor();
    canvas.Ellipse(a - r, y - r, a + r, y + r);
    canvas.Ellipse(m - r, y - r, m + r, y + r);
    canvas.Ellipse(w - a - r, y - r, w - a + r, y + r);
}
