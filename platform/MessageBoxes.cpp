/*
 * Shows a modal message box described by a packed style word and returns a result code, unless
 * SetMessageBoxFunction has installed a function that answers instead. The low nibble of style
 * picks the buttons and the next nibble the icon. Other flags keep the box on top or make the
 * second button the default. ShowException shows a message with the application's name as its
 * caption and a stop icon.
 */
#include "MessageBoxes.h"

#include "Fonts.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

// The function-local static exists on first use, whatever the order of static initialisation;
// while it is empty, the built-in box is used.
MessageBoxFunction &replacement()
{
    static MessageBoxFunction function;
    return function;
}

int defaultMessageBox(const QString &text, const QString &caption, unsigned style)
{
    // Lets characters the program's own faces lack fall back on the system's faces before the box
    // lays out its text.
    ProvideGlyphsFor(text + caption);
    QMessageBox box;
    box.setText(text);
    box.setWindowTitle(caption);
    switch (style & 0xF0) {
    case MessageBoxStyle::IconStop: box.setIcon(QMessageBox::Critical); break;
    case MessageBoxStyle::IconQuestion: box.setIcon(QMessageBox::Question); break;
    case MessageBoxStyle::IconExclamation: box.setIcon(QMessageBox::Warning); break;
    case MessageBoxStyle::IconInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    if (style & (MessageBoxStyle::TopMost | MessageBoxStyle::SetForeground))
        box.setWindowFlag(Qt::WindowStaysOnTopHint);

    struct Choice { QMessageBox::StandardButton button; int result; };
    QList<Choice> choices;
    switch (style & 0xF) {
    case MessageBoxStyle::OkCancel:
        choices = {{QMessageBox::Ok, MessageBoxResult::Ok}, {QMessageBox::Cancel, MessageBoxResult::Cancel}};
        break;
    case MessageBoxStyle::RetryCancel:
        choices = {{QMessageBox::Retry, MessageBoxResult::Retry}, {QMessageBox::Cancel, MessageBoxResult::Cancel}};
        break;
    case MessageBoxStyle::YesNo:
        choices = {{QMessageBox::Yes, MessageBoxResult::Yes}, {QMessageBox::No, MessageBoxResult::No}};
        break;
    default:
        choices = {{QMessageBox::Ok, MessageBoxResult::Ok}};
        break;
    }
    for (const Choice &c : choices)
        box.addButton(c.button);
    // DefButton2 counts only when there are two buttons; with Ok alone, the first button stays the
    // default.
    const int defaultIndex = (style & MessageBoxStyle::DefButton2) && choices.size() > 1 ? 1 : 0;
    box.setDefaultButton(choices[defaultIndex].button);
    // Closing the box without a button counts as Cancel where there is one.
    box.setEscapeButton(choices.size() > 1 ? choices.last().button : choices.first().button);
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const Choice &c : choices)
        if (c.button == pressed)
            return c.result;
    // A value that matches no choice counts as Cancel when there are two buttons, else as Ok.
    return choices.size() > 1 ? MessageBoxResult::Cancel : MessageBoxResult::Ok;
}

} // namespace

int ShowMessageBox(const QString &text, const QString &caption, unsigned style)
{
    const MessageBoxFunction &function = replacement();
    // An installed function alone decides the answer; no box is shown.
    return function ? function(text, caption, style) : defaultMessageBox(text, caption, style);
}

void SetMessageBoxFunction(MessageBoxFunction function)
{
    replacement() = std::move(function);
}

void ShowException(const std::exception &error)
{
    ShowException(QString::fromUtf8(error.what()));
}

void ShowException(const QString &message)
{
    // One Ok button with a stop icon and the application's name as caption; the result is ignored.
    ShowMessageBox(message, QCoreApplication::applicationName(), MessageBoxStyle::Ok | MessageBoxStyle::IconStop);
}

QString UnknownErrorText()
{
    return QCoreApplication::translate("Application", "An unknown error occurred.");
}
