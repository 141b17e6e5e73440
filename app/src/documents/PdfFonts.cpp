#include "documents/PdfFonts.h"

#include "Errors.h"
#include "theme/Fonts.h"

#include <QFile>
#include <QFontDatabase>

// The font resource lives in the static design-system library; its
// initialiser must be called by name, outside any namespace.
static void initFontResource()
{
    Q_INIT_RESOURCE(fonts);
}

namespace vuv {

namespace {

struct FaceFile
{
    QLatin1StringView file;
    QFont::Weight weight;
};

constexpr FaceFile kFaces[PdfFonts::faceCount] = {
    {QLatin1StringView("PlusJakartaSans-Regular"), QFont::Normal},
    {QLatin1StringView("PlusJakartaSans-Bold"), QFont::Bold},
    {QLatin1StringView("PlusJakartaSans-ExtraBold"), QFont::ExtraBold},
    {QLatin1StringView("JetBrainsMono-Regular"), QFont::Normal},
};

QByteArray readResource(const QString &path)
{
    static const bool initialised = (initFontResource(), true);
    Q_UNUSED(initialised);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw StateError(QStringLiteral("Couldn't read the font %1.").arg(path));
    return file.readAll();
}

std::shared_ptr<const PdfFonts> &cache()
{
    static std::shared_ptr<const PdfFonts> instance;
    return instance;
}

} // namespace

QString PdfFonts::fileName(Face face)
{
    return kFaces[face].file + QStringLiteral(".ttf");
}

std::shared_ptr<const PdfFonts> PdfFonts::load(const FontReader &reader)
{
    if (cache())
        return cache();
    std::shared_ptr<PdfFonts> fonts(new PdfFonts);
    for (int i = 0; i < faceCount; ++i) {
        const QString path = fontResourcePath(fileName(Face(i)));
        const QByteArray data = reader ? reader(path) : readResource(path);
        // The screen may have registered the same file already: two copies of
        // one face hold the same outlines, so whichever Qt picks is the same.
        const int id = data.isEmpty() ? -1 : QFontDatabase::addApplicationFontFromData(data);
        const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty())
            throw FormatError(QStringLiteral("The font %1 could not be read.").arg(fileName(Face(i))));
        QFont font(families.constFirst());
        font.setWeight(kFaces[i].weight);
        font.setStyle(QFont::StyleNormal);
        // Unhinted outlines give the same advances at every size, so text
        // measured once lays out identically on a PDF, a printer and a PNG.
        font.setHintingPreference(QFont::PreferNoHinting);
        font.setKerning(true);
        fonts->m_fonts[i] = font;
    }
    cache() = fonts;
    return fonts;
}

QFont PdfFonts::themeFont(bool boldText, bool) const
{
    return m_fonts[boldText ? bold : regular];
}

} // namespace vuv
