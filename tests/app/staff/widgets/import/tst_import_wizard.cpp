#include "../../../data/api/ApiFixtures.h"
#include "AsyncTest.h"
#include "FixedSession.h"
#include "LateWrites.h"
#include "ManualAnimationDriver.h"
#include "PageFacts.h"
#include "Picture.h"
#include "QuietStage.h"
#include "ScriptedFileDialogs.h"
#include "TestServer.h"

#include "data/api/ApiClient.h"
#include "data/api/HttpClient.h"
#include "features/staff/providers/StaffProviders.h"
#include "features/staff/widgets/Toast.h"
#include "features/staff/widgets/import/ImportWizard.h"
#include "features/staff/widgets/import/PunchAnswer.h"
#include "features/staff/widgets/import/PunchFile.h"
#include "features/staff/widgets/import/PunchImportText.h"
#include "platform/providers/Providers.h"
#include "platform/services/HostServiceProviders.h"
#include "state/ApiProviders.h"
#include "state/CoreProviders.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"
#include "ui/PopupMenu.h"
#include "ui/Pressable.h"
#include "ui/VuvButton.h"
#include "ui/VuvLabel.h"
#include "widgets/WriteLedger.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

Q_DECLARE_METATYPE(vuv::test::Reply)

using namespace vuv;
using namespace vuv::staff;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

const QByteArray kPunches = "/api/attendance/punches";

QJsonObject person(const QString &id, const QString &name)
{
    return {{"id", id}, {"code", id}, {"name", name}};
}

QJsonObject punchRow(const QString &id, const QJsonValue &date, const QJsonValue &in, const QJsonValue &out,
                     const QString &status, const QJsonValue &who = QJsonValue())
{
    return {{"id", id}, {"date", date}, {"inTime", in}, {"outTime", out}, {"status", status}, {"employee", who}};
}

QJsonObject answer(bool dryRun, qint64 matched, qint64 unmatched, qint64 skipped, const QJsonArray &rows,
                   qint64 read = -1)
{
    return {{"dryRun", dryRun},       {"read", read < 0 ? rows.size() : read},
            {"matched", matched},     {"matchedEmployees", matched > 0 ? 1 : 0},
            {"unmatched", unmatched}, {"noOut", 0},
            {"skipped", skipped},     {"rows", rows}};
}

// Rows of every status: two tinted, "no_out" and "locked" not.
QJsonArray mixedRows()
{
    return {
        punchRow(u"BC001"_s, u"2024-01-05"_s, u"09:01"_s, u"18:05"_s, u"matched"_s,
                 person(u"e1"_s, u"Asha Kulkarni"_s)),
        punchRow(u"E-77"_s, u"2024-01-05"_s, u"09:02"_s, QJsonValue(), u"unmatched"_s),
        punchRow(u"BC002"_s, u"2024-01-05"_s, u"09:40"_s, QJsonValue(), u"no_out"_s, person(u"e2"_s, u"Rohan Mehta"_s)),
        punchRow(u"9,1"_s, u"05/13/24"_s, QJsonValue(), QJsonValue(), u"invalid"_s),
        punchRow(u"BC004"_s, u"2024-01-06"_s, u"09:10"_s, u"18:00"_s, u"locked"_s, person(u"e4"_s, u"Vikram Joshi"_s))};
}

// A check that fails in a helper returns from the helper only: the test
// function ends there too, rather than go on with what the helper did not do
// (a file not chosen, a step not reached) and fall over it, ending the run.
#define STEP(call)                                                                                                     \
    do {                                                                                                               \
        call;                                                                                                          \
        if (QTest::currentTestFailed())                                                                                \
            return;                                                                                                    \
    } while (false)

// A label's text by its name; says so when there is no such label.
QString textOf(const QObject *in, const QString &name)
{
    const auto *label = in ? in->findChild<VuvLabel *>(name) : nullptr;
    return label ? label->text() : u"(no label %1)"_s.arg(name);
}

struct Harness
{
    QuietStage stage;
    TestServer server;
    vuv::HttpClient http;
    ScriptedFileDialogs dialogs;
    QTemporaryDir dir;
    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<QWidget> window;
    QPointer<ImportWizard> wizard;

    // `silence`: how long the client waits for the server before it gives up.
    explicit Harness(std::chrono::milliseconds silence = kResponseStartLimit)
    {
        auto api = std::make_shared<const ApiClient>(server.url(), u"tok-staff"_s, &http, silence);
        container = std::make_unique<ProviderContainer>(
            QList<Override>{apiProvider.overrideWithValue(api), httpClientProvider.overrideWithValue(&http),
                            fileDialogsProvider.overrideWithValue(&dialogs)});
        server.on("GET", "/api/dashboard", Reply::json(200, QJsonObject{}));
    }
    ~Harness()
    {
        window.reset();
        container.reset();
    }
    void show(int width = 1280, int height = 900)
    {
        window = std::make_unique<QWidget>();
        // The page's ground of the theme in effect, as the tools page gives it.
        QPalette palette = window->palette();
        palette.setColor(QPalette::Window, theme().colors().surface);
        window->setPalette(palette);
        window->setAutoFillBackground(true);
        container->attachTo(window.get());
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(24, 24, 24, 24);
        wizard = new ImportWizard;
        layout->addWidget(wizard);
        window->resize(width, height);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        settle();
    }
    void settle()
    {
        for (int i = 0; i < 12; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // Picks a file holding `bytes` through the scripted dialog.
    void pick(const QByteArray &bytes, const QString &name = u"punches.csv"_s)
    {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        dialogs.choose(f.fileName());
        QVERIFY2(wizard->uploadZone(), "the wizard is not on its upload step");
        wizard->uploadZone()->click();
    }
    QList<RecordedRequest> posts() const
    {
        QList<RecordedRequest> out;
        for (const RecordedRequest &r : server.requests())
            if (r.method == "POST" && r.path == QString::fromLatin1(kPunches))
                out.append(r);
        return out;
    }
    QString guessed() const { return textOf(wizard, u"guessed"_s); }
    // The lines not sent, as the mapping step lists them.
    QStringList leftOutShown() const
    {
        QStringList out;
        for (const VuvLabel *line : wizard->findChildren<VuvLabel *>(u"leftOutLine"_s))
            if (line->isVisibleTo(wizard))
                out.append(line->text());
        return out;
    }
    QString lastToast() const
    {
        const auto toasts = window->findChildren<Toast *>();
        return toasts.isEmpty() ? QString() : toasts.last()->text();
    }
    // Answers the mapping step's question of how the dates read, with the
    // keyboard on its button.
    void answerDates(const QString &order)
    {
        auto *button = wizard->findChild<VuvButton *>(order);
        QVERIFY2(button, qPrintable(order));
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Return);
        settle();
    }
    // Loads a mapped file and runs its dry run against `dry`.
    void toPreview(const QJsonObject &dry)
    {
        pick("Emp Code,Date,In Time,Out Time\nBC001,05/01/2024,09:01,18:05\nE-77,06/01/2024,09:02,\n");
        QTRY_COMPARE(wizard->step(), 2);
        answerDates(u"dayFirst"_s);
        server.on("POST", kPunches, Reply::json(200, dry));
        wizard->nextButton()->click();
        QTRY_COMPARE(wizard->step(), 3);
    }
};

Reply delayed(Reply reply, int ms)
{
    reply.delayMs = ms;
    return reply;
}

QStringList labelsOf(QWidget *w)
{
    QStringList out;
    for (VuvLabel *l : w->findChildren<VuvLabel *>())
        if (l->isVisibleTo(w))
            out.append(l->text());
    return out;
}

} // namespace

class tst_ImportWizard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerFonts();
        steadyCaret();
        // The application style, palette and font the program installs.
        theme().applyToApplication();
    }
    void summaryStripWraps();
    void mappingSelectsInReach_data();
    void mappingSelectsInReach();
    void mappingProblems_data();
    void mappingProblems();
    void ranges_data();
    void ranges();
    void skippedFile();
    void skippedFileCellsNeverFormulas_data();
    void skippedFileCellsNeverFormulas();
    void headerOnlyStaysOnUpload();
    void hostileFilesRefused_data();
    void hostileFilesRefused();
    void utf16Decoded_data();
    void utf16Decoded();
    void boundsStopEarly_data();
    void boundsStopEarly();
    void readingShowsProgress();
    void titleLinesSaidAndFirstPunchKept();
    void titleLikeTheDataLeftOut();
    void leftOutLinesAndDatesSaid();
    void datedTitleLinesLeftOut_data();
    void datedTitleLinesLeftOut();
    void datesAskedWhenTheFileCannotTell();
    void titleAndFooterLikeThePunchesNeverSent();
    void twoExportsOfOtherColumnsSaid_data();
    void twoExportsOfOtherColumnsSaid();
    void importLimitsGrowWithRows();
    void headerlessLogImportsEveryPunch();
    void handChosenIgnoreCountsButStaysWarm();
    void mappingMessagesInOrder();
    void wideFileMappedInBatches();
    void previewRows_data();
    void previewRows();
    void skippedRowsSayWhy_data();
    void skippedRowsSayWhy();
    void nothingMatchedCannotImport();
    void failedImportKeepsPreview();
    void stepsKeepTheFocus();
    void resultWithoutSkippedRows();
    void runEndsWithThePage_data();
    void runEndsWithThePage();
    void render();
    void surrogatesSentAsReplacement();
    void answerReadInPieces_data();
    void answerReadInPieces();
    void fullReaderNeverHoldsTheCaller();
    void importInDoubtReadsAgain_data();
    void importInDoubtReadsAgain();
    void lateImport_data();
    void lateImport();
    void resultButtonsShowWhole_data();
    void resultButtonsShowWhole();
};

void tst_ImportWizard::mappingProblems_data()
{
    using R = ColumnRole;
    using Rows = QList<QStringList>;
    QTest::addColumn<QList<ColumnRole>>("roles");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QString>("problem");
    const Rows punches{{u"E1"_s, u"2024-01-05"_s, u"09:00"_s}, {u"E2"_s, u"2024-01-05"_s, u"09:10"_s}};
    QTest::newRow("nothing") << QList<R>{R::ignore, R::ignore} << punches
                             << u"Choose which column is the employee ID."_s;
    QTest::newRow("no id, no date") << QList<R>{R::inTime} << punches << u"Choose which column is the employee ID."_s;
    QTest::newRow("no date") << QList<R>{R::employeeId, R::inTime} << punches
                             << u"Choose which column holds the date."_s;
    QTest::newRow("no time") << QList<R>{R::employeeId, R::dateYmd} << punches
                             << u"Choose the in / out time columns."_s;
    QTest::newRow("id and date-time") << QList<R>{R::employeeId, R::punchDateTime} << punches << QString();
    QTest::newRow("id, date, punch time") << QList<R>{R::punchTime, R::dateMdy, R::employeeId} << punches << QString();
    QTest::newRow("two id columns") << QList<R>{R::employeeId, R::dateYmd, R::inTime, R::employeeId} << punches
                                    << u"Two columns are mapped to Employee ID. Choose one of them."_s;
    QTest::newRow("two columns of one date role")
        << QList<R>{R::employeeId, R::dateYmd, R::inTime, R::dateYmd} << punches
        << u"Two columns are mapped to %1. Choose one of them."_s.arg(label(R::dateYmd));
    QTest::newRow("two different date roles")
        << QList<R>{R::employeeId, R::dateYmd, R::inTime, R::dateDmy} << punches << QString();
    QTest::newRow("id empty in every row")
        << QList<R>{R::ignore, R::dateYmd, R::inTime, R::employeeId} << punches
        << u"The Employee ID column is empty in every row. Choose the column that holds the IDs."_s;
    QTest::newRow("id blank in every row")
        << QList<R>{R::employeeId, R::dateYmd, R::inTime} << Rows{{u" "_s, u"2024-01-05"_s, u"09:00"_s}}
        << u"The Employee ID column is empty in every row. Choose the column that holds the IDs."_s;
    QTest::newRow("id in one row of two")
        << QList<R>{R::employeeId, R::dateYmd, R::inTime} << Rows{{u""_s, u"2024-01-05"_s}, {u"E2"_s}} << QString();
}

void tst_ImportWizard::mappingProblems()
{
    QFETCH(QList<ColumnRole>, roles);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QString, problem);
    QCOMPARE(mappingProblem(roles, rows), problem);
}

void tst_ImportWizard::ranges_data()
{
    QTest::addColumn<QStringList>("dates");
    QTest::addColumn<QString>("range");
    QTest::newRow("none readable") << QStringList{u"05/13/24"_s, u""_s} << QString();
    QTest::newRow("one day") << QStringList{u"2024-01-05"_s, u"2024-01-05"_s} << u" for 5 Jan"_s;
    QTest::newRow("one month") << QStringList{u"2024-01-31"_s, u"bad"_s, u"2024-01-01"_s} << u" for 1–31 Jan"_s;
    QTest::newRow("two months") << QStringList{u"2024-02-03"_s, u"2024-01-28"_s} << u" for 28 Jan–3 Feb"_s;
    QTest::newRow("impossible day ignored") << QStringList{u"2024-02-30"_s, u"2024-02-03"_s} << u" for 3 Feb"_s;
}

