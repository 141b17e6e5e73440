/*
 * Checks the salary slip at two levels: the labels, amounts and lines that the slip functions
 * derive from a Payslip, and the text, fonts and picture of the PDF built from it. Tests start
 * from sampleSlip() and change just the fields they are about, so expected texts they do not set,
 * such as the ₹150/h rate, come from the fixture. The time zone and the fonts are set up before
 * the first test, and tests that need a known "now" put a fake clock in place before asking for a
 * slip's text or pages.
 */
#include "features/staff/widgets/documents/SalarySlipContent.h"
#include "features/staff/widgets/documents/SalarySlipsPdf.h"

#include "Errors.h"
#include "FakeClock.h"
#include "PdfProbe.h"
#include "Picture.h"
#include "SlipFixture.h"
#include "theme/Fonts.h"

#include <QTest>

using namespace vuv;
using namespace vuv::staff;
using vuv::test::FakeClock;
using vuv::test::PdfProbe;
using vuv::test::sampleSlip;
using vuv::test::ScopedClock;

namespace {

QStringList labels(const QList<slip::Amount> &rows)
{
    QStringList out;
    for (const auto &row : rows)
        out << row.label;
    return out;
}

} // namespace

namespace {

// The page cut to its printed part, with a margin of white around it.
QImage printedPart(const QImage &page)
{
    // The conversion gives every pixel the 32-bit layout that the cast of each scan line to QRgb
    // below relies on.
    const QImage rgb = page.convertToFormat(QImage::Format_RGB32);
    // Starts empty and grows pixel by pixel into the bounding box of everything darker than grey
    // 250, so near-white pixels do not count as print.
    QRect ink;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            if (qGray(line[x]) < 250)
                ink |= QRect(x, y, 1, 1);
    }
    // The margin is clipped to the page: ink that starts at x = 10 is cut from x = 0, not from -6.
    // A blank page has no box and comes back whole.
    return ink.isEmpty() ? rgb : rgb.copy(ink.adjusted(-16, -16, 16, 16) & rgb.rect());
}

} // namespace

