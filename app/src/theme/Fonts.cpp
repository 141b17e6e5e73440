#include "theme/Fonts.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QResource>
#include <QStringList>

#include <algorithm>
#include <array>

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
    {QLatin1StringView("PlusJakartaSans-Regular.ttf"), kTextFamily},
    {QLatin1StringView("PlusJakartaSans-Medium.ttf"), kTextFamily},
    {QLatin1StringView("PlusJakartaSans-SemiBold.ttf"), kTextFamily},
    {QLatin1StringView("PlusJakartaSans-Bold.ttf"), kTextFamily},
    {QLatin1StringView("PlusJakartaSans-ExtraBold.ttf"), kTextFamily},
    {QLatin1StringView("PlusJakartaSansTabular-Regular.ttf"), kTabularFamily},
    {QLatin1StringView("PlusJakartaSansTabular-Medium.ttf"), kTabularFamily},
    {QLatin1StringView("PlusJakartaSansTabular-SemiBold.ttf"), kTabularFamily},
    {QLatin1StringView("PlusJakartaSansTabular-Bold.ttf"), kTabularFamily},
    {QLatin1StringView("PlusJakartaSansTabular-ExtraBold.ttf"), kTabularFamily},
    {QLatin1StringView("JetBrainsMono-Regular.ttf"), kMonoFamily},
    {QLatin1StringView("JetBrainsMono-Medium.ttf"), kMonoFamily},
    {QLatin1StringView("JetBrainsMono-SemiBold.ttf"), kMonoFamily},
    {QLatin1StringView("JetBrainsMono-Bold.ttf"), kMonoFamily},
    {QLatin1StringView("JetBrainsMono-ExtraBold.ttf"), kMonoFamily},
    {QLatin1StringView("MaterialSymbolsOutlined-Fill0-W400.ttf"), kIconFamilyFill0W400},
    {QLatin1StringView("MaterialSymbolsOutlined-Fill1-W400.ttf"), kIconFamilyFill1W400},
    {QLatin1StringView("MaterialSymbolsOutlined-Fill0-W700.ttf"), kIconFamilyFill0W700},
    {QLatin1StringView("MaterialSymbolsOutlined-Fill1-W700.ttf"), kIconFamilyFill1W700},
};

constexpr QLatin1StringView kFamilies[] = {kTextFamily,          kTabularFamily,       kMonoFamily,
                                           kIconFamilyFill0W400, kIconFamilyFill1W400, kIconFamilyFill0W700,
                                           kIconFamilyFill1W700};

constexpr QLatin1StringView kAddedTogether[] = {kTextFamily, kMonoFamily, kIconFamilyFill0W400};

// Per family in kFamilies: whether its files were added, and whether all of them loaded.
std::array<bool, std::size(kFamilies)> g_registered{};
bool g_allLoaded = true;

bool loadFamily(QLatin1StringView family)
{
    static const bool resourceReady = (initFontResource(), true);
    Q_UNUSED(resourceReady);
    bool allLoaded = true;
    for (const BundledFont &font : kBundled) {
        if (font.family != family)
            continue;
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
            allLoaded = false;
            continue;
        }
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.contains(QString(font.family))) {
            // A file that registers under another name would silently fall
            // back to a system font everywhere the family is asked for.
            qCCritical(lcFonts) << "font" << path << "registered as" << families << "instead of" << font.family;
            allLoaded = false;
        }
    }
    return allLoaded;
}

void addFamilyOnce(QLatin1StringView family)
{
    const auto at = std::ranges::find(kFamilies, family);
    if (at == std::end(kFamilies))
        return;
    bool &added = g_registered[std::size_t(at - std::begin(kFamilies))];
    if (added)
        return;
    added = true;
    g_allLoaded = loadFamily(family) && g_allLoaded;
}

} // namespace

std::span<const BundledFont> bundledFonts()
{
    return kBundled;
}

QString bundledFamily(QLatin1StringView family)
{
    // Fonts can only be added once a GUI application object exists; a style
    // built before that (or in a program without a GUI, where the font
    // database is unusable) registers the family on a later call.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return QString(family);
    // Adding a font empties the toolkit's cache of loaded fonts. The families
    // every screen draws with, the first one included, are therefore added
    // together, before any of them is measured; one at a time, the first
    // frame loaded several of its fonts twice.
    if (std::ranges::find(kAddedTogether, family) != std::end(kAddedTogether)) {
        for (QLatin1StringView name : kAddedTogether)
            addFamilyOnce(name);
    }
    addFamilyOnce(family);
    return QString(family);
}

bool registerFonts()
{
    for (QLatin1StringView family : kFamilies)
        bundledFamily(family);
    return g_allLoaded;
}

} // namespace vuv