void tst_ImportWizard::ranges()
{
    QFETCH(QStringList, dates);
    QFETCH(QString, range);
    QList<PunchRecord> records;
    for (const QString &d : dates)
        records.append({u"1"_s, d, std::nullopt, std::nullopt});
    QCOMPARE(importedRange(records), range);
}

void tst_ImportWizard::skippedFile()
{
    // The folder the build names: -ffile-prefix-map makes __FILE__, where
    // QFINDTESTDATA starts, relative in a hardened build.
    QFile golden(QStringLiteral(VUV_TEST_DATA_DIR "/skipped_rows.golden.csv"));
    QVERIFY(golden.open(QIODevice::ReadOnly));
    const PunchImportResult mixed = PunchImportResult::fromJson(answer(false, 1, 1, 1, mixedRows()));
    QCOMPARE(skippedRowsCsv(mixed), golden.readAll());
    const PunchImportResult clean = PunchImportResult::fromJson(answer(false, 1, 0, 0, {mixedRows().at(0)}));
    QCOMPARE(skippedRowsCsv(clean), QByteArray("id,date,in,out,reason"));
}

void tst_ImportWizard::skippedFileCellsNeverFormulas_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("formula") << u"=HYPERLINK(\"http://x\")"_s
                             << QByteArray(R"x("'=HYPERLINK(""http://x"")",x,,,invalid)x");
    QTest::newRow("plus") << u"+1+1"_s << QByteArray("'+1+1,x,,,invalid");
    QTest::newRow("minus") << u"-2"_s << QByteArray("'-2,x,,,invalid");
    QTest::newRow("at") << u"@SUM(A1)"_s << QByteArray("'@SUM(A1),x,,,invalid");
    QTest::newRow("inner sign stays") << u"A=1"_s << QByteArray("A=1,x,,,invalid");
    // A spreadsheet passes over a leading TAB or CR and reads the formula behind it.
    QTest::newRow("tab then formula") << u"\t=1+1"_s << QByteArray("\"'\t=1+1\",x,,,invalid");
    QTest::newRow("CR then formula") << u"\r=1+1"_s << QByteArray("\"'\r=1+1\",x,,,invalid");
}

void tst_ImportWizard::skippedFileCellsNeverFormulas()
{
    QFETCH(QString, id);
    QFETCH(QByteArray, line);
    PunchImportResult result;
    result.rows.append({id, u"x"_s, std::nullopt, std::nullopt, u"invalid"_s, std::nullopt});
    QCOMPARE(skippedRowsCsv(result).split('\n').value(1), line);
}

void tst_ImportWizard::headerOnlyStaysOnUpload()
{
    Harness h;
    STEP(h.show());
    STEP(h.pick("Emp Code,Date,In Time\n"));
    QTRY_COMPARE(h.wizard->errorText(), u"That file has no data rows."_s);
    QCOMPARE(h.wizard->step(), 1);
    QCOMPARE(h.dialogs.calls.size(), 1);
    QCOMPARE(h.dialogs.calls.first().groups.first().extensions, (QStringList{u"csv"_s, u"txt"_s}));
    // A cancelled dialog changes nothing; the error of the last try stays cleared.
    h.dialogs.cancel();
    h.wizard->uploadZone()->click();
    QTRY_COMPARE(h.dialogs.calls.size(), 2);
    h.settle();
    QCOMPARE(h.wizard->step(), 1);
    QCOMPARE(h.wizard->errorText(), QString());
}

void tst_ImportWizard::hostileFilesRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("sparseSize");
    QTest::addColumn<QString>("message");
    QTest::newRow("over 50 MB") << QByteArray("Emp Code,Date\n") << kPunchFileMaxBytes + 1 << punchFileTooLargeText();
    QByteArray wide = "Emp Code,Date";
    for (int i = 0; i < 300; ++i)
        wide += ",c" + QByteArray::number(i);
    QTest::newRow("300 columns") << wide + "\nBC001,2024-01-05\n" << qint64(0) << punchFileTooManyColumnsText();
    QTest::newRow("300 empty cells in a data row")
        << "Emp Code,Date,In Time\nBC001,2024-01-05,09:00" + QByteArray(300, ',') + "\n"
        << qint64(0) << punchFileTooManyColumnsText();
    QTest::newRow("long cell") << "Emp Code,Note\nBC001," + QByteArray(5000, 'x') + "\n"
                               << qint64(0) << punchFileCellTooLongText();
    QTest::newRow("long quoted cell") << "Emp Code,Note\nBC001,\"" + QByteArray(5000, ',') + "\"\n"
                                      << qint64(0) << punchFileCellTooLongText();
    // A zip file's local header, as a spreadsheet starts: the literal's own bytes, no more.
    static const char zip[] = "PK\x03\x04\x14\x00\x06\x00\x08\x00\x00\x00!\x00";
    QTest::newRow("zip (a spreadsheet)") << QByteArray(zip, sizeof zip - 1) << qint64(0) << punchFileNotTextText();
    QTest::newRow("UTF-16 without its mark")
        << QByteArray("E\0m\0p\0,\0D\0\n\0", 12) << qint64(0) << punchFileNotTextText();
    QByteArray controls;
    for (int i = 0; i < 400; ++i)
        controls += char(1 + i % 8);
    QTest::newRow("control characters") << "Emp Code,Date\n" + controls << qint64(0) << punchFileNotTextText();
}

void tst_ImportWizard::hostileFilesRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, sparseSize);
    QFETCH(QString, message);
    Harness h;
    STEP(h.show());
    QFile f(h.dir.filePath(u"hostile.csv"_s));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // Past its bytes the file is a hole: large on disk, nothing written.
    if (sparseSize > 0)
        QVERIFY(f.resize(sparseSize));
    f.close();
    h.dialogs.choose(f.fileName());
    h.wizard->uploadZone()->click();
    QTRY_COMPARE(h.wizard->errorText(), message);
    QVERIFY(!message.isEmpty());
    QCOMPARE(h.wizard->step(), 1);
    QVERIFY(!h.wizard->isReading());
    QCOMPARE(h.server.count(), 0);
    // The wizard takes the next file as usual.
    STEP(h.pick("Emp Code,Date,In Time\nBC001,05/01/2024,09:01\n"));
    QTRY_COMPARE(h.wizard->step(), 2);
    QCOMPARE(h.wizard->errorText(), QString());
}

void tst_ImportWizard::utf16Decoded_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QString text = u"Emp Code;Name;Date;In Time\r\nBC001;José Ñúñez;05/01/2024;09:01\r\n"_s;
    QByteArray le("\xFF\xFE"), be("\xFE\xFF");
    for (const QChar c : text) {
        le += char(c.unicode() & 0xFF);
        le += char(c.unicode() >> 8);
        be += char(c.unicode() >> 8);
        be += char(c.unicode() & 0xFF);
    }
    QTest::newRow("UTF-16 LE") << le;
    QTest::newRow("UTF-16 BE") << be;
    QTest::newRow("UTF-8 with its mark") << "\xEF\xBB\xBF" + text.toUtf8();
    // A device pads its log with NUL bytes: they are dropped, not a refusal.
    QByteArray padded = text.toUtf8();
    padded.insert(padded.indexOf("BC001") + 2, '\0');
    QTest::newRow("NUL bytes of padding") << padded + QByteArray(64, '\0');
    // A title typed in Windows-1252 above UTF-8 names: only its byte is
    // read that way, the names and the mark stay as written.
    QTest::newRow("UTF-8 with a Windows-1252 title") << "\xEF\xBB\xBFPunch r\xE9port\r\n" + text.toUtf8();
}

void tst_ImportWizard::utf16Decoded()
{
    QFETCH(QByteArray, bytes);
    Harness h;
    STEP(h.show());
    STEP(h.pick(bytes));
    QTRY_COMPARE(h.wizard->step(), 2);
    QCOMPARE(h.wizard->header(), (QStringList{u"Emp Code"_s, u"Name"_s, u"Date"_s, u"In Time"_s}));
    QCOMPARE(h.wizard->dataRows(), (QList<QStringList>{{u"BC001"_s, u"José Ñúñez"_s, u"05/01/2024"_s, u"09:01"_s}}));
}

void tst_ImportWizard::boundsStopEarly_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // A hostile first row followed by a long tail: refused from its start.
    QString wide = u"Emp Code"_s;
    for (int i = 0; i < 10000; ++i)
        wide += u",c"_s;
    QString tail;
    for (int i = 0; i < 20000; ++i)
        tail += u"\nBC001,2024-01-05,09:01"_s;
    QTest::newRow("10,000 columns") << wide + tail << punchFileTooManyColumnsText();
    QTest::newRow("10 MB cell") << u"Emp Code,Note\nBC001,"_s + QString(10 * 1000 * 1000, u'x') + tail
                                << punchFileCellTooLongText();
}

void tst_ImportWizard::boundsStopEarly()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    const CsvRead read = parseCsv(text, {.maxColumns = kPunchFileMaxColumns, .maxCellLength = kPunchFileMaxCell});
    QVERIFY(read.stop != CsvRead::Stop::none);
    // Stopped within a few cells of the bound, long before the end of the text.
    QVERIFY2(read.readTo < 10 * kPunchFileMaxCell, qPrintable(QString::number(read.readTo)));
    QVERIFY(read.table.rowCount() <= 1);
    QCOMPARE(readPunchBytes(text.toUtf8()).error, message);
}

void tst_ImportWizard::readingShowsProgress()
{
    Harness h;
    STEP(h.show());
    QByteArray log = "Emp Code,Punch Time\n";
    for (int i = 0; i < 60000; ++i)
        log += "BC" + QByteArray::number(i % 90) + ",2024-01-05 09:" + QByteArray::number(10 + i % 50) + "\n";
    auto *line = [&] {
        QFile f(h.dir.filePath(u"big.csv"_s));
        f.open(QIODevice::WriteOnly);
        f.write(log);
        f.close();
        h.dialogs.choose(f.fileName());
        h.wizard->uploadZone()->click();
        return h.wizard->findChild<VuvLabel *>(u"readingProgress"_s);
    }();
    // The dialog answered at once; the reading is under way on its thread.
    QVERIFY(line);
    QVERIFY(h.wizard->isReading());
    QVERIFY(line->isVisibleTo(h.wizard));
    QVERIFY(line->text().startsWith(u"Reading big.csv · "_s));
    // A second choice while one is read is not taken.
    h.wizard->pick();
    QTRY_COMPARE(h.wizard->step(), 2);
    QCOMPARE(h.dialogs.calls.size(), 1);
    QCOMPARE(h.wizard->dataRows().size(), 60000);
    QVERIFY(!h.wizard->isReading());
}

void tst_ImportWizard::titleLinesSaidAndFirstPunchKept()
{
    Harness h;
    STEP(h.show());
    // Two report lines above a log whose IDs hold letters and whose stamps are ISO.
    STEP(h.pick("Punch report,,\nDevice: Gate 2,,\nEMP001,2024-01-05T09:01:00,IN\nEMP001,2024-01-05T18:02:00,OUT\n"));
    QTRY_COMPARE(h.wizard->step(), 2);
    QCOMPARE(h.wizard->skippedLines(), 2);
    QCOMPARE(textOf(h.wizard, u"skippedLines"_s), u"Not sent: 2 lines of the file"_s);
    QCOMPARE(h.leftOutShown(), (QStringList{u"Line 1: Punch report,, (above the data)"_s,
                                            u"Line 2: Device: Gate 2,, (above the data)"_s}));
    QCOMPARE(h.wizard->dataRows().size(), 2);
    h.wizard->chooseRole(0, ColumnRole::employeeId);
    h.wizard->chooseRole(1, ColumnRole::punchDateTime);
    h.server.on("POST", kPunches, Reply::json(200, answer(true, 1, 0, 0, {mixedRows().at(0)})));
    h.wizard->nextButton()->click();
    QTRY_COMPARE(h.wizard->step(), 3);
    QCOMPARE(
        h.posts().first().json().toObject().value("rows").toArray(),
        (QJsonArray{QJsonObject{{"id", "EMP001"}, {"date", "2024-01-05"}, {"inTime", "09:01"}, {"outTime", "18:02"}}}));

    // A title above a named header is said as such.
    h.wizard->back();
    h.wizard->back();
    STEP(h.pick("Attendance Report\nEmp Code,Date,In Time\nBC001,05/01/2024,09:01\n"));
    QTRY_COMPARE(h.wizard->skippedLines(), 1);
    QCOMPARE(h.leftOutShown(), QStringList{u"Line 1: Attendance Report (above the header)"_s});
    QCOMPARE(h.wizard->roles().first(), ColumnRole::employeeId);
    // A file without such lines says nothing of them.
    h.wizard->back();
    STEP(h.pick("Emp Code,Date,In Time\nBC001,05/01/2024,09:01\n"));
    QTRY_COMPARE(h.wizard->skippedLines(), 0);
    h.settle();
    QVERIFY(!h.wizard->findChild<VuvLabel *>(u"skippedLines"_s));
}

