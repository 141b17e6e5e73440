/*
 * Turns reports into PDF bytes with reportPdf() and judges the result from outside, as another
 * program would read it. PdfFile keeps the bytes in a temporary file, and run() hands that file to
 * pdftotext, pdfinfo and pdffonts, whose plain output the tests search. Long reports test paging
 * and fonts, small ones the wording, metadata and bad input. The last test compares half a page as
 * a picture, for what text can't tell.
 */
#include "ReportsFixture.h"

#include "Picture.h"

#include "Errors.h"
#include "features/employee/reports/ReportPdf.h"
#include "theme/Fonts.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace vuv;
using namespace vuv::employee;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

// A tool that can't start, takes over 20 seconds or exits with an error gives a "<failed: ...>"
// text instead of its output. The contains() checks then fail, and those that print the text show
// it.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return u"<failed: "_s + QString::fromUtf8(p.readAllStandardError()) + u">"_s;
    return QString::fromUtf8(p.readAllStandardOutput());
}

class PdfFile
{
public:
    explicit PdfFile(const QByteArray &bytes) : m_path(m_dir.filePath(u"r.pdf"_s))
    {
        QFile f(m_path);
        // The QFile is local, so it is flushed and closed when the constructor ends, before a tool
        // reads the path.
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
    QString path() const { return m_path; }
    QString text(int page = 0) const
    {
        // The layout option keeps what stands side by side on the page on one text line, so a test
        // can look for a whole line.
        QStringList args{u"-layout"_s};
        // Page 0 means the whole document; page 2 gives "-f 2 -l 2", that page alone.
        if (page > 0)
            args << u"-f"_s << QString::number(page) << u"-l"_s << QString::number(page);
        // The face joins "fi" and "fl" into ligatures; compare plain letters.
        return run(u"pdftotext"_s, args << m_path << u"-"_s)
            .replace(QChar(0xFB01), u"fi"_s)
            .replace(QChar(0xFB02), u"fl"_s);
    }
    int pages() const
    {
        // Without a "Pages:" line the count is 0, which fails the caller's minimum.
        const auto m = QRegularExpression(u"Pages:\\s+(\\d+)"_s).match(run(u"pdfinfo"_s, {m_path}));
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    }
    QString info() const { return run(u"pdfinfo"_s, {m_path}); }
    QString meta() const { return run(u"pdfinfo"_s, {u"-meta"_s, m_path}); }
    QString fonts() const { return run(u"pdffonts"_s, {m_path}); }

private:
    // Declared before m_path, which is computed from it. The folder and the file in it go when the
    // PdfFile does, so a path() must not be used after that.
    QTemporaryDir m_dir;
    QString m_path;
};

DprReport longReport()
{
    DprReport r = filedReport();
    r.tasks.clear();
    // Statuses take turns through i % 3, and every seventh task, 7 to 56, gets the long note:
    // eight tall rows among 60.
    for (int i = 1; i <= 60; ++i)
        r.tasks << task(u"Task number %1"_s.arg(i), allTaskStatuses[i % 3],
                        i % 7 == 0 ? u"A longer note that wraps over more than one line of the table's widest "
                                     u"column so the rows are not all the same height"_s
                                   : u"Short note"_s);
    r.comments = {comment(1, u"Meera Iyer"_s, false, u"Good progress."_s),
                  comment(2, u"Asha Rao"_s, true, u"Thank you!"_s)};
    return r;
}

} // namespace

class tst_ReportPdf : public QObject
{
    Q_OBJECT

private slots:
    // First: the fonts are kept once a load has worked.
    void unreadableFontFails();
    // Qt Test calls this before the test functions, wherever it stands in the list; the others run
    // in the order declared here.
    void initTestCase() { QVERIFY(registerFonts()); }
    void longReportRepeatsHeaderAndCountsPages();
    void contentLines_data();
    void contentLines();
    void metadata();
    void onlyTheTextFaceIsEmbedded();
    void unreadableDayFails();
    void fileNameIsSafe();
    void firstPageLooksAsBefore();
};

void tst_ReportPdf::unreadableFontFails()
{
    // The second argument replaces how the font files are read. Its error must come out of
    // reportPdf() unchanged, not end in a PDF without its face.
    QVERIFY_THROWS_EXCEPTION(StateError, reportPdf(filedReport(), [](const QString &path) -> QByteArray {
                                 throw StateError(u"Can't read "_s + path);
                             }));
}

void tst_ReportPdf::longReportRepeatsHeaderAndCountsPages()
{
    const PdfFile pdf(reportPdf(longReport()));
    const int pages = pdf.pages();
    // Three pages give at least one that is neither first nor last. A count of 0 stops here too,
    // or the loop below would check nothing.
    QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
    for (int page = 1; page <= pages; ++page) {
        const QString text = pdf.text(page);
        QVERIFY2(text.contains(u"Vozivida · page %1 of %2"_s.arg(page).arg(pages)), qPrintable(text));
        // The table's header row heads every page the table reaches.
        if (text.contains(u"Task number"_s))
            QVERIFY2(text.contains(u"What was done"_s), qPrintable(u"page %1"_s.arg(page)));
    }
    // The last task and the comments come after the page breaks, so finding them shows that
    // nothing was cut off.
    const QString all = pdf.text();
    QVERIFY(all.contains(u"Task number 60"_s));
    QVERIFY(all.contains(u"COMMENTS"_s));
    QVERIFY(all.contains(u"Good progress."_s));
    QVERIFY(all.contains(u"Meera Iyer · 3 Jun, 6:11 PM"_s));
}

