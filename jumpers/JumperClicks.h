// Where two-pin jumpers announce their clicks to the containers that add a rule to them: the
// radio panel connects here once and takes the clicks of its own children. A jumper made with
// its panel as parent is announced to the panel before it is a jumper (Qt reports the child
// while its base class is being built), so the panel cannot connect to each jumper as it joins.
#pragma once

#include <QObject>

class TTwoJumper;

class JumperClicks : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("TTwoJumper.h")
public:
    // The one instance, made on first use; GUI thread only.
    static JumperClicks &instance();

signals:
    // Emitted by every click of a two-pin jumper once Closed has toggled and before its
    // OnClick, so that a rule run here sees the new state and OnClick sees the rule's result.
    void toggled(TTwoJumper *jumper);
};