// A title written like the punches below it, its stamp month-first: said
// as left out, and the punches go out on the data's own days.
void tst_ImportWizard::titleLikeTheDataLeftOut()
{
    Harness h;
    STEP(h.show());
    STEP(h.pick("Generated,12/17/2026 10:32\nE001,01/06/2026 09:00\nE001,01/06/2026 18:00\nE002,02/06/2026 09:05\n"));
    QTRY_COMPARE(h.wizard->step(), 2);
    QCOMPARE(h.leftOutShown(), QStringList{u"Line 1: Generated,12/17/2026 10:32 (above the data)"_s});
    QCOMPARE(h.wizard->dataRows().size(), 3);
    h.wizard->chooseRole(0, ColumnRole::employeeId);
    h.wizard->chooseRole(1, ColumnRole::punchDateTime);
    STEP(h.answerDates(u"dayFirst"_s));
    h.server.on("POST", kPunches, Reply::json(200, answer(true, 1, 0, 0, {mixedRows().at(0)})));
    h.wizard->nextButton()->click();
    QTRY_COMPARE(h.wizard->step(), 3);
    QCOMPARE(h.posts().first().json().toObject().value("rows").toArray(),
             (QJsonArray{
                 QJsonObject{{"id", "E001"}, {"date", "2026-06-01"}, {"inTime", "09:00"}, {"outTime", "18:00"}},
                 QJsonObject{{"id", "E002"}, {"date", "2026-06-02"}, {"inTime", "09:05"}, {"outTime", QJsonValue()}}}));
}

// The mapping step says what is not sent, line by line with its number and
// why, how the dates are read and on what grounds, and a file read as
// Windows-1252; its names go out intact.
void tst_ImportWizard::leftOutLinesAndDatesSaid()
{
    Harness h;
    STEP(h.show());
    STEP(h.pick("Punch report\nZo\xeb,01/06/2026 09:00\nZo\xeb,01/06/2026 18:00\nM\xfcller,02/06/2026 09:05\n"
                "M\xfcller,02/06/2026 18:01\nPrinted,06/15/2026 10:32\n"));
    QTRY_COMPARE(h.wizard->step(), 2);
    QCOMPARE(textOf(h.wizard, u"encoding"_s), u"Read as Windows-1252: the file isn't UTF-8."_s);
    QCOMPARE(textOf(h.wizard, u"skippedLines"_s), u"Not sent: 2 lines of the file"_s);
    QCOMPARE(h.leftOutShown(), (QStringList{u"Line 1: Punch report (above the data)"_s,
                                            u"Line 6: Printed,06/15/2026 10:32 (below the data)"_s}));
    // The notes wrap at every width, in both themes, cutting nothing.
    for (const bool dark : {false, true}) {
        theme().setAppearance(dark ? Appearance::dark : Appearance::light);
        const auto light = qScopeGuard([] { theme().setAppearance(Appearance::light); });
        for (const int width : {360, 1280}) {
            h.window->resize(width, 900);
            h.settle();
            finishMotion();
            h.settle();
            VUV_VERIFY_NOTHING_SPILLS(h.wizard);
            for (const VuvLabel *line : h.wizard->findChildren<VuvLabel *>(u"leftOutLine"_s))
                QCOMPARE(line->shownLines().join(u' '), line->text());
            QDir().mkpath(u"png"_s);
            h.window->grab().save(u"png/mapping-left-out-%1-%2.png"_s.arg(width).arg(dark ? u"dark"_s : u"light"_s));
        }
    }
    h.wizard->chooseRole(0, ColumnRole::employeeId);
    h.wizard->chooseRole(1, ColumnRole::punchDateTime);
    h.settle();
    // The stamps mapped, their order is asked.
    QCOMPARE(textOf(h.wizard, u"dateQuestion"_s),
             u"The dates in this file read two ways. Which day is 01/06/2026? Nothing is sent until you choose."_s);
    STEP(h.answerDates(u"dayFirst"_s));
    h.server.on("POST", kPunches, Reply::json(200, answer(true, 1, 0, 0, {mixedRows().at(0)})));
    h.wizard->nextButton()->click();
    QTRY_COMPARE(h.wizard->step(), 3);
    QCOMPARE(h.posts().first().json().toObject().value("rows").toArray(),
             (QJsonArray{
                 QJsonObject{{"id", u"Zoë"_s}, {"date", "2026-06-01"}, {"inTime", "09:00"}, {"outTime", "18:00"}},
                 QJsonObject{{"id", u"Müller"_s}, {"date", "2026-06-02"}, {"inTime", "09:05"}, {"outTime", "18:01"}}}));

    // Rows that read only month-first set the order, and the date column's
    // role follows them, whatever its first row reads.
    h.wizard->back();
    h.wizard->back();
    STEP(h.pick("Emp Code,Date,In,Out\nE001,06/01/2026,09:00,18:00\nE001,06/13/2026,09:02,18:00\n"
                "E002,06/14/2026,09:10,18:03\n"));
    QTRY_COMPARE(h.wizard->step(), 2);
    QCOMPARE(h.wizard->roles().at(1), ColumnRole::dateMdy);
    QCOMPARE(textOf(h.wizard, u"dateOrder"_s), u"Dates read month-first: 2 lines read only that way."_s);
    QVERIFY(!h.wizard->findChild<VuvLabel *>(u"encoding"_s));
    QVERIFY(!h.wizard->findChild<VuvLabel *>(u"skippedLines"_s));
    QCOMPARE(h.guessed(), u"We guessed 4 of 4 columns"_s);

    // Past twenty lines the rest are counted with where they stand.
    h.wizard->back();
    QByteArray notes;
    for (int i = 1; i <= 23; ++i)
        notes += "Note " + QByteArray::number(i) + '\n';
    STEP(h.pick(notes + "E001,2026-06-01 09:00\nE001,2026-06-01 18:00\n"));
    QTRY_COMPARE(h.wizard->step(), 2);
    const QStringList many = h.leftOutShown();
    QCOMPARE(many.size(), 21);
    QCOMPARE(many.at(19), u"Line 20: Note 20 (above the data)"_s);
    QCOMPARE(many.last(), u"and 3 more: lines 21 to 23"_s);
    QCOMPARE(textOf(h.wizard, u"skippedLines"_s), u"Not sent: 23 lines of the file"_s);

    // Lines are quoted as the file has them: a TAB log's title with its
    // TABs shown, a footer's quotes; a line of junk in a few words.
    h.wizard->back();
    STEP(h.pick("Punch report\t\t\nE001\t2026-06-01 09:00\nE001\t2026-06-01 18:00\n" + QByteArray(300, 'x') +
                ("\t" + QByteArray(3500, 'y')).repeated(30) +
                "\nE002\t2026-06-01 09:05\nE002\t2026-06-01 18:10\n\"Total\"\t4\n"));
    QTRY_COMPARE(h.wizard->step(), 2);
    QCOMPARE(h.leftOutShown(), (QStringList{u"Line 1: Punch report→→ (above the data)"_s,
                                            u"Line 4: "_s + QString(59, u'x') + u"… (not a punch)"_s,
                                            u"Line 7: \"Total\"→4 (below the data)"_s}));

    // With the desktop's text at 1.5, on a phone's width.
    setTextScale(1.5);
    const auto normal = qScopeGuard([] { setTextScale(1.0); });
    Harness large;
    STEP(large.show(360, 900));
    STEP(large.pick("Punch report\nE001,01/06/2026 09:00\nE001,01/06/2026 18:00\nPrinted,06/15/2026 10:32\n"));
    QTRY_COMPARE(large.wizard->step(), 2);
    large.settle();
    finishMotion();
    large.settle();
    VUV_VERIFY_NOTHING_SPILLS(large.wizard);
    QCOMPARE(large.leftOutShown().size(), 2);
    for (const VuvLabel *line : large.wizard->findChildren<VuvLabel *>(u"leftOutLine"_s))
        QCOMPARE(line->shownLines().join(u' '), line->text());
    large.window->grab().save(u"png/mapping-left-out-360-text-1.5.png"_s);
}

// A file whose dates read two ways: the mapping step asks with one of the
// file's own dates read each way, and nothing is sent until the person
// answers; the answer reads a date-and-time column too, and the preview
// shows the year.
void tst_ImportWizard::datesAskedWhenTheFileCannotTell()
{
    Harness h;
    STEP(h.show());
    STEP(h.pick("Emp Code,Punch Time\nE001,01/06/2026 09:00\nE001,01/06/2026 18:00\nE002,02/06/2026 09:05\n"));
    QTRY_COMPARE(h.wizard->step(), 2);
    h.wizard->chooseRole(1, ColumnRole::punchDateTime);
    h.settle();
    QCOMPARE(textOf(h.wizard, u"dateQuestion"_s),
             u"The dates in this file read two ways. Which day is 01/06/2026? Nothing is sent until you choose."_s);
    auto *dayFirst = h.wizard->findChild<VuvButton *>(u"dayFirst"_s);
    auto *monthFirst = h.wizard->findChild<VuvButton *>(u"monthFirst"_s);
    QVERIFY(dayFirst && monthFirst);
    QCOMPARE(dayFirst->label(), u"1 June 2026 (day-first)"_s);
    QCOMPARE(monthFirst->label(), u"6 January 2026 (month-first)"_s);
    h.server.on("POST", kPunches, Reply::json(200, answer(true, 1, 0, 0, {})));
    QTest::keyClick(h.wizard->nextButton(), Qt::Key_Return);
    h.settle();
    QCOMPARE(h.wizard->step(), 2);
    QCOMPARE(h.wizard->errorText(), u"Choose which day 01/06/2026 is, then continue."_s);
    QVERIFY(h.posts().isEmpty());

    STEP(h.answerDates(u"monthFirst"_s));
    QCOMPARE(textOf(h.wizard, u"dateOrder"_s), u"Dates read month-first, as you chose."_s);
    QCOMPARE(textOf(h.wizard, u"dateQuestion"_s), u"Which day is 01/06/2026?"_s);
    QVERIFY(h.wizard->errorText().isEmpty());
    h.server.on(
        "POST", kPunches,
        Reply::json(200, answer(true, 0, 2, 0,
                                {punchRow(u"E001"_s, u"2026-01-06"_s, u"09:00"_s, u"18:00"_s, u"unmatched"_s),
                                 punchRow(u"E002"_s, u"2026-02-06"_s, u"09:05"_s, QJsonValue(), u"unmatched"_s)})));
    QTest::keyClick(h.wizard->nextButton(), Qt::Key_Return);
    QTRY_COMPARE(h.wizard->step(), 3);
    QCOMPARE(h.posts().last().json().toObject().value("rows").toArray(),
             (QJsonArray{
                 QJsonObject{{"id", "E001"}, {"date", "2026-01-06"}, {"inTime", "09:00"}, {"outTime", "18:00"}},
                 QJsonObject{{"id", "E002"}, {"date", "2026-02-06"}, {"inTime", "09:05"}, {"outTime", QJsonValue()}}}));
    const QStringList shown = labelsOf(h.wizard);
    QVERIFY2(shown.contains(u"6 Jan 2026"_s) && shown.contains(u"6 Feb 2026"_s), qPrintable(shown.join(u" | "_s)));
    // The day with its year fits its column, on a wide and a narrow window.
    for (const int width : {1280, 360}) {
        h.window->resize(width, 900);
        h.settle();
        finishMotion();
        h.settle();
        VUV_VERIFY_NOTHING_SPILLS(h.wizard);
        QDir().mkpath(u"png"_s);
        h.window->grab().save(u"png/preview-days-with-year-%1.png"_s.arg(width));
    }
    h.window->resize(1280, 900);
    h.settle();

    // Changed back to day-first: the same lines, on the days of June.
    h.wizard->back();
    h.settle();
    STEP(h.answerDates(u"dayFirst"_s));
    h.wizard->nextButton()->click();
    QTRY_COMPARE(h.posts().size(), 2);
    QCOMPARE(h.posts().last().json().toObject().value("rows").toArray().first().toObject().value("date"),
             QJsonValue(u"2026-06-01"_s));
    // The server holding the request is not the page having its answer: Back
    // is refused while the check runs.
    QTRY_COMPARE(h.wizard->step(), 3);

    // A short month-first export decides by its one line: nothing asked.
    h.wizard->back();
    h.wizard->back();
    QCOMPARE(h.wizard->step(), 1);
    STEP(h.pick("No.,Date/Time\n12,02/12/2024 08:00\n12,02/12/2024 17:00\n14,02/13/2024 09:00\n"));
    QTRY_COMPARE(h.wizard->step(), 2);
    h.settle();
    QCOMPARE(textOf(h.wizard, u"dateOrder"_s), u"Dates read month-first: 1 line reads only that way."_s);
    QCOMPARE(textOf(h.wizard, u"dateQuestion"_s), u"Which day is 02/12/2024?"_s);
    QVERIFY(h.leftOutShown().isEmpty());
}

