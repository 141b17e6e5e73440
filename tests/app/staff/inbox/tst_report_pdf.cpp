/*
 * Checks how a daily report becomes a PDF, from the drawn page up to the saved file. Reports start
 * as JSON and pass through DprReport::fromJson, so the tests feed the same parsed form that the
 * drawing and naming functions take. The drawing tests read the finished bytes back through
 * PdfProbe as text, page count and font rows. The export tests run inside an InboxHarness whose
 * save dialog must be given its answer before the export starts, and then look at the toast, the
 * recorded dialog calls and the folder on disk.
 */
#include "InboxFixture.h"
#include "PdfProbe.h"
#include "Picture.h"

#include "features/staff/inbox/ReportActions.h"
#include "features/staff/inbox/report_pdf/ReportPdf.h"
#include "features/staff/providers/StaffProviders.h"

#include <QDir>
#include <QTemporaryDir>

using namespace vuv;
using namespace vuv::staff;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

// Makes a report whose table cannot fit on one page. The second comment carries the time "later",
// which is no time at all, so that the drawing of an unreadable time is covered too.
DprReport longReport(bool comments)
{
    QList<Task> tasks;
    for (int i = 1; i <= 45; ++i) {
        // The status cycles with the remainder of i by 3: task 1 is completed, task 2 in progress,
        // task 3 delayed, task 4 completed again.
        tasks.append({u"Task number %1 with a name that runs long enough to wrap"_s.arg(i),
                      i % 3 == 0 ? u"delayed"_s : (i % 3 == 1 ? u"completed"_s : u"in_progress"_s),
                      u"Details of task %1: moved the pages, checked the redirects, wrote the notes for the team "
                      "and asked for a review before the end of the day."_s.arg(i)});
    }
    QJsonObject json = reportJson(7, u"Asha Rao"_s, u"reviewed"_s, tasks);
    json.insert("roadblocks", "Waiting on API keys");
    if (comments)
        json.insert("comments",
                    QJsonArray{commentJson(1, u"Meera Iyer"_s, u"Please split task 12."_s),
                               commentJson(2, u"Asha Rao"_s, u"Done, thanks."_s, u"employee"_s, u"later"_s)});
    return DprReport::fromJson(json);
}

} // namespace

// Qt Test pairs each slot ending in _data with the test of the same name, which then runs once per
// row. The fonts are registered before the first test because the drawing needs them and
// longReportFlows looks for their faces in the PDF.
class tst_ReportPdf : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerFonts(); }

    void longReportFlows();
    void sections_data();
    void sections();
    void safeName_data();
    void safeName();
    void exportOutcomes_data();
    void exportOutcomes();
    void exportReadsTheServersCopy();
};

