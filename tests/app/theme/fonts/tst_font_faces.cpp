// Fonts added face by face as styles ask for them, in a process that never
// adds them all (as the program before its first frame): each style must
// still draw with the file of its own weight.

#include "theme/Fonts.h"
#include "theme/Typography.h"

#include <QFontDatabase>
#include <QRawFont>
#include <QTest>

using namespace vuv;

class tst_FontFaces : public QObject
{
    Q_OBJECT

private slots:
    void firstStyleAddsOnlyTheStartFaces();
    void styleDrawsWithItsOwnFace_data();
    void styleDrawsWithItsOwnFace();
};

// Runs first, before any other style has been made.
void tst_FontFaces::firstStyleAddsOnlyTheStartFaces()
{
    const QRawFont raw = QRawFont::fromFont(vuvText(14).font());
    QCOMPARE(raw.familyName(), QString(kTextFamily));
    // Every file added before the first frame costs it; those of weights and
    // families the start pages do not draw with wait.
    QVERIFY(!QFontDatabase::families().contains(QString(kTabularFamily)));
    const QStringList text = QFontDatabase::styles(QString(kTextFamily));
    QVERIFY2(text.contains(QStringLiteral("Bold")) && !text.contains(QStringLiteral("Medium")),
             qPrintable(text.join(',')));
    const QStringList mono = QFontDatabase::styles(QString(kMonoFamily));
    QVERIFY2(!mono.contains(QStringLiteral("Regular")), qPrintable(mono.join(',')));
}

void tst_FontFaces::styleDrawsWithItsOwnFace_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("weight");
    QTest::addColumn<int>("drawnWeight");
    // No file of that weight: the family's nearest, not another family's.
    QTest::newRow("tabular 900") << QStringLiteral("tabular") << 900 << 800;
    // Weights outside the start set first, so that a face missing cannot be
    // stood in for by one added for another row.
    for (int weight : {500, 400, 800, 600, 700}) {
        for (const char *name : {"text", "tabular", "mono"})
            QTest::addRow("%s %d", name, weight) << QString::fromLatin1(name) << weight << weight;
    }
}

void tst_FontFaces::styleDrawsWithItsOwnFace()
{
    QFETCH(QString, family);
    QFETCH(int, weight);
    QFETCH(int, drawnWeight);
    TextOptions options{.weight = weight};
    options.mono = family == QLatin1String("mono");
    options.tabularFigures = family == QLatin1String("tabular");
    const TextStyle style = vuvText(18, options);
    QFont font = style.font();
    // Without this Qt may quietly borrow another family's glyphs.
    font.setStyleStrategy(QFont::NoFontMerging);
    const QRawFont raw = QRawFont::fromFont(font);
    QCOMPARE(raw.familyName(), style.family);
    QCOMPARE(raw.weight(), drawnWeight);
}

QTEST_MAIN(tst_FontFaces)
#include "tst_font_faces.moc"
