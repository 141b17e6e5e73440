/*
 * Checks the colour tokens of the light and dark sets against literal values, along with shadows,
 * the brand gradient and the themes that refer to them. The colour tables are rows of expected
 * values; the matching test looks up each entry and compares it. Further tests walk the lists of
 * codes, statuses and names, so that an entry without a row is still looked at. The tests only
 * read, so their order does not matter.
 */
#include "theme/ColorRoles.h"
#include "theme/Theme.h"
#include "theme/Tokens.h"
#include "theme/VuvColors.h"

#include <QTest>

using namespace vuv;

Q_DECLARE_METATYPE(vuv::AttendanceCode)
Q_DECLARE_METATYPE(vuv::TaskStatus)

namespace {

// The arguments are packed as 0xAARRGGBB. fromRgba() keeps the alpha byte, which the QColor
// constructor for a packed value would ignore.
StateColors triple(quint32 fg, quint32 fill, quint32 strong)
{
    return {QColor::fromRgba(fg), QColor::fromRgba(fill), QColor::fromRgba(strong)};
}

// "fg / fill / strong" in hex, so a mismatch names the colour that differs.
QString describe(const StateColors &s)
{
    const auto hex = [](const QColor &c) { return QString::number(c.rgba(), 16).toUpper(); };
    return QStringLiteral("%1 / %2 / %3").arg(hex(s.fg), hex(s.fill), hex(s.strong));
}

} // namespace

class tst_DesignTokens : public QObject
{
    Q_OBJECT

private slots:
    void attendanceTriples_data();
    void attendanceTriples();
    void statusTriples_data();
    void statusTriples();
    void everyCodeAndStatusHasColours();
    void namedColours_data();
    void namedColours();
    void colourNamesAreComplete();
    void shadows();
    void brandGradient();
    void lerpFlipsHalfWay();
    void schemeAndCardColour();
};

void tst_DesignTokens::attendanceTriples_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<AttendanceCode>("code");
    QTest::addColumn<StateColors>("expected");
    const auto row = [](const char *name, bool dark, AttendanceCode code, StateColors colors) {
        QTest::newRow(name) << dark << code << colors;
    };
    using A = AttendanceCode;
    row("light P", false, A::present, triple(0xFF0E6B3D, 0xFFD5F2E1, 0xFF22A060));
    row("light A", false, A::absent, triple(0xFFA3121F, 0xFFFFDDDF, 0xFFE0343F));
    row("light HD", false, A::halfDay, triple(0xFF7E4C00, 0xFFFFEFC2, 0xFFE3A21A));
    row("light WFH", false, A::wfhFull, triple(0xFF05646A, 0xFFCDEFF0, 0xFF14A3A8));
    // wfhHalf has the fg and strong of wfhFull and differs only in fill, here and in the dark
    // rows.
    row("light WFHH", false, A::wfhHalf, triple(0xFF05646A, 0xFFE4F6F7, 0xFF14A3A8));
    row("light EL", false, A::earnedLeave, triple(0xFF3D2DB8, 0xFFE6E1FF, 0xFF6A5AF0));
    row("light PL", false, A::unpaidLeave, triple(0xFF8E1F5B, 0xFFFADDEC, 0xFFD2468E));
    row("light CO", false, A::compOff, triple(0xFF1F4F9E, 0xFFDCE6FB, 0xFF3D7BE0));
    row("light H", false, A::holiday, triple(0xFF8A4200, 0xFFFFE3C2, 0xFFF28C28));
    row("light WO", false, A::weeklyOff, triple(0xFF55536A, 0xFFE9E7F1, 0xFF9896AA));
    row("dark P", true, A::present, triple(0xFF8BE3B0, 0xFF0F3A25, 0xFF3CC27E));
    row("dark A", true, A::absent, triple(0xFFFFB0B4, 0xFF4D0F15, 0xFFF0555E));
    row("dark HD", true, A::halfDay, triple(0xFFFFD27A, 0xFF43300A, 0xFFE9B23A));
    row("dark WFH", true, A::wfhFull, triple(0xFF7FE0E4, 0xFF0A3A3D, 0xFF2BC0C5));
    row("dark WFHH", true, A::wfhHalf, triple(0xFF7FE0E4, 0xFF0F2C2E, 0xFF2BC0C5));
    row("dark EL", true, A::earnedLeave, triple(0xFFC9C0FF, 0xFF2C2373, 0xFF8C7EFF));
    row("dark PL", true, A::unpaidLeave, triple(0xFFFFAED6, 0xFF4A1530, 0xFFE36AA8));
    row("dark CO", true, A::compOff, triple(0xFFA9C6FF, 0xFF152E5C, 0xFF5D95F0));
    row("dark H", true, A::holiday, triple(0xFFFFC58A, 0xFF4A2600, 0xFFF59A3D));
    row("dark WO", true, A::weeklyOff, triple(0xFFC3C0D4, 0xFF2C2B38, 0xFF7F7C93));
}

