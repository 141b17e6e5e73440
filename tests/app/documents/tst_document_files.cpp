/*
 * Tests saving and picking files, first with a scripted dialog double and then with real Qt
 * dialogs. The scripted tests set an outcome on ScriptedFileDialogs, await saveBytes or pickFile,
 * then compare the result, the recorded call or the bytes on disk. The Linux tests hold the
 * unfinished task, wait until a QFileDialog is visible, drive it, and await the task only after
 * accepting or rejecting the dialog. HOME and XDG_CONFIG_HOME point into a temporary folder from
 * the start, and the last test looks there for settings the dialogs left behind.
 */
#include "AsyncTest.h"
#include "DiskSyncs.h"
#include "Errors.h"
#include "ScriptedFileDialogs.h"
#include "documents/Files.h"
#include "platform/linux/LinuxFileDialogs.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace vuv;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

// A file that cannot be opened reads as empty bytes, so a missing file fails a comparison with
// non-empty bytes.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// WriteOnly drops what the file held before. QVERIFY normally returns from this helper only, so
// after a failed open the caller still goes on.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Finds the visible file dialog among the top-level widgets, or null while none is up. Hidden ones
// are passed over, so a dialog that was accepted but not yet deleted is not taken for the next
// one. The caller does not own the result.
QFileDialog *openDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<QFileDialog *>(w); d && d->isVisible())
            return d;
    return nullptr;
}

} // namespace

class tst_DocumentFiles : public QObject
{
    Q_OBJECT

    // A home of the test's own: the dialogs never touch the real one's settings.
    QTemporaryDir m_home;

private slots:
    // Qt Test calls this once before the tests. A slot ending in _data is no test: it fills the
    // table of the slot it is named after.
    void initTestCase();
    void saveWritesWhatWasChosen();
    void cancelledSaveWritesNothing();
    void failedWriteIsThrown();
    void suggestedNameArrivesSanitised_data();
    void suggestedNameArrivesSanitised();
    void pickReadsNameTypeAndBytes();
    void pickFailures();
    void linuxDialogPicksAFile();
    void linuxDialogSavesWithTheDefaultSuffix();
    void saveDialogStartsInDocumentsThenTheLastFolder_data();
    void saveDialogStartsInDocumentsThenTheLastFolder();
    void dialogsWriteNothingAndKeepTheirState();
};

void tst_DocumentFiles::initTestCase()
{
    qputenv("HOME", QFile::encodeName(m_home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(u".config"_s)));
}

void tst_DocumentFiles::saveWritesWhatWasChosen()
{
    QTemporaryDir dir;
    ScriptedFileDialogs dialogs;
    const QString path = dir.filePath(u"skipped.csv"_s);
    // The old text is 46 bytes and the new one 8, so a save that overwrote without truncating
    // would leave 38 old bytes at the end and fail the comparison.
    writeAll(path, "old contents that are longer than the new ones");
    dialogs.choose(path);

    // The chosen path and the suggested name differ on purpose: the bytes must land in
    // skipped.csv, while the dialog is offered skipped_rows.csv.
    QVERIFY(await(saveBytes(dialogs, "id,date\n", {u"csv"_s}, u"CSV"_s, u"text/csv"_s, u"skipped_rows.csv"_s)));
    QCOMPARE(readAll(path), QByteArray("id,date\n"));
    QCOMPARE(dialogs.calls.size(), 1);
    const auto &call = dialogs.calls.constFirst();
    QCOMPARE(call.kind, ScriptedFileDialogs::Call::Kind::Save);
    QCOMPARE(call.suggestedName, u"skipped_rows.csv"_s);
    QCOMPARE(call.groups.size(), 1);
    QCOMPARE(call.groups.constFirst().label, u"CSV"_s);
    QCOMPARE(call.groups.constFirst().extensions, QStringList{u"csv"_s});
}

void tst_DocumentFiles::cancelledSaveWritesNothing()
{
    QTemporaryDir dir;
    ScriptedFileDialogs dialogs;
    dialogs.cancel();
    // A cancel is an ordinary false result; only failures throw, so a caller can tell the two
    // apart.
    QVERIFY(!await(
        saveBytes(dialogs, "bytes", {u"xlsx"_s}, u"Excel"_s, u"application/vnd.ms-excel"_s, u"VUV_Mar2025.xlsx"_s)));
    QVERIFY(QDir(dir.path()).isEmpty());
    QCOMPARE(dialogs.calls.size(), 1);
}

