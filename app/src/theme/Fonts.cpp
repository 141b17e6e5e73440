#include "theme/Fonts.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QResource>
#include <QStringList>

#include <algorithm>
#include <array>
#include <utility>

// The resource lives in the static vuv_ui library, so its initialiser is not
// pulled in by the linker unless someone calls it; Q_INIT_RESOURCE must be
// used outside any namespace.
static void initFontResource()
{
    Q_INIT_RESOURCE(fonts);
}

namespace vuv {
namespace {

Q_LOGGING_CATEGORY(lcFonts, "vuv.fonts")

constexpr BundledFont kBundled[] = {
    {QLatin1StringView("PlusJakartaSans-Regular.ttf"), kTextFamily, 400},
    {QLatin1StringView("PlusJakartaSans-Medium.ttf"), kTextFamily, 500},
    {QLatin1StringView("PlusJakartaSans-SemiBold.ttf"), kTextFamily, 600},
    {QLatin1StringView("PlusJakartaSans-Bold.ttf"), kTextFamily, 700},
    {QLatin1StringView("PlusJakartaSans-ExtraBold.ttf"), kTextFamily, 800},
    {QLatin1StringView("PlusJakartaSansTabular-Regular.ttf"), kTabularFamily, 400},
    {QLatin1StringView("PlusJakartaSansTabular-Medium.ttf"), kTabularFamily, 500},
    {QLatin1StringView("PlusJakartaSansTabular-SemiBold.ttf"), kTabularFamily, 600},
    {QLatin1StringView("PlusJakartaSansTabular-Bold.ttf"), kTabularFamily, 700},
    {QLatin1StringView("PlusJakartaSansTabular-ExtraBold.ttf"), kTabularFamily, 800},
    {QLatin1StringView("JetBrainsMono-Regular.ttf"), kMonoFamily, 400},
    {QLatin1StringView("JetBrainsMono-Medium.ttf"), kMonoFamily, 500},
    {QLatin1StringView("JetBrainsMono-SemiBold.ttf"), kMonoFamily, 600},
    {QLatin1StringView("JetBrainsMono-Bold.ttf"), kMonoFamily, 700},
    {QLatin1StringView("JetBrainsMono-ExtraBold.ttf"), kMonoFamily, 800},
    {QLatin1StringView("MaterialSymbolsOutlined-Fill0-W400.ttf"), kIconFamilyFill0W400, 400},
    {QLatin1StringView("MaterialSymbolsOutlined-Fill1-W400.ttf"), kIconFamilyFill1W400, 400},
    {QLatin1StringView("MaterialSymbolsOutlined-Fill0-W700.ttf"), kIconFamilyFill0W700, 400},
    {QLatin1StringView("MaterialSymbolsOutlined-Fill1-W700.ttf"), kIconFamilyFill1W700, 400},
};

// The faces the start pages draw with (the connect, sign-in and splash
// pages). Adding a font empties the toolkit's cache of loaded fonts, so these
// are added together before any of them is measured; one at a time, the first
// frame loaded several of its fonts twice. The other faces follow once the
// first frame is out (registerFonts()), or as soon as a style asks for one.
constexpr std::pair<QLatin1StringView, int> kStartFaces[] = {
    {kTextFamily, 400}, {kTextFamily, 600}, {kTextFamily, 700},
    {kTextFamily, 800}, {kMonoFamily, 600}, {kIconFamilyFill0W400, 400},
};

// Per face in kBundled: whether its file was added, and whether all added files loaded.
std::array<bool, std::size(kBundled)> g_added{};
bool g_allLoaded = true;

bool loadFace(const BundledFont &font)
{
    static const bool resourceReady = (initFontResource(), true);
    Q_UNUSED(resourceReady);
    const QString path = fontResourcePath(QString(font.file));
    // Handed over in place rather than read into a copy: the font
    // system reads only the few tables it needs, where a copy touched
    // (and faulted in) every page of every file before the first frame.
    const QResource resource(path);
    const QByteArray data =
        resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression
            ? QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), resource.size())
            : resource.uncompressedData();
    const int id = data.isEmpty() ? -1 : QFontDatabase::addApplicationFontFromData(data);
    if (id < 0) {
        qCCritical(lcFonts) << "could not load font" << path;
        return false;
    }
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (!families.contains(QString(font.family))) {
        // A file that registers under another name would silently fall
        // back to a system font everywhere the family is asked for.
        qCCritical(lcFonts) << "font" << path << "registered as" << families << "instead of" << font.family;
        return false;
    }
    return true;
}

// Adds the faces of kBundled that `wanted` picks and that are not added yet.
template<typename Wanted>
void addFaces(Wanted wanted)
{
    for (std::size_t i = 0; i < std::size(kBundled); ++i) {
        if (g_added[i] || !wanted(kBundled[i]))
            continue;
        g_added[i] = true;
        g_allLoaded = loadFace(kBundled[i]) && g_allLoaded;
    }
}

void addStartFaces()
{
    static bool added = false;
    if (std::exchange(added, true))
        return;
    addFaces([](const BundledFont &font) {
        return std::ranges::find(kStartFaces, std::pair{font.family, font.weight}) != std::end(kStartFaces);
    });
}

// Fonts can only be added once a GUI application object exists; a style
// built before that (or in a program without a GUI, where the font database
// is unusable) registers its face on a later call.
bool canAdd()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

} // namespace

std::span<const BundledFont> bundledFonts()
{
    return kBundled;
}

QString bundledFamily(QLatin1StringView family)
{
    if (!canAdd())
        return QString(family);
    addStartFaces();
    addFaces([family](const BundledFont &font) { return font.family == family; });
    return QString(family);
}

void addBundledFace(QStringView family, int weight)
{
    if (!canAdd())
        return;
    addStartFaces();
    // A weight the family has no file for is matched among all its files.
    const bool exact = std::ranges::any_of(
        kBundled, [&](const BundledFont &font) { return font.family == family && font.weight == weight; });
    addFaces([&](const BundledFont &font) { return font.family == family && (!exact || font.weight == weight); });
}

bool registerFonts()
{
    if (canAdd()) {
        addStartFaces();
        addFaces([](const BundledFont &) { return true; });
    }
    return g_allLoaded;
}

} // namespace vuv
