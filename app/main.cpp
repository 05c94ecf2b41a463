// The program entry: the program takes no arguments; Qt is handed only the program's name.
#include "DisplayGuard.h"
#include "GuardedApplication.h"
#include "Startup.h"

#include <cstdlib>

int main()
{
    // Popups open at given screen places, which only X11 allows: under a Wayland desktop ask
    // Qt for XWayland, unless a platform was chosen. The program's one choice made from its environment.
    if (std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    BeginStartUp();
    int argc = 1;
    char name[] = "Settings";
    char *argv[] = {name, nullptr};
    DisplayGuard noDisplay;
    GuardedApplication application(argc, argv);
    noDisplay.release();
    GuardedApplication::setApplicationName(QStringLiteral("Settings"));
    return RunProgram();
}