// A title and a footer written like the punches, first cells a code and
// short capitals, stamped in the other order: listed, never sent, and the
// punches go out on their own days.
void tst_ImportWizard::titleAndFooterLikeThePunchesNeverSent()
{
    Harness h;
    STEP(h.show());
    STEP(h.pick("E001,06/30/2026 18:00:00\nE001,13/06/2026 09:00\nE001,13/06/2026 18:00\nE002,14/06/2026 09:05\n"
                "E002,14/06/2026 18:01\nPRINTED,06/15/2026 10:32:05\n"));
    QTRY_COMPARE(h.wizard->step(), 2);
    h.settle();
    QCOMPARE(h.leftOutShown(), (QStringList{u"Line 1: E001,06/30/2026 18:00:00 (above the data)"_s,
                                            u"Line 6: PRINTED,06/15/2026 10:32:05 (not a punch)"_s}));
    h.wizard->chooseRole(0, ColumnRole::employeeId);
    h.wizard->chooseRole(1, ColumnRole::punchDateTime);
    h.settle();
    QCOMPARE(textOf(h.wizard, u"dateOrder"_s), u"Dates read day-first: 4 lines read only that way."_s);
    h.server.on("POST", kPunches, Reply::json(200, answer(true, 1, 0, 0, {mixedRows().at(0)})));
    QTest::keyClick(h.wizard->nextButton(), Qt::Key_Return);
    QTRY_COMPARE(h.wizard->step(), 3);
    QCOMPARE(
        h.posts().first().json().toObject().value("rows").toArray(),
        (QJsonArray{QJsonObject{{"id", "E001"}, {"date", "2026-06-13"}, {"inTime", "09:00"}, {"outTime", "18:00"}},
                    QJsonObject{{"id", "E002"}, {"date", "2026-06-14"}, {"inTime", "09:05"}, {"outTime", "18:01"}}}));
}

// Two exports appended, the second with its columns in another order: each
// is read by its own header, and every punch goes out under its own ID and
// time; where the columns cannot be told apart (a name twice), the step says
// the file holds two exports, with how many lines each has, and nothing is
// sent.
void tst_ImportWizard::twoExportsOfOtherColumnsSaid_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QJsonArray>("sent");
    const auto record = [](const QString &id, const QString &date, const QString &in, const QJsonValue &out) {
        return QJsonObject{{"id", id}, {"date", date}, {"inTime", in}, {"outTime", out}};
    };
    QTest::newRow("ID and name swapped")
        << QByteArray("Emp Code,Employee,Punch Time\nE001,Asha,2026-06-01 09:00\nE001,Asha,2026-06-01 18:00\n"
                      "E002,Ravi,2026-06-01 09:05\nEmployee,Emp Code,Punch Time\nMeera,E003,2026-06-02 09:00\n"
                      "Meera,E003,2026-06-02 18:00\n")
        << QString()
        << QJsonArray{record(u"E001"_s, u"2026-06-01"_s, u"09:00"_s, u"18:00"_s),
                      record(u"E002"_s, u"2026-06-01"_s, u"09:05"_s, QJsonValue()),
                      record(u"E003"_s, u"2026-06-02"_s, u"09:00"_s, u"18:00"_s)};
    // Only the time column moved: the first export's punches are neither
    // dropped as titles nor read under the second's columns.
    QByteArray second;
    QJsonArray secondSent;
    for (int i = 2; i < 8; ++i) {
        second += "E00" + QByteArray::number(i) + ",Ravi,1,2026-06-02 09:0" + QByteArray::number(i) + '\n';
        secondSent.append(record(u"E00%1"_s.arg(i), u"2026-06-02"_s, u"09:0%1"_s.arg(i), QJsonValue()));
    }
    QJsonArray firstThenSecond{record(u"E001"_s, u"2026-06-01"_s, u"09:00"_s, u"18:00"_s)};
    for (const QJsonValue &r : secondSent)
        firstThenSecond.append(r);
    QTest::newRow("time column moved, the second export longer")
        << QByteArray("Emp Code,Employee,Punch Time,Device\nE001,Asha,2026-06-01 09:00,1\n"
                      "E001,Asha,2026-06-01 18:00,1\nEmp Code,Employee,Device,Punch Time\n") +
               second
        << QString() << firstThenSecond;
    QJsonArray secondThenFirst = secondSent;
    secondThenFirst.append(record(u"E001"_s, u"2026-06-01"_s, u"09:00"_s, QJsonValue()));
    QTest::newRow("time column moved, the first export longer")
        << QByteArray("Emp Code,Employee,Device,Punch Time\n") + second +
               "Emp Code,Employee,Punch Time,Device\nE001,Asha,2026-06-01 09:00,1\n"
        << QString() << secondThenFirst;
    QTest::newRow("a name twice")
        << QByteArray("Emp Code,Punch Time,Punch Time\nE001,2026-06-01 09:00,2026-06-01 18:00\n"
                      "Punch Time,Emp Code,Punch Time\n2026-06-02 09:00,E002,2026-06-02 18:00\n")
        << u"This file holds two exports with different columns: 1 line above line 3 and 1 line below it. Import "
           u"each on its own."_s
        << QJsonArray();
}

void tst_ImportWizard::twoExportsOfOtherColumnsSaid()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, said);
    QFETCH(QJsonArray, sent);
    Harness h;
    STEP(h.show());
    STEP(h.pick(file));
    QTRY_COMPARE(h.wizard->step(), 2);
    h.settle();
    if (said.isEmpty())
        QVERIFY(!h.wizard->findChild<VuvLabel *>(u"twoExports"_s));
    else
        QCOMPARE(textOf(h.wizard, u"twoExports"_s), said);
    h.server.on("POST", kPunches, Reply::json(200, answer(true, 1, 0, 0, {})));
    QTest::keyClick(h.wizard->nextButton(), Qt::Key_Return);
    h.settle();
    if (!said.isEmpty()) {
        QCOMPARE(h.wizard->step(), 2);
        QCOMPARE(h.wizard->errorText(), said);
        QVERIFY(h.posts().isEmpty());
        return;
    }
    QTRY_COMPARE(h.wizard->step(), 3);
    QCOMPARE(h.posts().size(), 1);
    QCOMPARE(h.posts().first().json().toObject().value("rows").toArray(), sent);
}

void tst_ImportWizard::datedTitleLinesLeftOut_data()
{
    QTest::addColumn<QByteArray>("above");
    QTest::newRow("report title with its dates") << QByteArray("Attendance report,01/12/2026,15/12/2026\n");
    QTest::newRow("generated stamp") << QByteArray("Generated,16/12/2026 10:32\n");
    QTest::newRow("from and to") << QByteArray("From,2026-12-01,To,2026-12-15\n");
    QTest::newRow("company, branch and period")
        << QByteArray("Brellcourt Infotech,Baner\nPeriod,01/12/2026 - 15/12/2026\n");
}

// Lines with dates above the header: every column is guessed from the real
// header, and the dry run sends the data rows and nothing else.
void tst_ImportWizard::datedTitleLinesLeftOut()
{
    QFETCH(QByteArray, above);
    Harness h;
    STEP(h.show());
    STEP(h.pick(above + "ID,Date,In,Out\nE001,01/12/2026,09:01,18:05\nE002,01/12/2026,09:30,\n"));
    QTRY_COMPARE(h.wizard->step(), 2);
    QCOMPARE(h.guessed(), u"We guessed 4 of 4 columns"_s);
    STEP(h.answerDates(u"dayFirst"_s));
    h.server.on("POST", kPunches, Reply::json(200, answer(true, 2, 0, 0, {})));
    h.wizard->nextButton()->click();
    QTRY_COMPARE(h.wizard->step(), 3);
    QCOMPARE(h.posts().size(), 1);
    QCOMPARE(h.posts().first().json().toObject().value("rows").toArray(),
             (QJsonArray{
                 QJsonObject{{"id", "E001"}, {"date", "2026-12-01"}, {"inTime", "09:01"}, {"outTime", "18:05"}},
                 QJsonObject{{"id", "E002"}, {"date", "2026-12-01"}, {"inTime", "09:30"}, {"outTime", QJsonValue()}},
             }));
}

void tst_ImportWizard::importLimitsGrowWithRows()
{
    using namespace std::chrono_literals;
    const CallLimits none = punchImportLimits(0);
    QCOMPARE(none.responseStart, kResponseStartLimit);
    QCOMPARE(none.answer, kAnswerSizeLimit);
    const CallLimits million = punchImportLimits(1'000'000);
    QCOMPARE(million.responseStart, kResponseStartLimit + 100s);
    QCOMPARE(million.call, kCallLimit + 100s);
    QCOMPARE(million.answer, kAnswerSizeLimit + 256'000'000);
    QCOMPARE(punchImportLimits(100'000'000).answer, kPunchImportMaxAnswer);

    // A server that thinks longer than the client's usual silence: a small
    // import gives up, a large one waits for it.
    TestServer server;
    vuv::HttpClient http;
    const ApiClient api(server.url(), u"tok"_s, &http, 300ms);
    Reply slow = Reply::json(200, answer(true, 0, 0, 0, {}));
    slow.delayMs = 1500;
    server.on("POST", kPunches, slow);
    const QJsonObject row{{"id", "BC001"}, {"date", "2024-01-05"}, {"inTime", "09:00"}, {"outTime", QJsonValue()}};
    QVERIFY_THROWS_EXCEPTION(NetworkError, await(api.importPunches({row}, true)));
    QJsonArray many;
    for (int i = 0; i < 100'000; ++i)
        many.append(row);
    QCOMPARE(await(api.importPunches(many, true), 60000).read, 0);
}

void tst_ImportWizard::headerlessLogImportsEveryPunch()
{
    Harness h;
    STEP(h.show());
    // A byte that is not UTF-8 is read as Windows-1252, never refused.
    STEP(h.pick("101\t2024-01-05 09:01:00\n101\t2024-01-05 18:02:00\n102\t2024-01-05 09:15:00 \xff\n", u"log.txt"_s));
    QTRY_COMPARE(h.wizard->step(), 2);
    QCOMPARE(h.wizard->dataRows().size(), 3);
    const QStringList shown = labelsOf(h.wizard);
    QVERIFY(shown.contains(u"(column 1)"_s));
    QVERIFY(shown.contains(u"(column 2)"_s));
    QCOMPARE(h.guessed(), u"We guessed 0 of 2 columns"_s);
    h.wizard->chooseRole(0, ColumnRole::employeeId);
    h.wizard->chooseRole(1, ColumnRole::punchDateTime);
    // Set by hand, not guessed.
    QCOMPARE(h.guessed(), u"You set 2 of 2 columns"_s);

    QJsonArray rows{
        punchRow(u"101"_s, u"2024-01-05"_s, u"09:01"_s, u"18:02"_s, u"matched"_s, person(u"e1"_s, u"Asha Kulkarni"_s)),
        punchRow(u"102"_s, u"2024-01-05"_s, u"09:15"_s, QJsonValue(), u"unmatched"_s)};
    h.server.on("POST", kPunches, Reply::json(200, answer(true, 1, 1, 0, rows)));
    h.wizard->nextButton()->click();
    QTRY_COMPARE(h.wizard->step(), 3);
    QCOMPARE(h.wizard->nextButton()->label(), u"Import 1 row"_s);

    // "Back" keeps the roles; "Continue" asks again with them.
    h.wizard->backButton()->click();
    QCOMPARE(h.wizard->step(), 2);
    QCOMPARE(h.wizard->roles(), (QList<ColumnRole>{ColumnRole::employeeId, ColumnRole::punchDateTime}));
    h.wizard->nextButton()->click();
    QTRY_COMPARE(h.wizard->step(), 3);

    int dashboardLoads = 0;
    QObject watcher;
    h.container->watch(&watcher, hrDashboardProvider, [&](const AsyncValue<DashboardSummary> &v) {
        if (!v.isLoading())
            ++dashboardLoads;
    });
    QTRY_COMPARE(dashboardLoads, 1);
    h.server.on("POST", kPunches, Reply::json(200, answer(false, 1, 1, 0, rows)));
    h.wizard->nextButton()->click();
    QTRY_COMPARE(h.wizard->step(), 4);
    QTRY_COMPARE(dashboardLoads, 2);

    const QList<RecordedRequest> posts = h.posts();
    QCOMPARE(posts.size(), 3);
    QJsonObject dry = posts.at(1).json().toObject();
    QJsonObject real = posts.at(2).json().toObject();
    QCOMPARE(dry.value("dryRun"), QJsonValue(true));
    QCOMPARE(real.value("dryRun"), QJsonValue(false));
    QCOMPARE(dry.value("rows").toArray().size(), 2); // two IDs, one day each: the three punches
    dry.remove(u"dryRun"_s);
    real.remove(u"dryRun"_s);
    QCOMPARE(real, dry);
    QCOMPARE(dry.value("rows").toArray().at(0).toObject(),
             (QJsonObject{{"id", "101"}, {"date", "2024-01-05"}, {"inTime", "09:01"}, {"outTime", "18:02"}}));

    QCOMPARE(textOf(h.wizard, u"resultTitle"_s), u"1 punch imported"_s);
    QCOMPARE(h.wizard->resultSentence(), u"In and out times for 5 Jan are filled in Daily attendance. 1 row was "
                                         "skipped because their IDs or dates don't match."_s);
    // The sentence is longer than its 520 px line: it wraps, whole.
    auto *sentence = h.wizard->findChild<VuvLabel *>(u"resultSentence"_s);
    QVERIFY(sentence);
    QTRY_VERIFY(sentence->isVisible() && sentence->width() > 0);
    QVERIFY(sentence->width() <= 520);
    QVERIFY(sentence->heightForWidth(sentence->width()) > sentence->heightForWidth(QWIDGETSIZE_MAX));
    QTRY_VERIFY(sentence->height() >= sentence->heightForWidth(sentence->width()));
    QVERIFY(h.wizard->downloadButton());
    h.dialogs.choose(h.dir.filePath(u"skipped.csv"_s));
    h.wizard->downloadButton()->click();
    QTRY_COMPARE(h.lastToast(), u"Saved skipped_rows.csv"_s);
    QCOMPARE(h.dialogs.calls.last().suggestedName, u"skipped_rows.csv"_s);
    QFile saved(h.dir.filePath(u"skipped.csv"_s));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), QByteArray("id,date,in,out,reason\n102,2024-01-05,09:15,,unmatched"));

    QList<QString> went;
    h.wizard->setNavigation({.go = [&](const QString &to) { went.append(to); }});
    h.wizard->attendanceButton()->click();
    QCOMPARE(went, QList<QString>{u"/hr/attendance"_s});
    h.wizard->anotherButton()->click();
    QCOMPARE(h.wizard->step(), 1);
    QCOMPARE(h.wizard->fileName(), QString());
    QVERIFY(!h.wizard->importResult() && !h.wizard->dryRunResult());
}

