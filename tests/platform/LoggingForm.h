// A form whose handlers log the mouse and click events a description binds to them, in the
// order they come, and the mouse events the platform sends, for the tests of controls that
// publish those events (jumpers, the radio panel, the board image and its circles). A test
// file that includes this header also includes "moc_LoggingForm.cpp" once.
#pragma once

#include "Component.h"
#include "DescriptionReader.h"
#include "MouseEvents.h"
#include "TForm.h"

#include <QApplication>
#include <QMetaEnum>
#include <QMouseEvent>
#include <QStringList>

#include <memory>

class LoggingForm : public TForm
{
    Q_OBJECT
public:
    LoggingForm() : TForm(nullptr) {}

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

// Sends what the platform sends for a mouse action at (x, y) of target: "press" and "release"
// (of button), "dblclick" (the second press of a double click) or "move" (with buttons held).
inline void sendMouse(QWidget *target, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held,
                      Qt::KeyboardModifiers keys, QPoint at)
{
    QMouseEvent event(type, at, target->mapToGlobal(at), button, held, keys);
    QApplication::sendEvent(target, &event);
}

// The block of a pop-up menu named PopupMenu1 with one item, "&Reset" (Reset1), for the
// controls that name it as their PopupMenu.
inline QByteArray popupMenuBlock()
{
    return "  object PopupMenu1 TPopupMenu\n"
           "    object Reset1 TMenuItem\n"
           "      Caption \"&Reset\"\n"
           "    end\n"
           "  end\n";
}

// Reads a form of class Form (a LoggingForm) with the given blocks (the text between the form's
// "object" line and its "end") onto a new form. The classes the blocks name must be registered.
template<class Form>
std::unique_ptr<Form> loadForm(const QByteArray &blocks)
{
    auto form = std::make_unique<Form>();
    const QByteArray formLine = "object Form1 " + QByteArray(Form::staticMetaObject.className()) + "\n";
    DescriptionReader::load(form.get(), formLine + blocks + "end\n", {});
    return form;
}

// The message of the error that loadForm<Form> refuses these blocks with; empty when it
// accepts them.
template<class Form>
QString refusalOfForm(const QByteArray &blocks)
{
    try {
        loadForm<Form>(blocks);
    } catch (const DescriptionError &e) {
        return e.message();
    }
    return QString();
}
