// The program's start-up, shared by the program entry and the start-up benchmark.
#pragma once

#include <QIcon>
#include <QString>

class TMainForm;

// Chooses Qt's platform before the application object exists. Popups open at screen places the
// program gives, which only X11 allows: under a Wayland desktop (WAYLAND_DISPLAY set) Qt is
// asked for XWayland (QT_QPA_PLATFORM=xcb). A platform the user chose is left as it is.
void ChoosePlatform();

// The part of the start-up that needs no application object, run first thing in main: begins
// fontconfig's set-up on a thread of its own and meanwhile decodes the board photograph, which
// the description then finds decoded. Leaving it out changes nothing but the time taken.
void BeginStartUp();

// Makes the program's classes known to the description reader, sets up fonts and pictures,
// and gives the application the desktop's names for it: the program's icon on every window
// and the desktop entry's ID. Runs once, after the QApplication exists.
void PrepareApplication();

// The ID of the program's desktop entry, without ".desktop".
extern const char *const DesktopEntryId;

// The program's icon, compiled in, in the sizes installed for the desktop (64 and 128 pixels).
QIcon ApplicationIcon();

#include <QByteArray>

// The main form description compiled into the program.
QByteArray MainFormDescription();

// Builds the main window from a description (the program's own by default). On a broken
// description returns nullptr and sets *error; nothing of the window is left.
TMainForm *CreateMainForm(QString *error, const QByteArray &description = MainFormDescription());

// Runs the whole program on an existing QApplication: prepares it, builds the main window,
// runs the event loop. A broken description is shown in a message box and on standard error
// and gives exit code 1; a normal end gives 0.
int RunProgram(const QByteArray &description = MainFormDescription());