void tst_ReportPdf::longReportFlows()
{
    const QByteArray bytes = buildReportPdf(longReport(true));
    const PdfProbe pdf(bytes);
    QVERIFY(pdf.pages() >= 2);
    // A4 is 595 points wide, so the size text has to begin with that number.
    QVERIFY(pdf.pageSize(1).startsWith(u"595"_s));
    const QStringList pages = pdf.pageTexts();
    QVERIFY(pages[0].contains(u"Daily progress report"_s));
    QVERIFY(pages[0].contains(u"Asha Rao · E-007 · Web Development"_s));
    QVERIFY(pages[0].contains(u"Wednesday, 5 Mar 2025"_s));
    QVERIFY(pages[0].contains(u"Filed 6:42 PM · Reviewed"_s));
    // The header row opens page 2.
    const QString second = pages[1].trimmed();
    QVERIFY2(second.startsWith(u"#"_s), qPrintable(second.left(80)));
    // The short windows of 40 and 60 characters tie both titles to the repeated header row; the
    // same words further down the page would not count.
    QVERIFY(second.left(40).contains(u"Task"_s) && second.left(60).contains(u"Details"_s));
    const QString all = pages.join(u"\n"_s);
    QVERIFY(all.contains(u"COMMENTS"_s));
    QVERIFY(all.contains(u"Meera Iyer · 7:05 PM: Please split task 12."_s));
    // The time "later" cannot be read, so its place after the dot stays empty while the name and
    // the words still print.
    QVERIFY(all.contains(u"Asha Rao · : Done, thanks."_s));
    const QStringList fonts = pdf.fontRows();
    for (const QString &face :
         {u"PlusJakartaSans-Regular"_s, u"PlusJakartaSans-Bold"_s, u"PlusJakartaSans-ExtraBold"_s}) {
        bool embedded = false;
        // One and the same row must hold both the face's name and a yes. The name is searched for
        // within the row because PDF writers may put a subset tag in front of it.
        for (const QString &row : fonts)
            embedded = embedded || (row.contains(face) && row.contains(u" yes "_s));
        QVERIFY2(embedded, qPrintable(face + u"\n"_s + fonts.join(u"\n"_s)));
    }
    // The first page's top as a reader of the PDF sees it: at 110 dpi the
    // spaces between words show, and the heading, the first rows of the
    // table and their rules are what the picture is for.
    const QImage page = pdfPage(bytes, 1, 110);
    QVERIFY(!page.isNull());
    VUV_EXPECT_PICTURE(u"pdf-page1"_s, page.copy(0, 0, page.width(), page.height() * 2 / 5));
}

void tst_ReportPdf::sections_data()
{
    QTest::addColumn<QString>("roadblocks");
    QTest::addColumn<bool>("comments");
    QTest::addColumn<bool>("none");
    QTest::newRow("empty roadblocks print None") << QString() << false << true;
    // Only an empty text turns into None. Three spaces count as text, so None must be absent here.
    QTest::newRow("spaces print as they are") << u"   "_s << false << false;
    QTest::newRow("text") << u"Keys late"_s << true << false;
}

void tst_ReportPdf::sections()
{
    QFETCH(QString, roadblocks);
    QFETCH(bool, comments);
    QFETCH(bool, none);
    QJsonObject json = reportJson(7, u"Asha Rao"_s, u"submitted"_s, {});
    json.insert("roadblocks", roadblocks);
    if (comments)
        json.insert("comments", QJsonArray{commentJson(1, u"Meera Iyer"_s, u"Thanks"_s)});
    const PdfProbe pdf(buildReportPdf(DprReport::fromJson(json)));
    const QString text = pdf.text();
    QCOMPARE(pdf.pages(), 1);
    QCOMPARE(text.contains(u"None"_s), none);
    QCOMPARE(text.contains(u"COMMENTS"_s), comments);
    QVERIFY(text.contains(u"ROADBLOCKS"_s) && text.contains(u"PLAN FOR TOMORROW"_s));
    QVERIFY(text.contains(u"Status"_s)); // the header row of a report without tasks
    // Blank text is not searched for, since finding spaces in a page would prove nothing; for that
    // row the check on None above does the work.
    if (!roadblocks.trimmed().isEmpty())
        QVERIFY(text.contains(roadblocks));
}

void tst_ReportPdf::safeName_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << u"E-007"_s << u"DPR_E-007_2025-03-05.pdf"_s;
    // The expected name has an underscore for each slash and a single dot for the pair: a/../b
    // gives a_._b.
    QTest::newRow("separators and dots") << u"a/../b"_s << u"DPR_a_._b_2025-03-05.pdf"_s;
    // The line break and the tab each become an underscore. The double underscore before the date
    // is the one from the tab followed by the one that always separates code and date.
    QTest::newRow("control characters") << u"E\n7\t"_s << u"DPR_E_7__2025-03-05.pdf"_s;
}

void tst_ReportPdf::safeName()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QJsonObject json = reportJson(7, u"Asha Rao"_s);
    json.insert("employeeCode", code);
    const QString made = reportPdfName(DprReport::fromJson(json));
    QCOMPARE(made, name);
    // Holds for every row whatever its exact name: the result can neither name a subfolder nor
    // climb to a parent one.
    QVERIFY(!made.contains(u'/') && !made.contains(u".."_s));
}