void tst_DesignTokens::attendanceTriples()
{
    QFETCH(bool, dark);
    QFETCH(AttendanceCode, code);
    QFETCH(StateColors, expected);
    QCOMPARE(describe((dark ? VuvColors::dark() : VuvColors::light()).attendance(code)), describe(expected));
}

void tst_DesignTokens::statusTriples_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<TaskStatus>("status");
    QTest::addColumn<StateColors>("expected");
    using S = TaskStatus;
    // completed repeats the colours of present and inProgress those of earnedLeave, in both sets,
    // while delayed has colours of its own. A change meant for both uses has to be made in both
    // tables.
    QTest::newRow("light completed") << false << S::completed << triple(0xFF0E6B3D, 0xFFD5F2E1, 0xFF22A060);
    QTest::newRow("light inProgress") << false << S::inProgress << triple(0xFF3D2DB8, 0xFFE6E1FF, 0xFF6A5AF0);
    QTest::newRow("light delayed") << false << S::delayed << triple(0xFFA3360A, 0xFFFFE2D4, 0xFFEE6A2C);
    QTest::newRow("dark completed") << true << S::completed << triple(0xFF8BE3B0, 0xFF0F3A25, 0xFF3CC27E);
    QTest::newRow("dark inProgress") << true << S::inProgress << triple(0xFFC9C0FF, 0xFF2C2373, 0xFF8C7EFF);
    QTest::newRow("dark delayed") << true << S::delayed << triple(0xFFFFAE8A, 0xFF4F1E06, 0xFFFF8450);
}

void tst_DesignTokens::statusTriples()
{
    QFETCH(bool, dark);
    QFETCH(TaskStatus, status);
    QFETCH(StateColors, expected);
    QCOMPARE(describe((dark ? VuvColors::dark() : VuvColors::light()).status(status)), describe(expected));
}

// Guards the enumerations against growing past the token tables: a new code
// without colours must fail here, not at paint time.
void tst_DesignTokens::everyCodeAndStatusHasColours()
{
    for (const VuvColors *set : {&VuvColors::light(), &VuvColors::dark()}) {
        for (AttendanceCode c : allAttendanceCodes) {
            const StateColors &s = set->attendance(c);
            // All three must be opaque. The loop has no row name, so the message gives the code
            // that failed.
            QVERIFY2(s.fg.alpha() == 255 && s.fill.alpha() == 255 && s.strong.alpha() == 255, qPrintable(code(c)));
        }
        for (TaskStatus t : allTaskStatuses)
            QVERIFY(set->status(t).fill.isValid());
    }
    // A code added to the list but not to the key table, or the other way round, makes the counts
    // differ. The casts give QCOMPARE one type on both sides.
    QCOMPARE(int(allAttendanceCodes.size()), int(kAttendanceKeys.size()));
    QCOMPARE(int(allTaskStatuses.size()), int(kStatusKeys.size()));
}

void tst_DesignTokens::namedColours_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<quint32>("light");
    QTest::addColumn<quint32>("dark");
    QTest::newRow("primary") << u"primary"_qs << 0xFF4A3AD0u << 0xFFC2B8FFu;
    QTest::newRow("accent same in both") << u"accent"_qs << 0xFFFFB13Bu << 0xFFFFB13Bu;
    QTest::newRow("onAccent same in both") << u"onAccent"_qs << 0xFF3A1A00u << 0xFF3A1A00u;
    // The alpha byte counts here: 0x6B is about 42 % and 0x99 is 60 %. The u suffix matters as
    // well, since 0x6B0E0C1A fits an int and would then not match the quint32 column.
    QTest::newRow("scrim tinted / black") << u"scrim"_qs << 0x6B0E0C1Au << 0x99000000u;
    QTest::newRow("surfaceContainer") << u"surfaceContainer"_qs << 0xFFEEECF6u << 0xFF1F1E28u;
    // The two primary values with light and dark exchanged; focusRing below equals primary in each
    // set.
    QTest::newRow("inversePrimary") << u"inversePrimary"_qs << 0xFFC2B8FFu << 0xFF4A3AD0u;
    QTest::newRow("focusRing") << u"focusRing"_qs << 0xFF4A3AD0u << 0xFFC2B8FFu;
    QTest::newRow("outlineVariant") << u"outlineVariant"_qs << 0xFFD6D3E3u << 0xFF45435Au;
    QTest::newRow("onErrorContainer") << u"onErrorContainer"_qs << 0xFF410008u << 0xFFFFDADBu;
}

void tst_DesignTokens::namedColours()
{
    QFETCH(QString, name);
    QFETCH(quint32, light);
    QFETCH(quint32, dark);
    QCOMPARE(VuvTokens::light()[name].rgba(), light);
    QCOMPARE(VuvTokens::dark()[name].rgba(), dark);
}

