// The icon fonts are cut down to the code points the sources use. A code
// point added to the code but not to the fonts would draw nothing at all, so
// every code point written in app/ (and in the gallery, which shows the kit)
// must be in every bundled icon instance: fill and weight are chosen at run
// time, so any icon may be drawn in any of them.

#include "theme/Fonts.h"
#include "ui/AttendanceUi.h"
#include "ui/StatusSelector.h"
#include "ui/VuvIcon.h"

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QPainterPath>
#include <QRawFont>
#include <QRegularExpression>
#include <QTest>

using namespace vuv;

namespace {

// Where each code point is written: "app/src/ui/VuvIcon.h:14".
using Uses = QMap<char32_t, QStringList>;

// The icon font's private-use code points as the sources write them: a hex
// literal of exactly four digits in U+E000..U+F8FF or five in
// U+F0000..U+FFFFD (longer literals are colours), or a \u / \U escape.
void collect(const QString &text, const QString &where, Uses &uses)
{
    // Written with digit separators, so that the scan does not take the bounds for icons.
    constexpr char32_t bmpFirst = 0xE'000, bmpLast = 0xF'8FF, plane15First = 0xF'0000, plane15Last = 0xF'FFFD;
    static const QRegularExpression pattern(
        QStringLiteral(R"(\b0[xX]([0-9A-Fa-f]+)[uUlL]*\b|\\u([0-9A-Fa-f]{4})|\\U([0-9A-Fa-f]{8}))"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QRegularExpressionMatchIterator it = pattern.globalMatch(lines.at(n));
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            const bool literal = m.capturedLength(1) > 0;
            const QString digits = literal ? m.captured(1) : m.captured(2) + m.captured(3);
            const char32_t value = digits.toUInt(nullptr, 16);
            const bool bmp = value >= bmpFirst && value <= bmpLast && (!literal || digits.size() == 4);
            const bool plane15 = value >= plane15First && value <= plane15Last && (!literal || digits.size() == 5);
            if (bmp || plane15)
                uses[value].append(QStringLiteral("%1:%2").arg(where).arg(n + 1));
        }
    }
}

Uses usedCodePoints()
{
    Uses uses;
    const QDir root(QStringLiteral(VUV_SOURCE_DIR));
    for (const QString &folder : {QStringLiteral("app"), QStringLiteral("tools/gallery")}) {
        QDirIterator it(root.filePath(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                collect(QString::fromUtf8(file.readAll()), root.relativeFilePath(path), uses);
        }
    }
    return uses;
}

QString hex(char32_t c)
{
    return QStringLiteral("U+") + QString::number(uint(c), 16).toUpper();
}

} // namespace

class tst_IconCoverage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void recognisesHowCodePointsAreWritten_data();
    void recognisesHowCodePointsAreWritten();
    void readsTheIconTable_data();
    void readsTheIconTable();
    void iconsChosenAtRunTime_data();
    void iconsChosenAtRunTime();
    void everyUsedIconInEveryInstance_data();
    void everyUsedIconInEveryInstance();

private:
    Uses m_uses;
};

void tst_IconCoverage::initTestCase()
{
    QVERIFY(registerFonts());
    m_uses = usedCodePoints();
    // A scan that found (almost) nothing would pass everything below.
    QVERIFY2(m_uses.size() > 50, qPrintable(QString::number(m_uses.size())));
}

void tst_IconCoverage::recognisesHowCodePointsAreWritten_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QList<uint>>("expected");
    QTest::newRow("constant") << "constexpr char32_t kTick = 0xE5CA;" << QList<uint>{0xE5CA};
    QTest::newRow("lower case, suffix") << "paint(p, box, 0xe88au, 20);" << QList<uint>{0xE88A};
    QTest::newRow("two on a line") << "return on ? 0xE8F4 : 0xE8F5;" << QList<uint>{0xE8F4, 0xE8F5};
    QTest::newRow("plane 15") << "char32_t icon = 0xFFE9D;" << QList<uint>{0xFFE9D};
    QTest::newRow("escape") << R"(QStringLiteral("\uE88A"))" << QList<uint>{0xE88A};
    QTest::newRow("colour") << "QColor(0xFFE9821A); QColor(0xE0343F);" << QList<uint>{};
    QTest::newRow("ligature, not an icon") << "0xFB01" << QList<uint>{};
    QTest::newRow("mask") << "value & 0xFFFF" << QList<uint>{};
}