void tst_DocumentFiles::failedWriteIsThrown()
{
    QTemporaryDir dir;
    // Read and execute without write: the folder can be entered and listed, but takes no new file.
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // Permissions do not stop root; /proc takes no new files from anyone.
    const QString folder = QFileInfo(dir.path()).isWritable() ? u"/proc"_s : dir.path();
    ScriptedFileDialogs dialogs;
    dialogs.choose(folder + u"/payroll.xlsx"_s);
    QVERIFY_THROWS_EXCEPTION(StateError, await(saveBytes(dialogs, "bytes", {u"xlsx"_s}, u"Excel"_s, {}, u"p.xlsx"_s)));
    QVERIFY(!QFile::exists(folder + u"/payroll.xlsx"_s));

    // A failing dialog reaches the caller as it came.
    dialogs.fail(std::make_exception_ptr(StateError(u"no portal"_s)));
    QVERIFY_THROWS_EXCEPTION(StateError, await(saveBytes(dialogs, "bytes", {u"pdf"_s}, u"PDF"_s, {}, u"a.pdf"_s)));
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The rows pin three rules. A slash becomes an underscore, a run of dots shrinks to one, and a
// leading dot is dropped: "DPR_../../.ssh/x" arrives as "DPR_._._.ssh_x", and ".profile" as
// "profile". Single dots inside a name stay, as in "cron.d".
void tst_DocumentFiles::suggestedNameArrivesSanitised_data()
{
    QTest::addColumn<QString>("suggested");
    QTest::addColumn<QString>("shown");
    QTest::newRow("employee code with a parent folder")
        << u"DPR_../../.ssh/x_2025-03-05.pdf"_s << u"DPR_._._.ssh_x_2025-03-05.pdf"_s;
    QTest::newRow("absolute") << u"/etc/cron.d/job"_s << u"_etc_cron.d_job"_s;
    QTest::newRow("hidden") << u".profile"_s << u"profile"_s;
}

void tst_DocumentFiles::suggestedNameArrivesSanitised()
{
    QFETCH(QString, suggested);
    QFETCH(QString, shown);
    ScriptedFileDialogs dialogs;
    // No answer is scripted, and the double then reports no choice. The call is recorded all the
    // same, which is what the next line reads.
    QVERIFY(!await(saveBytes(dialogs, "x", {u"pdf"_s}, u"PDF"_s, u"application/pdf"_s, suggested)));
    QCOMPARE(dialogs.calls.constFirst().suggestedName, shown);
}

void tst_DocumentFiles::pickReadsNameTypeAndBytes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"LOGO.PNG"_s);
    // The length is given because the data ends in two zero bytes. Without it the text would stop
    // at the first zero and hold 8 bytes instead of 10, and the test would not show that zeros
    // survive the read.
    const QByteArray png("\x89PNG\r\n\x1a\n\0\0", 10);
    writeAll(path, png);
    ScriptedFileDialogs dialogs;
    dialogs.choose(path);

    const std::optional<PickedFile> picked =
        await(pickFile(dialogs, {u"png"_s, u"jpg"_s, u"jpeg"_s, u"svg"_s}, u"Images"_s));
    QVERIFY(picked);
    QCOMPARE(picked->name, u"LOGO.PNG"_s);
    QCOMPARE(picked->mimeType, u"image/png"_s);
    QCOMPARE(picked->bytes, png);
    const auto &call = dialogs.calls.constFirst();
    QCOMPARE(call.kind, ScriptedFileDialogs::Call::Kind::Open);
    QCOMPARE(call.groups.constFirst().label, u"Images"_s);
    QCOMPARE(call.groups.constFirst().extensions, (QStringList{u"png"_s, u"jpg"_s, u"jpeg"_s, u"svg"_s}));

    QCOMPARE(mimeTypeForExtension(u"csv"_s), u"text/csv"_s);
    QCOMPARE(mimeTypeForExtension(u"jpeg"_s), u"image/jpeg"_s);
    QCOMPARE(mimeTypeForExtension(u"svg"_s), u"image/svg+xml"_s);
    QCOMPARE(mimeTypeForExtension(u"xlsx"_s), QString());
}

void tst_DocumentFiles::pickFailures()
{
    ScriptedFileDialogs dialogs;
    dialogs.cancel();
    QVERIFY(!await(pickFile(dialogs, {u"json"_s}, u"Backup"_s)));
    // Unlike the cancel above, which gives an empty optional, a chosen file that cannot be read
    // throws.
    dialogs.choose(u"/nonexistent/VUV_backup.json"_s);
    QVERIFY_THROWS_EXCEPTION(StateError, await(pickFile(dialogs, {u"json"_s}, u"Backup"_s)));
}

