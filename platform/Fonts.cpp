#include "Fonts.h"

#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <memory>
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

// The folders of the program's other faces: DejaVu Sans (fonts-dejavu-core) stands in for
// Verdana and for the names of Qt's own defaults ("Sans Serif").
const char *const ProgramFontFolders[] = {"/usr/share/fonts/truetype/dejavu"};

QByteArray xmlEscaped(QByteArray text)
{
    return text.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;").replace('"', "&quot;");
}

// The program's own fontconfig configuration: the system's rules (aliases, hinting, smoothing,
// a user's own settings, the file FONTCONFIG_FILE names) with the system's font folders
// replaced by the program's. Qt's font database lists every face of the configuration current
// when it is first asked, and fontconfig's matching and fallback sorting walk them all, so a
// desktop's thousands of faces would cost every start-up; these are a few dozen. Reading the
// configuration touches nothing of Qt. Null if the configuration cannot be read.
FcConfig *programConfiguration()
{
    const char *file = std::getenv("FONTCONFIG_FILE");
    QByteArray xml = "<fontconfig><include ignore_missing=\"yes\">"
                     + xmlEscaped(file && *file ? QByteArray(file) : QByteArrayLiteral("fonts.conf"))
                     + "</include><reset-dirs/>";
    for (const char *folder : ProgramFontFolders)
        xml += "<dir>" + xmlEscaped(folder) + "</dir>";
    xml += "</fontconfig>";
    FcConfig *config = FcConfigCreate();
    if (config && FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8 *>(xml.constData()), FcTrue)
        && FcConfigBuildFonts(config))
        return config;
    if (config)
        FcConfigDestroy(config);
    return nullptr;
}

// Reads the program's configuration on a thread of its own; finish() makes it fontconfig's
// current one, before Qt's font database asks fontconfig for anything.
class FontConfigurationThread
{
public:
    void start()
    {
        if (!thread.joinable() && !done)
            thread = std::thread([this] { config = programConfiguration(); });
    }
    // Returns whether the program's configuration is current.
    bool finish()
    {
        if (thread.joinable())
            thread.join();
        if (!done && !config)
            config = programConfiguration(); // start() was never called
        if (!done && config) {
            current = FcConfigSetCurrent(config);
            FcConfigDestroy(config); // the current configuration holds its own reference
        }
        done = true;
        return current;
    }
    ~FontConfigurationThread()
    {
        if (thread.joinable())
            thread.join();
    }

private:
    std::thread thread;
    FcConfig *config = nullptr;
    bool done = false;
    bool current = false;
};

FontConfigurationThread fontConfiguration;

// Whether the system's whole configuration has replaced the program's.
bool systemFonts = false;
// Every character some face of the program's configuration holds.
// Freed at exit: fontconfig keeps a set's parts by offsets, which a leak checker cannot follow.
struct CharSetDeleter
{
    void operator()(FcCharSet *set) const { FcCharSetDestroy(set); }
};
std::unique_ptr<FcCharSet, CharSetDeleter> programCharacterSet;

void addApplicationFonts()
{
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
        const int id = QFontDatabase::addApplicationFont(path);
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        // Should a file name its family differently, the name asked for still finds it.
        if (!families.isEmpty()
            && families.constFirst().compare(QLatin1String(face.name), Qt::CaseInsensitive) != 0)
            QFont::insertSubstitution(QLatin1String(face.name), families.constFirst());
    }
}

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
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    systemFonts = !fontConfiguration.finish();
    addApplicationFonts();
    // DejaVu Sans (fonts-dejavu-core) is, like Verdana, a wide sans-serif with a large x-height,
    // so texts keep about the width they were laid out for.
    QFont::insertSubstitution(QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"));
}

void ProvideGlyphsFor(const QString &text)
{
    if (systemFonts || text.isEmpty())
        return;
    if (!programCharacterSet) {
        programCharacterSet.reset(FcCharSetCreate());
        FcCharSet *programCharacters = programCharacterSet.get();
        for (const FcSetName set : {FcSetSystem, FcSetApplication}) {
            const FcFontSet *fonts = FcConfigGetFonts(nullptr, set);
            for (int i = 0; fonts && i < fonts->nfont; ++i) {
                FcCharSet *characters = nullptr;
                if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &characters) == FcResultMatch)
                    FcCharSetMerge(programCharacters, characters, nullptr);
            }
        }
    }
    bool missing = false;
    for (const char32_t c : text.toUcs4()) {
        // Line breaks, tabs and other format characters are never drawn as glyphs.
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Other_Control || category == QChar::Other_Format || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph)
            continue;
        if (!FcCharSetHasChar(programCharacterSet.get(), c)) {
            missing = true;
            break;
        }
    }
    if (!missing)
        return;
    // No face of the program's draws the text: Qt's font database reads the system's whole
    // configuration anew (removing the application fonts empties it) and the program's faces
    // join it again, so the text falls back on the faces of the machine as with any program.
    FcConfig *system = FcInitLoadConfigAndFonts();
    if (!system)
        return;
    const bool current = FcConfigSetCurrent(system);
    FcConfigDestroy(system);
    if (!current)
        return;
    systemFonts = true;
    QFontDatabase::removeAllApplicationFonts();
    addApplicationFonts();
}
