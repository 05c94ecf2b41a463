// What a window offers the geometry functions (Control.h) beyond a widget: an outer size that
// includes its frame, and a client area that holds its controls. TForm is one; the geometry
// functions treat any widget that is not one as a plain control.
#pragma once

class QWidget;

class OuterBox
{
public:
    // The outer (frame) width and height.
    virtual int outerWidth() const = 0;
    virtual int outerHeight() const = 0;
    // Asks for an outer size; the window converts it to its client size.
    virtual void setOuterSize(int width, int height) = 0;
    // The widget that holds the window's controls.
    virtual QWidget *client() const = 0;

protected:
    ~OuterBox() = default;
};
