/*
 * Tests the avatar, the brand mark and the progress ring. Initials, avatar colours and text sizes
 * come from free functions and are checked with tables. What the widgets draw is checked by
 * grabbing them and reading single pixels at points worked out from their geometry, with near()
 * allowing for small colour differences. The ring's motion runs on a ManualAnimationDriver, and
 * init() resets the shared environment before each test.
 */
#include "ManualAnimationDriver.h"
#include "UiTestEnv.h"
#include "theme/Theme.h"
#include "ui/BrandMark.h"
#include "ui/ProgressRing.h"
#include "ui/VuvAvatar.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace vuv;

namespace {

// Compares channel by channel, alpha included, so a transparent pixel does not match an opaque one
// of the same colour.
bool near(const QColor &a, const QColor &b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

// Renders the whole widget anew on each call, so the result reflects changes made since the last
// one. The point is rounded to the nearest pixel.
QColor pixel(QWidget &w, QPointF at)
{
    return w.grab().toImage().pixelColor(at.toPoint());
}

} // namespace

class tst_Marks : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_env.reset(); }

    void initialsOfNames_data();
    void initialsOfNames();
    void avatarColorsByName_data();
    void avatarColorsByName();
    void avatarTextSizeBySide_data();
    void avatarTextSizeBySide();
    void avatarDrawsShapeAndReadsFullName();
    void brandMarkShadowAndDot_data();
    void brandMarkShadowAndDot();
    void progressRingClampsAndDraws_data();
    void progressRingClampsAndDraws();
    void progressRingGlidesFromShownShare();
    void progressRingJumpsUnderReducedMotion();

private:
    vuv::test::UiTestEnv m_env;
};

void tst_Marks::initialsOfNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QString() << u"?"_qs;
    // Splitting on white space leaves no word here, which must give the same placeholder as an
    // empty name.
    QTest::newRow("blank") << u"  \t \n "_qs << u"?"_qs;
    QTest::newRow("one word") << u"asha"_qs << u"A"_qs;
    QTest::newRow("two words") << u"asha verma"_qs << u"AV"_qs;
    // The middle word is skipped: the initials come from the first and the last word.
    QTest::newRow("three words: first and last") << u"asha k verma"_qs << u"AV"_qs;
    QTest::newRow("spaces around and between") << u"  asha   verma  "_qs << u"AV"_qs;
    QTest::newRow("tabs and newlines split") << u"asha\tk\nverma"_qs << u"AV"_qs;
    // Whole code points: an emoji or a supplementary letter is never cut in half.
    QTest::newRow("emoji first") << u"😀 smile"_qs << u"😀S"_qs;
    QTest::newRow("emoji alone") << u"😀"_qs << u"😀"_qs;
    // These letters take two UTF-16 units each, so upper-casing unit by unit would leave them
    // unchanged.
    QTest::newRow("supplementary letters upper-cased") << u"𐐨ew 𐐯ord"_qs << u"𐐀𐐇"_qs;
    QTest::newRow("emoji last word") << u"asha 🌼"_qs << u"A🌼"_qs;
    QTest::newRow("non-latin") << u"ñandu émile"_qs << u"ÑÉ"_qs;
}

void tst_Marks::initialsOfNames()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    const QString got = initials(name);
    QCOMPARE(got, expected);
    // Catches half a surrogate pair left behind by a cut inside a character.
    QVERIFY(got.isValidUtf16());
}

void tst_Marks::avatarColorsByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("slot");
    QTest::newRow("empty") << QString() << 0;
    // The slot is the hash modulo the seven palette entries: 65 mod 7 = 2, and 66 mod 7 = 3 in the
    // next row.
    QTest::newRow("A (65)") << u"A"_qs << 2;
    QTest::newRow("B (66)") << u"B"_qs << 3;
    // The leading space counts: 32 × 31 + 65 = 1057 = 7 × 151, which gives slot 0. Trimmed, the
    // name would share slot 2 with "A".
    QTest::newRow("not trimmed") << u" A"_qs << 0;
    QTest::newRow("Neha") << u"Neha"_qs << 1;
    QTest::newRow("Ravi") << u"Ravi"_qs << 4;
    QTest::newRow("Deepak") << u"Deepak"_qs << 5;
    QTest::newRow("Pooja") << u"Pooja"_qs << 6;
    // Long enough for the hash to wrap many times: 32-bit steps masked to 31 bits.
    QTest::newRow("long name wraps") << u"Priya Ramanathan Subramaniam"_qs << 5;
    QTest::newRow("surrogates hashed as units") << u"😀 Smile"_qs << 5;
}

