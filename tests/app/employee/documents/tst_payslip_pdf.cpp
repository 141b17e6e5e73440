/*
 * Checks the payslip PDF from its parts to the finished file: the texts and money rows, the
 * document as the Poppler command line tools read it, its look as a picture, its metadata, and the
 * dialog that saves it. Most cases start from the same sample payslip and change a few fields on a
 * copy. The document test writes its PDF to a temporary folder through writePdf() and hands the
 * path to pdftotext, pdfinfo and pdffonts, which must be installed. The time zone is fixed before
 * any test runs, because the date printed on the slip depends on it.
 */
#include "../PayslipSamples.h"

#include "AsyncTest.h"
#include "Picture.h"
#include "QuietStage.h"
#include "ScriptedFileDialogs.h"

#include "Errors.h"
#include "documents/PdfMetadata.h"
#include "features/employee/documents/EmployeeFiles.h"
#include "features/employee/documents/PayslipPdf.h"
#include "features/employee/documents/PayslipText.h"
#include "theme/Fonts.h"
#include "ui/OverlayHost.h"
#include "ui/Snack.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>

using namespace vuv;
using namespace vuv::employee;
using namespace Qt::StringLiterals;

namespace {

// A program that cannot be started or takes longer than 20 seconds gives an empty string, so a
// missing tool shows up as a failed text check in the caller.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(20000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// pdftotext's words of the page, white space runs made one blank.
QString pageText(const QString &pdf)
{
    // `-layout` keeps a label and its amount on one line, which is what lets the tests look for
    // `PF − ₹1,800.00` as one piece. The closing `-` sends the text to standard output.
    return run(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s}).simplified();
}

} // namespace

class tst_PayslipPdf : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void texts_data();
    void texts();
    void rows_data();
    void rows();
    void document_data();
    void document();
    void pageLooksAsBefore();
    void metadataIsEscaped();
    void saveDialog_data();
    void saveDialog();

private:
    QString writePdf(const Payslip &slip, const QString &name);
    // Holds the PDFs and the files saved by the dialog test, and is removed together with the test
    // object.
    QTemporaryDir m_dir;
};

void tst_PayslipPdf::initTestCase()
{
    // Instants are read in the zone the employee sits in.
    qputenv("TZ", "Asia/Kolkata");
    // Makes the C library read the changed TZ. India is 5:30 ahead of UTC, so an instant from
    // 18:30 UTC on already falls on the next day there.
    tzset();
    registerFonts();
}

// Returns an empty path when the file cannot be opened, which the caller has to check. The file is
// closed on return, so other programs then find all its bytes on disk.
QString tst_PayslipPdf::writePdf(const Payslip &slip, const QString &name)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(payslipPdf(slip));
    return path;
}

void tst_PayslipPdf::texts_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("expected");
    QTest::newRow("month") << "month"
                           << "2025-03"
                           << "March 2025";
    // A month that cannot be read is passed through unchanged here, while payslipPdf() throws for
    // the same value.
    QTest::newRow("month not a month") << "month"
                                       << "2025-13"
                                       << "2025-13";
    QTest::newRow("month empty") << "month"
                                 << ""
                                 << "";
    QTest::newRow("days whole") << "days"
                                << "22"
                                << "22";
    QTest::newRow("days half") << "days"
                               << "21.5"
                               << "21.5";
    QTest::newRow("days zero") << "days"
                               << "0"
                               << "0";
}

void tst_PayslipPdf::texts()
{
    QFETCH(QString, kind);
    QFETCH(QString, given);
    QFETCH(QString, expected);
    QCOMPARE(kind == u"month" ? monthTitle(given) : dayCount(given.toDouble()), expected);
}

