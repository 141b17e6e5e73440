/*
 * Builds each surface widget (reveal, skeleton, cards, empty state, banner, label), drives it by
 * hand and reads its state back through accessors or grabbed pixels. Time comes from two separate
 * sources: a fake clock moves the reveal's wait, and a manual driver moves the fades and sweeps,
 * so no test sleeps to reach a given moment. The clock and the accessibility settings are
 * installed by scoped objects that stand before the widgets meant to use them. The theme and the
 * text scale are shared by all tests in the process, so a test that changes one relies on it being
 * put back.
 */
#include "platform/accessibility/Accessibility.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"
#include "ui/DelayedReveal.h"
#include "ui/EmptyState.h"
#include "ui/Skeleton.h"
#include "ui/StateCard.h"
#include "ui/VuvBanner.h"
#include "ui/VuvButton.h"
#include "ui/VuvCard.h"
#include "ui/VuvLabel.h"

#include "FakeClock.h"
#include "ManualAnimationDriver.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace vuv;

// Lets the banner rows carry the kind in a QVariant, which is how Qt Test stores its columns. The
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(vuv::BannerKind)

class tst_VuvSurfaces : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void delayedReveal_data();
    void delayedReveal();
    void delayedRevealIsNotRestartedWhenShownAgain();
    void revealFadesIn();
    void stateCard();
    void emptyStateAction();
    void banner_data();
    void banner();
    void cardBorderAndShadow_data();
    void cardBorderAndShadow();
    void tappableCard();
    void listSkeletonFractions();
    void skeletonUnderReducedMotion();
    void labelSizeFollowsWhatChanges();
    void labelKeepsLineBreaks();
};

void tst_VuvSurfaces::initTestCase()
{
    // Qt Test runs this once before the tests and runs none of them if it fails, so no label is
    // measured with fonts that did not register.
    QVERIFY(registerFonts());
}

void tst_VuvSurfaces::init()
{
    // Runs before each test function and again before each data row. The dark rows of
    // cardBorderAndShadow leave the theme dark, while banner() compares with the light palette.
    theme().setAppearance(Appearance::light);
}

// The placeholder of a load that ends at `loadEndsMs` (the reveal is then
// removed) is never seen before 300 ms and seen from 300 ms on.
void tst_VuvSurfaces::delayedReveal_data()
{
    QTest::addColumn<int>("loadEndsMs");
    QTest::addColumn<bool>("everShown");
    QTest::newRow("ends at 250 ms") << 250 << false;
    QTest::newRow("ends at 299 ms") << 299 << false;
    QTest::newRow("ends at 400 ms") << 400 << true;
}

// Steps the clock one millisecond at a time up to the end of the load, noting the first step at
// which the placeholder shows, then deletes it and looks for anything left behind.
void tst_VuvSurfaces::delayedReveal()
{
    QFETCH(int, loadEndsMs);
    QFETCH(bool, everShown);
    test::FakeClock clock;
    test::ScopedClock use(clock);
    QWidget screen;
    auto *layout = new QVBoxLayout(&screen);
    QPointer<DelayedReveal> reveal = new DelayedReveal(new ListSkeleton(3));
    // The spy keeps its count after the sender is deleted, so it can still be read at the end. It
    // listens to the outer reveal only; the ListSkeleton inside has one of its own.
    QSignalSpy revealed(reveal.data(), &DelayedReveal::revealed);
    layout->addWidget(reveal);
    screen.show();

    int shownAt = -1;
    // The clock has moved t + 1 ms when the check runs, so a reveal at 300 ms is seen with t = 299
    // and noted as 300. The test for a negative shownAt keeps the first sighting through the steps
    // that follow.
    for (int t = 0; t < loadEndsMs; ++t) {
        clock.advance(1);
        if (reveal->isShown() && shownAt < 0)
            shownAt = t + 1;
    }
    delete reveal; // the load ended: the placeholder goes away
    // Goes far past 300 ms with the reveal gone: in the 250 and 299 rows a timer that outlived its
    // widget would fire here.
    clock.advance(1000);
    QCOMPARE(revealed.size(), everShown ? 1 : 0);
    QCOMPARE(shownAt, everShown ? 300 : -1);
    QCOMPARE(clock.activeTimerCount(), 0);
}

