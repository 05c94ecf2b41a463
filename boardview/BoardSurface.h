// What the board image offers the circles over it and the popups they open, without their
// knowing the board image itself: the pixels it paints beneath a circle, where it stood at its
// first paint, and the main menu the circles extend. The board image (TBoardImage) is one.
#pragma once

#include <QImage>
#include <QRect>

class TMainMenu;

class BoardSurface
{
public:
    virtual ~BoardSurface() = default;

    // The part of what the board paints under rect (its own coordinates); beyond it black.
    virtual QImage PaintedArea(const QRect &rect) const = 0;
    // Left and Top as they stood at the first paint, before any centring; 0 until then.
    virtual int designLeft() const = 0;
    virtual int designTop() const = 0;
    // The main menu the circles extend with their type menus; none by default.
    virtual TMainMenu *menu() const = 0;
};
