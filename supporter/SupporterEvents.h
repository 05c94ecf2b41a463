// The setup supporter's own event types: callbacks bound to an object, Qt metatypes so that a
// description binds them by property name once RegisterSupporterEvents has run.
#pragma once

#include <QMetaType>
#include <QString>
#include <functional>

class QObject;

// The text for one board: (sender, board index).
using PCIEvent = std::function<QString(QObject *sender, int cardIndex)>;
// The text for one calibration channel: (sender, channel, all bad so far, by reference).
using CalibEvent = std::function<QString(QObject *sender, quint8 channel, bool &itsAllBad)>;

Q_DECLARE_METATYPE(PCIEvent)
Q_DECLARE_METATYPE(CalibEvent)

// Lets the description reader bind OnGetCardString and OnGetCalibString to handlers of the
// form. The program calls this once at start, with the registration of the component classes.
void RegisterSupporterEvents();