void tst_ImportWizard::handChosenIgnoreCountsButStaysWarm()
{
    Harness h;
    STEP(h.show());
    STEP(h.pick("Emp Code,Remarks,Date\nBC001,late,05/01/2024\n"));
    QTRY_COMPARE(h.wizard->step(), 2);
    QCOMPARE(h.guessed(), u"We guessed 2 of 3 columns"_s);
    QCOMPARE(h.wizard->roles().at(1), ColumnRole::ignore);
    QCOMPARE(h.wizard->roleSelects().at(0)->property("highlighted").toBool(), true);
    QCOMPARE(h.wizard->roleSelects().at(1)->property("highlighted").toBool(), false);
    h.wizard->chooseRole(1, ColumnRole::ignore);
    QCOMPARE(h.guessed(), u"We guessed 2 and you set 1 of 3 columns"_s);
    QVERIFY(h.wizard->isSettled(1));
    QCOMPARE(h.wizard->roleSelects().at(1)->property("highlighted").toBool(), false);
    h.wizard->chooseRole(1, ColumnRole::outTime);
    QCOMPARE(h.wizard->roleSelects().at(1)->property("highlighted").toBool(), true);
}

void tst_ImportWizard::wideFileMappedInBatches()
{
    // 256 columns, a row of widgets each: a screenful is laid out at once and
    // the rest on later turns of the event loop, which the window keeps
    // turning meanwhile. Choosing a role starts the page anew; what was
    // queued for the old one adds nothing to the new.
    QByteArray header = "ID,Date,In,Out";
    QByteArray row = "BC001,05/01/2024,09:00,18:00";
    for (int c = 5; c <= kPunchFileMaxColumns; ++c) {
        header += ",Field " + QByteArray::number(c);
        row += ',';
    }
    Harness h;
    STEP(h.show());
    STEP(h.pick(header + '\n' + row + '\n'));
    QTRY_COMPARE(h.wizard->step(), 2);
    QCOMPARE(h.guessed(), u"We guessed 4 of 256 columns"_s);
    const qsizetype first = h.wizard->roleSelects().size();
    QVERIFY2(first >= 12 && first < 256, QByteArray::number(first));
    QTRY_COMPARE(h.wizard->roleSelects().size(), 256);

    h.wizard->chooseRole(255, ColumnRole::inTime);
    QVERIFY(!h.wizard->roleSelects().isEmpty() && h.wizard->roleSelects().size() < 256);
    QTRY_COMPARE(h.wizard->roleSelects().size(), 256);
    h.settle();
    QCOMPARE(h.wizard->roleSelects().size(), 256);
    qsizetype selectsShown = 0;
    for (QWidget *w : h.wizard->findChildren<QWidget *>())
        selectsShown += w->accessibleName().startsWith(u"Maps to for ") ? 1 : 0;
    QCOMPARE(selectsShown, 256);
    QCOMPARE(h.wizard->roleSelects().at(255)->property("highlighted").toBool(), true);
    QCOMPARE(h.wizard->roleSelects().at(254)->property("highlighted").toBool(), false);
}

void tst_ImportWizard::mappingMessagesInOrder()
{
    Harness h;
    STEP(h.show());
    STEP(h.pick("A,B,C\nBC001,05/01/2024,09:00\n"));
    QTRY_COMPARE(h.wizard->step(), 2);
    const QList<QPair<ColumnRole, QString>> steps{
        {ColumnRole::employeeId, u"Choose which column is the employee ID."_s},
        {ColumnRole::dateDmy, u"Choose which column holds the date."_s},
        {ColumnRole::inTime, u"Choose the in / out time columns."_s}};
    for (int i = 0; i < steps.size(); ++i) {
        h.wizard->nextButton()->click();
        QTRY_COMPARE(h.wizard->errorText(), steps.at(i).second);
        QCOMPARE(h.wizard->step(), 2);
        h.wizard->chooseRole(i, steps.at(i).first);
        QCOMPARE(h.wizard->errorText(), QString());
    }
    QVERIFY(h.posts().isEmpty());
}

void tst_ImportWizard::previewRows_data()
{
    QTest::addColumn<int>("count");
    // The rows read and matched, as the answer counts them.
    QTest::addColumn<qint64>("read");
    QTest::addColumn<QString>("more");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("figure");
    QTest::newRow("50") << 50 << qint64(50) << QString() << u"Import 50 rows"_s << u"50"_s;
    QTest::newRow("51") << 51 << qint64(51) << u"Showing the first 50 of 51 rows."_s << u"Import 51 rows"_s << u"51"_s;
    // A year of a large device: every count carries its thousands.
    QTest::newRow("a million") << 51 << qint64(1234567) << u"Showing the first 50 of 1,234,567 rows."_s
                               << u"Import 1,234,567 rows"_s << u"1,234,567"_s;
}

void tst_ImportWizard::previewRows()
{
    QFETCH(int, count);
    QFETCH(qint64, read);
    QFETCH(QString, more);
    QFETCH(QString, button);
    QFETCH(QString, figure);
    Harness h;
    STEP(h.show());
    QJsonArray rows;
    for (int i = 0; i < count; ++i)
        rows.append(punchRow(QString::number(i), u"2024-01-05"_s, u"09:00"_s, QJsonValue(), u"matched"_s,
                             person(u"e1"_s, u"Asha"_s)));
    STEP(h.toPreview(answer(true, read, 0, 0, rows, read)));
    // The rows past a screenful come a batch per turn of the event loop.
    QTRY_COMPARE(h.wizard->previewRowCount(), 50);
    auto *line = h.wizard->findChild<VuvLabel *>(u"moreRows"_s);
    QCOMPARE(line ? line->text() : QString(), more);
    QCOMPARE(h.wizard->nextButton()->label(), button);
    QVERIFY2(labelsOf(h.wizard).count(figure) == 2, qPrintable(labelsOf(h.wizard).join(u" | "_s)));
}

void tst_ImportWizard::skippedRowsSayWhy_data()
{
    QTest::addColumn<QJsonArray>("rows");
    QTest::addColumn<Reply>("directory");
    // The reasons under the rows, in their order, and the caption of the
    // count of rows not taken.
    QTest::addColumn<QStringList>("reasons");
    QTest::addColumn<QString>("caption");
    const QJsonObject ravi = person(u"e9"_s, u"Ravi Kumar"_s);
    QJsonArray joiners;
    for (int day = 1; day <= 3; ++day)
        joiners.append(punchRow(u"108"_s, u"2026-06-0%1"_s.arg(day), u"09:00"_s, u"18:00"_s, u"invalid"_s, ravi));
    const auto directory = [](const QJsonObject &raviRecord) {
        return Reply::json(200, QJsonObject{{"employees", QJsonArray{QJsonObject{{"id", "e1"},
                                                                                 {"code", "E001"},
                                                                                 {"name", "Asha Kulkarni"},
                                                                                 {"biometricId", "101"}},
                                                                     raviRecord}}});
    };
    QJsonObject left{{"id", "e9"},
                     {"code", "E009"},
                     {"name", "Ravi Kumar"},
                     {"active", false},
                     {"leavingDate", "2026-05-31"},
                     {"biometricId", "108"}};
    const QString leftReason = u"Left on 31 May 2026; ID 108 is still theirs"_s;
    // A joiner given a leaver's device number: the joiner's punches come
    // back refused as the leaver's.
    QTest::newRow("a leaver's ID given to a joiner") << joiners << directory(left) << QStringList(3, leftReason)
                                                     << u"unmatched · 3 under the ID of Ravi Kumar, who has left"_s;
    QJsonObject joined{{"id", "e9"}, {"code", "E009"}, {"name", "Ravi Kumar"}, {"joiningDate", "2026-06-10"}};
    QTest::newRow("punches before the employee joined")
        << joiners << directory(joined) << QStringList(3, u"Joined on 10 Jun 2026, after this day"_s)
        << u"unmatched · 3 not taken for their employee"_s;
    QTest::newRow("the directory cannot be read")
        << joiners << Reply::json(500, QJsonObject{{"error", "Down"}})
        << QStringList(3, u"Not taken for this employee"_s) << u"unmatched · 3 not taken for their employee"_s;
    // An ID that matches no one is said as such, whatever its date.
    QTest::newRow("an unknown ID with a bad date")
        << QJsonArray{punchRow(u"E-78"_s, u"31/31/2026"_s, u"09:02"_s, QJsonValue(), u"unmatched"_s)}
        << Reply::json(500, QJsonObject{{"error", "Down"}}) << QStringList() << u"unmatched · unknown IDs"_s;
    QJsonArray mixed{
        punchRow(u"E-77"_s, u"2026-06-01"_s, u"09:02"_s, QJsonValue(), u"unmatched"_s),
        joiners.at(0),
        punchRow(u"E002"_s, u"2026-13-01"_s, u"09:02"_s, QJsonValue(), u"invalid"_s),
        punchRow(u"E003"_s, QJsonValue(), u"09:02"_s, QJsonValue(), u"invalid"_s),
        punchRow(u"E004"_s, u"2026-06-01"_s, QJsonValue(), QJsonValue(), u"invalid"_s),
        joiners.at(1),
        punchRow(u"BC004"_s, u"2026-06-01"_s, u"09:10"_s, u"18:00"_s, u"locked"_s, person(u"e4"_s, u"Vikram"_s)),
    };
    QTest::newRow("each kind counted")
        << mixed << directory(left)
        << QStringList{leftReason, u"Bad date: 2026-13-01 can't be read"_s, u"Bad date: the row has none"_s,
                       u"No time could be read"_s, leftReason}
        << u"unmatched · 1 unknown ID, 2 under the ID of Ravi Kumar, who has left, 2 bad dates, 1 row without a "
           u"time"_s;
}

