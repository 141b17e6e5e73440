#include "BackingStoreWarmup.h"

#include <QBackingStore>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <sys/mman.h>
#include <unistd.h>

using namespace vuv;

namespace {

// The buffer the window's next paint goes to.
const uchar *paintBuffer(QWidget &window)
{
    QBackingStore *store = window.backingStore();
    store->beginPaint(QRegion());
    const auto *image = dynamic_cast<QImage *>(store->paintDevice());
    store->endPaint();
    return image ? image->constBits() : nullptr;
}

void fillPage(QWidget &window)
{
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Connect to your company")));
    window.setStyleSheet(QStringLiteral("background: #2f6f5e; color: white;"));
}

} // namespace

class tst_BackingStoreWarmup : public QObject
{
    Q_OBJECT
private slots:
    // Pages are faulted in and keep their bytes, also where the range starts
    // and ends inside a page; nothing outside it is written.
    void faultInPagesKeepsTheBytes_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("length");
        const int page = int(sysconf(_SC_PAGESIZE));
        QTest::newRow("whole pages") << 0 << 3 * page;
        QTest::newRow("starts inside a page") << 100 << 2 * page;
        QTest::newRow("ends inside a page") << 0 << 2 * page + 7;
        QTest::newRow("both inside pages") << page - 1 << page + 2;
        QTest::newRow("less than a page") << 10 << 20;
        QTest::newRow("one byte") << 4000 << 1;
        QTest::newRow("nothing") << 0 << 0;
    }

    void faultInPagesKeepsTheBytes()
    {
        QFETCH(int, offset);
        QFETCH(int, length);
        const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
        const std::size_t mapped = 5 * page;
        void *memory = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        QVERIFY(memory != MAP_FAILED);
        auto *bytes = static_cast<unsigned char *>(memory);
        for (std::size_t i = 0; i < mapped; ++i)
            bytes[i] = static_cast<unsigned char>(i * 31 + 7);
        const QByteArray before(reinterpret_cast<const char *>(bytes), qsizetype(mapped));

        host::faultInPages(bytes + page + offset, std::size_t(length));

        const QByteArray after(reinterpret_cast<const char *>(bytes), qsizetype(mapped));
        munmap(memory, mapped);
        QCOMPARE(after, before);
    }

    // The buffer warmed up is the one the first paint uses, and the window
    // paints as it does without it.
    void firstPaintUsesTheWarmedBuffer()
    {
        QWidget plain;
        fillPage(plain);
        plain.resize(420, 260);
        plain.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plain));
        const QImage expected = plain.grab().toImage();

        QWidget window;
        fillPage(window);
        window.resize(420, 260);
        host::BackingStoreWarmup warmup(&window);
        QVERIFY(warmup.started());
        warmup.finish();
        warmup.finish(); // a second wait returns at once
        const uchar *warmed = paintBuffer(window);
        QVERIFY(warmed);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QCOMPARE(paintBuffer(window), warmed);
        QCOMPARE(window.grab().toImage(), expected);
    }

    // Without a window of its own with a size there is nothing to warm up,
    // and no native window is made for it.
    void leavesOtherWidgetsAlone()
    {
        host::BackingStoreWarmup none(nullptr);
        QVERIFY(!none.started());

        QWidget parent;
        auto *child = new QWidget(&parent);
        child->resize(100, 100);
        host::BackingStoreWarmup forChild(child);
        QVERIFY(!forChild.started());
        QVERIFY(!child->testAttribute(Qt::WA_WState_Created));
        QVERIFY(!parent.testAttribute(Qt::WA_WState_Created));

        QWidget empty;
        empty.resize(0, 0);
        host::BackingStoreWarmup forEmpty(&empty);
        QVERIFY(!forEmpty.started());
        QVERIFY(!empty.testAttribute(Qt::WA_WState_Created));
    }
};

QTEST_MAIN(tst_BackingStoreWarmup)
#include "tst_backing_store_warmup.moc"