void tst_IconCoverage::recognisesHowCodePointsAreWritten()
{
    QFETCH(QString, source);
    QFETCH(QList<uint>, expected);
    Uses uses;
    collect(source, QStringLiteral("x.cpp"), uses);
    QList<uint> found;
    for (char32_t c : uses.keys())
        found.append(uint(c));
    QCOMPARE(found, expected);
}

void tst_IconCoverage::readsTheIconTable_data()
{
    QTest::addColumn<uint>("codePoint");
    const std::pair<const char *, char32_t> table[] = {
        {"cloudOff", icons::cloudOff},
        {"lock", icons::lock},
        {"bannerError", icons::bannerError},
        {"info", icons::info},
        {"inlineError", icons::inlineError},
        {"stateError", icons::stateError},
        {"home", icons::home},
        {"add", icons::add},
        {"check", icons::check},
        {"close", icons::close},
        {"refresh", icons::refresh},
        {"send", icons::send},
        {"deleteIcon", icons::deleteIcon},
        {"edit", icons::edit},
        {"download", icons::download},
        {"moreVert", icons::moreVert},
        {"arrowBack", icons::arrowBack},
        {"notifications", icons::notifications},
    };
    for (const auto &[name, codePoint] : table)
        QTest::newRow(name) << uint(codePoint);
}

// The design system's own table is found by the scan, so the scan really
// reads the sources the program is built from.
void tst_IconCoverage::readsTheIconTable()
{
    QFETCH(uint, codePoint);
    QVERIFY2(m_uses.contains(codePoint), qPrintable(hex(codePoint)));
}

void tst_IconCoverage::iconsChosenAtRunTime_data()
{
    QTest::addColumn<uint>("codePoint");
    for (AttendanceCode code : allAttendanceCodes)
        QTest::newRow(qPrintable(QStringLiteral("attendance %1").arg(int(code)))) << uint(AttendanceUi::icon(code));
    for (TaskStatus status : allTaskStatuses)
        QTest::newRow(qPrintable(QStringLiteral("status %1").arg(int(status)))) << uint(StatusSelector::icon(status));
}

// Icons picked from a value at run time come from tables the scan must have
// read, and the bundled fonts draw each of them.
void tst_IconCoverage::iconsChosenAtRunTime()
{
    QFETCH(uint, codePoint);
    QVERIFY2(m_uses.contains(codePoint), qPrintable(hex(codePoint)));
    QVERIFY2(VuvIcon::drawable(codePoint), qPrintable(hex(codePoint)));
}

void tst_IconCoverage::everyUsedIconInEveryInstance_data()
{
    QTest::addColumn<QString>("family");
    for (bool filled : {false, true}) {
        for (int weight : {400, 700})
            QTest::newRow(iconFamily(filled, weight).data()) << QString(iconFamily(filled, weight));
    }
}

void tst_IconCoverage::everyUsedIconInEveryInstance()
{
    QFETCH(QString, family);
    QString file;
    for (const BundledFont &font : bundledFonts()) {
        if (font.family == family)
            file = QString(font.file);
    }
    QVERIFY2(!file.isEmpty(), qPrintable(family));
    QFile data(fontResourcePath(file));
    QVERIFY2(data.open(QIODevice::ReadOnly), qPrintable(data.fileName()));
    const QRawFont raw(data.readAll(), 24);
    QVERIFY(raw.isValid());
    QCOMPARE(raw.familyName(), family);

    QStringList missing;
    for (auto it = m_uses.cbegin(); it != m_uses.cend(); ++it) {
        const char32_t c = it.key();
        const QList<quint32> glyphs = raw.glyphIndexesForString(QString::fromUcs4(&c, 1));
        // A mapped code point must also have an outline: an empty glyph draws nothing as well.
        const bool drawn = raw.supportsCharacter(uint(c)) && glyphs.size() == 1 && glyphs.first() != 0 &&
                           !raw.pathForGlyph(glyphs.first()).isEmpty();
        if (!drawn)
            missing.append(QStringLiteral("%1 (%2)").arg(hex(c), it.value().join(QLatin1String(", "))));
    }
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("%1 lacks %2; run tools/fonts/regenerate --icons")
                                               .arg(file, missing.join(QLatin1String("; ")))));
}

QTEST_MAIN(tst_IconCoverage)
#include "tst_icon_coverage.moc"