void tst_Marks::avatarColorsByName()
{
    QFETCH(QString, name);
    QFETCH(int, slot);
    for (const AppTheme &t : {AppTheme::light(), AppTheme::dark()}) {
        const VuvColors &v = *t.vuv;
        // The order is part of what is tested, because a row's slot is an index into this list.
        // Moving an entry would give existing names other colours.
        const QList<StateColors> palette = {
            v.attendance(AttendanceCode::wfhFull),
            v.attendance(AttendanceCode::unpaidLeave),
            v.attendance(AttendanceCode::compOff),
            v.attendance(AttendanceCode::holiday),
            v.attendance(AttendanceCode::earnedLeave),
            v.attendance(AttendanceCode::present),
            StateColors{t.colors.onTertiaryContainer, t.colors.tertiaryContainer, t.colors.tertiary},
        };
        QCOMPARE(avatarColors(t.colors, v, name), palette[slot]);
    }
}

void tst_Marks::avatarTextSizeBySide_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<qreal>("size");
    // Sizes go in steps and not in proportion to the side: 26 and 32 both give 11, while 24 gives
    // 9.
    QTest::newRow("24") << 24 << 9.0;
    QTest::newRow("26") << 26 << 11.0;
    QTest::newRow("32") << 32 << 11.0;
    QTest::newRow("34") << 34 << 12.0;
    QTest::newRow("36") << 36 << 12.0;
    QTest::newRow("40") << 40 << 13.0;
    QTest::newRow("44") << 44 << 15.0;
    QTest::newRow("48") << 48 << 15.0;
    QTest::newRow("72") << 72 << 24.0;
}

void tst_Marks::avatarTextSizeBySide()
{
    QFETCH(int, side);
    QFETCH(qreal, size);
    QCOMPARE(avatarTextSize(side), size);
}

void tst_Marks::avatarDrawsShapeAndReadsFullName()
{
    VuvAvatar circle(u"Asha Verma"_qs, 40);
    QCOMPARE(circle.accessibleName(), u"Asha Verma"_qs);
    QCOMPARE(circle.size(), QSize(40, 40));
    // (5, 5) lies outside a circle of 40 but inside a square with corners of 40 / 3.
    QVERIFY(!near(pixel(circle, {5, 5}), avatarColors(u"Asha Verma"_qs).fill));
    VuvAvatar square(u"Asha Verma"_qs, 40);
    square.setSquare(true);
    QVERIFY(near(pixel(square, {5, 5}), avatarColors(u"Asha Verma"_qs).fill));

    // Colours set by hand replace those derived from the name. The fill is the second of the
    // three, hence the black expected below.
    const StateColors fixed{Qt::white, Qt::black, Qt::red};
    square.setColors(fixed);
    QCOMPARE(square.effectiveColors(), fixed);
    QVERIFY(near(pixel(square, {5, 5}), Qt::black));
}

void tst_Marks::brandMarkShadowAndDot_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("onBrand");
    QTest::addColumn<bool>("shadow");
    QTest::newRow("30 on brand") << 30 << true << false;
    // Together with the row for 48 this places the start of the shadow above 44 and no later than
    // 48. On the brand fill there is none, even at 56.
    QTest::newRow("44") << 44 << false << false;
    QTest::newRow("48") << 48 << false << true;
    QTest::newRow("56") << 56 << false << true;
    QTest::newRow("56 on brand") << 56 << true << false;
}

