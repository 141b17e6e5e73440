#include "ui/QrCode.h"

#include "Errors.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace vuv;

namespace {

// Paints the code with a quiet zone of four modules, as any surface holding it
// must, and reads it back with zbarimg.
QString decode(const QrCode &code, int modulePixels, const QString &dir)
{
    const int side = (code.size() + 8) * modulePixels;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal quiet = 4.0 * modulePixels;
        code.paint(p, QRectF(quiet, quiet, side - 2 * quiet, side - 2 * quiet), Qt::black);
    }
    const QString path = dir + QStringLiteral("/qr.png");
    image.save(path);
    QProcess zbar;
    // The bytes as they are: zbar guesses an encoding for 8-bit data.
    zbar.start(QStringLiteral("zbarimg"),
               {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sbinary"), path});
    zbar.waitForFinished(30000);
    QString out = QString::fromUtf8(zbar.readAllStandardOutput());
    if (out.endsWith(QLatin1Char('\n')))
        out.chop(1);
    return out;
}

} // namespace

class tst_QrCode : public QObject
{
    Q_OBJECT
private slots:
    void readsBack_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("modulePixels");
        QTest::newRow("printed card text") << u"VUV-ID|VUV-014|Asha Verma|Kestrel Works|valid:31 Mar 2026"_qs << 4;
        QTest::newRow("non-Latin") << u"VUV-ID|E-7|प्रिया शर्मा|Кестрел|valid:31 Mar 2026"_qs << 4;
        QTest::newRow("separators in the parts") << u"a|b||c::d"_qs << 3;
        // Fractional module widths still read when the painter antialiases.
        QTest::newRow("one character") << u"x"_qs << 5;
    }

    void readsBack()
    {
        QFETCH(QString, text);
        QFETCH(int, modulePixels);
        QTemporaryDir dir;
        const QrCode code = QrCode::encode(text);
        // No quiet zone of its own: a QR version has 21 + 4 × (version − 1) modules.
        QCOMPARE((code.size() - 21) % 4, 0);
        QCOMPARE(decode(code, modulePixels, dir.path()), text);
    }

    void modulesAreTheCode()
    {
        // The three finder patterns sit in the corners, their outer ring dark
        // and the ring inside it light: no margin and no offset.
        const QrCode code = QrCode::encode(QStringLiteral("VUV-ID"));
        const int n = code.size();
        for (const QPoint corner : {QPoint(0, 0), QPoint(n - 7, 0), QPoint(0, n - 7)}) {
            QVERIFY(code.isDark(corner.x(), corner.y()));
            QVERIFY(code.isDark(corner.x() + 6, corner.y() + 6));
            QVERIFY(!code.isDark(corner.x() + 1, corner.y() + 1));
            QVERIFY(code.isDark(corner.x() + 3, corner.y() + 3));
        }
        QVERIFY(!code.isDark(n - 1, n - 8));
    }

    void refusesWhatItCannotHold_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("null character") << (u"VUV-ID|"_qs + QChar(0) + u"|tail"_qs);
        // Version 40 at level L holds 2953 bytes.
        QTest::newRow("too long") << QString(2954, QLatin1Char('a'));
        QTest::newRow("too long in UTF-8") << QString(1500, QChar(0x0928));
    }

    void refusesWhatItCannotHold()
    {
        QFETCH(QString, text);
        QVERIFY_THROWS_EXCEPTION(FormatError, QrCode::encode(text));
    }

    void paintsOnlyTheBox()
    {
        const QrCode code = QrCode::encode(QStringLiteral("VUV-ID|box"));
        QImage image(200, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            code.paint(p, QRectF(50, 50, 100, 100), Qt::black);
        }
        // Ink inside the box, reaching its corners (finder patterns), none outside.
        QCOMPARE(image.pixelColor(51, 51), QColor(Qt::black));
        for (int i = 0; i < 200; ++i) {
            for (const QPoint pt : {QPoint(i, 48), QPoint(i, 152), QPoint(48, i), QPoint(152, i)})
                QCOMPARE(image.pixelColor(pt), QColor(Qt::white));
        }
    }
};

QTEST_GUILESS_MAIN(tst_QrCode)
#include "tst_qr_code.moc"
