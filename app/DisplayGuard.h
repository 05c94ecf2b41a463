// Keeps a start without a display from ending in Qt's abort. Made in main right before the
// application object: while the platform starts, Qt's messages are held back and what the
// display libraries write to standard error themselves is caught; when no platform can start,
// the program ends with exit status 1 and one line on standard error that says it needs a
// graphical display and which one it tried. Once released, what was held and caught goes out
// as it would have.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

class DisplayGuard
{
public:
    // Installs the guard as Qt's message handler. One guard at a time, on the main thread.
    DisplayGuard();
    // Releases the guard if release() has not.
    ~DisplayGuard();
    DisplayGuard(const DisplayGuard &) = delete;
    DisplayGuard &operator=(const DisplayGuard &) = delete;

    // Gives standard error back and writes to it what was caught there, then gives Qt's
    // messages back to the handler that was there before and writes the held ones through it,
    // in their order. Call once the application object exists.
    void release();

    // The line written when no display can be opened, without the program's name: what the
    // program needs, and the display it tried, as the environment names them. platform is
    // QT_QPA_PLATFORM; a null pointer stands for an unset variable.
    static QString NoDisplayMessage(const char *platform, const char *display,
                                    const char *waylandDisplay);

private:
    struct HeldMessage
    {
        QtMsgType type;
        QByteArray file, function, category;
        int line;
        QString text;
    };

    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text);

    QtMessageHandler m_previous = nullptr;
    int m_stderr = -1;  // the program's standard error while the guard holds it
    int m_caught = -1;  // what was written to standard error meanwhile
    QList<HeldMessage> m_held;
    bool m_released = false;
};
