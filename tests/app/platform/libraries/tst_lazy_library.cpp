#include "Errors.h"
#include "platform/libraries/LazyLibrary.h"

#include <QtTest>

using namespace vuv;

class tst_LazyLibrary : public QObject
{
    Q_OBJECT
private slots:
    // The libraries the program opens on first use, by the names and major
    // versions it asks for: a distribution that renames one fails here, not
    // in front of a user exporting a spreadsheet.
    void opensTheProgramsLibraries_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("version");
        QTest::addColumn<QByteArray>("symbol");
        QTest::newRow("curl") << u"curl"_qs << 4 << QByteArray("curl_version");
        QTest::newRow("xlsxwriter") << u"xlsxwriter"_qs << 4 << QByteArray("lxw_version");
        // Its answer here is the print server's address, never empty.
        QTest::newRow("cups") << u"cups"_qs << 2 << QByteArray("cupsServer");
    }

    void opensTheProgramsLibraries()
    {
        QFETCH(QString, name);
        QFETCH(int, version);
        QFETCH(QByteArray, symbol);
        LazyLibrary library(name, version);
        const char *(*versionText)() = nullptr;
        library.bind(versionText, symbol.constData());
        QVERIFY(versionText);
        QVERIFY(qstrlen(versionText()) > 0);
    }

    void failuresNameWhatIsMissing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("symbol");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no such library") << u"vuv-no-such-library"_qs << QByteArray("f") << u"vuv-no-such-library"_qs;
        QTest::newRow("no such function")
            << u"curl"_qs << QByteArray("curl_no_such_function") << u"has no function curl_no_such_function"_qs;
    }

    void failuresNameWhatIsMissing()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, symbol);
        QFETCH(QString, expected);
        LazyLibrary library(name, 4);
        void (*function)() = nullptr;
        try {
            library.bind(function, symbol.constData());
            QFAIL("no error");
        } catch (const StateError &e) {
            QVERIFY2(e.message().contains(expected), qPrintable(e.message()));
        }
        QVERIFY(!function);
    }
};

QTEST_GUILESS_MAIN(tst_LazyLibrary)
#include "tst_lazy_library.moc"
