#include "AsyncTest.h"
#include "Errors.h"
#include "ScriptedFileDialogs.h"
#include "documents/Files.h"
#include "platform/linux/LinuxFileDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

using namespace vuv;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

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

private slots:
    void saveWritesWhatWasChosen();
    void cancelledSaveWritesNothing();
    void failedWriteIsThrown();
    void suggestedNameArrivesSanitised_data();
    void suggestedNameArrivesSanitised();
    void pickReadsNameTypeAndBytes();
    void pickFailures();
    void linuxDialogPicksAFile();
    void linuxDialogSavesWithTheDefaultSuffix();
};

void tst_DocumentFiles::saveWritesWhatWasChosen()
{
    QTemporaryDir dir;
    ScriptedFileDialogs dialogs;
    const QString path = dir.filePath(u"skipped.csv"_s);
    writeAll(path, "old contents that are longer than the new ones");
    dialogs.choose(path);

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
    QVERIFY(!await(
        saveBytes(dialogs, "bytes", {u"xlsx"_s}, u"Excel"_s, u"application/vnd.ms-excel"_s, u"VUV_Mar2025.xlsx"_s)));
    QVERIFY(QDir(dir.path()).isEmpty());
    QCOMPARE(dialogs.calls.size(), 1);
}

void tst_DocumentFiles::failedWriteIsThrown()
{
    QTemporaryDir dir;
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
    QVERIFY(!await(saveBytes(dialogs, "x", {u"pdf"_s}, u"PDF"_s, u"application/pdf"_s, suggested)));
    QCOMPARE(dialogs.calls.constFirst().suggestedName, shown);
}

void tst_DocumentFiles::pickReadsNameTypeAndBytes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"LOGO.PNG"_s);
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

    auto task = pickFile(dialogs, {u"csv"_s, u"txt"_s}, u"CSV"_s);
    QTRY_VERIFY(openDialog());
    QFileDialog *dialog = openDialog();
    QCOMPARE(dialog->nameFilters(), QStringList{u"CSV (*.csv *.txt)"_s});
    QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
    dialog->setDirectory(dir.path());
    dialog->selectFile(path);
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
    QTRY_VERIFY(openDialog());
    openDialog()->reject();
    QVERIFY(!await(std::move(cancelled)));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"rows.csv"_s});
}

QTEST_MAIN(tst_DocumentFiles)
#include "tst_document_files.moc"
