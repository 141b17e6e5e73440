#pragma once

#include <QByteArray>
#include <QFont>
#include <QString>

#include <functional>
#include <memory>

namespace vuv {

// Reads one font file by its resource path; throws when it cannot.
using FontReader = std::function<QByteArray(const QString &path)>;

// The four faces every PDF of the program embeds. Loaded once per process:
// the first load that succeeds is kept and every later one returns it without
// reading a file; a load that fails keeps nothing, so the next one reads again.
//
// Loading is synchronous: the files are compiled into the program, so a read
// is a memory copy and a coroutine would only add the risk of two loads
// racing to fill the cache.
class PdfFonts
{
public:
    // The faces in load order; the file names under ":/assets/fonts/".
    enum Face { regular, bold, extraBold, mono };
    static constexpr int faceCount = 4;
    static QString fileName(Face face);

    // Throws StateError for a file that cannot be read and FormatError for
    // one that is not a font. An empty reader reads the program's resources.
    static std::shared_ptr<const PdfFonts> load(const FontReader &reader = {});

    // The face, without a size: PdfTextStyle sizes it.
    const QFont &font(Face face) const { return m_fonts[face]; }

    // The document theme: italic text has no face of its own and falls back
    // to the upright one (regular for italic, bold for bold italic).
    QFont themeFont(bool boldText, bool italic) const;

private:
    PdfFonts() = default;
    QFont m_fonts[faceCount];
};

using PdfFontsPtr = std::shared_ptr<const PdfFonts>;

} // namespace vuv
