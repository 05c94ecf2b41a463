/*
 * Carries out the start-up steps in the order main calls them: ChoosePlatform and BeginStartUp
 * before any application object exists, PrepareApplication inside whichever of MainFormDescription
 * or CreateMainForm runs first, and then RunProgram, which builds and runs the main window. The
 * static flags make resource registration and preparation happen once per process.
 */
#include "Startup.h"

#include "Application.h"
#include "ComponentRegistry.h"
#include "DescriptionReader.h"
#include "Fonts.h"
#include "PictureValue.h"
#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "TJPEGImage.h"
#include "TMainForm.h"
#include "TRadioPanel.h"
#include "SupporterEvents.h"
#include "TSetupSupporter.h"
#include "TThreeJumper.h"
#include "TTwoJumper.h"

#include <QApplication>
#include <QFile>
#include <cstdio>
#include <cstdlib>

// Several entry points call this because any of them can come first; the flag registers the
// compiled-in resources only once.
static void initResources()
{
    static bool done = false;
    if (!done)
        Q_INIT_RESOURCE(app);
    done = true;
}

void ChoosePlatform()
{
    // Only the pointer is tested, so an empty WAYLAND_DISPLAY also counts as set.
    if (std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "xcb", 1);
}

void BeginStartUp()
{
    StartFontConfiguration();
    initResources();
    // When the photograph cannot be opened, decoding ahead is skipped.
    QFile photo(QStringLiteral(":/mainform/board.jpg"));
    if (photo.open(QIODevice::ReadOnly))
        TJPEGImage::DecodeAhead(photo.readAll());
}

void PrepareApplication()
{
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    initResources();
    InstallApplicationFonts();
    InstallPictureConverter();
    RegisterPlatformClasses();
    RegisterComponentClass<TBoardImage>();
    RegisterComponentClass<TBoardHighlight>();
    RegisterComponentClass<TRadioPanel>();
    RegisterComponentClass<TTwoJumper>();
    RegisterComponentClass<TThreeJumper>();
    RegisterComponentClass<TSetupSupporter>();
    RegisterSupporterEvents();
    // Taskbars and window switchers find the program by these: the icon goes into every
    // window's _NET_WM_ICON, the entry's ID lets desktops match the windows to the entry.
    QApplication::setWindowIcon(ApplicationIcon());
    QGuiApplication::setDesktopFileName(QString::fromLatin1(DesktopEntryId));
}

const char *const DesktopEntryId = "com.velmar.QrtSettings";

QIcon ApplicationIcon()
{
    initResources();
    QIcon icon;
    // Each file is added with its own size, so QIcon can choose the closest one.
    for (const int size : {64, 128})
        icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
    return icon;
}

QByteArray MainFormDescription()
{
    // This runs as the default argument of CreateMainForm and RunProgram, before their bodies run,
    // so the classes are registered before the description is read.
    PrepareApplication();
    QFile file(QStringLiteral(":/mainform/MainForm.desc"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TMainForm *CreateMainForm(QString *error, const QByteArray &description)
{
    PrepareApplication();
    // The loader refuses any name that contains a slash, so a description can only read files
    // placed directly under :/mainform/; *ok reports the result.
    auto files = [](const QString &name, bool *ok) {
        QFile f(QStringLiteral(":/mainform/") + name);
        *ok = !name.contains(QLatin1Char('/')) && f.open(QIODevice::ReadOnly);
        return *ok ? f.readAll() : QByteArray();
    };
    auto *form = new TMainForm;
    // Only DescriptionError is caught; the half-built form is deleted, so nothing of it remains.
    try {
        DescriptionReader::load(form, description, files);
    } catch (const DescriptionError &e) {
        *error = QString::fromUtf8(e.what());
        delete form;
        return nullptr;
    }
    return form;
}

int RunProgram(const QByteArray &description)
{
    QString error;
    TMainForm *form = CreateMainForm(&error, description);
    if (!form) {
        std::fprintf(stderr, "Settings: %s\n", qPrintable(error));
        Application::instance()->messageBox(error, QStringLiteral("Settings"),
                                            MessageBoxStyle::Ok | MessageBoxStyle::IconStop);
        return 1;
    }
    Application::instance()->setMainForm(form);
    const int code = Application::instance()->run();
    // The application's pointer is cleared before the form is deleted, so it never holds a freed
    // form.
    Application::instance()->setMainForm(nullptr);
    delete form;
    return code;
}