void tst_VuvSurfaces::delayedRevealIsNotRestartedWhenShownAgain()
{
    test::FakeClock clock;
    test::ScopedClock use(clock);
    QWidget screen;
    auto *layout = new QVBoxLayout(&screen);
    auto *reveal = new DelayedReveal(new QWidget);
    layout->addWidget(reveal);
    screen.show();
    clock.advance(200);
    // Hidden and shown again at 200 ms, then 100 ms more makes 300 in all. Had showing it again
    // restarted the wait, only 100 ms would count and the check below would fail.
    reveal->hide();
    reveal->show();
    clock.advance(100);
    QVERIFY(reveal->isShown());
    // A new one waits again.
    auto *again = new DelayedReveal(new QWidget);
    layout->addWidget(again);
    // A child added to a parent already on screen is not made visible at once, so it is shown here
    // before the clock moves.
    again->show();
    clock.advance(299);
    QVERIFY(!again->isShown());
    clock.advance(1);
    QVERIFY(again->isShown());
}

void tst_VuvSurfaces::revealFadesIn()
{
    test::FakeClock clock;
    test::ScopedClock use(clock);
    SettableAccessibility a11y;
    a11y.setSystemReducedMotion(true); // the fade is not shortened for it
    ScopedAccessibility useA11y(a11y);
    test::ManualAnimationDriver driver;
    QWidget screen;
    auto *layout = new QVBoxLayout(&screen);
    auto *reveal = new DelayedReveal(new VuvLabel(QStringLiteral("Loading")));
    layout->addWidget(reveal);
    screen.show();
    QCOMPARE(reveal->childOpacity(), 0.0);
    // The clock only ends the wait; the opacity moves with the driver from here on.
    clock.advance(300);
    driver.advance(0); // picks up the fade just started
    // At 75 the opacity must lie within 0.06 of one half, and at 175 in all the fade must have
    // ended at full opacity.
    driver.advance(75);
    QVERIFY(qAbs(reveal->childOpacity() - 0.5) < 0.06);
    driver.advance(100);
    QCOMPARE(reveal->childOpacity(), 1.0);
}

void tst_VuvSurfaces::stateCard()
{
    std::unique_ptr<StateCard> plain(StateCard::error(QStringLiteral("Something went wrong. Please try again."),
                                                      QStringLiteral("Couldn't load payslips")));
    // Without a callback there is no retry button and no action label; the card with one, below,
    // gets both.
    QVERIFY(!plain->retryButton());
    QVERIFY(plain->actionLabel().isEmpty());
    QVERIFY(plain->drawsBorder());
    QCOMPARE(plain->drawnShadowLevel(), 0);

    int retried = 0;
    std::unique_ptr<StateCard> card(StateCard::error(
        QStringLiteral("offline"), QStringLiteral("Couldn't load your reports"), [&retried] { ++retried; }));
    QCOMPARE(card->actionLabel(), QStringLiteral("Retry"));
    QCOMPARE(card->retryButton()->variant(), VuvButtonVariant::secondary);
    QCOMPARE(card->retryButton()->buttonSize(), VuvButtonSize::small);
    card->show();
    QVERIFY(QTest::qWaitForWindowExposed(card.get()));
    // The position is in the button's own coordinates, so the centre of its rect hits it wherever
    // the card's layout puts it.
    QTest::mouseClick(card->retryButton(), Qt::LeftButton, {}, card->retryButton()->rect().center());
    QCOMPARE(retried, 1);
}

