/*
 * Tests sharing on Linux: bytes are written to a file in a private folder and its URL is handed to
 * an opener callback. The cases pass their own opener, which records the URL or refuses, so no
 * application is started. They then check the file's name, place, permissions and content, the
 * message shown after a refusal, and the life of the folder, which comes with the first share and
 * goes with the LinuxShare object.
 */
#include "AsyncTest.h"
#include "QuietStage.h"

#include "Errors.h"
#include "features/employee/documents/EmployeeFiles.h"
#include "platform/linux/LinuxShare.h"
#include "theme/Fonts.h"
#include "ui/OverlayHost.h"
#include "ui/Snack.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace vuv;
using namespace Qt::StringLiterals;

class tst_LinuxShare : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerFonts(); }
    void writesPrivatelyAndOpens();
    void namesAreMadeSafe_data();
    void namesAreMadeSafe();
    void refusalReachesTheSnack();
    void folderGoesWithTheService();

private:
    // Parent of the folders that the cases create; QTemporaryDir deletes it together with the test
    // object.
    QTemporaryDir m_root;
};

void tst_LinuxShare::writesPrivatelyAndOpens()
{
    QList<QUrl> opened;
    LinuxShare share(m_root.path(), [&](const QUrl &url) {
        opened.append(url);
        return true;
    });
    test::await(share.share(u"Payslip-E001-2025-03.pdf"_s, "%PDF-1.7 bytes", u"application/pdf"_s));

    QCOMPARE(opened.size(), 1);
    QVERIFY(opened.first().isLocalFile());
    const QFileInfo file(opened.first().toLocalFile());
    QCOMPARE(file.fileName(), u"Payslip-E001-2025-03.pdf"_s);
    QCOMPARE(file.absolutePath(), QFileInfo(share.folder()).absoluteFilePath());
    QVERIFY(share.folder().startsWith(m_root.path()));
    // On Unix Qt reports the current user's rights in addition to the owner's, so the User bits
    // are masked out. What remains must be read and write for the owner and nothing for group or
    // others.
    QCOMPARE(file.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QCOMPARE(QFileInfo(share.folder()).permissions() &
                 ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile read(file.filePath());
    QVERIFY(read.open(QIODevice::ReadOnly));
    QCOMPARE(read.readAll(), QByteArray("%PDF-1.7 bytes"));

    // The same name again replaces the file in the same folder.
    test::await(share.share(u"Payslip-E001-2025-03.pdf"_s, "second", u"application/pdf"_s));
    QCOMPARE(opened.size(), 2);
    QCOMPARE(opened.last(), opened.first());
    QFile again(file.filePath());
    QVERIFY(again.open(QIODevice::ReadOnly));
    QCOMPARE(again.readAll(), QByteArray("second"));
    // Hidden files are counted too, so a leftover temporary file from the replacement would show
    // up here.
    QCOMPARE(QDir(share.folder()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

void tst_LinuxShare::namesAreMadeSafe_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("written");
    // Each slash becomes an underscore and the two dots shrink to one, so no part of the result
    // can lead to a parent folder.
    QTest::newRow("separators and dots") << u"E/../1"_s << u"E_._1"_s;
    // Nothing usable remains of a name made of dots alone, so a fixed name takes its place.
    QTest::newRow("only dots") << u".."_s << u"file"_s;
    QTest::newRow("control character") << u"\tX"_s << u"_X"_s;
    QTest::newRow("hidden") << u".hidden"_s << u"hidden"_s;
}

void tst_LinuxShare::namesAreMadeSafe()
{
    QFETCH(QString, given);
    QFETCH(QString, written);
    QUrl opened;
    LinuxShare share(m_root.path(), [&](const QUrl &url) {
        opened = url;
        return true;
    });
    test::await(share.share(given, "x", u"image/png"_s));
    const QFileInfo file(opened.toLocalFile());
    QCOMPARE(file.fileName(), written);
    // Whatever the name, the file stays inside the private folder.
    QCOMPARE(file.absolutePath(), QFileInfo(share.folder()).absoluteFilePath());
    QVERIFY(file.exists());
}

void tst_LinuxShare::refusalReachesTheSnack()
{
    test::QuietStage stage;
    QWidget window;
    window.resize(500, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // An opener that returns false counts as a refusal, and the snack bar names the file that
    // could not be opened.
    LinuxShare share(m_root.path(), [](const QUrl &) { return false; });
    test::await(employee::shareBytes(&window, &share, "x", u"ID-E001.png"_s, u"image/png"_s));
    SnackBar *bar = OverlayHost::of(&window)->snackBar();
    QVERIFY(bar);
    QCOMPARE(bar->message(), u"Couldn't open sharing: No application opened ID-E001.png."_s);
}

void tst_LinuxShare::folderGoesWithTheService()
{
    QString folder;
    {
        LinuxShare share(m_root.path(), [](const QUrl &) { return true; });
        // Constructing the service creates no folder; the first share does.
        QVERIFY(share.folder().isEmpty());
        test::await(share.share(u"a.pdf"_s, "x", u"application/pdf"_s));
        folder = share.folder();
        QVERIFY(QFileInfo::exists(folder));
    }
    QVERIFY(!QFileInfo::exists(folder));
}

// One case shows a QWidget, which needs a QApplication, so the guiless main would not do.
QTEST_MAIN(tst_LinuxShare)
#include "tst_linux_share.moc"
