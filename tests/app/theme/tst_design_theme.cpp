/*
 * Checks text styles, theme changes, state overlays and rounded paths against fixed expected
 * numbers. Font registration comes first, because the style tests go on to ask which font was
 * really resolved. The text roles are rows feeding one test, which checks the style and then the
 * QFont made from it. Both appearance tests work on the one object behind theme(), so each sets
 * light before it starts to count or record and puts light back at the end.
 */
#include "theme/Fonts.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "theme/Typography.h"

#include <QApplication>
#include <QFontInfo>
#include <QSignalSpy>
#include <QTest>

using namespace vuv;

Q_DECLARE_METATYPE(vuv::TextRole)

class tst_DesignTheme : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void textRoles_data();
    void textRoles();
    void vuvTextOptions();
    void familiesResolve();
    void changeOfAppearance();
    void animatedChangeFlipsTokensHalfWay();
    void overlays();
    void roundedPathPerCorner();
};

void tst_DesignTheme::initTestCase()
{
    QVERIFY(registerFonts());
}

void tst_DesignTheme::textRoles_data()
{
    QTest::addColumn<TextRole>("role");
    // Sizes and line heights are pixels. They are written as 56.0 rather than 56 because a row
    // value must have exactly its column's type.
    QTest::addColumn<qreal>("size");
    QTest::addColumn<int>("weight");
    QTest::addColumn<qreal>("line");
    QTest::addColumn<qreal>("letterSpacing");
    using R = TextRole;
    QTest::newRow("displayLarge") << R::displayLarge << 56.0 << 800 << 64.0 << -1.4;
    QTest::newRow("displayMedium") << R::displayMedium << 45.0 << 800 << 52.0 << -0.9;
    QTest::newRow("displaySmall") << R::displaySmall << 36.0 << 800 << 44.0 << -0.72;
    QTest::newRow("headlineLarge") << R::headlineLarge << 32.0 << 700 << 40.0 << -0.48;
    QTest::newRow("headlineMedium") << R::headlineMedium << 28.0 << 700 << 36.0 << -0.42;
    QTest::newRow("headlineSmall") << R::headlineSmall << 24.0 << 700 << 32.0 << -0.24;
    QTest::newRow("titleLarge") << R::titleLarge << 20.0 << 700 << 28.0 << 0.0;
    QTest::newRow("titleMedium") << R::titleMedium << 16.0 << 600 << 24.0 << 0.0;
    QTest::newRow("titleSmall") << R::titleSmall << 14.0 << 600 << 20.0 << 0.0;
    QTest::newRow("bodyLarge") << R::bodyLarge << 16.0 << 400 << 24.0 << 0.0;
    QTest::newRow("bodyMedium") << R::bodyMedium << 14.0 << 400 << 20.0 << 0.0;
    QTest::newRow("bodySmall") << R::bodySmall << 12.0 << 400 << 16.0 << 0.0;
    QTest::newRow("labelLarge") << R::labelLarge << 14.0 << 600 << 20.0 << 0.0;
    QTest::newRow("labelMedium") << R::labelMedium << 12.0 << 600 << 16.0 << 0.0;
    QTest::newRow("labelSmall") << R::labelSmall << 11.0 << 700 << 16.0 << 0.44;
}

void tst_DesignTheme::textRoles()
{
    QFETCH(TextRole, role);
    QFETCH(qreal, size);
    QFETCH(int, weight);
    QFETCH(qreal, line);
    QFETCH(qreal, letterSpacing);
    const QColor ink = QColor::fromRgba(0xFF1B1A23);
    const TextStyle s = vuvTextTheme(ink)[role];
    QCOMPARE(s.size, size);
    QCOMPARE(s.weight, weight);
    // A failed QVERIFY returns from the test, so the optional is not dereferenced while empty. The
    // style stores the line height as a factor of the size: 64 / 56 = 1.143 for displayLarge.
    QVERIFY(s.heightFactor);
    QCOMPARE(*s.heightFactor, line / size);
    // QCOMPARE on doubles allows an error relative to the values, which is next to nothing around
    // an expected 0.0, so a fixed tolerance is used.
    QVERIFY(qAbs(s.letterSpacing - letterSpacing) < 1e-9);
    QCOMPARE(s.family, QString(kTextFamily));
    QCOMPARE(s.color, std::optional<QColor>(ink));
    QVERIFY(!s.tabularFigures);
    const QFont f = s.font();
    QCOMPARE(f.weight(), QFont::Weight(weight));
    QCOMPARE(f.family(), QString(kTextFamily));
    QVERIFY(qAbs(QFontInfo(f).pixelSize() - size) <= 1);
    QVERIFY(qAbs(s.lineHeight() - line) < 1e-9);
}