void tst_VuvSurfaces::emptyStateAction()
{
    // The label decides whether there is a button, the callback whether it is enabled: a label
    // with a null callback gives a disabled button, a callback with an empty label gives none.
    EmptyState withoutCallback(QStringLiteral("No payslips"), QStringLiteral("…"),
                               EmptyState::Action{QStringLiteral("Refresh"), std::nullopt, nullptr});
    QVERIFY(withoutCallback.actionButton());
    QVERIFY(!withoutCallback.actionButton()->isEnabled());
    QCOMPARE(withoutCallback.actionButton()->buttonSize(), VuvButtonSize::dialog);

    EmptyState withoutLabel(QStringLiteral("No payslips"), QStringLiteral("…"),
                            EmptyState::Action{QString(), std::nullopt, [] {}});
    QVERIFY(!withoutLabel.actionButton());

    EmptyState full(QStringLiteral("No reports"), QStringLiteral("…"),
                    EmptyState::Action{QStringLiteral("File"), std::nullopt, [] {}}, true);
    QVERIFY(full.actionButton()->isEnabled());
    QCOMPARE(full.actionButton()->variant(), VuvButtonVariant::primary);
}

void tst_VuvSurfaces::banner_data()
{
    QTest::addColumn<BannerKind>("kind");
    QTest::addColumn<qreal>("messageOpacity");
    QTest::addColumn<QColor>("fill");
    const ColorRoles c = AppTheme::light().colors;
    QTest::newRow("offline") << BannerKind::offline << 1.0 << c.tertiaryContainer;
    QTest::newRow("locked") << BannerKind::locked << 0.85 << c.inverseSurface;
    QTest::newRow("error") << BannerKind::error << 1.0 << c.errorContainer;
    QTest::newRow("info") << BannerKind::info << 1.0 << c.secondaryContainer;
}

void tst_VuvSurfaces::banner()
{
    QFETCH(BannerKind, kind);
    QFETCH(qreal, messageOpacity);
    QFETCH(QColor, fill);
    VuvBanner banner(kind, QStringLiteral("Title"), QStringLiteral("Second line"));
    QCOMPARE(banner.fillColor().rgba(), fill.rgba());
    const QColor content = banner.contentColor();
    QCOMPARE(banner.titleLabel()->effectiveColor().rgba(), content.rgba());
    // alphaF() returns a float and QCOMPARE wants one type on both sides. QColor holds alpha in 16
    // bits, so 0.85 reads back as 55705/65535, near enough for a float compare; an alpha rounded
    // to 8 bits, 217/255 or about 0.851, would fail.
    QCOMPARE(banner.messageLabel()->effectiveColor().alphaF(), float(messageOpacity));
    // The banner is never shown, so isVisible() would be false for each child. isHidden() tells
    // whether the label itself was hidden.
    QVERIFY(!banner.messageLabel()->isHidden());
    QVERIFY(!banner.actionButton());

    banner.setMessage(QString());
    QVERIFY(banner.messageLabel()->isHidden());

    int acted = 0;
    banner.setAction(QStringLiteral("Retry"), [&acted] { ++acted; });
    QVERIFY(banner.actionButton());
    QVERIFY(banner.actionButton()->sizeHint().width() >= 48);
    QCOMPARE(banner.actionButton()->sizeHint().height(), 36);
    banner.actionButton()->click();
    QCOMPARE(acted, 1);
}

// In light the shadow level equals the elevation and the border follows the outline. In dark no
// shadow is drawn, and a raised card loses its border too: elevation 1 with an outline gives
// border and shadow 1 in light, neither in dark, while a flat outlined card keeps its border in
// both.
void tst_VuvSurfaces::cardBorderAndShadow_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("elevation");
    QTest::addColumn<bool>("outline");
    QTest::addColumn<bool>("border");
    QTest::addColumn<int>("shadow");
    QTest::newRow("light raised outlined") << false << 1 << true << true << 1;
    QTest::newRow("dark raised outlined") << true << 1 << true << false << 0;
    QTest::newRow("light flat outlined") << false << 0 << true << true << 0;
    QTest::newRow("dark flat outlined") << true << 0 << true << true << 0;
    QTest::newRow("light level 3") << false << 3 << false << false << 3;
    QTest::newRow("dark level 3") << true << 3 << false << false << 0;
}

