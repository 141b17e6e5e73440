#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <atomic>

namespace {

int threadsOfThisProcess()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

} // namespace

class tst_FillsOnGuiThread : public QObject
{
    Q_OBJECT
private slots:
    // The shapes that the raster engine would split across the global pool
    // (hundreds of spans: a tall antialiased ring, a translucent band, a
    // large image scaled smoothly) are painted without a thread being
    // started or woken, and come out as painted.
    void largeFillsStayOnTheInterfaceThread()
    {
        const int before = threadsOfThisProcess();
        QImage image(1600, 1200, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor(0x2f, 0x6f, 0x5e), 6));
            p.drawEllipse(QRectF(100, 100, 900, 900));
            p.fillRect(QRect(0, 0, 1600, 1200), QColor(0, 0, 0, 80));
            QPainterPath rounded;
            rounded.addRoundedRect(QRectF(1100.5, 50.5, 400, 1000), 24, 24);
            p.fillPath(rounded, QColor(200, 40, 40, 160));
        }
        const QImage scaled = image.scaled(800, 600, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QCOMPARE(threadsOfThisProcess(), before);

        // What was painted is there: the ring's stroke, the shade over all,
        // the rounded band.
        const QColor ring = image.pixelColor(550, 100);
        QVERIFY2(ring.green() > ring.red(), qPrintable(ring.name()));
        QCOMPARE(image.pixelColor(550, 550), QColor(175, 175, 175));
        const QColor band = image.pixelColor(1300, 500);
        QVERIFY2(qAbs(band.red() - 190) <= 2 && qAbs(band.green() - 90) <= 2 && qAbs(band.blue() - 90) <= 2,
                 qPrintable(band.name()));
        QCOMPARE(scaled.size(), QSize(800, 600));
    }

    // Only the interface thread is counted in: the pool's own threads and
    // any other thread get the library's answer.
    void othersGetThePoolsOwnAnswer()
    {
        QThreadPool *pool = QThreadPool::globalInstance();
        QVERIFY(pool->contains(QThread::currentThread()));

        QThreadPool other;
        QVERIFY(!other.contains(QThread::currentThread()));

        std::atomic<int> inside{-1};
        QSemaphore done;
        pool->start([&] {
            inside = pool->contains(QThread::currentThread()) ? 1 : 0;
            done.release();
        });
        done.acquire();
        QCOMPARE(inside.load(), 1);

        std::atomic<int> outside{-1};
        QThread *thread = QThread::create([&] { outside = pool->contains(QThread::currentThread()) ? 1 : 0; });
        thread->start();
        QVERIFY(thread->wait(60000));
        QCOMPARE(outside.load(), 0);
        QVERIFY(!pool->contains(thread));
        delete thread;
    }
};

QTEST_MAIN(tst_FillsOnGuiThread)
#include "tst_fills_on_gui_thread.moc"