void tst_DesignTheme::vuvTextOptions()
{
    const TextStyle plain = vuvText(13.5);
    QCOMPARE(plain.weight, 400);
    QVERIFY(!plain.heightFactor);
    QVERIFY(!plain.color);
    QCOMPARE(plain.letterSpacing, 0.0);

    // The line option is in pixels and becomes a factor, 20 / 13.5 = 1.48, while tracking is a
    // fraction of the size: 20 × -0.01 = -0.2 px.
    QCOMPARE(*vuvText(13.5, {.line = 20}).heightFactor, 20 / 13.5);
    QVERIFY(qAbs(vuvText(20, {.tracking = -0.01}).letterSpacing - -0.2) < 1e-9);

    const TextStyle mono = vuvText(12, {.weight = 800, .mono = true});
    QCOMPARE(mono.family, QString(kMonoFamily));
    QCOMPARE(mono.weight, 800);

    const TextStyle tabular = vuvText(16, {.tabularFigures = true});
    QVERIFY(tabular.tabularFigures);
    QCOMPARE(tabular.family, QString(kTabularFamily));
    QCOMPARE(tabular.weight, 400);
}

// A family that is not really there falls back silently; check what the
// font database actually resolves.
void tst_DesignTheme::familiesResolve()
{
    for (const TextStyle &s : {vuvText(14), vuvText(14, {.weight = 800, .tabularFigures = true}),
                               vuvText(13, {.weight = 500, .mono = true})}) {
        // QFont::family() only repeats the requested name, so the matched font is read through
        // QFontInfo.
        QCOMPARE(QFontInfo(s.font()).family(), s.family);
    }
}

void tst_DesignTheme::changeOfAppearance()
{
    Theme &t = theme();
    t.setAppearance(Appearance::light);
    t.applyToApplication();
    // The spy is attached after the switch to light, so that step is not counted. The size of 1
    // below requires the signal to be sent before setAppearance() returns.
    QSignalSpy changed(&t, &Theme::changed);
    t.setAppearance(Appearance::dark);
    QCOMPARE(changed.size(), 1);
    QVERIFY(t.isDark());
    QCOMPARE(&t.vuv(), &VuvColors::dark());
    QCOMPARE(t.cardColor().rgba(), 0xFF1F1E28u);
    QCOMPARE(QApplication::palette().color(QPalette::Window).rgba(), 0xFF13121Au);
    QCOMPARE(QApplication::palette().color(QPalette::ToolTipBase).rgba(), 0xFFE6E4F0u);
    QCOMPARE(t.text()[TextRole::bodyMedium].color->rgba(), 0xFFE6E4F0u);

    t.setAppearance(Appearance::dark); // no change, no signal
    QCOMPARE(changed.size(), 1);
    t.setAppearance(Appearance::light);
    QCOMPARE(changed.size(), 2);
    QCOMPARE(QApplication::palette().color(QPalette::Window).rgba(), 0xFFFAF9FDu);
}

void tst_DesignTheme::animatedChangeFlipsTokensHalfWay()
{
    Theme &t = theme();
    t.setAppearance(Appearance::light);
    QList<std::pair<QColor, const VuvColors *>> frames;
    auto conn = connect(&t, &Theme::changed, this, [&] { frames.append({t.colors().surface, &t.vuv()}); });
    t.setAppearance(Appearance::dark, true);
    // The animated change finishes later, so this runs the event loop until the last recorded
    // surface is the dark one, or fails after two seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!frames.isEmpty() && frames.last().first.rgba() == 0xFF13121Au, 2000);
    disconnect(conn);
    QCOMPARE(frames.last().second, &VuvColors::dark());
    // In between, the surface blends while the token set is one or the other.
    bool sawBlend = false;
    for (const auto &[surface, set] : frames) {
        const quint32 v = surface.rgba();
        // Any surface other than the light and dark end colours counts as a blend, for instance
        // one with red at 134, between 250 and 19. A jump straight to dark would leave this false.
        sawBlend |= v != 0xFFFAF9FDu && v != 0xFF13121Au;
        QVERIFY(set == &VuvColors::light() || set == &VuvColors::dark());
    }
    QVERIFY(sawBlend);
    t.setAppearance(Appearance::light);
}