void tst_VuvSurfaces::cardBorderAndShadow()
{
    QFETCH(bool, dark);
    QFETCH(int, elevation);
    QFETCH(bool, outline);
    QFETCH(bool, border);
    QFETCH(int, shadow);
    theme().setAppearance(dark ? Appearance::dark : Appearance::light);
    VuvCard card(new QWidget, QMargins(16, 16, 16, 16), 20, elevation, outline);
    QCOMPARE(card.drawsBorder(), border);
    QCOMPARE(card.drawnShadowLevel(), shadow);
    // The card's fill is the card colour of the appearance.
    card.resize(80, 60);
    // grab() paints the card without showing it. The point (40, 30) is the middle of the 80 by 60
    // card, away from the border.
    const QImage image = card.grab().toImage();
    QCOMPARE(image.pixelColor(40, 30).rgba(), theme().cardColor().rgba());
}

void tst_VuvSurfaces::tappableCard()
{
    auto *content = new VuvButton(QStringLiteral("Inside"), VuvButtonVariant::ghost, VuvButtonSize::small);
    int inner = 0;
    content->setOnPressed([&inner] { ++inner; });
    VuvCard card(content, QMargins(16, 16, 16, 16), 20, 0, true);
    // Without a tap the card stays out of the way but its content works.
    QVERIFY(card.isEnabled());
    QCOMPARE(card.focusPolicy(), Qt::NoFocus);
    QVERIFY(content->isEnabled());
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    // (4, 4) lies inside the 16 pixel margin, so it is the card that is clicked and not its
    // content. The count of 1 below comes from the second click alone.
    QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(4, 4));
    QTest::mouseClick(content, Qt::LeftButton, {}, content->rect().center());
    QCOMPARE(inner, 1);

    int tapped = 0;
    card.setOnPressed([&tapped] { ++tapped; });
    // Setting a callback is what makes the card reachable by Tab and by click, and lets the
    // keypad's Enter press it like the mouse.
    QCOMPARE(card.focusPolicy(), Qt::StrongFocus);
    QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(4, 4));
    QTest::keyClick(&card, Qt::Key_Enter);
    QCOMPARE(tapped, 2);
}

void tst_VuvSurfaces::listSkeletonFractions()
{
    // The fractions repeat after six rows: rows 6 and 7 have those of rows 0 and 1.
    const qreal expected[] = {0.7, 0.5, 0.64, 0.44, 0.58, 0.48, 0.7, 0.5};
    for (int i = 0; i < 8; ++i)
        QCOMPARE(ListSkeleton::firstLineFraction(i), expected[i]);
    ListSkeleton list(7);
    QList<Skeleton *> boxes = list.findChildren<Skeleton *>();
    // Three boxes for each row, 21 for seven rows, while a single reveal serves the whole list.
    QCOMPARE(boxes.size(), 7 * 3);
    QCOMPARE(list.findChildren<DelayedReveal *>().size(), 1);
}