void tst_DocumentFiles::linuxDialogPicksAFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"punches.csv"_s);
    writeAll(path, "id,date,in\n");
    QWidget window;
    window.show();
    LinuxFileDialogs dialogs;
    dialogs.setParentWindow(&window);

    // The task is kept and not awaited yet: it finishes only once the dialog closes, and the lines
    // below have to close it. QTRY_VERIFY runs the event loop meanwhile.
    auto task = pickFile(dialogs, {u"csv"_s, u"txt"_s}, u"CSV"_s);
    QTRY_VERIFY(openDialog());
    QFileDialog *dialog = openDialog();
    QCOMPARE(dialog->nameFilters(), QStringList{u"CSV (*.csv *.txt)"_s});
    QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
    dialog->setDirectory(dir.path());
    dialog->selectFile(path);
    // QFileDialog makes accept() protected while QDialog has it public, hence the cast. The call
    // is virtual, so QFileDialog's own version still runs, with its checks of the selected file.
    static_cast<QDialog *>(dialog)->accept(); // what the Open/Save button does

    const std::optional<PickedFile> picked = await(std::move(task));
    QVERIFY(picked);
    QCOMPARE(picked->name, u"punches.csv"_s);
    QCOMPARE(picked->mimeType, u"text/csv"_s);
    QCOMPARE(picked->bytes, QByteArray("id,date,in\n"));
}

void tst_DocumentFiles::linuxDialogSavesWithTheDefaultSuffix()
{
    QTemporaryDir dir;
    QWidget window;
    window.show();
    LinuxFileDialogs dialogs;
    dialogs.setParentWindow(&window);

    auto task = saveBytes(dialogs, "a,b\n", {u"csv"_s}, u"CSV"_s, u"text/csv"_s, u"../skipped_rows.csv"_s);
    QTRY_VERIFY(openDialog());
    QFileDialog *dialog = openDialog();
    QCOMPARE(dialog->nameFilters(), QStringList{u"CSV (*.csv)"_s});
    QCOMPARE(dialog->defaultSuffix(), u"csv"_s);
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
    // The name typed without an extension gets the group's.
    dialog->setDirectory(dir.path());
    dialog->selectFile(dir.filePath(u"rows"_s));
    static_cast<QDialog *>(dialog)->accept(); // what the Open/Save button does
    QVERIFY(await(std::move(task)));
    QCOMPARE(readAll(dir.filePath(u"rows.csv"_s)), QByteArray("a,b\n"));

    // Closing the dialog is a cancel.
    auto cancelled = saveBytes(dialogs, "x", {u"csv"_s}, u"CSV"_s, u"text/csv"_s, u"x.csv"_s);
    // The accepted dialog is hidden by now, so the visible one found here belongs to the second
    // save.
    QTRY_VERIFY(openDialog());
    openDialog()->reject();
    QVERIFY(!await(std::move(cancelled)));
    // The dialog reopens in the folder of the last save, so a cancelled save that wrote anyway
    // would show up here as x.csv.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"rows.csv"_s});
}

void tst_DocumentFiles::saveDialogStartsInDocumentsThenTheLastFolder_data()
{
    QTest::addColumn<bool>("hasDocuments");
    QTest::newRow("documents folder") << true;
    QTest::newRow("no documents folder: home") << false;
}

