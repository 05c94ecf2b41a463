/*
 * Holds back Qt's messages and catches what is written to file descriptor 2 while Qt's application
 * object is made, so that a platform that cannot start ends the program with one line instead of
 * an abort. The constructor makes itself reachable through activeGuard, puts handle in as Qt's
 * handler and points descriptor 2 at an in-memory file. release undoes this in the reverse order:
 * it restores descriptor 2 and replays the caught bytes, then restores the previous handler and
 * replays the held messages. The guard must exist before the application object is constructed and
 * be released after it.
 */
#include "DisplayGuard.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Qt's handler is a plain function with no user data, so handle reaches the guard through this
// pointer; while it is null, handle drops every message.
DisplayGuard *activeGuard = nullptr;

QString quoted(const char *value)
{
    return QLatin1Char('"') + QString::fromLocal8Bit(value) + QLatin1Char('"');
}

// A null pointer and a string that is empty both count as unset.
bool isSet(const char *value)
{
    return value && *value;
}

} // namespace

DisplayGuard::DisplayGuard()
{
    activeGuard = this;
    // The handler being replaced is kept so that release can put it back.
    m_previous = qInstallMessageHandler(&DisplayGuard::handle);
    // Xlib writes an X server's refusal ("Authorization required, ...") straight to file
    // descriptor 2, past Qt's handler; it is caught in memory until the platform has started.
    std::fflush(stderr);
    // MFD_CLOEXEC keeps the in-memory file out of any program this process starts.
    m_caught = memfd_create("stderr", MFD_CLOEXEC);
    // Before descriptor 2 is overwritten, the real standard error is copied to a descriptor of 3
    // or above, so that release and handle can still reach it.
    m_stderr = m_caught < 0 ? -1 : fcntl(2, F_DUPFD_CLOEXEC, 3);
    // On any failure both descriptors end as -1 and descriptor 2 keeps its target; only Qt's
    // messages are then held.
    if (m_stderr < 0 || dup2(m_caught, 2) < 0) {
        if (m_stderr >= 0)
            close(m_stderr);
        if (m_caught >= 0)
            close(m_caught);
        m_stderr = m_caught = -1;
    }
}

DisplayGuard::~DisplayGuard()
{
    release();
}

void DisplayGuard::release()
{
    // Both release and the destructor reach this point; the flag makes the second call do nothing.
    if (m_released)
        return;
    m_released = true;
    activeGuard = nullptr;
    if (m_stderr >= 0) {
        // The flush sends bytes that stdio still buffers into the caught file, so they are
        // replayed in order.
        std::fflush(stderr);
        dup2(m_stderr, 2);
        close(m_stderr);
        char buffer[4096];
        ssize_t n;
        // Writes left the file offset at the end; reading starts from the beginning.
        lseek(m_caught, 0, SEEK_SET);
        // Copying stops at the first short or failed write.
        while ((n = read(m_caught, buffer, sizeof buffer)) > 0)
            if (write(2, buffer, size_t(n)) != n)
                break;
        close(m_caught);
        m_stderr = m_caught = -1;
    }
    // The previous handler is put back first, so qt_message_output hands the held messages to it.
    qInstallMessageHandler(m_previous);
    for (const HeldMessage &m : std::as_const(m_held)) {
        // QByteArray turns a null pointer into a null array; that is turned back into nullptr
        // here, so the context matches the one first received.
        const QMessageLogContext context(m.file.isNull() ? nullptr : m.file.constData(), m.line,
                                         m.function.isNull() ? nullptr : m.function.constData(),
                                         m.category.isNull() ? nullptr : m.category.constData());
        qt_message_output(m.type, context, m.text);
    }
    m_held.clear();
}

QString DisplayGuard::NoDisplayMessage(const char *platform, const char *display,
                                       const char *waylandDisplay)
{
    QString message = QStringLiteral("needs a graphical display (X11, or XWayland under Wayland), but ");
    // Only the text before the first colon counts, so "xcb:opt" gives "xcb".
    const QString name = isSet(platform) ? QString::fromLocal8Bit(platform).section(QLatin1Char(':'), 0, 0)
                                         : QString();
    // An unset platform and xcb both fall through to the display checks.
    if (!name.isEmpty() && name != QLatin1String("xcb"))
        return message + QStringLiteral("the platform ") + quoted(platform)
               + QStringLiteral(" named by QT_QPA_PLATFORM could not start");
    if (isSet(display) && isSet(waylandDisplay))
        return message + QStringLiteral("could not open the XWayland display ") + quoted(display)
               + QStringLiteral(" of the Wayland display ") + quoted(waylandDisplay);
    if (isSet(display))
        return message + QStringLiteral("could not open the X display ") + quoted(display);
    if (isSet(waylandDisplay))
        return message + QStringLiteral("the Wayland display ") + quoted(waylandDisplay)
               + QStringLiteral(" offers no XWayland display (DISPLAY is not set)");
    return message + QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY is set");
}

void DisplayGuard::handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    DisplayGuard *guard = activeGuard;
    if (!guard)
        return;
    // Context strings are copied into QByteArrays because the pointers are only known to be valid
    // during this call.
    if (type != QtFatalMsg) {
        guard->m_held.append({type, QByteArray(context.file), QByteArray(context.function),
                              QByteArray(context.category), context.line, text});
        return;
    }
    // The one fatal message Qt gives while its application object is made: no platform could
    // start. Qt would abort after this handler returns, so the program ends here, without the
    // clean-up of a normal exit, which would run inside Qt's half-made application object.
    const QString line = QString::fromLocal8Bit(program_invocation_short_name) + QStringLiteral(": ")
                         + NoDisplayMessage(std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"),
                                            std::getenv("WAYLAND_DISPLAY"));
    const QByteArray bytes = line.toLocal8Bit() + '\n';
    // Descriptor 2 still points at the in-memory file, so the line goes to the saved standard
    // error; without one, it goes to descriptor 2.
    const int out = guard->m_stderr >= 0 ? guard->m_stderr : 2;
    const ssize_t written = write(out, bytes.constData(), size_t(bytes.size()));
    Q_UNUSED(written);
    // Nothing held or caught so far is ever written out; only this line is.
    std::_Exit(1);
}