// A row the server would not take says why, and the count of such rows says
// what they are: a leaver's ID given to a joiner is named as such.
void tst_ImportWizard::skippedRowsSayWhy()
{
    QFETCH(QJsonArray, rows);
    QFETCH(Reply, directory);
    QFETCH(QStringList, reasons);
    QFETCH(QString, caption);
    Harness h;
    STEP(h.show());
    h.server.on("GET", "/api/employees", directory);
    STEP(h.toPreview(answer(true, 0, 1, rows.size() - 1, rows)));
    QTRY_COMPARE(h.wizard->previewRowCount(), int(rows.size()));
    QStringList shown;
    for (const VuvLabel *reason : h.wizard->findChildren<VuvLabel *>(u"rowReason"_s))
        shown.append(reason->text());
    QCOMPARE(shown, reasons);
    QVERIFY2(labelsOf(h.wizard).contains(caption), qPrintable(labelsOf(h.wizard).join(u" | "_s)));
    // The rows refused for an employee read the directory once, for all of
    // them; no other row reads it.
    const bool refused = std::any_of(rows.begin(), rows.end(), [](const QJsonValue &row) {
        return row[u"employee"_s].isObject() && row[u"status"_s] == u"invalid"_s;
    });
    QCOMPARE(h.server.requestCount("GET", u"/api/employees"_s), refused ? 1 : 0);
    // Nothing matched: nothing can be imported.
    QVERIFY(!h.wizard->nextButton()->isEnabled());
    // The reasons wrap under their names at every width, cutting nothing.
    for (const int width : {360, 1280}) {
        h.window->resize(width, 900);
        h.settle();
        finishMotion();
        h.settle();
        VUV_VERIFY_NOTHING_SPILLS(h.wizard);
        QDir().mkpath(u"png"_s);
        h.window->grab().save(u"png/preview-reasons-%1-%2.png"_s.arg(width).arg(
            QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-')));
    }
}

void tst_ImportWizard::nothingMatchedCannotImport()
{
    Harness h;
    STEP(h.show());
    STEP(h.toPreview(answer(true, 0, 2, 0,
                            {punchRow(u"BC001"_s, u"2024-01-05"_s, u"09:01"_s, u"18:05"_s, u"unmatched"_s),
                             punchRow(u"E-77"_s, u"2024-01-06"_s, u"09:02"_s, QJsonValue(), u"unmatched"_s)})));
    QCOMPARE(h.wizard->nextButton()->label(), u"Import 0 rows"_s);
    QVERIFY(!h.wizard->nextButton()->isEnabled());
    h.wizard->next();
    h.settle();
    QCOMPARE(h.posts().size(), 1);
    QVERIFY(h.wizard->backButton()->isEnabled());
}

// Driven by keyboard, every step and rebuild leaves the focus on a control
// of the wizard that is shown: the file chosen, a "Maps to" pick (the same
// select again), Continue and Import (the button that goes on).
void tst_ImportWizard::stepsKeepTheFocus()
{
    Harness h;
    STEP(h.show());
    h.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(h.window.get()));
    const auto focusShown = [&h] {
        QWidget *focus = QApplication::focusWidget();
        return focus && h.wizard->isAncestorOf(focus) && focus->isVisible();
    };
    QFile f(h.dir.filePath(u"punches.csv"_s));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("Emp Code,Date,In Time,Out Time\nBC001,13/01/2024,09:01,18:05\nE-77,14/01/2024,09:02,\n");
    f.close();
    h.dialogs.choose(f.fileName());
    h.wizard->uploadZone()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(h.wizard->uploadZone(), Qt::Key_Return);
    QTRY_COMPARE(h.wizard->step(), 2);
    h.settle();
    QVERIFY(focusShown());
    QCOMPARE(QApplication::focusWidget(), h.wizard->roleSelects().first());

    // A pick from the second column's menu: the rebuilt step's second select.
    Pressable *select = h.wizard->roleSelects().at(1);
    select->setFocus(Qt::TabFocusReason);
    QTest::keyClick(select, Qt::Key_Return);
    QPointer<PopupMenu> menu;
    QTRY_VERIFY((menu = h.window->findChild<PopupMenu *>()) && menu->isVisible());
    menu->setHighlighted(int(ColumnRole::ignore));
    QTest::keyClick(menu, Qt::Key_Return);
    h.window->activateWindow(); // the window system's part when a pop-up closes
    QVERIFY(QTest::qWaitForWindowActive(h.window.get()));
    h.settle();
    QVERIFY(h.wizard->roleSelects().at(1) != select);
    QCOMPARE(QApplication::focusWidget(), h.wizard->roleSelects().at(1));
    h.wizard->chooseRole(1, ColumnRole::dateDmy);
    h.settle();

    h.server.on("POST", kPunches, Reply::json(200, answer(true, 1, 1, 0, mixedRows())));
    h.wizard->nextButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(h.wizard->nextButton(), Qt::Key_Return);
    QTRY_COMPARE(h.wizard->step(), 3);
    h.settle();
    QVERIFY(focusShown());
    QCOMPARE(QApplication::focusWidget(), h.wizard->nextButton());

    h.server.on("POST", kPunches, Reply::json(200, answer(false, 1, 1, 0, mixedRows())));
    h.stage.clock.advance(QApplication::doubleClickInterval() + 50); // a second Return, not a double press
    QTest::keyClick(h.wizard->nextButton(), Qt::Key_Return);
    QTRY_COMPARE(h.wizard->step(), 4);
    h.settle();
    QVERIFY(focusShown());
    QCOMPARE(h.posts().size(), 2);
}

void tst_ImportWizard::failedImportKeepsPreview()
{
    Harness h;
    STEP(h.show());
    STEP(h.toPreview(answer(true, 1, 1, 1, mixedRows())));
    const QStringList shown = labelsOf(h.wizard);
    QVERIFY(shown.contains(u"Rohan Mehta"_s));    // no_out keeps its name
    QVERIFY(shown.contains(u"Unreadable row"_s)); // invalid
    QVERIFY(shown.contains(u"Unknown ID"_s));     // unmatched
    QVERIFY(shown.contains(u"unmatched · 1 unknown ID, 1 bad date"_s));
    QVERIFY(shown.contains(u"Bad date: 05/13/24 can't be read"_s));
    // A refusal that leaves nothing in doubt (a conflict or a lost answer reads
    // the preview again: importInDoubtReadsAgain; a gateway's 502, 503 or 504
    // is a lost answer).
    h.server.on("POST", kPunches, delayed(Reply::json(423, QJsonObject{{"error", "Payroll is being finalised"}}), 150));
    h.wizard->nextButton()->click();
    QTRY_VERIFY(h.wizard->isBusy());
    QVERIFY(!h.wizard->backButton()->isEnabled());
    QTRY_COMPARE(h.wizard->errorText(), u"Payroll is being finalised"_s);
    QCOMPARE(h.wizard->step(), 3);
    QVERIFY(h.wizard->backButton()->isEnabled());
    h.server.on("POST", kPunches, Reply::json(200, answer(false, 1, 1, 1, mixedRows())));
    h.wizard->nextButton()->click();
    QTRY_COMPARE(h.wizard->step(), 4);
    const QList<RecordedRequest> posts = h.posts();
    QCOMPARE(posts.size(), 3);
    QCOMPARE(posts.at(1).json().toObject().value("rows"), posts.at(0).json().toObject().value("rows"));
    QCOMPARE(posts.at(2).json().toObject().value("rows"), posts.at(0).json().toObject().value("rows"));
    QCOMPARE(h.wizard->resultSentence(),
             u"In and out times for 5–6 Jan are filled in Daily attendance. 2 rows were skipped because their IDs or "
             "dates don't match."_s);
}

void tst_ImportWizard::resultWithoutSkippedRows()
{
    Harness h;
    STEP(h.show());
    const QJsonArray rows{mixedRows().at(0)};
    STEP(h.toPreview(answer(true, 1, 0, 0, rows)));
    h.server.on("POST", kPunches, Reply::json(200, answer(false, 1, 0, 0, rows)));
    h.wizard->nextButton()->click();
    QTRY_COMPARE(h.wizard->step(), 4);
    QVERIFY(!h.wizard->downloadButton());
    QVERIFY(!h.wizard->resultSentence().contains(u"skipped"_s));
}

void tst_ImportWizard::runEndsWithThePage_data()
{
    QTest::addColumn<QString>("stage");
    QTest::newRow("dry run, body being written") << u"writing"_s;
    QTest::newRow("dry run, answer awaited") << u"awaited"_s;
    QTest::newRow("dry run, answer arriving") << u"arriving"_s;
    QTest::newRow("import, answer awaited") << u"import"_s;
}

// The page that goes (its tab left, the console left on signing out) takes
// its run with it: the transfer ends at once, nothing more reaches the
// server, and the file's table, the body and the answer read so far are let
// go, where the run used to go on reading for minutes holding them all.
void tst_ImportWizard::runEndsWithThePage()
{
    QFETCH(QString, stage);
    Harness h;
    STEP(h.show());
    // What holds the client while the run goes on: the page's run keeps a
    // copy of it, with the table, the body and the reader.
    const std::shared_ptr<const ApiClient> api = h.container->read(apiProvider);
    const long idle = api.use_count();
    if (stage == u"import") {
        STEP(h.toPreview(answer(true, 2, 0, 0, {mixedRows().at(0)})));
        h.server.on("POST", kPunches, delayed(Reply::json(200, answer(false, 2, 0, 0, {})), 60000));
    } else {
        STEP(h.pick("Emp Code,Date,In Time\nBC001,13/01/2024,09:01\nBC002,13/01/2024,09:05\n"));
        QTRY_COMPARE(h.wizard->step(), 2);
        Reply reply = delayed(Reply::json(200, answer(true, 2, 0, 0, {})), 60000);
        if (stage == u"arriving") {
            // Steady and without end, far below the answer's size limit.
            reply = Reply::raw(200, "application/json", R"({"dryRun":true,"rows":[)");
            reply.endless = true;
            reply.chunkBytes = 16 * 1024;
            reply.chunkDelayMs = 20;
        }
        h.server.on("POST", kPunches, reply);
    }
    const int postsBefore = int(h.posts().size());
    h.wizard->nextButton()->click();
    QVERIFY(h.wizard->isBusy());
    if (stage == u"arriving")
        QTRY_VERIFY_WITH_TIMEOUT(h.server.bodyBytesSent() > 64 * 1024, 30000);
    else if (stage != u"writing")
        QTRY_COMPARE_WITH_TIMEOUT(h.posts().size(), postsBefore + 1, 30000);
    QVERIFY(api.use_count() > idle);
    const int closedBefore = h.server.closedConnections();

    delete h.wizard.data();

    if (stage == u"import") {
        // The import went out whole: whether the server applied it is the
        // session's to check, not the page's, so that check still holds the
        // client; it lets go when the session's checks end (sign-out).
        QTRY_VERIFY_WITH_TIMEOUT(h.server.closedConnections() > closedBefore, 5000);
        h.container->read(writeLedgerProvider)->endAll();
    }
    QTRY_COMPARE_WITH_TIMEOUT(api.use_count(), idle, 5000);
    if (stage == u"writing")
        QCOMPARE(h.posts().size(), postsBefore);
    else
        QTRY_VERIFY_WITH_TIMEOUT(h.server.closedConnections() > closedBefore, 5000);
    h.settle();
    QCOMPARE(h.lastToast(), QString());
}

// The mapping step's summary keeps the file and the guess at both ends of one
// line while they fit and puts them on two lines when not, cutting neither.
void tst_ImportWizard::summaryStripWraps()
{
    Harness h;
    STEP(h.show(1280, 900));
    STEP(h.pick("Emp Code,Punch Time,Remarks\nBC001,05/01/2024 09:01,late\n", u"december_biometric_export.csv"_s));
    QTRY_COMPARE(h.wizard->step(), 2);
    h.settle();
    auto *guess = h.wizard->findChild<VuvLabel *>(u"guessed"_s);
    auto *file = h.wizard->findChild<QWidget *>(u"file"_s);
    QVERIFY(guess && file);
    QWidget *strip = guess->parentWidget();
    QCOMPARE(file->parentWidget(), strip);
    const auto check = [&](bool twoLines) {
        QCOMPARE(guess->shownText(), guess->text());
        for (const VuvLabel *label : file->findChildren<VuvLabel *>())
            QVERIFY2(label->shownText() == label->text(), qPrintable(u"%1 at %2: %3 of %4 px"_s.arg(label->shownText())
                                                                         .arg(h.window->width())
                                                                         .arg(label->width())
                                                                         .arg(label->sizeHint().width())));
        QVERIFY(strip->rect().contains(guess->geometry()));
        QVERIFY(strip->rect().contains(file->geometry()));
        for (const QWidget *part : file->findChildren<QWidget *>())
            QVERIFY(file->rect().contains(part->geometry()) || !part->isVisible() || part->parentWidget() != file);
        QCOMPARE(guess->geometry().top() >= file->geometry().bottom(), twoLines);
        if (!twoLines)
            QVERIFY(guess->geometry().right() > strip->width() - 20); // at the far end
    };
    check(false);
    h.window->resize(420, 900);
    h.settle();
    check(true);
}

// Whatever the width, every column's select is in reach without a sideways
// scroll: beside its column where the table has room, under its name and
// sample where it has not.
void tst_ImportWizard::mappingSelectsInReach_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("stacked");
    for (const bool dark : {false, true}) {
        const char *mode = dark ? "dark" : "light";
        QTest::addRow("360 %s", mode) << 360 << dark << true;
        QTest::addRow("400 %s", mode) << 400 << dark << true;
        QTest::addRow("800 %s", mode) << 800 << dark << false;
    }
    QTest::addRow("1280 light") << 1280 << false << false;
}

