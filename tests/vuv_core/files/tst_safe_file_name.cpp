/*
 * Checks how arbitrary text becomes a single file name through safeFileName. A table pairs inputs
 * with exact results, and each result is also held to general rules and fed back in. A separate
 * case covers the length limit, which counts UTF-8 bytes rather than characters.
 */
#include "files/SafeFileName.h"

#include <QTest>

using namespace vuv;
using namespace Qt::StringLiterals;

class tst_SafeFileName : public QObject
{
    Q_OBJECT

private slots:
    void sanitises_data();
    void sanitises();
    void longNamesKeepTheirExtension();
};

void tst_SafeFileName::sanitises_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("safe");

    QTest::newRow("ordinary") << u"VUV_Mar2025.xlsx"_s << u"VUV_Mar2025.xlsx"_s;
    QTest::newRow("unicode kept") << u"DPR_अनु_2025-03-05.pdf"_s << u"DPR_अनु_2025-03-05.pdf"_s;
    // The result fits separators becoming underscores, dot runs shrinking to one dot and a leading
    // dot being dropped: ".._.._etc_passwd", then "._._etc_passwd", then "_._etc_passwd".
    QTest::newRow("parent folder") << u"../../etc/passwd"_s << u"_._etc_passwd"_s;
    QTest::newRow("absolute path") << u"/home/x/.bashrc"_s << u"_home_x_.bashrc"_s;
    QTest::newRow("backslashes") << u"..\\..\\boot.ini"_s << u"_._boot.ini"_s;
    QTest::newRow("dot runs") << u"report..pdf"_s << u"report.pdf"_s;
    QTest::newRow("leading dots") << u"...hidden.pdf"_s << u"hidden.pdf"_s;
    QTest::newRow("leading space then dot") << u"  .x.pdf "_s << u"x.pdf"_s;
    QTest::newRow("control characters") << u"a\nb\tc\u0000d\u007f.pdf"_s << u"a_b_c_d_.pdf"_s;
    QTest::newRow("bidi override") << u"invoice\u202Efdp.exe"_s << u"invoicefdp.exe"_s;
    QTest::newRow("only dots") << u".."_s << u"file"_s;
    QTest::newRow("empty") << QString() << u"file"_s;
    QTest::newRow("blank") << u"   "_s << u"file"_s;
}

void tst_SafeFileName::sanitises()
{
    QFETCH(QString, name);
    QFETCH(QString, safe);
    const QString out = safeFileName(name);
    QCOMPARE(out, safe);
    QVERIFY(!out.contains(u'/') && !out.contains(u'\\') && !out.contains(u"..") && !out.startsWith(u'.'));
    // A cleaned name must come back unchanged, so cleaning it twice gives the same file.
    QCOMPARE(safeFileName(out), out);
}

void tst_SafeFileName::longNamesKeepTheirExtension()
{
    // Three-byte characters so that a cut in the middle of one would show.
    const QString name = QString(200, QChar(0x0905)) + u".pdf"_s;
    const QString out = safeFileName(name);
    QVERIFY(out.toUtf8().size() <= 255);
    QVERIFY(out.endsWith(u".pdf"));
    // Of 255 bytes, 4 go to ".pdf"; the other 251 hold 83 whole characters (249 bytes), so the
    // name ends at 253 bytes.
    QCOMPARE(out.size(), 83 + 4); // 251 bytes of name / 3 bytes each
    QCOMPARE(safeFileName(QString(300, u'a')).size(), 255);
}

QTEST_GUILESS_MAIN(tst_SafeFileName)
#include "tst_safe_file_name.moc"