// Under reduced motion the box is one flat colour; otherwise the band sweeps.
void tst_VuvSurfaces::skeletonUnderReducedMotion()
{
    SettableAccessibility a11y;
    ScopedAccessibility use(a11y);
    test::ManualAnimationDriver driver;
    Skeleton skeleton(200, 20, 0);
    skeleton.show();
    driver.advance(0);   // picks up the sweep just started
    driver.advance(700); // phase 0.5: the highlight sits in the middle
    QVERIFY(skeleton.isAnimating());
    // Reads every fifth pixel along y = 10, half way down the box of height 20, and gathers the
    // different colours: several while the band crosses, one when the box is flat.
    const auto distinctColours = [&skeleton] {
        const QImage image = skeleton.grab().toImage();
        QSet<QRgb> colours;
        for (int x = 0; x < image.width(); x += 5)
            colours.insert(image.pixel(x, 10));
        return colours;
    };
    QVERIFY(distinctColours().size() > 3);

    a11y.setSystemReducedMotion(true);
    // The driver does not move after the setting changes, so a running sweep has to stop on the
    // change itself and not on its next frame.
    QVERIFY(!skeleton.isAnimating());
    const QSet<QRgb> flat = distinctColours();
    QCOMPARE(flat.size(), 1);
    QCOMPARE(*flat.begin(), theme().colors().surfaceContainerHighest.rgba());
}

// A label keeps the sizes it measured; each thing that changes its text's
// size must still reach its size hints.
// A message's own line breaks start new lines (the payroll page's list of
// unmarked days ran into one line); a single-line label stays one line.
void tst_VuvSurfaces::labelKeepsLineBreaks()
{
    const TextStyle style = vuvText(14, {.line = 21});
    VuvLabel label(QStringLiteral("First line.\n\n• second\n• third"), style);
    label.setWordWrap(true);
    // Four lines of 21, the empty one counted, make 84. At a width of 2000 nothing wraps, so the
    // text's own breaks alone add lines.
    QCOMPARE(label.heightForWidth(2000), 4 * 21);
    label.setText(QStringLiteral("One line only"));
    QCOMPARE(label.heightForWidth(2000), 21);
    label.setWordWrap(false);
    label.setText(QStringLiteral("a\nb"));
    QCOMPARE(label.sizeHint().height(), 21);
}

// Makes one change at a time, checks that the size moved, then undoes it and compares with
// `first`, so a stale size shows up in either direction.
void tst_VuvSurfaces::labelSizeFollowsWhatChanges()
{
    const QString shortText = QStringLiteral("Short text");
    const QString longText = QStringLiteral("A much longer text that needs a second line at a narrow width");
    VuvLabel label(shortText, vuvText(14));
    const QSize first = label.sizeHint();
    QCOMPARE(label.sizeHint(), first);

    label.setText(longText);
    QVERIFY(label.sizeHint().width() > first.width());
    label.setText(shortText);
    QCOMPARE(label.sizeHint(), first);

    label.setTextStyle(vuvText(20));
    const QSize larger = label.sizeHint();
    QVERIFY(larger.width() > first.width() && larger.height() > first.height());
    label.setTextStyle(vuvText(14));
    QCOMPARE(label.sizeHint(), first);

    label.setText(longText);
    label.setWordWrap(true);
    const int wide = label.heightForWidth(2000);
    const int narrow = label.heightForWidth(120);
    QVERIFY(narrow > wide);
    // Asks for 2000 again after 120: a kept height has to belong to the width it was measured for.
    QCOMPARE(label.heightForWidth(2000), wide);
    // The cap wins over the offered width, so asking for 2000 now gives the height measured at
    // 120.
    label.setMaximumTextWidth(120);
    QCOMPARE(label.heightForWidth(2000), narrow);

    // The desktop's text size changes under every style at once.
    label.setText(shortText);
    label.setWordWrap(false);
    label.setMaximumTextWidth(QWIDGETSIZE_MAX);
    QCOMPARE(label.sizeHint(), first);
    setTextScale(1.5);
    const QSize scaled = label.sizeHint();
    // Put back before the checks, because a failing QVERIFY returns at once and would leave the
    // larger scale to the tests that follow.
    setTextScale(1.0);
    QVERIFY(scaled.width() > first.width() && scaled.height() > first.height());
    QCOMPARE(label.sizeHint(), first);
}

QTEST_MAIN(tst_VuvSurfaces)
#include "tst_vuv_surfaces.moc"
