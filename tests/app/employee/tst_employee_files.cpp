/*
 * Tests saving and sharing a file's bytes from a window. Each call is awaited to its end and then
 * judged by what reached the disk, the scripted dialog or the recording share, and by the snack
 * message over the window. A new stage and window are made for each test, so a message from one
 * cannot be read in the next. Failures have to come out as messages; an exception would pass
 * through await and fail the test.
 */
#include "AsyncTest.h"
#include "QuietStage.h"
#include "ScriptedFileDialogs.h"

#include "Errors.h"
#include "features/employee/documents/EmployeeFiles.h"
#include "platform/services/Share.h"
#include "theme/Fonts.h"
#include "ui/OverlayHost.h"
#include "ui/Snack.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vuv;
using namespace Qt::StringLiterals;

namespace {

// Keeps what it is handed instead of opening anything. With failWith set it throws before
// recording, inside the coroutine, so the caller meets the failure when it awaits the share.
class RecordingShare final : public Share
{
public:
    QCoro::Task<void> share(QString fileName, QByteArray bytes, QString mimeType) override
    {
        if (failWith)
            throw StateError(*failWith);
        shared.append({fileName, bytes, mimeType});
        co_return;
    }
    struct Handed
    {
        QString fileName;
        QByteArray bytes;
        QString mimeType;
    };
    QList<Handed> shared;
    std::optional<QString> failWith;
};

// No snack bar reads as an empty string, which is what the tests that expect silence compare with.
QString snackText(QWidget *window)
{
    SnackBar *bar = OverlayHost::of(window)->snackBar();
    return bar ? bar->message() : QString();
}

} // namespace

class tst_EmployeeFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerFonts(); }
    void init();
    // Qt Test runs this after a failed test too. The window goes before the stage, the reverse of
    // the order in init.
    void cleanup()
    {
        delete m_window;
        m_stage.reset();
    }
    void saveWritesWhereChosenAndSaysSo();
    void saveCancelledSaysNothing();
    void saveFailuresAreShownNotThrown_data();
    void saveFailuresAreShownNotThrown();
    void shareHandsTheFileOver();
    void shareFailureIsShown();

private:
    std::unique_ptr<test::QuietStage> m_stage;
    QWidget *m_window = nullptr;
    QTemporaryDir m_dir;
};

void tst_EmployeeFiles::init()
{
    m_stage = std::make_unique<test::QuietStage>();
    m_window = new QWidget;
    m_window->resize(600, 400);
    m_window->show();
    // If the window never gets exposed, Qt Test skips the test itself, as this check is in init.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void tst_EmployeeFiles::saveWritesWhereChosenAndSaysSo()
{
    test::ScriptedFileDialogs dialogs;
    const QString path = m_dir.filePath(u"Payslip-2025-03.pdf"_s);
    dialogs.choose(path);
    // The suggested name differs from the chosen path on purpose, by a folder and by a space. The
    // bytes must go to the chosen path, and the message names that file, with the hyphen.
    test::await(employee::saveBytes(m_window, &dialogs, "%PDF-1.4", u"../Payslip 2025-03.pdf"_s, u"PDF"_s,
                                    u"application/pdf"_s));
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("%PDF-1.4"));
    QCOMPARE(dialogs.calls.size(), 1);
    // The suggestion never carries a folder, and the type group is the name's extension.
    QVERIFY(!dialogs.calls.first().suggestedName.contains(u'/'));
    QCOMPARE(dialogs.calls.first().groups.first().label, u"PDF"_s);
    QCOMPARE(dialogs.calls.first().groups.first().extensions, QStringList{u"pdf"_s});
    QCOMPARE(snackText(m_window), u"Saved Payslip-2025-03.pdf"_s);
}

// Closing the dialog is a choice and not a failure, so neither a success nor an error may be
// shown.
void tst_EmployeeFiles::saveCancelledSaysNothing()
{
    test::ScriptedFileDialogs dialogs;
    dialogs.cancel();
    test::await(employee::saveBytes(m_window, &dialogs, "x", u"a.pdf"_s, u"PDF"_s, u"application/pdf"_s));
    QCOMPARE(snackText(m_window), QString());
}

void tst_EmployeeFiles::saveFailuresAreShownNotThrown_data()
{
    QTest::addColumn<bool>("withDialogs");
    QTest::addColumn<bool>("unwritable");
    // Only the fixed beginning is compared, as the reason after it may be worded differently from
    // one system to another.
    QTest::addColumn<QString>("startsWith");
    QTest::newRow("no dialog service") << false << false << u"Couldn't save the file: "_s;
    QTest::newRow("write refused") << true << true << u"Couldn't save the file: "_s;
}

void tst_EmployeeFiles::saveFailuresAreShownNotThrown()
{
    QFETCH(bool, withDialogs);
    QFETCH(bool, unwritable);
    QFETCH(QString, startsWith);
    test::ScriptedFileDialogs dialogs;
    // The folder is never made, so opening the file for writing fails.
    if (unwritable)
        dialogs.choose(m_dir.filePath(u"missing-folder/a.pdf"_s));
    test::await(employee::saveBytes(m_window, withDialogs ? &dialogs : nullptr, "x", u"a.pdf"_s, u"PDF"_s,
                                    u"application/pdf"_s));
    QVERIFY2(snackText(m_window).startsWith(startsWith), qPrintable(snackText(m_window)));
    // A reason has to follow the fixed part.
    QVERIFY(snackText(m_window).size() > startsWith.size());
}

void tst_EmployeeFiles::shareHandsTheFileOver()
{
    RecordingShare share;
    test::await(employee::shareBytes(m_window, &share, "png", u"id-card.png"_s, u"image/png"_s, u"My ID"_s));
    QCOMPARE(share.shared.size(), 1);
    QCOMPARE(share.shared.first().fileName, u"id-card.png"_s);
    QCOMPARE(share.shared.first().bytes, QByteArray("png"));
    QCOMPARE(share.shared.first().mimeType, u"image/png"_s);
    // A share that worked adds no message of its own.
    QCOMPARE(snackText(m_window), QString());
}

void tst_EmployeeFiles::shareFailureIsShown()
{
    RecordingShare share;
    share.failWith = u"No application opens PNG files."_s;
    test::await(employee::shareBytes(m_window, &share, "png", u"id-card.png"_s, u"image/png"_s));
    QCOMPARE(snackText(m_window), u"Couldn't open sharing: No application opens PNG files."_s);
    test::await(employee::shareBytes(m_window, nullptr, "png", u"id-card.png"_s, u"image/png"_s));
    QVERIFY(snackText(m_window).startsWith(u"Couldn't open sharing: "_s));
}

QTEST_MAIN(tst_EmployeeFiles)
#include "tst_employee_files.moc"
