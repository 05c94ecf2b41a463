// What the tests of the jumper widgets share: a form whose handlers log the events a
// description binds to them (the mouse and click events of LoggingForm, and the resize events),
// and reading a description of a few controls onto it. A test file that includes this header
// also includes "moc_JumperFixture.cpp" and "moc_LoggingForm.cpp" once.
#pragma once

#include "ComponentRegistry.h"
#include "Control.h"
#include "LoggingForm.h"
#include "TRadioPanel.h"
#include "TThreeJumper.h"
#include "TTwoJumper.h"

#include <memory>

class JumperForm : public LoggingForm
{
    Q_OBJECT
public:
    Q_INVOKABLE void Resized(QObject *sender)
    {
        auto *control = qobject_cast<QWidget *>(sender);
        log << QStringLiteral("%1 resize %2x%3").arg(sender->objectName()).arg(Width(control)).arg(Height(control));
    }
    // Refuses a width of 222 and takes any other size as asked.
    Q_INVOKABLE void CanResize(QObject *, int &newWidth, int &, bool &resize) { resize = newWidth != 222; }
    // Adds a minimum width of 100 to the constraints.
    Q_INVOKABLE void ConstrainedResize(QObject *, int &minWidth, int &, int &, int &) { minWidth = 100; }
};

inline void registerJumperClasses()
{
    RegisterPlatformClasses();
    RegisterComponentClass<TRadioPanel>();
    RegisterComponentClass<TTwoJumper>();
    RegisterComponentClass<TThreeJumper>();
}

// Reads a form of class JumperForm with the given blocks (the text between the form's
// "object" line and its "end") onto a new form.
inline std::unique_ptr<JumperForm> loadJumperForm(const QByteArray &blocks)
{
    registerJumperClasses();
    return loadForm<JumperForm>(blocks);
}

// The message of the error a description with these blocks is refused with; empty when it is
// accepted.
inline QString refusalOf(const QByteArray &blocks)
{
    registerJumperClasses();
    return refusalOfForm<JumperForm>(blocks);
}
