// The application's fonts: makes the font names the program's descriptions use ("Tahoma",
// "MS Sans Serif", "Verdana") resolve to fitting faces on Linux, where fontconfig knows none
// of them by those names.
#pragma once

#include <QFont>

// Begins reading the program's own fontconfig configuration on a thread of its own, so that it
// runs while the application object is built: the system's rules (aliases, hinting, smoothing,
// a user's settings; FONTCONFIG_FILE is honoured) with the system's font folders replaced by
// the program's (DejaVu's), so that what start-up costs does not grow with the faces a desktop
// installs. Call it first thing in main, before the QApplication exists; the thread touches
// nothing of Qt. InstallApplicationFonts waits for it to end; so does the end of the process,
// should the program never get that far. Later calls do nothing.
void StartFontConfiguration();

// The font of a window that names none, and of its controls: "MS Sans Serif", 11-pixel
// characters, no style, as the main window's description names it for itself. Through the
// substitutions below it is a scalable face on a denser screen.
QFont DefaultWindowFont();

// Makes the program's fontconfig configuration current (reading it now if
// StartFontConfiguration was not called; should it not be readable, the system's stays), then
// adds the regular Tahoma and the MS Sans Serif faces of Debian's fonts-wine package, which lie
// outside fontconfig's search path, to the application's font database, and lets "Verdana"
// resolve to DejaVu Sans. Bold Tahoma is the regular face emboldened as it is drawn (Fonts.cpp
// says why not the package's bold file); bold Verdana is DejaVu Sans Bold. Call once, after the
// QApplication exists and before the first window is built; later calls do nothing. When a
// screen has a device pixel ratio other than 1, "MS Sans Serif", whose file holds bitmaps of
// three sizes only, resolves to Tahoma instead, so that texts scale with the screen. Files that
// are not installed are skipped silently: the names then fall back as Qt's font matching
// decides.
void InstallApplicationFonts();

// Call with every text from outside the program's own descriptions before it is shown (a
// message, a file's name, a device's name). When some character of it is in none of the
// program's faces, Qt's font database is filled anew from the system's whole fontconfig
// configuration, the program's faces added again, so the text falls back on the machine's faces
// as in any program; the program's own texts keep their faces. Once that happened, or when
// InstallApplicationFonts found the system's configuration only, it does nothing. Needs
// InstallApplicationFonts first.
void ProvideGlyphsFor(const QString &text);