void tst_DesignTokens::colourNamesAreComplete()
{
    const auto &names = VuvTokenSet::colorNames();
    QCOMPARE(names.size(), 33);
    // A repeated name in place of another would still give 33 entries, but only 32 in the set.
    QCOMPARE(QSet<QStringView>(names.begin(), names.end()).size(), 33);
    QCOMPARE(names.first(), u"primary");
    QCOMPARE(names.last(), u"scrim");
    for (QStringView n : names)
        QVERIFY2(VuvTokens::light()[n].isValid() && VuvTokens::dark()[n].isValid(), qPrintable(n.toString()));
}

void tst_DesignTokens::shadows()
{
    const VuvTokenSet &light = VuvTokens::light();
    const VuvTokenSet &dark = VuvTokens::dark();
    // The sets need not have the same layers: dark has none at level 1 and one at level 2, where
    // light has two.
    QVERIFY(dark.shadow(1).isEmpty());
    QCOMPARE(dark.shadow(2).size(), 1);
    QCOMPARE(light.shadow(2).size(), 2);
    const BoxShadow &s = light.shadow(2)[1];
    QCOMPARE(s.color.rgba(), 0x332A1F7Au);
    QCOMPARE(s.offset, QPointF(0, 12));
    QCOMPARE(s.blur, 28.0);
    QCOMPARE(s.spread, -10.0);
    QCOMPARE(dark.shadow(3)[0].blur, 64.0);
    // Levels 0 and 4 give an empty list, that is, no shadow.
    QVERIFY(light.shadow(0).isEmpty());
    QVERIFY(light.shadow(4).isEmpty());
}

void tst_DesignTokens::brandGradient()
{
    const QLinearGradient g = VuvTokens::light().brandGradient.forRect(QRectF(0, 0, 200, 100));
    // The line runs through the centre (100, 50), and each part of the direction is scaled by half
    // the side on its own axis: start (100 - 64.3, 50 - 38.3) = (35.7, 11.7), end x 164.3.
    QVERIFY(qAbs(g.start().x() - (100 - 0.643 * 100)) < 1e-9);
    QVERIFY(qAbs(g.start().y() - (50 - 0.766 * 50)) < 1e-9);
    QVERIFY(qAbs(g.finalStop().x() - (100 + 0.643 * 100)) < 1e-9);
    QCOMPARE(g.stops().size(), 3);
    QCOMPARE(g.stops()[1].first, 0.55);
    QCOMPARE(g.stops()[2].second.rgba(), 0xFF7A4FE0u);
    QCOMPARE(VuvTokens::dark().brandGradient.stops[0].second.rgba(), 0xFF2A1F8Fu);
}

void tst_DesignTokens::lerpFlipsHalfWay()
{
    const VuvColors &l = VuvColors::light(), &d = VuvColors::dark();
    // lerp() must return one of the two sets itself, not a mixture, so addresses are compared. 0.5
    // already belongs to the second set.
    QCOMPARE(&VuvColors::lerp(l, &d, 0.0), &l);
    QCOMPARE(&VuvColors::lerp(l, &d, 0.49), &l);
    QCOMPARE(&VuvColors::lerp(l, &d, 0.5), &d);
    QCOMPARE(&VuvColors::lerp(l, &d, 1.0), &d);
    // Without a second set the first one stays, even at 0.9, where the second would otherwise be
    // chosen.
    QCOMPARE(&VuvColors::lerp(l, nullptr, 0.9), &l);
}

void tst_DesignTokens::schemeAndCardColour()
{
    const AppTheme light = AppTheme::light();
    const AppTheme dark = AppTheme::dark();
    QVERIFY(!light.isDark());
    QVERIFY(dark.isDark());
    // A light card is plain white, not surfaceContainer (0xFFEEECF6 in the rows above); a dark
    // card has the surfaceContainer value.
    QCOMPARE(light.cardColor().rgba(), 0xFFFFFFFFu);
    QCOMPARE(dark.cardColor().rgba(), 0xFF1F1E28u);
    QCOMPARE(light.colors.shadow.rgba(), 0xFF2A1F7Au);
    QCOMPARE(dark.colors.shadow.rgba(), 0xFF2A1F7Au);
    QCOMPARE(light.colors.surfaceTint.alpha(), 0);
    QCOMPARE(dark.colors.onSurfaceVariant.rgba(), 0xFFB3B0C5u);
    // The theme points at the shared set rather than at a copy of it.
    QCOMPARE(light.vuv, &VuvColors::light());
    QCOMPARE(dark.vuv, &VuvColors::dark());
}

// Colours and gradients are plain values, so a QCoreApplication without fonts or windows is
// enough.
QTEST_GUILESS_MAIN(tst_DesignTokens)
#include "tst_design_tokens.moc"
