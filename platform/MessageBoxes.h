// Message boxes through one replaceable function (tests answer them), the standard error box
// for an exception that escapes a handler, and Guarded, which catches such an exception at our
// own boundaries and shows it there: the program goes on running. The application object
// offers the same under its own names; the forms and controls below it use these directly.
#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <utility>

// Styles and results of message boxes, with the numbers the callers store.
namespace MessageBoxStyle {
enum : unsigned {
    Ok = 0x0, OkCancel = 0x1, RetryCancel = 0x5, YesNo = 0x4,
    IconStop = 0x10, IconQuestion = 0x20, IconExclamation = 0x30, IconInformation = 0x40,
    DefButton2 = 0x100, SetForeground = 0x10000, TopMost = 0x40000,
};
}
namespace MessageBoxResult {
enum : int { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };
}

using MessageBoxFunction = std::function<int(const QString &text, const QString &caption, unsigned style)>;

// Shows a message box through the replaceable function and returns the pressed button. The
// default function shows a modal box; closing it without a button counts as Cancel where there
// is one, else as Ok.
int ShowMessageBox(const QString &text, const QString &caption, unsigned style);
// Replaces the function behind ShowMessageBox (tests answer boxes); empty restores the default.
void SetMessageBoxFunction(MessageBoxFunction function);

// Shows the exception's message in the standard error box: the program's name as caption, an
// Ok button and the stop icon.
void ShowException(const std::exception &error);
void ShowException(const QString &message);
// The error box's text for an exception that is no std::exception.
QString UnknownErrorText();

// Runs f; an exception escaping it is shown in the error box instead of passing on.
template<class F>
void Guarded(F &&f)
{
    try {
        std::forward<F>(f)();
    } catch (const std::exception &e) {
        ShowException(e);
    } catch (...) {
        ShowException(UnknownErrorText());
    }
}
