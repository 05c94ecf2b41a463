// The program entry: the program takes no arguments; Qt is handed only the program's name.
#include "DisplayGuard.h"
#include "GuardedApplication.h"
#include "Startup.h"

int main()
{
    // The program's one choice made from its environment.
    ChoosePlatform();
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