void tst_ReportPdf::contentLines_data()
{
    QTest::addColumn<QString>("department");
    QTest::addColumn<QString>("roadblocks");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    QTest::newRow("plain") << u"Ops"_s << u"Printer is out of toner"_s << int(DprStatus::submitted)
                           << QStringList{u"Daily progress report"_s,
                                          u"Tuesday, 3 June 2025 · filed 6:05 PM · Submitted"_s,
                                          u"Asha Rao · VUV001 · Ops"_s,
                                          u"ROADBLOCKS"_s,
                                          u"PLAN FOR TOMORROW"_s,
                                          u"Completed"_s,
                                          u"In progress"_s,
                                          u"Delayed"_s}
                           << QStringList{u"COMMENTS"_s, u"None"_s};
    // A department left out must take its separator along: the line ends right after the code.
    // Roadblocks of two spaces count as none.
    QTest::newRow("no department, no roadblocks, approved")
        << QString() << u"  "_s << int(DprStatus::approved)
        << QStringList{u"Asha Rao · VUV001\n"_s, u"None"_s, u"· Approved"_s} << QStringList{u"VUV001 ·"_s};
}

void tst_ReportPdf::contentLines()
{
    QFETCH(QString, department);
    QFETCH(QString, roadblocks);
    QFETCH(int, status);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    DprReport r = filedReport();
    r.department = department;
    r.roadblocks = roadblocks;
    r.status = DprStatus(status);
    // The layout option can leave spaces at line ends; without this, "VUV001\n" might not match.
    const QString text = PdfFile(reportPdf(r)).text().replace(QRegularExpression(u" +\n"_s), u"\n"_s);
    for (const QString &line : present)
        QVERIFY2(text.contains(line), qPrintable(line + u"\n---\n"_s + text));
    for (const QString &line : absent)
        QVERIFY2(!text.contains(line), qPrintable(line));
}

void tst_ReportPdf::metadata()
{
    DprReport r = filedReport();
    // These characters are markup in the XML metadata, where they must be escaped, but plain text
    // on the page.
    r.employeeName = u"Asha & Co <Rao>"_s;
    const PdfFile pdf(reportPdf(r));
    QVERIFY2(pdf.info().contains(QRegularExpression(u"Title: +DPR 2025-06-03\n"_s)), qPrintable(pdf.info()));
    const QString meta = pdf.meta();
    QVERIFY2(meta.contains(u"Asha &amp; Co &lt;Rao&gt;"_s), qPrintable(meta));
    QVERIFY(meta.contains(u"DPR 2025-06-03"_s));
    // The name in the document itself reads as it was sent.
    QVERIFY(pdf.text().contains(u"Asha & Co <Rao>"_s));
}

void tst_ReportPdf::onlyTheTextFaceIsEmbedded()
{
    const QString fonts = PdfFile(reportPdf(longReport())).fonts();
    // pdffonts prints two heading lines first. A failed run leaves nothing after them, so the
    // check for an empty list catches that as well.
    const QStringList lines = fonts.split(u'\n', Qt::SkipEmptyParts).mid(2);
    QVERIFY(!lines.isEmpty());
    for (const QString &line : lines) {
        QVERIFY2(line.contains(u"PlusJakartaSans"_s), qPrintable(line));
        QVERIFY2(line.contains(u" yes "_s), qPrintable(line)); // embedded
    }
}

void tst_ReportPdf::unreadableDayFails()
{
    DprReport r = filedReport();
    // Well formed, but February has no 30th: the date must be checked as a day, not just as a
    // pattern.
    r.reportDate = u"2025-02-30"_s;
    QVERIFY_THROWS_EXCEPTION(FormatError, reportPdf(r));
}

void tst_ReportPdf::fileNameIsSafe()
{
    DprReport r = filedReport();
    QCOMPARE(reportPdfFileName(r), u"DPR-VUV001-2025-06-03.pdf"_s);
    // The code becomes part of a file name, so neither a slash nor a double dot may survive:
    // "E/../1" comes out as "E_._1".
    r.employeeCode = u"E/../1"_s;
    QCOMPARE(reportPdfFileName(r), u"DPR-E_._1-2025-06-03.pdf"_s);
}

// The first page as a person reading the file sees it: the header, the
// first tasks and the page's margins, kept as a reference.
void tst_ReportPdf::firstPageLooksAsBefore()
{
    // At 110 dpi a word space is two or three pixels wide: a lost one shows.
    const QImage page = pdfPage(reportPdf(longReport()), 1, 110);
    QVERIFY(!page.isNull());
    // The upper half is enough for the header, the first rows and the margins, and keeps the
    // reference small.
    VUV_EXPECT_PICTURE(u"first-page"_s, cropped(page, QRect(0, 0, page.width(), page.height() / 2)));
}

QTEST_MAIN(tst_ReportPdf)
#include "tst_report_pdf.moc"
