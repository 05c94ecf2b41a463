// Installs the QAccessible factory that hands out one interface class for every object of a
// widget class (or of a class derived from it). A widget class calls it in its constructor,
// before anything can cache another interface for the widget; the interface class then need
// not know the widget class.
#pragma once

#include <QAccessible>
#include <QObject>

// Installs the factory for Interface over Widget; once per pair, later calls do nothing.
// Interface is made with the object as a Widget *.
template<class Widget, class Interface>
void InstallAccessibleFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory([](const QString &, QObject *object) -> QAccessibleInterface * {
            if (auto *widget = qobject_cast<Widget *>(object))
                return new Interface(widget);
            return nullptr;
        });
        return true;
    }();
    Q_UNUSED(installed);
}