// Qt Test runs the private slots as tests; a slot named with _data fills the table whose rows are
// fed, one at a time, to the slot of the same name without it.
class tst_SalarySlips : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the tests. Both steps must come first: generatedLine() expects India's
    // offset of 5:30 from UTC, and the PDF tests expect the project's own faces in the file.
    void initTestCase()
    {
        // Instants are shown in the machine's zone; pin it so "local" means one thing.
        qputenv("TZ", "Asia/Kolkata");
        QVERIFY(registerFonts());
    }

    // PF and ESI rows appear together when the line is statutory or either amount is not zero. The
    // body has as many rows as the longer side: two deductions still give 3, because there are
    // three earnings, while four give 4.
    void deductionRows_data()
    {
        QTest::addColumn<bool>("statutory");
        QTest::addColumn<qint64>("pf");
        QTest::addColumn<qint64>("esi");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("bodyRows");
        const QStringList four{u"Provident fund"_qs, u"ESI"_qs, u"Other deduction"_qs, u"One-time deduction"_qs};
        const QStringList two{u"Other deduction"_qs, u"One-time deduction"_qs};
        QTest::newRow("statutory") << true << qint64(180000) << qint64(18500) << four << 4;
        QTest::newRow("statutory, zero amounts") << true << qint64(0) << qint64(0) << four << 4;
        QTest::newRow("not statutory") << false << qint64(0) << qint64(0) << two << 3;
        // Shown so that the rows add up to the total deductions.
        QTest::newRow("not statutory with PF") << false << qint64(180000) << qint64(0) << four << 4;
        QTest::newRow("not statutory with ESI") << false << qint64(0) << qint64(500) << four << 4;
    }

    void deductionRows()
    {
        QFETCH(bool, statutory);
        QFETCH(qint64, pf);
        QFETCH(qint64, esi);
        QFETCH(QStringList, rows);
        QFETCH(int, bodyRows);
        Payslip s = sampleSlip();
        s.line.statutory = statutory;
        s.line.pfPaise = pf;
        s.line.esiPaise = esi;
        const QList<slip::Amount> deducted = slip::deductions(s);
        QCOMPARE(labels(deducted), rows);
        QCOMPARE(slip::bodyRows(s), bodyRows);
        // The rows shown must account for the whole deduction, so an amount may not be left out
        // just because the line is not statutory.
        qint64 sum = 0;
        for (const auto &row : deducted)
            sum += row.paise;
        QCOMPARE(sum, s.line.deductionsPaise());
    }

    void earningsAlwaysThreeRows()
    {
        Payslip s = sampleSlip();
        s.line.earnedPaise = 0;
        s.line.otMinutes = 0;
        s.line.otPayPaise = 0;
        s.line.bonusPaise = 0;
        const QList<slip::Amount> expected{
            {u"Earned salary"_qs, 0}, {u"Overtime (0h 00m × ₹150/h)"_qs, 0}, {u"Bonus / incentive"_qs, 0}};
        QCOMPARE(slip::earnings(s), expected);
        // The fixture's 90 overtime minutes read as 1h 30m; minutes keep two digits, as in 0h 00m
        // above.
        QCOMPARE(slip::earnings(sampleSlip()).at(1).label, u"Overtime (1h 30m × ₹150/h)"_qs);
    }

    // A rate in paise keeps them on the slip and in its PDF: ₹192.50 an
    // hour for two hours is the ₹385.00 shown beside it.
    void overtimeRateInPaise()
    {
        Payslip s = sampleSlip();
        s.line.otMinutes = 120;
        s.line.otRatePaise = 19250;
        s.line.otPayPaise = 38500;
        const QString line = u"Overtime (2h 00m × ₹192.50/h)"_qs;
        // The parentheses keep the comma inside the braces from splitting the macro's arguments.
        QCOMPARE(slip::earnings(s).at(1), (slip::Amount{line, 38500}));
        // The label reads on one line: its column is as wide as it needs.
        const QString page = PdfProbe(buildSlipsPdf({s})).pageTexts().value(0);
        // Splitting into lines before filtering makes the whole label match within one line; a
        // wrapped label would fail here. The page text is printed on failure.
        QVERIFY2(!page.split(u'\n').filter(line).isEmpty() && page.contains(u"₹385.00"_qs), qPrintable(page));
    }

    // Hours are minutes over 60 rounded to one decimal, with a trailing ".0" dropped: 45 is 0.75
    // and shows 0.8, 100 is 1.67 and shows 1.7, 120 shows 2.
    void hours_data()
    {
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << qint64(0) << u"0"_qs;
        QTest::newRow("three quarters") << qint64(45) << u"0.8"_qs;
        QTest::newRow("one and a half") << qint64(90) << u"1.5"_qs;
        QTest::newRow("a hundred minutes") << qint64(100) << u"1.7"_qs;
        QTest::newRow("whole hours") << qint64(120) << u"2"_qs;
    }

    void hours()
    {
        QFETCH(qint64, minutes);
        QFETCH(QString, text);
        QCOMPARE(slip::hours(minutes), text);
        Payslip s = sampleSlip();
        s.line.otMinutes = minutes;
        QCOMPARE(slip::strip(s).last(), (slip::Pair{u"OT hrs"_qs, text}));
    }

    void info_data()
    {
        QTest::addColumn<bool>("statutory");
        QTest::addColumn<QString>("uan");
        QTest::addColumn<QString>("shown"); // empty: no UAN pair
        QTest::newRow("statutory without UAN") << true << QString() << u"—"_qs;
        QTest::newRow("not statutory with UAN") << false << u"100200300400"_qs << u"100200300400"_qs;
        QTest::newRow("not statutory without UAN") << false << QString() << QString();
    }

    void info()
    {
        QFETCH(bool, statutory);
        QFETCH(QString, uan);
        QFETCH(QString, shown);
        Payslip s = sampleSlip();
        s.line.statutory = statutory;
        s.line.pfPaise = statutory ? s.line.pfPaise : 0;
        s.employee.uan = uan;
        s.employee.department.clear();
        // February has no 30th, so this date cannot be read and shows as a dash, just like the
        // cleared department.
        s.employee.joiningDate = u"2025-02-30"_qs;
        const QList<slip::Pair> pairs = slip::info(s);
        // The UAN pair is the eighth and last, so leaving it out does not move the department and
        // joining date checked by position below.
        QCOMPARE(pairs.size(), shown.isEmpty() ? 7 : 8);
        if (!shown.isEmpty())
            QCOMPARE(pairs.last(), (slip::Pair{u"UAN"_qs, shown}));
        QCOMPARE(pairs.at(2), (slip::Pair{u"Department"_qs, u"—"_qs}));
        QCOMPARE(pairs.at(4), (slip::Pair{u"Date of joining"_qs, u"—"_qs}));
    }

    void headerTexts_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("gstin");
        QTest::addColumn<QString>("line");
        QTest::newRow("both") << u"14 Lake Road"_qs << u"27ABC"_qs << u"14 Lake Road · GSTIN 27ABC"_qs;
        QTest::newRow("only GSTIN") << QString() << u"27ABC"_qs << u"GSTIN 27ABC"_qs;
        QTest::newRow("neither") << QString() << QString() << QString();
    }

    void headerTexts()
    {
        QFETCH(QString, address);
        QFETCH(QString, gstin);
        QFETCH(QString, line);
        Payslip s = sampleSlip();
        s.companyAddress = address;
        s.companyGstin = gstin;
        // The separator dot appears only between two parts that are both there, so a GSTIN alone
        // starts the line.
        QCOMPARE(slip::addressLine(s), line);
        QCOMPARE(slip::title(s), u"SALARY SLIP"_qs);
        QCOMPARE(slip::month(s), u"March 2025"_qs);
        s.status = PayrollStatus::draft;
        QCOMPARE(slip::title(s), u"SALARY SLIP · DRAFT"_qs);
    }

    void generatedLine()
    {
        FakeClock clock(QDateTime(QDate(2025, 4, 2), QTime(17, 45)));
        // Declared after the clock it refers to, so it is destroyed first and the clock outlives
        // its use.
        ScopedClock use(clock);
        Payslip s = sampleSlip();
        // A UTC instant is shown on its local day: 20:00 UTC is past midnight in India.
        s.finalisedAt = u"2025-03-31T20:00:00Z"_qs;
        QCOMPARE(slip::generated(s), u"Generated 1 Apr 2025, 1:30 AM · Vozivida"_qs);
        // With no finalising time, or one that cannot be parsed as below, the line falls back to
        // the current time, here the fake clock's 2 April, 5:45 PM.
        s.finalisedAt.reset();
        QCOMPARE(slip::generated(s), u"Generated 2 Apr 2025, 5:45 PM · Vozivida"_qs);
        s.finalisedAt = u"not a time"_qs;
        QCOMPARE(slip::generated(s), u"Generated 2 Apr 2025, 5:45 PM · Vozivida"_qs);
    }

    void threeSlipsMakeThreePagesInOrder()
    {
        // A draft is not finalised: its slip says when it was generated, the
        // moment the finalised ones were.
        FakeClock clock(QDateTime(QDate(2025, 4, 1), QTime(12, 0)));
        ScopedClock use(clock);
        Payslip draft = sampleSlip(u"VUV-001"_qs, u"Ravi Kumar"_qs);
        draft.status = PayrollStatus::draft;
        draft.finalisedAt.reset();
        Payslip zero = sampleSlip(u"VUV-002"_qs, u"Meera Nair"_qs);
        zero.line.statutory = false;
        zero.line.pfPaise = zero.line.esiPaise = 0;
        zero.line.bonusPaise = 0;
        Payslip negative = sampleSlip(u"VUV-003"_qs, u"Imran Shaikh"_qs);
        // ₹50,000 in paise, large enough to push net pay below zero, which the third page must
        // show both in figures and in words.
        negative.line.oneTimeDeductionPaise = 5000000;

        const QByteArray bytes = buildSlipsPdf({draft, zero, negative});
        const PdfProbe pdf(bytes);
        QCOMPARE(pdf.pages(), 3);
        for (int p = 1; p <= 3; ++p)
            QCOMPARE(pdf.pageSize(p), u"595 x 842 pts (A4)"_qs);
        QCOMPARE(pdf.infoField(u"Title"_qs), QString());
        QCOMPARE(pdf.infoField(u"Author"_qs), QString());

        const QStringList pages = pdf.pageTexts();
        QVERIFY(pages[0].contains(u"SALARY SLIP · DRAFT"_qs));
        QVERIFY(pages[0].contains(u"Ravi Kumar"_qs));
        QVERIFY(pages[0].contains(u"Overtime (1h 30m × ₹150/h)"_qs));
        QVERIFY(pages[0].contains(u"Provident fund"_qs));
        QVERIFY(pages[1].contains(u"Meera Nair"_qs));
        // Each page takes its title and rows from its own slip: the draft mark and the PF row of
        // page one must not carry over to page two.
        QVERIFY(!pages[1].contains(u"SALARY SLIP · DRAFT"_qs));
        QVERIFY(!pages[1].contains(u"Provident fund"_qs));
        QVERIFY(pages[1].contains(u"₹0.00"_qs));
        QVERIFY(pages[2].contains(u"Imran Shaikh"_qs));
        // The sign is the typographic minus (U+2212) placed before the rupee sign; a plain hyphen
        // would not match.
        QVERIFY2(pages[2].contains(u"−₹"_qs), qPrintable(pages[2]));
        QVERIFY(pages[2].contains(u"Minus Rupees"_qs));
        for (const QString &page : pages) {
            QVERIFY(page.contains(u"Generated 1 Apr 2025, 12:00 PM · Vozivida"_qs));
            QVERIFY(page.contains(u"Authorised signatory"_qs));
        }

        // Only the project's faces, all embedded.
        const QStringList fonts = pdf.fontRows();
        QVERIFY(!fonts.isEmpty());
        for (const QString &row : fonts) {
            // The optional six capitals and plus sign are the tag that PDF writers put before the
            // name of a subsetted font.
            QVERIFY2(row.contains(QRegularExpression(
                         u"^([A-Z]{6}\\+)?(PlusJakartaSans-(Regular|Bold|ExtraBold)|JetBrainsMono-Regular)\\b"_qs)),
                     qPrintable(row));
            QVERIFY2(row.contains(QRegularExpression(u"\\bIdentity-H\\s+yes\\b"_qs)), qPrintable(row));
        }
        // The first slip as a reader of the PDF sees it, at a resolution where
        // the spaces between words show, cut to what is printed.
        const QImage page = vuv::test::pdfPage(bytes, 1, 110);
        QVERIFY(!page.isNull());
        VUV_EXPECT_PICTURE(u"slip-page1"_qs, printedPart(page));
    }

    void longNoteGoesOnToAnotherPage()
    {
        Payslip s = sampleSlip();
        QStringList words;
        for (int i = 1; i <= 700; ++i)
            words << QStringLiteral("w%1").arg(i);
        s.line.note = words.join(QLatin1Char(' '));
        const PdfProbe pdf(buildSlipsPdf({s}));
        QCOMPARE(pdf.pages(), 2);
        const QString first = pdf.text(1, 1);
        const QString second = pdf.text(2, 2);
        // The footer follows the note's end, on the page after; no word is lost.
        QVERIFY(!first.contains(u"Authorised signatory"_qs));
        QVERIFY(second.contains(u"Authorised signatory"_qs));
        // Line breaks become single spaces, and the space between the pages keeps the last word of
        // one from fusing with the first word of the next.
        const QString all = QString(first + QLatin1Char(' ') + second).simplified();
        int at = 0;
        for (const QString &word : words) {
            // Searching on from the previous match checks order as well as presence, and the word
            // boundaries keep w1 from being found inside w10.
            at = all.indexOf(QRegularExpression(u"\\b"_qs + word + u"\\b"_qs), at);
            QVERIFY2(at >= 0, qPrintable(word));
        }
    }

    void emptyListIsRefused() { QVERIFY_THROWS_EXCEPTION(StateError, buildSlipsPdf({})); }
};

// Fonts and page images need a GUI application object, which this macro creates before running the
// tests.
QTEST_MAIN(tst_SalarySlips)
#include "tst_salary_slips.moc"