void tst_PayslipPdf::rows_data()
{
    QTest::addColumn<Payslip>("slip");
    QTest::addColumn<QStringList>("earnings");
    QTest::addColumn<QStringList>("deductions");

    const Payslip sample = test::samplePayslip();
    // Each row is written as label, detail and paise. 1,000.00 × 29.5 is ₹29,500 or 2950000 paise,
    // and 1.5 hours at ₹200 is 30000. ESI is listed even at 0, because the statutory flag brings
    // in both PF and ESI.
    QTest::newRow("sample") << sample
                            << QStringList{u"Earned salary|₹1,000.00 × 29.5|2950000"_s, u"OT|1h 30m × ₹200/h|30000"_s}
                            << QStringList{u"PF||180000"_s, u"ESI||0"_s, u"One-time deduction||50000"_s};
    // Turning the flag off removes PF and ESI, and overtime without minutes or pay loses its row.
    // With no deduction left, a single total of 0 stands in, so that side is never empty.
    Payslip none = sample;
    none.line.statutory = false;
    none.line.oneTimeDeductionPaise = 0;
    none.line.otMinutes = 0;
    none.line.otPayPaise = 0;
    none.line.bonusPaise = 120000;
    QTest::newRow("no deductions, a bonus")
        << none << QStringList{u"Earned salary|₹1,000.00 × 29.5|2950000"_s, u"Bonus / incentive||120000"_s}
        << QStringList{u"Total deductions||0"_s};
    // A copy of the case before, so it has no statutory rows and no overtime pay. The 45 minutes
    // alone are enough to keep the overtime row, at 0 paise. A note becomes part of the one-time
    // label in place of the word `deduction`.
    Payslip minutesOnly = none;
    minutesOnly.line.otMinutes = 45;
    minutesOnly.line.bonusPaise = 0;
    minutesOnly.line.otherDeductionPaise = 5000;
    minutesOnly.line.oneTimeDeductionPaise = 7000;
    minutesOnly.line.note = u"Laptop"_s;
    QTest::newRow("OT minutes without pay, a noted one-time")
        << minutesOnly << QStringList{u"Earned salary|₹1,000.00 × 29.5|2950000"_s, u"OT|0h 45m × ₹200/h|0"_s}
        << QStringList{u"Other||5000"_s, u"One-time · Laptop||7000"_s};
}

void tst_PayslipPdf::rows()
{
    QFETCH(Payslip, slip);
    QFETCH(QStringList, earnings);
    QFETCH(QStringList, deductions);
    // Flattens the rows to text, so a mismatch prints readable lines.
    const auto joined = [](const QList<MoneyLine> &rows) {
        QStringList out;
        for (const MoneyLine &row : rows)
            out << row.label + u'|' + row.detail + u'|' + QString::number(row.paise);
        return out;
    };
    QCOMPARE(joined(earningRows(slip)), earnings);
    QCOMPARE(joined(deductionRows(slip)), deductions);
}