void tst_ReportPdf::exportOutcomes_data()
{
    QTest::addColumn<QString>("how"); // save, cancel, badDate
    QTest::addColumn<QString>("toast");
    QTest::addColumn<bool>("written");
    QTest::newRow("saved") << u"save"_s << u"Report exported as PDF"_s << true;
    QTest::newRow("cancelled") << u"cancel"_s << QString() << false;
    QTest::newRow("bad report date") << u"badDate"_s << u"Couldn't export: The report date is not a valid day: 5/3/25"_s
                                     << false;
}

void tst_ReportPdf::exportOutcomes()
{
    QFETCH(QString, how);
    QFETCH(QString, toast);
    QFETCH(bool, written);
    InboxHarness h;
    h.show(new QWidget, 600, 400);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"out.pdf"_s);
    // The dialog is answered in advance, because the export asks it while await is still waiting.
    if (how == u"cancel")
        h.dialogs.cancel();
    else
        h.dialogs.choose(path);
    QJsonObject json = reportJson(7, u"Asha Rao"_s);
    // A code with slashes shows that the export suggests the cleaned name, while the file itself
    // goes to the path chosen in the dialog.
    json.insert("employeeCode", "a/../b");
    if (how == u"badDate")
        json.insert("reportDate", "5/3/25");
    await(exportReportPdf(&h.window, &h.dialogs, DprReport::fromJson(json)));
    QCOMPARE(h.toastText(), toast);
    QCOMPARE(QFile::exists(path), written);
    // Counting the files catches more than the check on the path: a saved export leaves exactly
    // one file, with no temporary one beside it, and a cancelled or failed one leaves none.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), written ? 1 : 0);
    if (how == u"badDate") {
        QVERIFY(h.dialogs.calls.isEmpty()); // no dialog for a report that cannot be drawn
    } else {
        QCOMPARE(h.dialogs.calls.size(), 1);
        QCOMPARE(h.dialogs.calls.last().suggestedName, u"DPR_a_._b_2025-03-05.pdf"_s);
    }
    if (written) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Every PDF begins with these five bytes, so a file that merely exists is not enough.
        QVERIFY(file.read(5) == "%PDF-");
    }
}

void tst_ReportPdf::exportReadsTheServersCopy()
{
    // The inbox's pane holds the report as it was before another HR user
    // approved it; "Export PDF" from the pane writes what the server holds.
    InboxHarness h;
    h.show(new QWidget, 600, 400);
    h.server.on("GET", "/api/reports/7", reportReply(reportJson(7, u"Asha Rao"_s, u"submitted"_s)));
    QObject pane;
    h.container->watch(&pane, reportDetailProvider(7), [](const AsyncValue<DprReport> &) {});
    QTRY_VERIFY(h.container->read(reportDetailProvider(7)).hasValue());
    const DprReport held = h.container->read(reportDetailProvider(7)).value();
    // Fixes the starting point: the held copy says submitted, so Approved in the PDF can come only
    // from the server's second answer.
    QCOMPARE(held.status, DprStatus::submitted);

    // From here on the same address answers with the approved report, while the copy in held stays
    // as it was read.
    h.server.on("GET", "/api/reports/7", reportReply(reportJson(7, u"Asha Rao"_s, u"approved"_s)));
    QTemporaryDir dir;
    const QString path = dir.filePath(u"out.pdf"_s);
    h.dialogs.choose(path);
    await(exportFreshPdf(&h.window, h.container.get(), held));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = PdfProbe(file.readAll()).text();
    QVERIFY2(text.contains(u"Approved"_s), qPrintable(text.left(400)));
    // The old status must be gone as well, or the page would mix both copies.
    QVERIFY(!text.contains(u"Submitted"_s));
}

QTEST_MAIN(tst_ReportPdf)
#include "tst_report_pdf.moc"
