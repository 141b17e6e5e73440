#include "documents/PdfFonts.h"

#include "Errors.h"
#include "theme/Fonts.h"

#include <QFile>
#include <QFontInfo>
#include <QTest>

using namespace vuv;

// The font cache lives for the process, so this test has a binary of its own
// and runs its steps in order: failures first, then the load that sticks.
class tst_PdfFonts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(registerFonts()); }

    void cachesOnlyASuccessfulLoad()
    {
        QStringList reads;
        const auto real = [&](const QString &path) {
            reads << path;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                throw StateError(QStringLiteral("missing ") + path);
            return file.readAll();
        };

        // A missing file stops the load at that file.
        const auto missingBold = [&](const QString &path) {
            if (path.endsWith(QStringLiteral("/PlusJakartaSans-Bold.ttf"))) {
                reads << path;
                throw StateError(QStringLiteral("Couldn't read the font."));
            }
            return real(path);
        };
        QVERIFY_THROWS_EXCEPTION(StateError, PdfFonts::load(missingBold));
        QCOMPARE(reads.size(), 2);

        // Bytes that are not a font are refused, and nothing is kept.
        reads.clear();
        QVERIFY_THROWS_EXCEPTION(FormatError, PdfFonts::load([&](const QString &path) {
                                     reads << path;
                                     return QByteArray("not a font");
                                 }));
        QCOMPARE(reads.size(), 1);

        // The first load that succeeds reads the four files in order ...
        reads.clear();
        const PdfFontsPtr first = PdfFonts::load(real);
        const QStringList expected{
            u":/assets/fonts/PlusJakartaSans-Regular.ttf"_qs, u":/assets/fonts/PlusJakartaSans-Bold.ttf"_qs,
            u":/assets/fonts/PlusJakartaSans-ExtraBold.ttf"_qs, u":/assets/fonts/JetBrainsMono-Regular.ttf"_qs};
        QCOMPARE(reads, expected);

        // ... and every later one answers the same fonts without reading.
        reads.clear();
        const PdfFontsPtr second = PdfFonts::load(real);
        QVERIFY(reads.isEmpty());
        QCOMPARE(second.get(), first.get());
        QCOMPARE(PdfFonts::load().get(), first.get());

        // The faces resolve to the files they were read from.
        const struct
        {
            PdfFonts::Face face;
            const char *family;
            int weight;
        } faces[] = {{PdfFonts::regular, "Plus Jakarta Sans", QFont::Normal},
                     {PdfFonts::bold, "Plus Jakarta Sans", QFont::Bold},
                     {PdfFonts::extraBold, "Plus Jakarta Sans", QFont::ExtraBold},
                     {PdfFonts::mono, "JetBrains Mono", QFont::Normal}};
        for (const auto &f : faces) {
            const QFontInfo info(first->font(f.face));
            QCOMPARE(info.family(), QString::fromLatin1(f.family));
            QCOMPARE(info.weight(), f.weight);
        }
        // No italic faces: the theme falls back to the upright ones.
        QCOMPARE(first->themeFont(false, true), first->font(PdfFonts::regular));
        QCOMPARE(first->themeFont(true, true), first->font(PdfFonts::bold));
    }
};

QTEST_MAIN(tst_PdfFonts)
#include "tst_pdf_fonts.moc"
