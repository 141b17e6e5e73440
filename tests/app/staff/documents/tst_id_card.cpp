/*
 * Checks the employee ID card in its two forms, the two-page PDF and the on-screen front and back
 * faces, against the same employee and company data. Most cases build the PDF and read it back
 * through a probe for text, fonts and page size, then grab a face and inspect either the log of
 * painted texts or the pixels themselves. The code on the back is decoded by an outside program
 * and compared with the payload string. Validity dates depend on the current day, so tests that
 * look at one put a fake clock in place before building anything. Text scale and appearance are
 * shared by the whole run, so a test that changes them sets them back.
 */
#include "PaintedTextCheck.h"
#include "documents/PdfFonts.h"
#include "features/staff/widgets/documents/IdCardContent.h"
#include "features/staff/widgets/documents/IdCardFaces.h"
#include "features/staff/widgets/documents/IdCardPdf.h"

#include "FakeClock.h"
#include "PageFacts.h"
#include "PdfProbe.h"
#include "Picture.h"
#include "Png.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"
#include "theme/Typography.h"
#include "ui/PaintedText.h"
#include "ui/VuvLabel.h"

#include <QPalette>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace vuv;
using namespace vuv::staff;
using vuv::test::FakeClock;
using vuv::test::PdfProbe;
using vuv::test::ScopedClock;