void tst_PayslipPdf::document_data()
{
    QTest::addColumn<Payslip>("slip");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    const Payslip sample = test::samplePayslip();
    // The figures hang together: 17 + 1 + 0.5 for the half day + 10 + 1 gives 29.5 paid days, the
    // absent day being left out. Earnings of 29,500 + 300 less 1,800 and 500 make the net 27,500.
    QTest::newRow("statutory, finalised in the evening UTC")
        << sample
        << QStringList{u"Vozivida Works"_s,
                       u"Payslip · March 2025"_s,
                       u"Employee Asha Rao (E001)"_s,
                       u"Joined 12 Jun 2023"_s,
                       u"Paid days 29.5 of 31 (P 17 · WFH 1 · HD 1 · EL 0 · PL 0 · A 1 · CO 0 · WO 10 · H 1)"_s,
                       u"EARNINGS"_s,
                       u"OT 1h 30m × ₹200/h ₹300.00"_s,
                       u"PF − ₹1,800.00"_s,
                       u"ESI ₹0.00"_s,
                       u"One-time deduction − ₹500.00"_s,
                       u"Net salary ₹27,500.00"_s,
                       u"Daily rate = monthly salary ₹31,000 ÷ 31 days in March. Paid days count present, WFH, paid leave, weekly offs and holidays; half days count as 0.5."_s,
                       u"Computer-generated payslip, finalised 2 Apr 2025. No signature required."_s}
        << QStringList{u"GSTIN"_s, u"Bonus"_s, u"UAN"_s};

    // The overtime minutes stay while the pay goes to 0, so that line is still printed. Without
    // any deduction no amount may carry a minus sign, and without a finalising date the footer
    // drops that part of its sentence.
    Payslip plain = sample;
    plain.line.statutory = false;
    plain.line.oneTimeDeductionPaise = 0;
    plain.line.paidDays = 22;
    plain.line.otPayPaise = 0;
    plain.finalisedAt.reset();
    plain.companyAddress = u"12 MG Road, Pune"_s;
    plain.companyGstin = u"27ABCDE1234F1Z5"_s;
    QTest::newRow("no deductions, not finalised")
        << plain << QStringList{u"12 MG Road, Pune"_s,         u"GSTIN 27ABCDE1234F1Z5"_s,
                                u"Paid days 22 of 31"_s,       u"Total deductions ₹0.00"_s,
                                u"OT 1h 30m × ₹200/h ₹0.00"_s, u"Computer-generated payslip. No signature required."_s}
        << QStringList{u"− ₹"_s, u"finalised"_s, u"PF"_s};
}

void tst_PayslipPdf::document()
{
    QFETCH(Payslip, slip);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);

    // The row's name becomes the file name, so each case writes a file of its own.
    const QString pdf = writePdf(slip, QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_') + u".pdf"_s);
    QVERIFY(!pdf.isEmpty());
    const QString text = pageText(pdf);
    // On failure the whole extracted text is printed, since the missing line alone would not show
    // what stands in its place.
    for (const QString &line : present)
        QVERIFY2(text.contains(line), qPrintable(line + u"\n--- in ---\n"_s + text));
    for (const QString &line : absent)
        QVERIFY2(!text.contains(line), qPrintable(line));

    const QString info = run(u"pdfinfo"_s, {pdf});
    // pdfinfo pads its labels with a varying number of blanks, hence the patterns. The slip has to
    // fit on exactly one page.
    QVERIFY2(info.contains(QRegularExpression(u"Pages:\\s+1\\n"_s)), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression(u"Title:\\s+Payslip 2025-03\\n"_s)), qPrintable(info));
    QVERIFY2(info.contains(u"pts (A4)"_s), qPrintable(info));
    const QString meta = run(u"pdfinfo"_s, {u"-meta"_s, pdf});
    QVERIFY2(meta.contains(u"<dc:creator><rdf:Seq><rdf:li>Vozivida Works</rdf:li></rdf:Seq></dc:creator>"_s),
             qPrintable(meta));
    // The first two lines of pdffonts are its table header. If the tool fails, the list is empty
    // and the next check stops the test, which the loop over no fonts would not.
    const QStringList fonts = run(u"pdffonts"_s, {pdf}).split(u'\n', Qt::SkipEmptyParts).mid(2);
    QVERIFY(!fonts.isEmpty());
    for (const QString &font : fonts)
        QVERIFY2(font.contains(u"PlusJakartaSans"_s) && font.contains(u"TrueType"_s), qPrintable(font));
}

// The page as a person reading the file sees it: a moved column, a lost
// rupee sign or a colour gone wrong shows up as a changed picture. The
// metadata's dates are not drawn, so they cannot make it differ.
void tst_PayslipPdf::pageLooksAsBefore()
{
    // At 110 dpi a word space is two or three pixels wide: a lost one shows.
    // The page's upper part holds every kind of line the slip draws.
    const QImage page = test::pdfPage(payslipPdf(test::samplePayslip()), 1, 110);
    QVERIFY(!page.isNull());
    // Multiplying first matters in whole numbers: a height of 1000 gives 23000 / 40 = 575, whereas
    // 23 / 40 on its own would be 0.
    VUV_EXPECT_PICTURE(u"first-page"_s, test::cropped(page, QRect(0, 0, page.width(), page.height() * 23 / 40)));
}

