// What the tests of the jumper widgets share: a form whose handlers log the events a
// description binds to them, reading a description of a few controls onto it, and the mouse
// events the platform would send. A test file that includes this header also includes
// "moc_JumperFixture.cpp" once.
#pragma once

#include "ComponentRegistry.h"
#include "Control.h"
#include "DescriptionReader.h"
#include "MouseEvents.h"
#include "TForm.h"
#include "TRadioPanel.h"
#include "TThreeJumper.h"
#include "TTwoJumper.h"

#include <QApplication>
#include <QMetaEnum>
#include <QMouseEvent>
#include <QStringList>

#include <memory>

class JumperForm : public TForm
{
    Q_OBJECT
public:
    JumperForm() : TForm(nullptr) {}

    QStringList log;

    Q_INVOKABLE void MouseDown(QObject *sender, Vcl::TMouseButton button, Vcl::TShiftState shift, int x, int y)
    {
        log << QStringLiteral("%1 down %2").arg(sender->objectName(), mouse(button, shift, x, y));
    }
    Q_INVOKABLE void MouseMove(QObject *sender, Vcl::TShiftState shift, int x, int y)
    {
        log << QStringLiteral("%1 move %2 %3,%4").arg(sender->objectName(), keys(shift)).arg(x).arg(y);
    }
    Q_INVOKABLE void MouseUp(QObject *sender, Vcl::TMouseButton button, Vcl::TShiftState shift, int x, int y)
    {
        log << QStringLiteral("%1 up %2").arg(sender->objectName(), mouse(button, shift, x, y));
    }
    Q_INVOKABLE void Clicked(QObject *sender) { log << sender->objectName() + QStringLiteral(" click"); }
    Q_INVOKABLE void DoubleClicked(QObject *sender) { log << sender->objectName() + QStringLiteral(" dblclick"); }
    Q_INVOKABLE void Resized(QObject *sender)
    {
        auto *control = qobject_cast<QWidget *>(sender);
        log << QStringLiteral("%1 resize %2x%3").arg(sender->objectName()).arg(Width(control)).arg(Height(control));
    }
    // Refuses a width of 222 and takes any other size as asked.
    Q_INVOKABLE void CanResize(QObject *, int &newWidth, int &, bool &resize) { resize = newWidth != 222; }
    // Adds a minimum width of 100 to the constraints.
    Q_INVOKABLE void ConstrainedResize(QObject *, int &minWidth, int &, int &, int &) { minWidth = 100; }

    // A component of the form by name (menus are owned by the form but are not its children).
    template<class T>
    T *control(const char *name)
    {
        Component *c = findComponent(QLatin1String(name));
        return c ? qobject_cast<T *>(c->object()) : nullptr;
    }

private:
    static QString keys(Vcl::TShiftState shift)
    {
        return QStringLiteral("[%1]").arg(QLatin1String(QMetaEnum::fromType<Vcl::TShiftState>().valueToKeys(int(shift))));
    }
    static QString mouse(Vcl::TMouseButton button, Vcl::TShiftState shift, int x, int y)
    {
        return QStringLiteral("%1 %2 %3,%4")
            .arg(QLatin1String(QMetaEnum::fromType<Vcl::TMouseButton>().valueToKey(button)), keys(shift))
            .arg(x)
            .arg(y);
    }
};

// Reads a form of class JumperForm with the given blocks (the text between the form's
// "object" line and its "end") onto a new form.
inline std::unique_ptr<JumperForm> loadJumperForm(const QByteArray &blocks)
{
    RegisterPlatformClasses();
    RegisterComponentClass<TRadioPanel>();
    RegisterComponentClass<TTwoJumper>();
    RegisterComponentClass<TThreeJumper>();
    auto form = std::make_unique<JumperForm>();
    DescriptionReader::load(form.get(), "object Form1 JumperForm\n" + blocks + "end\n", {});
    return form;
}

// The message of the error a description with these blocks is refused with; empty when it is
// accepted.
inline QString refusalOf(const QByteArray &blocks)
{
    try {
        loadJumperForm(blocks);
    } catch (const DescriptionError &e) {
        return e.message();
    }
    return QString();
}

// Sends what the platform sends for a mouse action at (x, y) of target: "press" and "release"
// (of button), "dblclick" (the second press of a double click) or "move" (with buttons held).
inline void sendMouse(QWidget *target, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held,
                      Qt::KeyboardModifiers keys, QPoint at)
{
    QMouseEvent event(type, at, target->mapToGlobal(at), button, held, keys);
    QApplication::sendEvent(target, &event);
}