namespace {

// The values here are asserted word for word further down: the joining date must print as "1 Jun
// 2022", and the code appears in each expected payload. Changing one means changing those checks
// as well.
Employee sampleEmployee(const QString &name = QStringLiteral("Asha Verma"))
{
    Employee e;
    e.id = QStringLiteral("e14");
    e.code = QStringLiteral("VUV-014");
    e.name = name;
    e.designation = QStringLiteral("Site supervisor");
    e.department = QStringLiteral("Operations");
    e.joiningDate = QStringLiteral("2022-06-01");
    e.bloodGroup = QStringLiteral("B+");
    e.branch = QStringLiteral("Hinjewadi plant");
    return e;
}

// The company's own branch stays unset, so a test that needs it fills it in. Address and city are
// both present, and the return text then takes the address.
CompanySettings sampleCompany()
{
    CompanySettings c;
    c.name = QStringLiteral("Kestrel Works");
    c.city = QStringLiteral("Pune");
    c.address = QStringLiteral("14 Lake Road, Pune 411001");
    return c;
}

// Used in failure messages, so that two overlapping texts can be compared by position and size,
// for instance "12,30 96×14".
QString rectText(const QRectF &r)
{
    return QStringLiteral("%1,%2 %3×%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Ten in the morning, local time. The calendar date alone then decides which side of 1 April a
// case falls on.
QDateTime at(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(10, 0));
}

// Returns the text held by the code in a picture file. When the program does not start, or finds
// no code, the result is an empty string; a payload begins with "VUV-ID", so the comparison in the
// calling test then fails.
QString zbar(const QString &png)
{
    QProcess process;
    // The bytes as they are: zbar guesses a text encoding for 8-bit data and
    // takes some UTF-8 for Shift JIS; the card's code holds UTF-8.
    process.start(QStringLiteral("zbarimg"),
                  {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sbinary"), png});
    // Waits at most 30 seconds; the output is read only after this, when the program has had time
    // to write all of it.
    process.waitForFinished(30000);
    QString out = QString::fromUtf8(process.readAllStandardOutput());
    // One trailing newline is taken off if there is one, so output with or without it compares
    // equal to the payload.
    if (out.endsWith(QLatin1Char('\n')))
        out.chop(1);
    return out;
}

// The pdftotext of a page with its runs of white space made single spaces.
QString flat(const QString &text)
{
    // Long names and the return text may be broken over lines in the extracted text. Joined by
    // single spaces, "Venkatesh Ramakrishnan" and "Subramaniam" on two lines become one phrase
    // that contains() can find.
    return text.simplified();
}

} // namespace

// Qt Test runs each private slot as a test. A slot with a partner ending in _data runs once for
// each row the partner adds, and QFETCH takes the row's values by column name, so the names in
// both must match.
class tst_IdCard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Fonts come first: the tests measure line counts and type sizes, and check the embedded
        // font names, all of which depend on the card's own faces being registered.
        QVERIFY(registerFonts());
        theme().setAppearance(Appearance::light);
    }

    void validTill_data()
    {
        // The rows stand on both sides of the turn of the year. 31 March 2026 still gives that
        // same day, while one day later the answer jumps twelve months to 31 March 2027.
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("validTill");
        QTest::newRow("1 April starts a year") << at(2025, 4, 1) << u"31 Mar 2026"_qs;
        QTest::newRow("31 March is the last day") << at(2026, 3, 31) << u"31 Mar 2026"_qs;
        QTest::newRow("1 April moves on") << at(2026, 4, 1) << u"31 Mar 2027"_qs;
        QTest::newRow("December") << at(2026, 12, 14) << u"31 Mar 2027"_qs;
    }

    // The function under test takes no date, so the day reaches it through the scoped clock. The
    // clock is declared before the scope that uses it and is therefore destroyed after it.
    void validTill()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, validTill);
        FakeClock clock(now);
        ScopedClock use(clock);
        QCOMPARE(idValidTill(), validTill);
    }

    void payload_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("payload");
        QTest::newRow("plain") << u"Asha Verma"_qs << u"Kestrel Works"_qs
                               << u"VUV-ID|VUV-014|Asha Verma|Kestrel Works|valid:31 Mar 2026"_qs;
        // Bars inside a value are not escaped. The plain row splits on the bar into five pieces
        // and this one into seven, so counting bars does not tell a reader where the name ends.
        QTest::newRow("bars kept") << u"Asha | Verma"_qs << u"A|B Co"_qs
                                   << u"VUV-ID|VUV-014|Asha | Verma|A|B Co|valid:31 Mar 2026"_qs;
        // Empty values keep their place: three bars in a row stand for a missing name and a
        // missing company.
        QTest::newRow("empty parts") << QString() << QString() << u"VUV-ID|VUV-014|||valid:31 Mar 2026"_qs;
    }

    // The validity text is passed in as an argument, so this test needs no fake clock.
    void payload()
    {
        QFETCH(QString, name);
        QFETCH(QString, company);
        QFETCH(QString, payload);
        CompanySettings c = sampleCompany();
        c.name = company;
        QCOMPARE(idCardPayload(sampleEmployee(name), c, u"31 Mar 2026"_qs), payload);
    }

    // The return text and the branch fact, on screen (the shared rule) and in the PDF.
    void companyTexts_data()
    {
        // The first four columns go in and the last two are expected. The shown branch falls back
        // from the employee's to the company's, then to the city, then to a dash; the return text
        // falls back from the address to the city, then to the company's name alone.
        QTest::addColumn<QString>("branch");
        QTest::addColumn<QString>("companyBranch");
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("branchShown");
        QTest::addColumn<QString>("returnText");
        QTest::newRow("address") << u"Hinjewadi plant"_qs << u"Kothrud"_qs << u"Pune"_qs << u"14 Lake Road"_qs
                                 << u"Hinjewadi plant"_qs
                                 << u"If found, please return to Kestrel Works, 14 Lake Road"_qs;
        // The branch is the company's, not its city.
        QTest::newRow("the company's branch") << QString() << u"Kothrud"_qs << u"Pune"_qs << QString() << u"Kothrud"_qs
                                              << u"If found, please return to Kestrel Works, Pune"_qs;
        QTest::newRow("only a city") << QString() << QString() << u"Pune"_qs << QString() << u"Pune"_qs
                                     << u"If found, please return to Kestrel Works, Pune"_qs;
        QTest::newRow("neither") << QString() << QString() << QString() << QString() << u"—"_qs
                                 << u"If found, please return to Kestrel Works"_qs;
    }

    // Checks the shared text functions first and then the same words in the PDF. The last check
    // runs only when one of the branches is set: otherwise the city is itself the branch shown, or
    // is empty, and an empty string is found in any text.
    void companyTexts()
    {
        QFETCH(QString, branch);
        QFETCH(QString, companyBranch);
        QFETCH(QString, city);
        QFETCH(QString, address);
        QFETCH(QString, branchShown);
        QFETCH(QString, returnText);
        Employee e = sampleEmployee();
        e.branch = branch;
        CompanySettings c = sampleCompany();
        c.branch = companyBranch;
        c.city = city;
        c.address = address;
        QCOMPARE(idcard::factValue(idcard::branchOf(e, c)), branchShown);
        QCOMPARE(idcard::returnText(c), returnText);

        const PdfProbe pdf(buildIdCardPdf(e, c, true));
        const QString front = flat(pdf.text(1, 1));
        const QString back = flat(pdf.text(2, 2));
        QVERIFY2(front.contains(u"BRANCH"_qs) && front.contains(branchShown), qPrintable(front));
        QVERIFY2(back.contains(returnText), qPrintable(back));
        // A branch of its own hides the company's city on the front.
        if (!branch.isEmpty() || !companyBranch.isEmpty())
            QVERIFY2(!front.contains(city), qPrintable(front));
    }

    // A name is never cut while it can be read whole: its type shrinks to a
    // readable size, then it takes a second line; only a name past both is
    // cut. The print and the preview set it alike.
    void namesSetWhole_data()
    {
        // The expected results are the number of name lines painted in the preview, whether the
        // type is below its normal size, and whether an ellipsis stands in for lost letters.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("smaller");
        QTest::addColumn<bool>("cut");
        QTest::newRow("short") << u"Ravi Kulkarni"_qs << 1 << false << false;
        QTest::newRow("22 characters") << u"Venkatesh Ramakrishnan"_qs << 1 << true << false;
        QTest::newRow("three long words") << u"Venkatesh Ramakrishnan Subramaniam"_qs << 2 << true << false;
        QTest::newRow("52 characters keep the surname")
            << u"Ananya Venkatalakshmi Subramaniam Chakravarthi Reddy"_qs << 3 << true << false;
        // Forty letters with no space give no place to break, so the name stays on one line,
        // shrinks, and is then cut.
        QTest::newRow("one word past every size") << QString(40, u'M') << 1 << true << true;
    }

    void namesSetWhole()
    {
        QFETCH(QString, name);
        QFETCH(int, lines);
        QFETCH(bool, smaller);
        QFETCH(bool, cut);
        const QString words = QStringList(name.split(u' ')).join(u' ');
        // The print.
        const PdfProbe pdf(buildIdCardPdf(sampleEmployee(name), sampleCompany(), true));
        const QString front = flat(pdf.text(1, 1));
        QCOMPARE(front.contains(words), !cut);
        QCOMPARE(front.contains(QChar(0x2026)), cut);
        // The preview, as it paints: the name's lines, whole unless cut, at
        // one size, none of the card's texts drawn over another.
        IdCardFront face(sampleEmployee(name), sampleCompany(), true);
        face.resize(face.sizeHint());
        // The log collects texts while the face is painted by grab(). The list is copied out
        // before the log goes out of scope, because the checks below need it.
        QList<PaintedText> paintedTexts;
        {
            test::PaintedTextLog log;
            face.grab();
            paintedTexts = log.texts();
        }
        // The picture is saved before the checks on the preview, so a case that fails there still
        // leaves one to look at.
        test::savePng(face, u"id-card-name-"_qs + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
        QList<PaintedText> nameLines;
        for (const PaintedText &t : std::as_const(paintedTexts))
            // The face's own lines: the photo's initials ("MM") are a part's.
            if (t.widget == &face && !t.text.trimmed().isEmpty() && name.contains(t.text) &&
                t.font.weight() >= QFont::ExtraBold)
                nameLines << t;
        // This also guards the calls to first() below: a failed comparison leaves the test, so the
        // list is not empty when they run.
        QCOMPARE(int(nameLines.size()), lines);
        QStringList shown;
        for (const PaintedText &t : std::as_const(nameLines)) {
            shown << t.shown;
            QCOMPARE(t.font.pixelSize(), nameLines.first().font.pixelSize());
            QVERIFY2(face.cardRect().contains(t.inked), qPrintable(t.shown));
        }
        const int px = nameLines.first().font.pixelSize();
        QCOMPARE(px < int(idcard::kNameSize), smaller);
        // The floor holds for the cut name as well: shrinking stops there and the ellipsis does
        // the rest.
        QVERIFY(px >= int(idcard::kNameFloor));
        QCOMPARE(shown.join(u' ').contains(QChar(0x2026)), cut);
        if (!cut)
            QCOMPARE(shown.join(u' '), name);
        // Each text where it lies on the card: a part of the card (its photo's
        // initials) reports in its own coordinates.
        const auto onCard = [&face](const PaintedText &t) {
            return t.inked.translated(t.widget && t.widget != &face ? t.widget->mapTo(&face, QPointF(0, 0))
                                                                    : QPointF(0, 0));
        };
        // Takes each pair once, the photo's initials included, so an overlap between a part and
        // the face's own text is caught too.
        for (int i = 0; i < paintedTexts.size(); ++i)
            for (int j = i + 1; j < paintedTexts.size(); ++j)
                QVERIFY2(!onCard(paintedTexts[i]).intersects(onCard(paintedTexts[j])),
                         qPrintable(paintedTexts[i].shown + u" over "_qs + paintedTexts[j].shown));
    }

    void wholeAtALargerText_data()
    {
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("designation");
        const QString longName = u"Venkatesh Ramakrishnan"_qs;
        const QString longDesignation = u"Senior field service engineer"_qs;
        for (const qreal scale : {1.0, 1.25, 1.5}) {
            // The scale goes into the row's name with two decimals, as in "short, 1.25", which
            // keeps the names distinct across the three rounds.
            const QByteArray at = QByteArray::number(scale, 'f', 2);
            QTest::newRow("short, " + at) << scale << u"Asha Verma"_qs << u"Site supervisor"_qs;
            QTest::newRow("long name and designation, " + at) << scale << longName << longDesignation;
            QTest::newRow("three-word name, " + at)
                << scale << u"Venkatesh Ramakrishnan Subramaniam"_qs << longDesignation;
            QTest::newRow("designation of two lines, " + at)
                << scale << longName << u"Senior field service engineer, western region operations"_qs;
        }
    }

    // The preview at a larger desktop text: the card keeps its printed size,
    // and every text on its front reads whole (the designation on two lines
    // or in a slightly smaller face), inside the card, none over another.
    void wholeAtALargerText()
    {
        QFETCH(qreal, scale);
        QFETCH(QString, name);
        QFETCH(QString, designation);
        // A failed check returns from the test at once, so the scale is put back by a guard rather
        // than by a last line; otherwise later tests would run at the larger text.
        const auto normalText = qScopeGuard([] { setTextScale(1.0); });
        setTextScale(scale);
        Employee e = sampleEmployee(name);
        e.designation = designation;
        IdCardFront face(e, sampleCompany(), true);
        face.resize(face.sizeHint());
        QList<PaintedText> paintedTexts;
        {
            test::PaintedTextLog log;
            face.grab();
            paintedTexts = log.texts();
        }
        // Each run of other characters becomes one hyphen, so the row "short, 1.25" gives
        // "id-card-text-short-1.25".
        test::savePng(face, u"id-card-text-"_qs + QString::fromLatin1(QTest::currentDataTag())
                                                      .replace(QRegularExpression(u"[^A-Za-z0-9.]+"_qs), u"-"_qs));
        QString shown;
        for (const PaintedText &t : std::as_const(paintedTexts)) {
            if (t.widget != &face)
                continue;
            QVERIFY2(!t.shown.contains(QChar(0x2026)), qPrintable(t.shown + u" for "_qs + t.text));
            QVERIFY2(face.cardRect().contains(t.inked), qPrintable(t.shown));
            shown += t.shown + u' ';
        }
        // The painted lines were joined in the order they were drawn, so a name or designation set
        // on two lines still reads as one phrase here.
        const QString words = shown.simplified();
        QVERIFY2(words.contains(name) && words.contains(designation), qPrintable(words));
        // The print sets them as the preview does: whole, nothing cut.
        const PdfProbe pdf(buildIdCardPdf(e, sampleCompany(), true));
        // The PDF is built while the larger scale is still in force, so this also shows that the
        // print stays whole under it.
        const QString front = flat(pdf.text(1, 1));
        QVERIFY2(front.contains(name) && front.contains(designation) && !front.contains(QChar(0x2026)),
                 qPrintable(front));
        // Half a pixel is taken from the top and bottom of both boxes. A line ending at 100.4 and
        // the next starting at 100.0 shrink to 99.9 and 100.5 and pass; an overlap of more than
        // one pixel fails.
        for (int i = 0; i < paintedTexts.size(); ++i)
            for (int j = i + 1; j < paintedTexts.size(); ++j)
                if (paintedTexts[i].widget == &face && paintedTexts[j].widget == &face)
                    // Line boxes may touch by a fraction of a pixel; ink may not meet.
                    QVERIFY2(!paintedTexts[i]
                                  .inked.adjusted(0, 0.5, 0, -0.5)
                                  .intersects(paintedTexts[j].inked.adjusted(0, 0.5, 0, -0.5)),
                             qPrintable(paintedTexts[i].shown + u" over "_qs + paintedTexts[j].shown + u": "_qs +
                                        rectText(paintedTexts[i].inked) + u", "_qs + rectText(paintedTexts[j].inked)));
    }

    // The preview's name stands below the photo frame, as on the printed
    // card: the frame's white foot under the avatar holds no ink.
    void previewNameClearsThePhotoFrame()
    {
        IdCardFront face(sampleEmployee(u"Venkatesh Ramakrishnan"_qs), sampleCompany(), true);
        face.resize(face.sizeHint());
        const QImage picture = face.grab().toImage();
        const qreal ratio = picture.devicePixelRatio();
        // Positions count from the card's corner, not the widget's. The strip below runs from 88
        // to 152 across and from 150.5 to 153.5 down, between the avatar's end at 150 and the
        // frame's foot at 154.
        const QPointF card = face.cardRect().topLeft();
        // The frame: 92 square from 62 down, centred; the avatar ends 4 above its foot.
        const QRectF foot(card.x() + 74 + 14, card.y() + 62 + 92 - 3.5, 92 - 28, 3);
        // Only pixels darker than grey 200 count as ink, so a faint tint at an edge does not fail
        // the test.
        int inked = 0;
        // The strip is in logical pixels and the grabbed picture in device pixels, hence the
        // ratio: at 2, three logical pixels are about six rows.
        for (int y = int(foot.top() * ratio); y < int(foot.bottom() * ratio); ++y)
            for (int x = int(foot.left() * ratio); x < int(foot.right() * ratio); ++x)
                inked += qGray(picture.pixel(x, y)) < 200;
        QCOMPARE(inked, 0);
    }

    void pdfPagesTextAndFonts()
    {
        // November 2025 lies in the year that ends on 31 March 2026, the date expected on the
        // back.
        FakeClock clock(at(2025, 11, 3));
        ScopedClock use(clock);
        const PdfProbe pdf(buildIdCardPdf(sampleEmployee(), sampleCompany(), true));
        QCOMPARE(pdf.pages(), 2);
        for (int page : {1, 2})
            // 54 × 86 mm; Qt 6.4 writes the page box in whole points.
            QVERIFY2(pdf.pageSize(page).startsWith(u"153 x 244 pts"_qs), qPrintable(pdf.pageSize(page)));
        QCOMPARE(pdf.infoField(QStringLiteral("Title")), QString());
        QCOMPARE(pdf.infoField(QStringLiteral("Author")), QString());

        const QString front = flat(pdf.text(1, 1));
        for (const QString &part : {u"Asha Verma"_qs, u"EMPLOYEE ID"_qs, u"VUV-014"_qs, u"KESTREL WORKS"_qs,
                                    u"1 Jun 2022"_qs, u"BLOOD GROUP"_qs, u"B+"_qs, u"Operations"_qs})
            QVERIFY2(front.contains(part), qPrintable(front));
        QVERIFY(!front.contains(u"SCAN TO VERIFY"_qs));
        const QString back = flat(pdf.text(2, 2));
        QVERIFY2(back.contains(u"SCAN TO VERIFY"_qs), qPrintable(back));
        QVERIFY2(back.contains(u"VUV-014 · valid till 31 Mar 2026"_qs), qPrintable(back));

        const QStringList rows = pdf.fontRows();
        // Without this check an empty font list would pass, since the loop below would have
        // nothing to look at.
        QVERIFY(!rows.isEmpty());
        const QStringList ours{u"PlusJakartaSans-Regular"_qs, u"PlusJakartaSans-Bold"_qs,
                               u"PlusJakartaSans-ExtraBold"_qs, u"JetBrainsMono-Regular"_qs};
        for (const QString &row : rows) {
            const QStringList cols = row.simplified().split(QLatin1Char(' '));
            // An embedded subset carries a tag before its name, as in
            // "ABCDEF+PlusJakartaSans-Bold". The part after the last plus sign is compared; a name
            // without a tag is taken whole.
            const QString name = cols.first().section(QLatin1Char('+'), -1);
            QVERIFY2(ours.contains(name), qPrintable(row));
            QVERIFY2(row.contains(u" yes "_qs), qPrintable(row)); // embedded
        }
    }

    // With the blood group off the left half of the second row stays empty, on
    // the page and on the screen.
    void bloodGroupOff_data()
    {
        QTest::addColumn<bool>("show");
        QTest::newRow("shown") << true;
        QTest::newRow("hidden") << false;
    }

    // The page is judged by its words and the screen by its pixels. The branch must stay in both
    // cases, which shows that hiding the blood group does not take its neighbour away.
    void bloodGroupOff()
    {
        QFETCH(bool, show);
        const PdfProbe pdf(buildIdCardPdf(sampleEmployee(), sampleCompany(), show));
        const QString front = flat(pdf.text(1, 1));
        QCOMPARE(front.contains(u"BLOOD GROUP"_qs), show);
        QCOMPARE(front.contains(u"B+"_qs), show);
        QVERIFY2(front.contains(u"BRANCH"_qs) && front.contains(u"Hinjewadi plant"_qs), qPrintable(front));

        IdCardFront face(sampleEmployee(), sampleCompany(), show);
        const QImage image = face.grab().toImage();
        const QRectF card = face.cardRect();
        // The left half of the second facts row: above the stripe and its padding.
        const QRect half = QRectF(card.left() + 18, card.bottom() - 26 - 12 - 28, 100, 28).toRect();
        // The inclusive loops are right for the integer rectangle, whose bottom() and right() name
        // its last row and column. A single pixel that is not pure white counts as ink.
        int inked = 0;
        for (int y = half.top(); y <= half.bottom(); ++y)
            for (int x = half.left(); x <= half.right(); ++x)
                inked += image.pixelColor(x, y) != QColor(Qt::white);
        QCOMPARE(inked > 0, show);
    }

    void qrReadsBack_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("Latin") << u"Asha Verma"_qs;
        QTest::newRow("Devanagari") << u"प्रिया शर्मा"_qs;
        QTest::newRow("bar in the name") << u"Asha | Verma"_qs;
    }

    // The expected payload is built once, and both the printed back and the grabbed screen face
    // must decode to it. Neither is given a date, so both have to work out the validity from the
    // fake clock.
    void qrReadsBack()
    {
        QFETCH(QString, name);
        FakeClock clock(at(2026, 3, 31));
        ScopedClock use(clock);
        const Employee e = sampleEmployee(name);
        const CompanySettings c = sampleCompany();
        const QString payload = idCardPayload(e, c, idValidTill());
        QTemporaryDir dir;

        const PdfProbe pdf(buildIdCardPdf(e, c, true));
        QCOMPARE(zbar(pdf.renderPage(dir.path(), QStringLiteral("back"), 2, 300)), payload);

        IdCardBack back(e, c);
        const QString png = dir.filePath(QStringLiteral("screen.png"));
        QVERIFY(back.grab().save(png));
        QCOMPARE(zbar(png), payload);
    }

    // The designer prints through the same routine: a printer at its own
    // resolution gets the same two card pages.
    void printerRunsTheSameRoutine()
    {
        FakeClock clock(at(2026, 3, 31));
        ScopedClock use(clock);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("printer.pdf"));
        {
            // The block ends the printer's life before the file is opened, so the reading below
            // finds a finished document.
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            paintIdCard(printer, sampleEmployee(), sampleCompany(), false);
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const PdfProbe pdf(file.readAll());
        QCOMPARE(pdf.pages(), 2);
        QVERIFY2(pdf.pageSize(1).startsWith(u"153 x 244 pts"_qs), qPrintable(pdf.pageSize(1)));
        QVERIFY(flat(pdf.text(1, 1)).contains(u"Asha Verma"_qs));
        // The blood group was switched off in the call above, so its label must be missing here
        // too.
        QVERIFY(!flat(pdf.text(1, 1)).contains(u"BLOOD GROUP"_qs));
        QCOMPARE(zbar(pdf.renderPage(dir.path(), QStringLiteral("back"), 2, 300)),
                 idCardPayload(sampleEmployee(), sampleCompany(), u"31 Mar 2026"_qs));
    }

    void pictures()
    {
        FakeClock clock(at(2025, 11, 3));
        ScopedClock use(clock);
        // An ordinary long name: set smaller, never cut.
        Employee full = sampleEmployee(u"Venkatesh Ramakrishnan"_qs);
        Employee sparse = sampleEmployee(u"Ravi Kulkarni"_qs);
        sparse.branch.clear();
        sparse.designation.clear();
        sparse.bloodGroup.clear();
        CompanySettings noAddress = sampleCompany();
        noAddress.address.clear();
        // The appearance is set before the window, its palette and the faces are made, and all of
        // these are built anew for each case, so nothing carries over from the other appearance.
        for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
            theme().setAppearance(appearance);
            const QString tag = appearance == Appearance::dark ? u"dark"_qs : u"light"_qs;
            struct Case
            {
                QString name;
                Employee employee;
                CompanySettings company;
                bool blood;
            };
            for (const Case &k :
                 {Case{u"full"_qs, full, sampleCompany(), true}, Case{u"sparse"_qs, sparse, noAddress, false}}) {
                QWidget window;
                window.setAutoFillBackground(true);
                QPalette palette = window.palette();
                palette.setColor(QPalette::Window, theme().colors().surface);
                window.setPalette(palette);
                // The layout belongs to the window, and adding the faces makes them the window's
                // children. The window lives on the stack and deletes them at the end of each
                // round.
                auto *layout = new QHBoxLayout(&window);
                layout->addWidget(new IdCardFront(k.employee, k.company, k.blood));
                layout->addWidget(new IdCardBack(k.employee, k.company));
                window.adjustSize();
                window.show();
                QVERIFY(QTest::qWaitForWindowExposed(&window));
                // The faces on screen show every line whole (the tools page's
                // references keep how they look).
                VUV_VERIFY_NOTHING_SPILLS(&window);
                // A label's shown text differs from its full text when it has been shortened.
                // Hidden labels are passed over, since the sparse card may leave some out of
                // sight.
                for (const VuvLabel *label : window.findChildren<VuvLabel *>())
                    QVERIFY2(!label->isVisible() || label->shownText() == label->text(),
                             qPrintable(k.name + u" "_qs + tag + u": "_qs + label->text()));
            }
        }
        // Light is put back before the PDF picture is made, so that picture is taken under the
        // same appearance as the other PDF tests.
        theme().setAppearance(Appearance::light);
        // The printed card's front as a reader of the PDF sees it.
        VUV_EXPECT_PICTURE(u"pdf-page1"_qs, vuv::test::pdfPage(buildIdCardPdf(full, sampleCompany(), true), 1, 150));
    }
};

QTEST_MAIN(tst_IdCard)
#include "tst_id_card.moc"
