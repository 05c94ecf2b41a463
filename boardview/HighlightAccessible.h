// What assistive technology (a screen reader) learns of a highlight circle, through QAccessible:
// a button named by the circle's plain title and described by its kind ("settings highlight"),
// focusable by the Tab key, whose press action opens and pins the group's popup as Enter or
// Space on the focused circle does. Every TBoardHighlight gets this interface; the first one
// made installs the factory.
#pragma once

#include <QAccessibleWidget>

class TBoardHighlight;

class HighlightAccessible : public QAccessibleWidget
{
public:
    explicit HighlightAccessible(TBoardHighlight *circle);

    // Makes QAccessible hand out this interface for every TBoardHighlight. Runs once.
    static void install();

    // The press action first, then those of any widget.
    QStringList actionNames() const override;
    // Press: TBoardHighlight::Press, through the guard that shows an escaping error. Nothing on
    // a disabled circle.
    void doAction(const QString &actionName) override;

private:
    TBoardHighlight *circle() const;
};