void tst_ImportWizard::mappingSelectsInReach()
{
    QFETCH(int, width);
    QFETCH(bool, dark);
    QFETCH(bool, stacked);
    theme().setAppearance(dark ? Appearance::dark : Appearance::light);
    const auto light = qScopeGuard([] { theme().setAppearance(Appearance::light); });
    Harness h;
    STEP(h.show(1280, 820));
    STEP(h.pick("Employee Code,Employee Name,Punch Date,First In,Last Out,Remarks\n"
                "BC001,Venkatesh Ramakrishnan,05/01/2024,09:01,18:05,late by ten minutes\n"));
    QTRY_COMPARE(h.wizard->step(), 2);
    // Opened wide and then narrowed, as a window is.
    h.window->resize(width, 820);
    h.settle();
    finishMotion();
    h.settle();
    const QRect window = h.window->rect();
    for (const QScrollArea *area : h.wizard->findChildren<QScrollArea *>())
        QVERIFY2(!area->isVisible() || area->horizontalScrollBar()->maximum() == 0,
                 qPrintable(u"scrolls sideways by %1 px"_s.arg(area->horizontalScrollBar()->maximum())));
    const QList<Pressable *> selects = h.wizard->roleSelects();
    QCOMPARE(selects.size(), 6);
    int previousBottom = -1;
    for (const Pressable *select : selects) {
        const QRect at(select->mapTo(h.window.get(), QPoint(0, 0)), select->size());
        QVERIFY2(select->isVisible() && window.contains(at) && select->width() >= select->minimumSizeHint().width(),
                 qPrintable(u"select at %1,%2 %3×%4 in a window %5 wide"_s.arg(at.x())
                                .arg(at.y())
                                .arg(at.width())
                                .arg(at.height())
                                .arg(width)));
        // Its column's name stands beside it, or above it when stacked.
        QWidget *row = select->parentWidget();
        const auto labels = row->findChildren<VuvLabel *>(Qt::FindDirectChildrenOnly);
        QCOMPARE(labels.size(), 2);
        for (const VuvLabel *label : labels) {
            QVERIFY(label->isVisible() && row->rect().contains(label->geometry()));
            QCOMPARE(label->geometry().bottom() < select->geometry().top(), stacked);
        }
        for (const VuvLabel *label : labels)
            QCOMPARE(label->shownText(), label->text());
        QVERIFY(at.top() > previousBottom);
        previousBottom = at.bottom();
    }
    const QString name = u"mapping-%1-%2.png"_s.arg(width).arg(dark ? u"dark"_s : u"light"_s);
    QDir().mkpath(u"png"_s);
    h.window->grab().save(u"png/"_s + name);
}

// The first step at 1280 in both themes and at 400, and the mapping step in
// light, against references; the other steps and states get facts.
void tst_ImportWizard::render()
{
    const auto light = qScopeGuard([] { theme().setAppearance(Appearance::light); });
    for (const bool dark : {false, true}) {
        const QString mode = dark ? u"dark"_s : u"light"_s;
        theme().setAppearance(dark ? Appearance::dark : Appearance::light);
        Harness h;
        STEP(h.show(1280, 820));
        finishMotion();
        h.settle();
        VUV_EXPECT_PICTURE(u"upload-1280-"_s + mode, *h.window);
        VUV_VERIFY_NOTHING_SPILLS(h.wizard);
        {
            // The later steps' circles and connectors stand off the card in both themes.
            QWidget *stepper = h.wizard->stepper();
            const QImage steps = stepper->grab().toImage();
            const int segment = stepper->width() / 4;
            for (const QPoint at : {QPoint(2 * segment + 4, 14), QPoint(3 * segment - 14, 14)}) {
                const QColor seen = steps.pixelColor(at * steps.devicePixelRatio());
                QVERIFY2(!showsAt(steps, at, theme().cardColor(), 8),
                         qPrintable(u"%1 at (%2, %3) on the card's %4"_s.arg(seen.name())
                                        .arg(at.x())
                                        .arg(at.y())
                                        .arg(theme().cardColor().name())));
            }
        }
        // Hovered, the drop zone takes another tone.
        QWidget *zone = h.wizard->uploadZone();
        const QImage still = zone->grab().toImage();
        qobject_cast<Pressable *>(zone)->showState(true, false, false);
        finishMotion();
        h.settle();
        QVERIFY(differingShare(still, zone->grab().toImage(), 4) > 0.2);
        STEP(h.pick("Daily punch report,,,\nEmp Code,Punch Time,Remarks,\nBC001,05/01/2024 09:01,late,x\n"));
        // Caught while the file is read on its thread: the name and how far.
        QVERIFY(h.wizard->isReading());
        for (int i = 0; i < 4; ++i)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        VUV_VERIFY_NOTHING_SPILLS(h.wizard);
        QTRY_COMPARE(h.wizard->step(), 2);
        h.settle();
        finishMotion();
        h.settle();
        if (!dark)
            VUV_EXPECT_PICTURE(u"mapping-1280-light"_s, *h.window);
        VUV_VERIFY_NOTHING_SPILLS(h.wizard);
        STEP(h.answerDates(u"dayFirst"_s));
        h.server.on("POST", kPunches, Reply::json(200, answer(true, 1, 1, 1, mixedRows())));
        h.wizard->nextButton()->click();
        QTRY_COMPARE(h.wizard->step(), 3);
        h.settle();
        VUV_VERIFY_NOTHING_SPILLS(h.wizard);
        h.window->resize(600, 820);
        h.settle();
        auto *scroll = h.wizard->findChild<QScrollArea *>();
        QVERIFY(scroll);
        QTRY_VERIFY(scroll->horizontalScrollBar()->maximum() > 0);
        VUV_VERIFY_NOTHING_SPILLS(h.wizard);
        h.window->resize(1280, 820);
        h.server.on("POST", kPunches, Reply::json(200, answer(false, 1, 1, 1, mixedRows())));
        h.wizard->nextButton()->click();
        QTRY_COMPARE(h.wizard->step(), 4);
        h.settle();
        VUV_VERIFY_NOTHING_SPILLS(h.wizard);
    }
    theme().setAppearance(Appearance::light);
    Harness h;
    STEP(h.show(400, 820));
    finishMotion();
    h.settle();
    VUV_EXPECT_PICTURE(u"upload-400-light"_s, *h.window);
    VUV_VERIFY_NOTHING_SPILLS(h.wizard);
    QCOMPARE(h.window->width(), 400);
}

// A lone surrogate read from a UTF-16 file goes out as U+FFFD in valid
// UTF-8, never as "\ud800", which the server fails on.
void tst_ImportWizard::surrogatesSentAsReplacement()
{
    Harness h;
    STEP(h.show());
    const QString text = u"Emp Code,Date,In Time\nE001"_s + QChar(0xD800) + u",13/01/2024,09:01\n"_s;
    QByteArray bytes("\xFF\xFE", 2);
    bytes += QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    STEP(h.pick(bytes));
    QTRY_COMPARE(h.wizard->step(), 2);
    h.server.on("POST", kPunches, Reply::json(200, answer(true, 1, 0, 0, {mixedRows().at(0)})));
    h.wizard->nextButton()->click();
    QTRY_COMPARE(h.wizard->step(), 3);
    const QByteArray sent = h.posts().first().body;
    QVERIFY2(!sent.toLower().contains("\\ud800"), sent.constData());
    QCOMPARE(QString::fromUtf8(sent).toUtf8(), sent);
    const QJsonObject row = h.posts().first().json().toObject().value("rows").toArray().first().toObject();
    QCOMPARE(row.value("id").toString(), u"E001"_s + QChar(0xFFFD));
    QCOMPARE(row.value("inTime").toString(), u"09:01"_s);
}

// The answer is read as it arrives, in pieces cut anywhere: what is kept
// (the counts, the first rows, the file of skipped rows) is what the
// whole answer says, whatever the order of its keys or the texts in its rows.
void tst_ImportWizard::answerReadInPieces_data()
{
    QTest::addColumn<int>("piece");
    for (const int piece : {1, 2, 3, 7, 64, 1 << 20})
        QTest::addRow("%d bytes", piece) << piece;
}

void tst_ImportWizard::answerReadInPieces()
{
    QFETCH(int, piece);
    QJsonArray rows = mixedRows();
    // Texts that look like the answer's own structure.
    rows.append(punchRow(u"x\"],\"rows\":[{"_s, u"2024-01-07"_s, QJsonValue(), QJsonValue(), u"unmatched"_s));
    rows.append(
        punchRow(u"\\"_s, u"2024-01-07"_s, u"09:00"_s, QJsonValue(), u"matched"_s, person(u"e9"_s, u"Zoya {Khan}"_s)));
    const QJsonObject whole = answer(true, 3, 2, 1, rows);
    // Keys in an order of the server's own, white space between them.
    QByteArray bytes = "{ \"rows\" : " + QJsonDocument(rows).toJson(QJsonDocument::Indented) + " ,\n";
    bytes += "\"skipped\":1, \"read\":7,\"dryRun\":true,\"matched\":3,\"matchedEmployees\":1,\"unmatched\":2,"
             "\"noOut\":0}";
    PunchAnswerScanner scanner(2);
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        scanner.take(QByteArrayView(bytes).sliced(at, std::min<qsizetype>(piece, bytes.size() - at)));
    const PunchAnswer got = scanner.end(200);
    const PunchImportResult all = PunchImportResult::fromJson(whole);
    QCOMPARE(got.rowCount, rows.size());
    QCOMPARE(got.result.read, 7);
    QCOMPARE(got.result.matched, 3);
    QCOMPARE(got.result.rows, all.rows.first(2));
    // The skipped rows are kept only as the lines of their file, the first
    // ones and those past the preview alike.
    QCOMPARE(got.skippedRows.bytes(), skippedRowsCsv(all));
    QCOMPARE(got.skippedRows.rowCount(), 4);

    // Not an object, or cut short: the answer is refused as unreadable.
    for (const QByteArray &broken : {QByteArray("[1,2]"), bytes.first(bytes.size() - 1), QByteArray()}) {
        PunchAnswerScanner cut(2);
        cut.take(broken);
        QVERIFY_THROWS_EXCEPTION(ApiError, cut.end(200));
    }
}

void tst_ImportWizard::fullReaderNeverHoldsTheCaller()
{
    // Pieces of some megabytes of rows, offered faster than they are parsed:
    // past the queue's bound the reader takes nothing and says so at once
    // (the transfer then pauses) rather than hold the interface thread until
    // the parser has made room; it resumes the offerer once it has, from its
    // own thread, and the same piece is taken then.
    QByteArray rowsPiece;
    qsizetype rowsInPiece = 0;
    while (rowsPiece.size() < 3 * 1024 * 1024) {
        rowsPiece += R"({"id":"E1","date":"2024-01-05","status":"matched"},)";
        ++rowsInPiece;
    }
    const QByteArray head = R"({"dryRun":true,"read":0,"matched":0,"matchedEmployees":0,"unmatched":0,"skipped":0,)"
                            R"("noOut":0,"rows":[)";
    const QByteArray tail = R"({"id":"E2","status":"unmatched"}]})";
    auto reader = std::make_shared<PunchAnswerReader>(2);
    QSemaphore resumed;
    const std::function<void()> resume = [&resumed] { resumed.release(); };

    QCOMPARE(reader->offer(head, resume), SinkTake::taken);
    int offered = 0;
    SinkTake took = SinkTake::taken;
    while (took == SinkTake::taken && offered < 8) {
        took = reader->offer(rowsPiece, resume);
        offered += took == SinkTake::taken ? 1 : 0;
    }
    QCOMPARE(took, SinkTake::full);
    QVERIFY(resumed.tryAcquire(1, 60000));
    QCOMPARE(reader->offer(rowsPiece, resume), SinkTake::taken);
    ++offered;
    QCOMPARE(reader->offer(tail, resume), SinkTake::taken);

    const PunchAnswer got = await(PunchAnswerReader::finish(reader, 200), 120000);
    QCOMPARE(got.rowCount, rowsInPiece * offered + 1);
    QCOMPARE(got.result.rows.size(), 2);
    QCOMPARE(got.skippedRows.bytes(), QByteArray("id,date,in,out,reason\nE2,,,,unmatched"));
}

// An import that the server refused as a conflict may have met a month
// closed meanwhile: the preview is read again with the same records, says
// so, and shows what the server holds; nothing is lost and nothing is sent
// twice for real.
void tst_ImportWizard::importInDoubtReadsAgain_data()
{
    QTest::addColumn<Reply>("importReply");
    QTest::addColumn<QString>("failure");
    QTest::newRow("conflict") << Reply::json(409, QJsonObject{{"error", "January 2024 is finalised."}})
                              << u"January 2024 is finalised."_s;
}