void tst_DocumentFiles::saveDialogStartsInDocumentsThenTheLastFolder()
{
    QFETCH(bool, hasDocuments);
    // A home of the test's own, without the desktop's folder names.
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(u".config"_s)));
    // The guard also runs when a failed check returns early. Later tests need the old values back,
    // because the last one looks for settings under m_home.
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", oldHome);
        // qgetenv gives a null array for a variable that was not set. It is then removed again,
        // since setting it to an empty value would not be the same state.
        oldConfig.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", oldConfig);
    });
    if (hasDocuments)
        QVERIFY(QDir(home.path()).mkdir(u"Documents"_s));
    const QString first = hasDocuments ? home.filePath(u"Documents"_s) : home.path();
    QTemporaryDir elsewhere;

    QWidget window;
    window.show();
    LinuxFileDialogs dialogs;
    dialogs.setParentWindow(&window);
    auto opened = [&](const QString &name) {
        return saveBytes(dialogs, "x", {u"csv"_s}, u"CSV"_s, u"text/csv"_s, name);
    };

    auto saving = opened(u"a.csv"_s);
    QTRY_VERIFY(openDialog());
    QCOMPARE(openDialog()->directory().absolutePath(), QDir(first).absolutePath());
    openDialog()->selectFile(elsewhere.filePath(u"a.csv"_s));
    static_cast<QDialog *>(openDialog())->accept();
    QVERIFY(await(std::move(saving)));

    // The next one opens where the last file went; a cancelled one changes nothing.
    for (int i = 0; i < 2; ++i) {
        // The first round shows that the save moved the start folder to elsewhere. The second
        // shows that the first round's cancel left it there.
        auto again = opened(u"b.csv"_s);
        QTRY_VERIFY(openDialog());
        QCOMPARE(openDialog()->directory().absolutePath(), QDir(elsewhere.path()).absolutePath());
        openDialog()->reject();
        QVERIFY(!await(std::move(again)));
    }

    // The scripted double follows the same rule, so pages tested with it see it too.
    ScriptedFileDialogs scripted;
    scripted.choose(elsewhere.filePath(u"c.csv"_s));
    QVERIFY(await(saveBytes(scripted, "x", {u"csv"_s}, u"CSV"_s, u"text/csv"_s, u"c.csv"_s)));
    scripted.cancel();
    QVERIFY(!await(saveBytes(scripted, "x", {u"csv"_s}, u"CSV"_s, u"text/csv"_s, u"d.csv"_s)));
    // The first call starts in Documents or home although the Linux dialogs above have moved on to
    // elsewhere, so the last folder belongs to one dialogs object and is not shared.
    QCOMPARE(scripted.calls.at(0).folder, QDir(first).absolutePath());
    QCOMPARE(scripted.calls.at(1).folder, elsewhere.path());
}

// The toolkit's dialogs keep their state in a settings file of their own,
// written and synced on the window's thread as each one goes: seconds of a
// frozen window beside a busy disk. Here a dialog's open and close writes
// nothing, and the next dialog still opens where the last was left, as it was
// shown.
void tst_DocumentFiles::dialogsWriteNothingAndKeepTheirState()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"punches.csv"_s);
    writeAll(path, "id\n");
    QWidget window;
    window.show();
    LinuxFileDialogs dialogs;
    dialogs.setParentWindow(&window);
    // Forgets what was recorded so far, such as the writeAll above, so that the counts at the end
    // cover only the dialogs.
    clearDiskSyncs();
    const QList<FileTypeGroup> csv{{u"CSV"_s, {u"csv"_s}}};

    auto picking = dialogs.openFile(u"Open"_s, csv);
    QTRY_VERIFY(openDialog());
    // A QPointer turns null when the dialog is deleted. Waiting for that, and not just for the
    // answer, brings any write made during destruction into the counts.
    QPointer<QFileDialog> first = openDialog();
    // Detail is Qt's default view, so finding List in the next dialogs proves that the choice was
    // carried over.
    first->setViewMode(QFileDialog::List);
    first->setDirectory(folder.path());
    first->selectFile(path);
    static_cast<QDialog *>(first.data())->accept();
    QCOMPARE(await(std::move(picking)), std::optional<QString>(path));
    QTRY_VERIFY(!first); // gone, with whatever it writes as it goes

    auto again = dialogs.openFile(u"Open"_s, csv);
    QTRY_VERIFY(openDialog());
    QPointer<QFileDialog> second = openDialog();
    QCOMPARE(second->directory().absolutePath(), QDir(folder.path()).absolutePath());
    QCOMPARE(second->viewMode(), QFileDialog::List);
    second->reject();
    QVERIFY(!await(std::move(again)));
    QTRY_VERIFY(!second);

    auto saving = dialogs.saveFile(u"Save"_s, u"rows.csv"_s, csv);
    QTRY_VERIFY(openDialog());
    QPointer<QFileDialog> third = openDialog();
    QCOMPARE(third->viewMode(), QFileDialog::List);
    third->reject();
    QVERIFY(!await(std::move(saving)));
    QTRY_VERIFY(!third);

    QCOMPARE(diskSyncsOnGuiThread(), QStringList());
    QCOMPARE(diskWritesOnGuiThread(), QStringList());
    QStringList written;
    // Hidden entries are listed too, so a dot file would not slip through. A folder that was never
    // created gives no entries and passes as well.
    for (QDirIterator it(m_home.filePath(u".config"_s), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        written << it.next();
    QCOMPARE(written, QStringList());
}

QTEST_MAIN(tst_DocumentFiles)
#include "tst_document_files.moc"