void tst_Marks::brandMarkShadowAndDot()
{
    QFETCH(int, size);
    QFETCH(bool, onBrand);
    QFETCH(bool, shadow);
    QCOMPARE(!brandMarkShadow(size, onBrand).isEmpty(), shadow);

    // The shadow falls beside the mark, inside its parent.
    QWidget host;
    // Leaves 60 px on either side of the mark and 80 px below it, so the host has room for the
    // shadow.
    host.resize(size + 120, size + 120);
    auto *mark = new BrandMark(size, onBrand, &host);
    mark->move(60, 40);
    host.show();
    QCOMPARE(mark->size(), QSize(size, size));
    const QImage around = host.grab().toImage();
    // Taken 8 px under the mark's lower edge, outside the widget itself, and compared with a
    // corner far from any shadow.
    const QColor below = around.pixelColor(60 + size / 2, 40 + size + 8);
    const QColor far = around.pixelColor(2, 2);
    QCOMPARE(below != far, shadow);

    const QRectF tile = mark->markRect();
    // The mark is laid out on a grid of 32 units. For a size of 48 a unit is 1.5 px, and the dot's
    // centre lies at x = 48 − 7.5 − 5.25 = 35.25 and y = 9 + 5.25 = 14.25.
    const qreal u = size / 32.0;
    const QPointF dot = tile.topLeft() + QPointF(size - 5 * u - 3.5 * u, 6 * u + 3.5 * u);
    const QColor atDot = pixel(*mark, dot);
    QCOMPARE(near(atDot, theme().vuv().accent()), !onBrand);
    // The first bar is opaque white on either fill.
    QVERIFY(near(pixel(*mark, tile.topLeft() + QPointF(10 * u, 10.75 * u)), Qt::white));
}

void tst_Marks::progressRingClampsAndDraws_data()
{
    QTest::addColumn<qreal>("value");
    QTest::addColumn<qreal>("clamped");
    QTest::newRow("zero") << 0.0 << 0.0;
    QTest::newRow("half") << 0.5 << 0.5;
    QTest::newRow("above one") << 1.2 << 1.0;
    QTest::newRow("below zero") << -0.4 << 0.0;
    // NaN compares false with both limits, so this row makes sure it ends as an empty ring.
    QTest::newRow("not a number") << std::numeric_limits<qreal>::quiet_NaN() << 0.0;
}

void tst_Marks::progressRingClampsAndDraws()
{
    QFETCH(qreal, value);
    QFETCH(qreal, clamped);
    ProgressRing ring;
    ring.setDiameter(96);
    ring.setStrokeWidth(10);
    // With animation off, the shown value must equal the clamped one straight away.
    ring.setAnimated(false);
    ring.setValue(value);
    ring.show();
    QCOMPARE(ring.value(), clamped);
    QCOMPARE(ring.shownValue(), clamped);
    QCOMPARE(ring.sweepDegrees(), clamped * 360);
    // Just right of the top (arc start) and just left of it (arc end when full).
    const auto &c = theme().colors();
    // The middle of the 10 px stroke lies 5 px below the top, and the ring's centre is at x = 48.
    // The samples are 4 px to either side, so half a ring colours the first but not the second.
    const QColor startSide = pixel(ring, {52, 5});
    const QColor endSide = pixel(ring, {44, 5});
    QVERIFY(near(startSide, clamped > 0 ? c.primary : c.surfaceContainerHighest, 8));
    QVERIFY(near(endSide, clamped >= 1 ? c.primary : c.surfaceContainerHighest, 8));
}

void tst_Marks::progressRingGlidesFromShownShare()
{
    vuv::test::ManualAnimationDriver driver;
    ProgressRing ring;
    ring.setValue(0.8);
    // Before the ring is shown it stays at 0, leaving the whole way to be animated.
    QCOMPARE(ring.shownValue(), 0.0);
    ring.show();
    driver.advance(0);
    QCOMPARE(ring.shownValue(), 0.0);
    // More than half of the way to 0.8 is expected by now, so the motion is quicker at its start.
    driver.advance(300);
    const qreal mid = ring.shownValue();
    QVERIFY2(mid > 0.4 && mid < 0.8, qPrintable(QString::number(mid)));
    // A change mid-way starts from the share shown at that moment.
    ring.setValue(0.2);
    // Equality with `mid` is allowed, as the first step may do no more than start the new motion.
    // Falling straight to 0.2 would fail.
    driver.advance(16);
    QVERIFY(ring.shownValue() <= mid && ring.shownValue() > 0.2);
    driver.advance(600);
    QCOMPARE(ring.shownValue(), 0.2);
}

void tst_Marks::progressRingJumpsUnderReducedMotion()
{
    m_env.a11y.setSystemReducedMotion(true);
    vuv::test::ManualAnimationDriver driver;
    ProgressRing ring;
    ring.setValue(0.5);
    ring.show();
    QCOMPARE(ring.shownValue(), 0.5);
    // The jump must hold for a change on a visible ring as well as for the first showing.
    ring.setValue(1.0);
    QCOMPARE(ring.shownValue(), 1.0);
}

QTEST_MAIN(tst_Marks)
#include "tst_marks.moc"