void tst_ImportWizard::importInDoubtReadsAgain()
{
    using namespace std::chrono_literals;
    QFETCH(Reply, importReply);
    QFETCH(QString, failure);
    Harness h(300ms);
    STEP(h.show());
    STEP(h.toPreview(answer(true, 1, 1, 1, mixedRows())));
    QCOMPARE(h.wizard->nextButton()->text(), u"Import 1 row"_s);
    // Read again, every row stands in a locked month now.
    QJsonArray locked;
    for (const QJsonValue &row : mixedRows()) {
        QJsonObject o = row.toObject();
        o.insert("status", "locked");
        locked.append(o);
    }
    QList<Reply> next{importReply, Reply::json(200, answer(true, 0, 0, 0, locked))};
    connect(&h.server, &TestServer::requestReceived, h.wizard, [&](const RecordedRequest &r) {
        if (r.method == "POST" && !next.isEmpty())
            h.server.on("POST", kPunches, next.takeFirst());
    });
    h.wizard->nextButton()->click();
    QTRY_COMPARE(h.posts().size(), 3);
    QTRY_VERIFY(h.wizard->errorText().endsWith(ImportWizard::readAgainText()));
    QVERIFY2(h.wizard->errorText().startsWith(failure), qPrintable(h.wizard->errorText()));
    QCOMPARE(h.wizard->step(), 3);
    QCOMPARE(h.wizard->dryRunResult()->matched, 0);
    QTRY_VERIFY(!h.wizard->isBusy());
    QCOMPARE(h.wizard->nextButton()->text(), u"Import 0 rows"_s);
    QVERIFY(!h.wizard->nextButton()->isEnabled());
    QCOMPARE(h.wizard->dryRunResult()->rows.first().status, u"locked"_s);
    QCOMPARE(h.wizard->previewRowCount(), 5);
    const QList<RecordedRequest> posts = h.posts();
    QCOMPARE(posts.at(0).json().toObject().value("dryRun"), QJsonValue(true));
    QCOMPARE(posts.at(1).json().toObject().value("dryRun"), QJsonValue(false));
    QCOMPARE(posts.at(2).json().toObject().value("dryRun"), QJsonValue(true));
    for (const RecordedRequest &r : posts)
        QCOMPARE(r.json().toObject().value("rows"), posts.at(0).json().toObject().value("rows"));
    // Back and forth keeps the file and its mapping: nothing typed or chosen is lost.
    h.wizard->backButton()->click();
    QCOMPARE(h.wizard->step(), 2);
    QCOMPARE(h.wizard->dataRowCount(), 2);
}

void tst_ImportWizard::lateImport_data()
{
    QTest::addColumn<int>("lateMs");     // after the client gave up, the server does it (-1: before it drops)
    QTest::addColumn<bool>("drop");      // the connection goes at once instead
    QTest::addColumn<bool>("retry");     // the person imports again once the wizard gave up checking
    QTest::addColumn<QString>("before"); // which of the file's rows the day held before: "none", "one", "all", "unread"
    QTest::addColumn<bool>("done");      // the wizard ends showing the import done
    QTest::newRow("done late") << kLateBy << false << false << u"none"_s << true;
    QTest::newRow("connection dropped, done late") << kLateBy << true << false << u"none"_s << true;
    QTest::newRow("connection dropped after it was done") << -1 << true << false << u"none"_s << true;
    QTest::newRow("done after the bound, retry reads first") << 95000 << false << true << u"none"_s << true;
    QTest::newRow("never done") << 400000 << false << false << u"none"_s << false;
    // Only a row that did not hold its times before can show the import done.
    QTest::newRow("one row held before, done late") << kLateBy << false << false << u"one"_s << true;
    QTest::newRow("one row held before, never done") << 400000 << false << false << u"one"_s << false;
    // The body equals the server's state: every row read already held the
    // file's times, so nothing the server holds afterwards tells whether the
    // import was done; the wizard never says it was, and says so at once
    // rather than reading for a minute and a half; its Try again reads the
    // preview first.
    QTest::newRow("every row held before (body equals the server's), never done")
        << 400000 << false << false << u"all"_s << false;
    QTest::newRow("every row held before (body equals the server's), done late")
        << kLateBy << false << false << u"all"_s << false;
    // What the days held before is not known: nothing read later can prove it.
    QTest::newRow("days unread before, done late") << kLateBy << false << false << u"unread"_s << false;
}

// An import whose answer was lost: the wizard says it checks, sends nothing
// more, and reads the days the import fills on the schedule until the rows
// that did not hold the preview's times before the import hold them; then it
// shows the result as if the answer had come. Never does it say it shows what
// the server holds before the server has finished, nor that it imported what
// nothing shows. A retry reads first. The server imports once.
void tst_ImportWizard::lateImport()
{
    QFETCH(int, lateMs);
    QFETCH(bool, drop);
    QFETCH(bool, retry);
    QFETCH(QString, before);
    QFETCH(bool, done);
    Harness h(kShortClientLimit);
    // The day of Asha's matched row and Rohan's in-only row (mixedRows).
    const QJsonObject asha{{"date", "2024-01-05"}, {"code", "P"}, {"inTime", "09:01"}, {"outTime", "18:05"}};
    const QJsonObject rohan{{"date", "2024-01-05"}, {"code", "P"}, {"inTime", "09:40"}, {"outTime", QJsonValue()}};
    const auto day = [&](const QJsonValue &ashaEntry, const QJsonValue &rohanEntry) {
        QJsonObject sheet = fixtures::attendanceSheet();
        sheet.insert("date", "2024-01-05");
        sheet.insert("rows", QJsonArray{QJsonObject{{"employee", person(u"e1"_s, u"Asha Kulkarni"_s)},
                                                    {"entry", ashaEntry},
                                                    {"suggestedCode", "P"},
                                                    {"elBalance", 1}},
                                        QJsonObject{{"employee", person(u"e2"_s, u"Rohan Mehta"_s)},
                                                    {"entry", rohanEntry},
                                                    {"suggestedCode", "P"},
                                                    {"elBalance", 1}}});
        h.server.on("GET", "/api/attendance/day", Reply::json(200, sheet));
    };
    day(before == u"none"_s ? QJsonValue::Null : QJsonValue(asha),
        before == u"all"_s ? QJsonValue(rohan) : QJsonValue::Null);
    if (before == u"unread"_s)
        h.server.on("GET", "/api/attendance/day", Reply::json(500, QJsonObject{{"error", "Not now"}}));
    STEP(h.show());
    STEP(h.toPreview(answer(true, 1, 1, 1, mixedRows())));
    ServerWrite late = lateWrite([&] { day(asha, rohan); }, lateMs);
    late.drop = drop;
    late.answer = Reply::json(200, answer(false, 1, 1, 1, mixedRows()));
    h.server.onWrite("POST", kPunches, late);
    const quint64 checksBefore = writeCheckCounts().begun;
    h.wizard->nextButton()->click();
    if (lateMs >= 0)
        QVERIFY(waitForLoss(h.server, "POST", kPunches));
    else
        QTRY_COMPARE(h.server.applied("POST", kPunches), 1);
    if (before == u"all"_s || before == u"unread"_s) {
        // Nothing can show it: said at once, nothing read, nothing claimed.
        QTRY_COMPARE(h.wizard->errorText(), ImportWizard::cannotConfirmText());
        QVERIFY(!h.wizard->isChecking());
        QCOMPARE(writeCheckCounts().begun, checksBefore);
        QCOMPARE(h.wizard->step(), 3);
        QVERIFY(!h.wizard->importResult());
        QCOMPARE(h.wizard->nextButton()->label(), u"Try again"_s);
        QVERIFY(h.wizard->nextButton()->isEnabled());
        // Try again reads the preview first: a dry run, nothing imported again.
        h.stage.clock.advance(std::min(lateMs, 100000) + 1000);
        QCOMPARE(h.server.applied("POST", kPunches), lateMs < 100000 ? 1 : 0);
        h.server.on("POST", kPunches, Reply::json(200, answer(true, 1, 1, 1, mixedRows())));
        h.wizard->nextButton()->click();
        QTRY_VERIFY(!h.wizard->isBusy());
        QCOMPARE(h.posts().size(), 3);
        QCOMPARE(h.posts().last().json().toObject().value("dryRun"), QJsonValue(true));
        QCOMPARE(h.wizard->errorText(), ImportWizard::readAgainText());
        return;
    }
    QTRY_VERIFY(h.wizard->isChecking());
    QCOMPARE(h.wizard->footnote(), writeCheckingText());
    QVERIFY(h.wizard->errorText().isEmpty());
    QVERIFY(h.wizard->nextButton()->isLoading());
    // Another press meanwhile sends nothing.
    h.wizard->nextButton()->click();
    QVERIFY(checkUntil(h.stage.clock, [&] { return !h.wizard->isChecking(); }));
    if (retry) {
        QCOMPARE(h.wizard->errorText(), writeUnconfirmedText());
        QCOMPARE(h.wizard->step(), 3);
        QVERIFY(checkUntil(h.stage.clock, [&] { return h.server.applied("POST", kPunches) == 1; }));
        h.stage.clock.advance(1000);
        h.wizard->nextButton()->click();
        QVERIFY(checkUntil(h.stage.clock, [&] { return !h.wizard->isBusy(); }));
    }
    QCOMPARE(h.server.applied("POST", kPunches), lateMs < 100000 ? 1 : 0);
    QCOMPARE(h.posts().size(), 2);
    QVERIFY(!h.wizard->errorText().contains(ImportWizard::readAgainText()));
    if (!done) {
        QCOMPARE(h.wizard->errorText(), writeUnconfirmedText());
        QCOMPARE(h.wizard->step(), 3);
        QVERIFY(!h.wizard->importResult());
        QVERIFY(h.wizard->footnote().isEmpty());
        QVERIFY(h.wizard->nextButton()->isEnabled());
        return;
    }
    QTRY_COMPARE(h.wizard->step(), 4);
    QVERIFY(h.wizard->errorText().isEmpty());
    QCOMPARE(h.wizard->importResult()->matched, 1);
    QVERIFY(h.wizard->resultSentence().startsWith(u"In and out times for 5–6 Jan are filled in Daily attendance."_s));
}

void tst_ImportWizard::resultButtonsShowWhole_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("dark");
    for (const int width : {360, 400, 600, 800, 1280, 1920})
        for (const bool dark : {false, true})
            QTest::addRow("%d %s", width, dark ? "dark" : "light") << width << dark;
}

// The result's three buttons stand whole at every width: side by side while
// they fit, on lines of their own when not, centred, never cut or overlapping.
void tst_ImportWizard::resultButtonsShowWhole()
{
    QFETCH(int, width);
    QFETCH(bool, dark);
    theme().setAppearance(dark ? Appearance::dark : Appearance::light);
    const auto light = qScopeGuard([] { theme().setAppearance(Appearance::light); });
    {
        Harness h;
        STEP(h.show(width, 820));
        STEP(h.toPreview(answer(true, 1, 1, 1, mixedRows())));
        h.server.on("POST", kPunches, Reply::json(200, answer(false, 1, 1, 1, mixedRows())));
        // Pressed with the mouse: the result's first button takes the focus
        // without a ring, as after a person's click.
        QTest::mouseClick(h.wizard->nextButton(), Qt::LeftButton);
        QTRY_COMPARE(h.wizard->step(), 4);
        finishMotion();
        h.settle();
        const QList<VuvButton *> buttons{h.wizard->downloadButton(), h.wizard->anotherButton(),
                                         h.wizard->attendanceButton()};
        QList<QRect> places;
        for (VuvButton *b : buttons) {
            QVERIFY(b && b->isVisible());
            const QRect at(b->mapTo(h.window.get(), QPoint(0, 0)), b->size());
            QVERIFY2(b->width() >= b->sizeHint().width(),
                     qPrintable(u"%1: %2 < %3"_s.arg(b->text()).arg(b->width()).arg(b->sizeHint().width())));
            QCOMPARE(b->shownLabel(), b->text());
            QVERIFY2(at.left() >= 0 && at.right() < width, qPrintable(b->text()));
            for (const QRect &other : std::as_const(places))
                QVERIFY2(!other.intersects(at), qPrintable(b->text()));
            places.append(at);
        }
        // Centred: as much room on either side of each line.
        const QRect card(h.wizard->mapTo(h.window.get(), QPoint(0, 0)), h.wizard->size());
        const QRect line = places.first().united(places.last());
        if (places.first().top() == places.last().top())
            QVERIFY(qAbs((line.left() - card.left()) - (card.right() - line.right())) <= 2);
        VUV_VERIFY_NOTHING_SPILLS(h.wizard);
        if (width == 400)
            VUV_EXPECT_PICTURE(u"result-400-"_s + (dark ? u"dark"_s : u"light"_s), *h.window);
    }
}

QTEST_MAIN(tst_ImportWizard)
#include "tst_import_wizard.moc"
