#include "data/local/LocalStore.h"
#include "platform/services/FileDialogs.h"

#include "AsyncTest.h"
#include "DiskSyncs.h"
#include "Errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace vuv;

namespace {

int modeOf(const QString &path)
{
    struct stat st
    {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

// Sets the process umask for one test and puts the previous one back.
class UmaskGuard
{
public:
    explicit UmaskGuard(mode_t mask) : m_previous(::umask(mask)) {}
    ~UmaskGuard() { ::umask(m_previous); }

private:
    mode_t m_previous;
};

} // namespace

class tst_FileModes : public QObject
{
    Q_OBJECT

private slots:
    void privateModesDoNotFollowTheUmask_data();
    void privateModesDoNotFollowTheUmask();
    void savedOffTheInterfaceThread();
};

void tst_FileModes::privateModesDoNotFollowTheUmask_data()
{
    QTest::addColumn<int>("mask");
    QTest::newRow("umask 0") << 0;
    QTest::newRow("umask 022") << 022;
    QTest::newRow("umask 077") << 077;
}

// The data folder, its database and backups are the owner's alone whatever
// the umask; documents and the folders above the data folder are made as the
// user's umask says.
void tst_FileModes::privateModesDoNotFollowTheUmask()
{
    QFETCH(int, mask);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const UmaskGuard guard{mode_t(mask)};

    const QString dataDir = root.filePath(u"share/Vozivida"_qs);
    {
        LocalStore store = LocalStore::open(dataDir);
        store.enqueue(LocalAccount{u"http://10.0.0.2"_qs, u"e1"_qs}, DprInput{u"2026-03-02"_qs, {}, {}, u"plan"_qs});
        QCOMPARE(modeOf(dataDir), 0700);
        QCOMPARE(modeOf(root.filePath(u"share"_qs)), 0777 & ~mask);
        QCOMPARE(modeOf(QDir(dataDir).filePath(LocalStore::kFileName)), 0600);
        QCOMPARE(modeOf(QDir(dataDir).filePath(LocalStore::kFileName + u"-wal"_qs)), 0600);
    }

    const QString document = root.filePath(u"Payslip.pdf"_qs);
    writeFileAtomically(document, "%PDF-1.7");
    QCOMPARE(modeOf(document), 0666 & ~mask);

    const QString backup = root.filePath(u"backup.json"_qs);
    writeFileAtomically(backup, "{}", FileAccess::OwnerOnly);
    QCOMPARE(modeOf(backup), 0600);

    // Replacing a file that someone left writable for all does not keep its mode.
    QFile open(root.filePath(u"Report.pdf"_qs));
    QVERIFY(open.open(QIODevice::WriteOnly));
    open.close();
    QVERIFY(QFile::setPermissions(open.fileName(), QFileDevice::Permissions(0x6666)));
    writeFileAtomically(open.fileName(), "%PDF-1.7");
    QCOMPARE(modeOf(open.fileName()), 0666 & ~mask);
    QCOMPARE(QFile(open.fileName()).size(), 8);
}

// A document or a shared file is saved, its wait for the disk included, on a
// thread of its own: the file is whole, with its mode, and the interface
// thread synced nothing.
void tst_FileModes::savedOffTheInterfaceThread()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString document = root.filePath(u"Payslip.pdf"_qs);
    const QString backup = root.filePath(u"backup.json"_qs);
    test::clearDiskSyncs();
    test::await(writeFileAtomicallyOffThread(document, "%PDF-1.7"));
    test::await(writeFileAtomicallyOffThread(backup, "{}", FileAccess::OwnerOnly));
    QFile saved(document);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), QByteArray("%PDF-1.7"));
    QCOMPARE(modeOf(backup), 0600);
    QCOMPARE(QDir(root.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{u"backup.json"_qs, u"Payslip.pdf"_qs}));
    for (const QString &synced : test::diskSyncsOnGuiThread())
        QVERIFY2(!synced.startsWith(root.path()), qPrintable(synced));

    // A failure comes back to the caller as before.
    QVERIFY_THROWS_EXCEPTION(StateError,
                             test::await(writeFileAtomicallyOffThread(root.filePath(u"no/such/dir/x.pdf"_qs), "x")));
}

QTEST_MAIN(tst_FileModes)
#include "tst_file_modes.moc"
