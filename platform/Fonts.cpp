#include "Fonts.h"

#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <thread>

namespace {

struct WineFace
{
    const char *file;
    const char *name; // the family name descriptions ask for
    bool scalable;
};

const char WineFontFolder[] = "/usr/share/wine/fonts/";
// Tahoma's regular face only. The package's "bold" file (tahomabd.ttf) carries the regular
// outlines, stroke for stroke, on wider advances: its text is no darker than regular text, only
// spread apart. Without it, bold Tahoma is the regular face emboldened as it is drawn (Qt does
// so for a face of regular weight asked for in bold, below 64 pixels), which thickens every
// stem and keeps the regular face's advances, the metrics the layout was made with.
const WineFace WineFaces[] = {
    {"tahoma.ttf", "Tahoma", true},
    {"ms_sans_serif.ttf", "MS Sans Serif", false},
};

// Fontconfig makes its default configuration current with an atomic exchange: should anything
// ask for it before this thread ends, both build one and the first made wins, the same files
// read either way. Qt's font database asks for it once the application fonts are added, after
// the join.
class FontConfigurationThread
{
public:
    void start()
    {
        if (!thread.joinable() && !done)
            thread = std::thread([] { FcInit(); });
    }
    void finish()
    {
        if (thread.joinable())
            thread.join();
        done = true;
    }
    ~FontConfigurationThread() { finish(); }

private:
    std::thread thread;
    bool done = false;
};

FontConfigurationThread fontConfiguration;

} // namespace

void StartFontConfiguration()
{
    fontConfiguration.start();
}

QFont DefaultWindowFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    return font;
}

void InstallApplicationFonts()
{
    fontConfiguration.finish();
    static bool installed = false;
    if (installed)
        return;
    installed = true;

    // A face with fixed bitmap sizes only is drawn at the size nearest to the one asked for in
    // device pixels, which on a denser screen is too small and leaves its glyphs spread apart.
    const bool denseScreen = qGuiApp && !qFuzzyCompare(qGuiApp->devicePixelRatio(), qreal(1));
    for (const WineFace &face : WineFaces) {
        const QString path = QLatin1String(WineFontFolder) + QLatin1String(face.file);
        if (!QFileInfo::exists(path))
            continue;
        if (denseScreen && !face.scalable) {
            // Tahoma was drawn to the same metrics, as a scalable outline face.
            QFont::insertSubstitution(QLatin1String(face.name), QStringLiteral("Tahoma"));
            continue;
        }
        const QStringList families =
            QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(path));
        // Should a file name its family differently, the name asked for still finds it.
        if (!families.isEmpty()
            && families.constFirst().compare(QLatin1String(face.name), Qt::CaseInsensitive) != 0)
            QFont::insertSubstitution(QLatin1String(face.name), families.constFirst());
    }
    // DejaVu Sans (fonts-dejavu-core) is, like Verdana, a wide sans-serif with a large x-height,
    // so texts keep about the width they were laid out for.
    QFont::insertSubstitution(QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"));
}
