/*
 * Checks that PasswordRules::staffErrors lists what a password lacks, in the fixed order length,
 * letter case, number, symbol, with an empty list for an acceptable one.
 */
#include "rules/PasswordRules.h"

#include <QTest>

using namespace vuv;
using namespace Qt::StringLiterals;

class tst_PasswordRules : public QObject
{
    Q_OBJECT

private slots:
    void staffErrors_data();
    void staffErrors();
};

void tst_PasswordRules::staffErrors_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("missing");

    const QString len = u"at least 12 characters"_s;
    const QString cases = u"upper and lower case letters"_s;
    const QString number = u"a number"_s;
    const QString symbol = u"a symbol"_s;

    QTest::newRow("acceptable") << u"Correct#Horse9"_s << QStringList{};
    // Nine letters, a digit, a symbol and a letter make 12; the next row drops one letter.
    QTest::newRow("exactly twelve") << u"Abcdefghi1!x"_s << QStringList{};
    QTest::newRow("eleven") << u"Abcdefgh1!x"_s << QStringList{len};
    QTest::newRow("letters and digit, no symbol") << u"Abcdefghijk1"_s << QStringList{symbol};
    QTest::newRow("three lower") << u"abc"_s << QStringList{len, cases, number, symbol};
    // One entry covers both cases, whichever of the two is missing.
    QTest::newRow("twelve upper") << u"ABCDEFGHIJKL"_s << QStringList{cases, number, symbol};
    QTest::newRow("no upper") << u"abcdefgh1!xy"_s << QStringList{cases};
    QTest::newRow("no lower") << u"ABCDEFGH1!XY"_s << QStringList{cases};
    QTest::newRow("no digit") << u"Abcdefghij!x"_s << QStringList{number};
    QTest::newRow("empty") << QString() << QStringList{len, cases, number, symbol};
    QTest::newRow("space is a symbol") << u"Abcdefghij 1"_s << QStringList{};
    // Whatever is not an ASCII letter or digit counts as a symbol, so é fills that place here.
    QTest::newRow("accented letter is a symbol") << u"Abcdéfghijk1"_s << QStringList{};
    // Full-width letters and Arabic-Indic digits are neither letters nor digits here.
    QTest::newRow("non-ASCII letters and digits") << u"ＡＢＣｄｅｆ١٢٣٤٥٦"_s << QStringList{cases, number};
    // Six emoji are twelve UTF-16 code units.
    QTest::newRow("astral counts two") << u"Aa1\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600"_s << QStringList{};
    // Three plain characters and four emoji of two units each make 11, one short. The emoji also
    // serve as the symbol.
    QTest::newRow("astral short") << u"Aa1\U0001F600\U0001F600\U0001F600\U0001F600"_s << QStringList{len};
}

// Order matters as well as content, since the lists are compared whole.
void tst_PasswordRules::staffErrors()
{
    QFETCH(QString, password);
    QFETCH(QStringList, missing);
    QCOMPARE(PasswordRules::staffErrors(password), missing);
}

QTEST_APPLESS_MAIN(tst_PasswordRules)
#include "tst_passwordrules.moc"
