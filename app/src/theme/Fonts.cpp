#include "theme/Fonts.h"

#include <QFontDatabase>
#include <QLoggingCategory>
#include <QStringList>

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

struct BundledFont
{
    const char *file;
    QLatin1StringView family;
};

constexpr BundledFont kBundled[] = {
    {"PlusJakartaSans-Regular.ttf", kTextFamily},
    {"PlusJakartaSans-Medium.ttf", kTextFamily},
    {"PlusJakartaSans-SemiBold.ttf", kTextFamily},
    {"PlusJakartaSans-Bold.ttf", kTextFamily},
    {"PlusJakartaSans-ExtraBold.ttf", kTextFamily},
    {"PlusJakartaSansTabular-Regular.ttf", kTabularFamily},
    {"PlusJakartaSansTabular-Medium.ttf", kTabularFamily},
    {"PlusJakartaSansTabular-SemiBold.ttf", kTabularFamily},
    {"PlusJakartaSansTabular-Bold.ttf", kTabularFamily},
    {"PlusJakartaSansTabular-ExtraBold.ttf", kTabularFamily},
    {"JetBrainsMono-Regular.ttf", kMonoFamily},
    {"JetBrainsMono-Medium.ttf", kMonoFamily},
    {"JetBrainsMono-SemiBold.ttf", kMonoFamily},
    {"JetBrainsMono-Bold.ttf", kMonoFamily},
    {"JetBrainsMono-ExtraBold.ttf", kMonoFamily},
    {"MaterialSymbolsOutlined-Fill0-W400.ttf", kIconFamilyFill0W400},
    {"MaterialSymbolsOutlined-Fill1-W400.ttf", kIconFamilyFill1W400},
    {"MaterialSymbolsOutlined-Fill0-W700.ttf", kIconFamilyFill0W700},
    {"MaterialSymbolsOutlined-Fill1-W700.ttf", kIconFamilyFill1W700},
};

bool loadAll()
{
    initFontResource();
    bool allLoaded = true;
    for (const BundledFont &font : kBundled) {
        const QString path = fontResourcePath(QString::fromLatin1(font.file));
        const int id = QFontDatabase::addApplicationFont(path);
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

} // namespace

bool registerFonts()
{
    static const bool allLoaded = loadAll();
    return allLoaded;
}

} // namespace vuv