void tst_DesignTheme::overlays()
{
    QCOMPARE(overlayAmount(true, true), 0.14); // pressed wins over hovered
    QCOMPARE(overlayAmount(false, true), 0.08);
    QCOMPARE(overlayAmount(false, false), 0.0);
    const QColor onPrimary = Qt::white;
    // The amount becomes the alpha channel: 0.14 × 255 = 35.7, rounded to 36.
    QCOMPARE(stateOverlay(onPrimary, true, true).alpha(), qRound(0.14 * 255));
    QCOMPARE(stateOverlay(onPrimary, false, false).alpha(), 0);
    const QColor half = mix(QColor(0, 0, 0), QColor(200, 100, 50), 0.5);
    QCOMPARE(half, QColor(100, 50, 25));
}

void tst_DesignTheme::roundedPathPerCorner()
{
    const QPainterPath top = roundedPath(QRectF(0, 0, 100, 60), Corners::top(28));
    // Square bottom corners, rounded top ones.
    QVERIFY(top.contains(QPointF(0.5, 59.5)));
    QVERIFY(top.contains(QPointF(99.5, 59.5)));
    QVERIFY(!top.contains(QPointF(1, 1)));
    QVERIFY(!top.contains(QPointF(99, 1)));
    // Oversized radii shrink to fit instead of folding over.
    const QPainterPath pill = roundedPath(QRectF(0, 0, 100, 20), 40);
    QCOMPARE(pill.boundingRect(), QRectF(0, 0, 100, 20));

    // Elliptical corners: a 40 × 14 box with 20 × 7 corners is an ellipse,
    // which leaves out a point that circular corners of 7 would cover.
    const QPainterPath oval = roundedPath(QRectF(0, 0, 40, 14), Corners::elliptical(20, 7));
    QVERIFY(oval.contains(QPointF(20, 0.5)));
    // (17 / 20)² + (5 / 7)² = 1.23 is over 1, so the point is outside the ellipse. From the centre
    // (7, 7) of a circular corner it is 6.4 away, inside the radius of 7.
    QVERIFY(!oval.contains(QPointF(3, 2)));
    QVERIFY(roundedPath(QRectF(0, 0, 40, 14), 7).contains(QPointF(3, 2)));
    // Vertical radii that overrun a side scale every radius down together
    // (13.2 + 13.2 on a 22 px side: by 22 / 26.4).
    const Corners beak(QSizeF(15.6, 13.2), QSizeF(2.6, 2.2), QSizeF(13, 11), QSizeF(15.6, 13.2));
    const Corners fitted = fittedCorners(QRectF(0, 0, 26, 22), beak);
    // The bottom side overruns as well, 13 + 15.6 = 28.6 on 26 px, but that needs only a factor of
    // 0.91. The smaller factor, 0.833, goes to all radii, so 15.6 becomes 13 and 13.2 becomes 11.
    QVERIFY(qAbs(fitted.topLeft - 13) < 1e-9 && qAbs(fitted.topLeftY - 11) < 1e-9);
    QVERIFY(qAbs(fitted.bottomRightY - 11 * 22 / 26.4) < 1e-9);
    // Radii that fit stay as given; growing a corner grows both of its radii.
    const Corners body = Corners::elliptical(QSizeF(38, 53.8), QSizeF(35, 42.2));
    // The limit case: 38 + 38 = 76 and 53.8 + 42.2 = 96 use up the sides exactly and must not be
    // scaled.
    QCOMPARE(fittedCorners(QRectF(0, 0, 76, 96), body), body);
    QCOMPARE(body.grown(4).topLeftY, 57.8);
}

QTEST_MAIN(tst_DesignTheme)
#include "tst_design_theme.moc"