void tst_PayslipPdf::metadataIsEscaped()
{
    // XML 1.0 has no way to write the character U+0001, not even escaped, so it has to vanish,
    // while `&`, `<` and `>` turn into entities.
    const QString xmp = QString::fromUtf8(pdfXmpMetadata({u"Payslip 2025-03"_s, u"A & B <Works>\x01"_s}));
    QVERIFY(xmp.contains(u"<rdf:li>A &amp; B &lt;Works&gt;</rdf:li>"_s));
    QVERIFY(xmp.contains(u"<rdf:li xml:lang='x-default'>Payslip 2025-03</rdf:li>"_s));

    // A month the formula cannot name fails the document, not a blank page.
    Payslip broken = test::samplePayslip();
    broken.yearMonth = u"2025-13"_s;
    QVERIFY_THROWS_EXCEPTION(FormatError, payslipPdf(broken));
}

// The extension offered is whatever follows the last dot: `a.b.pdf` gives `pdf`, and a name
// without a dot is taken whole. A cancelled dialog shows no message.
void tst_PayslipPdf::saveDialog_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("answer"); // a path under the temp folder, "cancel", or an absolute path
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("snack");

    QTest::newRow("saved") << u"Payslip-E001-2025-03.pdf"_s << u"Payslip-E001-2025-03.pdf"_s << u"pdf"_s
                           << u"Saved Payslip-E001-2025-03.pdf"_s;
    QTest::newRow("cancelled") << u"a.pdf"_s << u"cancel"_s << u"pdf"_s << QString();
    QTest::newRow("two dots") << u"a.b.pdf"_s << u"a.b.pdf"_s << u"pdf"_s << u"Saved a.b.pdf"_s;
    QTest::newRow("no extension") << u"noext"_s << u"noext"_s << u"noext"_s << u"Saved noext"_s;
    // Even the superuser cannot make a file in /proc: a folder nobody may write to.
    QTest::newRow("read-only folder") << u"a.pdf"_s << u"/proc/vozivida-a.pdf"_s << u"pdf"_s
                                      << u"Couldn't save the file: "_s;
}

void tst_PayslipPdf::saveDialog()
{
    QFETCH(QString, fileName);
    QFETCH(QString, answer);
    QFETCH(QString, extension);
    QFETCH(QString, snack);

    test::QuietStage stage;
    QWidget window;
    window.resize(500, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    test::ScriptedFileDialogs dialogs;
    if (answer == u"cancel")
        dialogs.cancel();
    else
        dialogs.choose(answer.startsWith(u'/') ? answer : m_dir.filePath(answer));
    // Waits for the save to finish, so the window and the dialogs on the stack outlive it and the
    // message is there to read.
    test::await(saveBytes(&window, &dialogs, "%PDF", fileName, u"PDF"_s, u"application/pdf"_s));
    // The user is asked once, even when writing then fails.
    QCOMPARE(dialogs.calls.size(), 1);
    QCOMPARE(dialogs.calls.first().groups.first().extensions, QStringList{extension});
    SnackBar *bar = OverlayHost::of(&window)->snackBar();
    const QString shown = bar ? bar->message() : QString();
    // An expected text ending in a colon and a blank is only a beginning. The reason after it
    // comes from the system and may differ, so the test just demands that there is one.
    if (snack.endsWith(u": "_s)) {
        QVERIFY2(shown.startsWith(snack) && shown.size() > snack.size(), qPrintable(shown));
    } else {
        QCOMPARE(shown, snack);
    }
}

QTEST_MAIN(tst_PayslipPdf)
#include "tst_payslip_pdf.moc"
