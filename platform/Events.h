// Event types: callbacks bound to an object. They are Qt metatypes so that a description can
// bind them by property name.
#pragma once

#include <QMetaType>
#include <functional>

class QObject;

// Called with the sender.
using NotifyEvent = std::function<void(QObject *sender)>;
// The application's idle event: (sender, done, by reference).
using IdleEvent = std::function<void(QObject *sender, bool &done)>;

Q_DECLARE_METATYPE(NotifyEvent)
