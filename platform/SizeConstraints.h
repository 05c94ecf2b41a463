// A control's size constraints (Constraints): the smallest and largest width and height it
// may take, 0 for no limit. A description sets them one by one ("Constraints.MaxWidth 120").
// They are kept as the control's minimum and maximum size, so that every way of sizing it
// (SetBounds, anchors, a layout) stays within them, and a new limit adjusts the size at once.
#pragma once

#include <QMetaType>
#include <QObject>

class QWidget;

class TSizeConstraints
{
    Q_GADGET
    Q_PROPERTY(int MinWidth MEMBER minWidth)
    Q_PROPERTY(int MinHeight MEMBER minHeight)
    Q_PROPERTY(int MaxWidth MEMBER maxWidth)
    Q_PROPERTY(int MaxHeight MEMBER maxHeight)
public:
    int minWidth = 0;
    int minHeight = 0;
    int maxWidth = 0;
    int maxHeight = 0;

    bool operator==(const TSizeConstraints &o) const
    {
        return minWidth == o.minWidth && minHeight == o.minHeight && maxWidth == o.maxWidth && maxHeight == o.maxHeight;
    }
    bool operator!=(const TSizeConstraints &o) const { return !(*this == o); }
};

Q_DECLARE_METATYPE(TSizeConstraints)

// The constraints of a control, read back from its minimum and maximum size.
TSizeConstraints Constraints(const QWidget *control);
// Makes constraints the control's minimum and maximum size (negative values count as 0); a
// size outside them is brought within at once.
void SetConstraints(QWidget *control, const TSizeConstraints &constraints);
