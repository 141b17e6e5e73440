/*
 * Checks the page that follows a filed report: its timeline, mascot, seed packet, wording, layout
 * and plain look. Cases that involve motion build a Stage, then the view, and move time by hand
 * through the manual driver, so a state at a chosen millisecond can be compared. One case goes
 * through the real editor instead, to see that opening the packet and putting on the cap reach the
 * garden store. The theme and the text scale are shared by all cases, so one that changes them has
 * to set them back for those that follow.
 */
#include "EditorFixture.h"

#include "LayoutCheck.h"
#include "ManualAnimationDriver.h"
#include "PageFacts.h"
#include "PaintedTextCheck.h"
#include "Picture.h"

#include "features/employee/garden_art/Revov.h"
#include "features/employee/garden_art/SpeechBubble.h"
#include "features/employee/report_editor/CelebrationView.h"
#include "features/employee/report_editor/SeedPacketCard.h"
#include "features/employee/widgets/TintButton.h"
#include "theme/Theme.h"
#include "theme/Typography.h"
#include "ui/VuvButton.h"

#include <QAccessible>

#include <QAbstractButton>
#include <QScopeGuard>
#include <QScrollArea>

using namespace vuv;
using namespace vuv::employee;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

// The streak goes from 4 to 5, which is where the plain look's "5-day streak" comes from. The
// packet is made from the day, so a case can call SeedPacket::forDate(kToday, {}) again and expect
// the same cosmetic.
CelebrationInputs inputs(bool garden = true, bool queued = false, int blooms = 3)
{
    CelebrationInputs in;
    in.data = CelebrationData{kToday,
                              queued,
                              queued ? QStringLiteral("Queued · sends when online")
                                     : QStringLiteral("Filed at 9:00 AM · editable till 11:59 PM"),
                              4,
                              5,
                              blooms,
                              QStringLiteral("Asha")};
    in.garden = garden;
    in.packet = SeedPacket::forDate(kToday, {});
    return in;
}

// Build it before the view and let it outlive the view, as the cases here do: it holds the driver
// that moves the view's time and the counter for its haptics.
struct Stage
{
    QuietStage quiet;
    Haptics haptics;
    ScopedHaptics useHaptics{haptics};
    ManualAnimationDriver driver;
    // QuietStage starts with reduced motion, under which the view would stand at its end at once
    // and leave no timeline to check.
    Stage() { quiet.a11y.setReducedMotionSetting(false); }
};

// Pending show and layout events are handled before the view is returned, so that its geometry can
// be measured. The animations still wait for the driver.
std::unique_ptr<CelebrationView> shown(const CelebrationInputs &in, int width = 400)
{
    auto view = std::make_unique<CelebrationView>(in);
    view->resize(width, 820);
    view->show();
    QCoreApplication::processEvents();
    return view;
}

// The rows of `image` that hold any visible pixel: first and last.
std::pair<int, int> inkRows(const QImage &image)
{
    // Both stay -1 for an image without ink. The alpha limit of 40 out of 255 leaves out faint
    // smoothed edges, which would blur the comparison of rows.
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 40) {
                if (top < 0)
                    top = y;
                // Overwritten by each row that has ink, so it ends as the last one: ink in rows 12
                // to 90 gives {12, 90}. One such pixel settles a row, hence the break.
                bottom = y;
                break;
            }
    return {top, bottom};
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot whose name ends in
// `_data` supplies the rows for the slot it is named after.
class tst_Celebration : public QObject
{
    Q_OBJECT

private slots:
    // Done once before the cases, because text widths, and with them the layout and picture
    // checks, depend on the fonts.
    void initTestCase() { registerFonts(); }
    void curves_data();
    void curves();
    void hopOvershootsAndLands();
    void mascotIsDrawnSquashedAndStretched_data();
    void mascotIsDrawnSquashedAndStretched();
    void squashKeepsTheFeet();
    void stageFitsNarrowWindows_data();
    void stageFitsNarrowWindows();
    void heavyHapticOnceAt900();
    void reducedMotionMidwayJumpsToTheEnd();
    void gentleFadesWithoutMotion();
    void mascotLines();
    void bubbleClearsTheMascot_data();
    void bubbleClearsTheMascot();
    void wholeAtLargerText_data();
    void wholeAtLargerText();
    void announcement_data();
    void announcement();
    void plainLook();
    void packetOpensAfterItsWiggle();
    void packetRemovedMidWiggleNeverOpens();
    void packetAlreadyOpened();
    void openBadgeFadesIn_data();
    void openBadgeFadesIn();
    void editorSavesPacketAndCap();
    void gardenLookFacts();
    void render_data();
    void render();
};

// The half-way rows pin how each curve settles. Growing falls from 1.25 at 0.6 to 1 at 1.0, so at
// 0.8 it stands at (1.25 + 1) / 2 = 1.125. Popping falls from 1.18 at 0.55 to 1, so at 0.775 it
// stands at 1.09. A position before the start gives the start value.
void tst_Celebration::curves_data()
{
    QTest::addColumn<QString>("curve");
    QTest::addColumn<qreal>("x");
    QTest::addColumn<qreal>("value");
    QTest::newRow("grow before") << "grow" << -0.1 << 0.0;
    QTest::newRow("grow start") << "grow" << 0.0 << 0.0;
    QTest::newRow("grow peak overshoots") << "grow" << 0.6 << 1.25;
    QTest::newRow("grow settling half-way") << "grow" << 0.8 << 1.125;
    QTest::newRow("grow end") << "grow" << 1.0 << 1.0;
    QTest::newRow("pop start") << "pop" << 0.0 << 0.2;
    QTest::newRow("pop peak overshoots") << "pop" << 0.55 << 1.18;
    QTest::newRow("pop settling half-way") << "pop" << 0.775 << 1.09;
    QTest::newRow("pop end") << "pop" << 1.0 << 1.0;
}

void tst_Celebration::curves()
{
    QFETCH(QString, curve);
    QFETCH(qreal, x);
    QFETCH(qreal, value);
    // A row with any name but `grow` is checked against popCurve(), so a further curve needs its
    // own branch here.
    const qreal got = curve == "grow" ? CelebrationView::growCurve(x) : CelebrationView::popCurve(x);
    QVERIFY2(qAbs(got - value) < 1e-3, qPrintable(QString::number(got)));
}

void tst_Celebration::hopOvershootsAndLands()
{
    // Three hops of 900 ms run from 600 to 3300 ms. The mascot has to be at rest at 600, 1500,
    // 2400 and 3300, where hops meet or end, or it would jump between them; the other times lie
    // before and after.
    for (const qreal ms : {0.0, 599.0, 600.0, 1500.0, 2400.0, 3300.0, 4000.0}) {
        const CelebrationView::Hop hop = CelebrationView::hopAt(ms);
        QCOMPARE(hop.lift, 0.0);
        QCOMPARE(hop.sx, 1.0);
        QCOMPARE(hop.sy, 1.0);
    }
    qreal highest = 0;
    qreal lowestSy = 1;
    // Samples the first hop every 5 ms. The true peak can fall between two samples, so the checks
    // below accept a lift a little under 26 px and a squash within 0.01 of 0.9.
    for (qreal ms = 600; ms < 1500; ms += 5) {
        const CelebrationView::Hop hop = CelebrationView::hopAt(ms);
        highest = std::max(highest, hop.lift);
        lowestSy = std::min(lowestSy, hop.sy);
    }
    QVERIFY(highest > 25 && highest <= 26.0001);
    QVERIFY(qAbs(lowestSy - 0.9) < 0.01); // the squash before the jump
    // The same hop three times.
    QCOMPARE(CelebrationView::hopAt(800).lift, CelebrationView::hopAt(1700).lift);
    // 800, 1700 and 2600 are each 200 ms into their own hop.
    QCOMPARE(CelebrationView::hopAt(800).lift, CelebrationView::hopAt(2600).lift);
}

// With hops starting at 600, 1500 and 2400, the moving rows stand 60, 220, 800 and 200 ms into a
// hop. The gentle row uses 820, a moment that is stretched with motion, to show that nothing moves
// without it. A new moving row must not fall on 1500 or 2400, where the mascot is at rest.
void tst_Celebration::mascotIsDrawnSquashedAndStretched_data()
{
    QTest::addColumn<int>("ms");
    QTest::addColumn<bool>("gentle");
    QTest::newRow("before the first hop") << 300 << false;
    QTest::newRow("squash before the jump") << 660 << false;
    QTest::newRow("stretched in the air") << 820 << false;
    QTest::newRow("landing squash") << 1400 << false;
    QTest::newRow("third hop") << 2600 << false;
    QTest::newRow("after the timeline") << 3600 << false;
    QTest::newRow("gentle") << 820 << true;
}

void tst_Celebration::mascotIsDrawnSquashedAndStretched()
{
    QFETCH(int, ms);
    QFETCH(bool, gentle);
    Stage s;
    CelebrationInputs in = inputs();
    in.gentle = gentle;
    auto view = shown(in);
    s.driver.advance(ms, 4);
    auto *mascot = qobject_cast<TappableRevov *>(view->mascot());
    QVERIFY(mascot);
    // The expected hop is taken at the view's own time, so the check holds even if the driver does
    // not land exactly on `ms`. A reduced view is compared with the resting hop.
    const CelebrationView::Hop hop = view->isReduced() ? CelebrationView::Hop{} : CelebrationView::hopAt(view->ms());
    QCOMPARE(mascot->stretch(), QPointF(hop.sx, hop.sy));
    // Keeps the comparison above from passing just because both sides are at rest.
    if (ms > 600 && ms < 3300 && !gentle)
        QVERIFY(hop.sx != 1 || hop.sy != 1);
    // Lifted by the hop: the canvas stands `lift` px above its resting place.
    const int rest = mascot->mapTo(view.get(), mascot->canvasOrigin()).y() + qRound(hop.lift);
    // `rest` has the lift added back: a canvas at y 90 with a lift of 10 gives 100. Once the
    // timeline is over the canvas has to stand there, give or take a pixel of rounding.
    s.driver.advance(4000);
    QCOMPARE(mascot->stretch(), QPointF(1, 1));
    QVERIFY(qAbs(mascot->mapTo(view.get(), mascot->canvasOrigin()).y() - rest) <= 1);
}

// Scaling has to work from the feet up, or the bird would sink into the ground or float when
// squashed. The driver is not advanced, so the three grabs differ in the stretch alone.
void tst_Celebration::squashKeepsTheFeet()
{
    Stage s;
    TappableRevov mascot(RevovMood::happy, std::nullopt, {}, false, QStringLiteral("Revov"));
    mascot.show();
    const auto [top, bottom] = inkRows(mascot.grab().toImage());
    QVERIFY(top >= 0);
    mascot.setStretch(1.08, 0.9); // squashed
    const auto [squashedTop, squashedBottom] = inkRows(mascot.grab().toImage());
    mascot.setStretch(0.95, 1.06); // stretched
    const auto [stretchedTop, stretchedBottom] = inkRows(mascot.grab().toImage());
    // With the feet fixed, the top moves by the change in height: 0.9 moves it by a tenth of the
    // figure, so passing the 8 px mark takes a figure over 80 px tall. At 1.06 the top has to rise
    // by more than 4 px.
    QVERIFY2(squashedTop > top + 8, qPrintable(QStringLiteral("%1 %2").arg(squashedTop).arg(top)));
    QVERIFY(stretchedTop < top - 4);
    QVERIFY(qAbs(squashedBottom - bottom) <= 1);
    QVERIFY(qAbs(stretchedBottom - bottom) <= 1);
}

// The stage is 340 px wide with 18 px kept free on each side. A 320 px window leaves 320 - 36 =
// 284, hence 284 / 340; at 376 exactly 340 are left, and from there on the zoom stays 1.
void tst_Celebration::stageFitsNarrowWindows_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<qreal>("zoom");
    QTest::newRow("320") << 320 << 284 / 340.0;
    QTest::newRow("360") << 360 << 324 / 340.0;
    QTest::newRow("375") << 375 << 339 / 340.0;
    QTest::newRow("376: just fits") << 376 << 1.0;
    QTest::newRow("800: never scaled up") << 800 << 1.0;
}

void tst_Celebration::stageFitsNarrowWindows()
{
    QFETCH(int, width);
    QFETCH(qreal, zoom);
    Stage s;
    auto view = shown(inputs(), width);
    // Runs to the end of the last hop, so that the mascot is at rest when its place is measured
    // and clicked.
    s.driver.advance(3300);
    QVERIFY(qAbs(view->stageZoom() - zoom) < 1e-9);
    QCOMPARE(CelebrationView::stageZoomFor(width), view->stageZoom());
    QWidget *stage = view->mascot()->parentWidget();
    const QRect onView(stage->mapTo(view.get(), QPoint(0, 0)), stage->size());
    // QRect::right() is the last column inside, so a pixel of rounding is allowed. At 320 the
    // stage takes columns 18 to 301, and 302 would still pass.
    QVERIFY2(onView.left() >= 18 && onView.right() < width - 18 + 1,
             qPrintable(QStringLiteral("%1..%2 of %3").arg(onView.left()).arg(onView.right()).arg(width)));
    QCOMPARE(stage->width(), qRound(340 * zoom));
    // Everything in it shrinks alike: the mascot's box too, and it still
    // answers a click in the middle of its figure.
    auto *mascot = qobject_cast<TappableRevov *>(view->mascot());
    QCOMPARE(mascot->zoom(), zoom);
    // The point is given on the unscaled canvas and shrinks with it: at 320 the zoom is about
    // 0.835 and (56, 66) becomes (47, 55). Without the zoom the click would land off the middle of
    // the figure.
    const QPoint middle = mascot->canvasOrigin() + QPoint(qRound(56 * zoom), qRound(66 * zoom));
    QVERIFY(stage->rect().contains(mascot->mapTo(stage, middle)));
    QTest::mouseClick(mascot, Qt::LeftButton, {}, middle);
    QCOMPARE(view->lineIndex(), 0);
}

// The first two steps stop at 880 and 920 ms, on either side of the haptic. The third runs past
// the end, where ms() stays at kTimelineMs and no second haptic may come.
void tst_Celebration::heavyHapticOnceAt900()
{
    Stage s;
    auto view = shown(inputs());
    QVERIFY(!view->isReduced());
    s.driver.advance(880);
    QCOMPARE(s.haptics.count(HapticKind::Heavy), 0);
    s.driver.advance(40);
    QCOMPARE(s.haptics.count(HapticKind::Heavy), 1);
    s.driver.advance(3000);
    QCOMPARE(view->ms(), qreal(CelebrationView::kTimelineMs));
    QCOMPARE(s.haptics.count(HapticKind::Heavy), 1);
}

// At 2000 ms the haptic has already been given, so the jump to the end must not give it again,
// although it skips over the rest of the timeline.
void tst_Celebration::reducedMotionMidwayJumpsToTheEnd()
{
    Stage s;
    auto view = shown(inputs());
    s.driver.advance(2000);
    QCOMPARE(s.haptics.count(HapticKind::Heavy), 1);
    QVERIFY(view->ms() < CelebrationView::kTimelineMs);
    s.quiet.a11y.setReducedMotionSetting(true);
    QVERIFY(view->isReduced());
    QCOMPARE(view->ms(), qreal(CelebrationView::kTimelineMs));
    QCOMPARE(s.haptics.count(HapticKind::Heavy), 1);
    // Lifting the request does not replay.
    s.quiet.a11y.setReducedMotionSetting(false);
    s.driver.advance(100);
    QCOMPARE(view->ms(), qreal(CelebrationView::kTimelineMs));
}

// A gentle view starts at the end of the timeline and so never passes 900 ms; the haptic comes at
// once instead, before the driver has moved.
void tst_Celebration::gentleFadesWithoutMotion()
{
    Stage s;
    CelebrationInputs in = inputs();
    in.gentle = true;
    auto view = shown(in);
    QVERIFY(view->isReduced());
    QCOMPARE(view->ms(), qreal(CelebrationView::kTimelineMs));
    QCOMPARE(s.haptics.count(HapticKind::Heavy), 1);
    QCOMPARE(CelebrationView::hopAt(view->ms()).lift, 0.0);
    s.driver.advance(75);
    // The band is wide because only the rough middle of the fade matters at 75 ms; by 175 ms it
    // has to be complete.
    QVERIFY(view->fade() > 0.3 && view->fade() < 0.7);
    s.driver.advance(100);
    QCOMPARE(view->fade(), 1.0);
    QCOMPARE(s.haptics.count(HapticKind::Heavy), 1);
}

// There are four lines, so the fifth click comes back to the first. Each click gives one light
// haptic, and the accessible name follows the line, so a screen reader gets the same words as the
// bubble.
void tst_Celebration::mascotLines()
{
    Stage s;
    auto view = shown(inputs());
    auto *mascot = qobject_cast<QAbstractButton *>(view->mascot());
    QVERIFY(mascot);
    QStringList lines;
    for (int i = 0; i < 5; ++i) {
        mascot->click();
        lines << view->mascotLine();
    }
    QCOMPARE(lines,
             (QStringList{"Shabaash, Asha!", "A new bloom!", "Chirp chirp!", "See you tomorrow!", "Shabaash, Asha!"}));
    QCOMPARE(s.haptics.count(HapticKind::Light), 5);
    QCOMPARE(mascot->accessibleName(), QStringLiteral("Shabaash, Asha!"));
    // Without a first name the comma goes as well.
    QCOMPARE(CelebrationView::mascotLineAt(0, {}), QStringLiteral("Shabaash!"));
    // The mascot answers the keyboard too.
    mascot->setFocus();
    QTest::keyClick(mascot, Qt::Key_Space);
    // The key goes on from the fifth click, which showed the first line, so the second comes next.
    QCOMPARE(view->mascotLine(), QStringLiteral("A new bloom!"));
}

void tst_Celebration::bubbleClearsTheMascot_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<qreal>("scale"); // the desktop's text size
    for (const qreal scale : {1.0, 1.25, 1.5})
        for (const int width : {360, 1280})
            QTest::addRow("%d at %g", width, scale) << width << scale;
}

// Whatever the mascot says, at the desktop's larger text too, its bubble
// stands clear of the bird (where it answers a tap and its focus ring goes),
// inside the view.
void tst_Celebration::bubbleClearsTheMascot()
{
    QFETCH(int, width);
    QFETCH(qreal, scale);
    // A failed check returns early from the case; the guard still puts the normal size back, so
    // larger text cannot leak into later cases.
    const auto normalText = qScopeGuard([] {
        setTextScale(1.0);
        emit theme().changed();
    });
    setTextScale(scale);
    emit theme().changed();
    Stage s;
    CelebrationInputs in = inputs();
    // A longer name than the usual one makes the first line, "Shabaash, Venkatesh!", wider.
    in.data.firstName = QStringLiteral("Venkatesh");
    auto view = shown(in, width);
    auto *mascot = qobject_cast<TappableRevov *>(view->mascot());
    QVERIFY(mascot);
    for (int i = 0; i < 4; ++i) {
        mascot->click();
        // Goes past the end of the timeline, so that the mascot has stopped hopping when the
        // bubble's place is compared with it.
        s.driver.advance(5000);
        QCoreApplication::processEvents();
        auto *bubble = view->findChild<SpeechBubble *>();
        QVERIFY(bubble && bubble->isVisible() && bubble->parentWidget() == mascot->parentWidget());
        const QString line = view->mascotLine();
        // The tap area is in the mascot's own coordinates, so it is moved by the mascot's position
        // before it meets the bubble's geometry. That works only because both have the same
        // parent, which is checked above.
        QVERIFY2(!bubble->geometry().intersects(mascot->tapArea().translated(mascot->pos())),
                 qPrintable(u"\"%1\" covers the mascot"_s.arg(line)));
        QVERIFY2(view->rect().contains(QRect(bubble->mapTo(view.get(), QPoint(0, 0)), bubble->size())),
                 qPrintable(u"\"%1\" stands out of the view"_s.arg(line)));
    }
}

void tst_Celebration::wholeAtLargerText_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<qreal>("scale"); // the desktop's text size
    QTest::addColumn<bool>("garden");
    for (const qreal scale : {1.0, 1.25, 1.5})
        for (const int width : {360, 400, 1280})
            QTest::addRow("%d at %g", width, scale) << width << scale << true;
    // The plain look is tried at the largest text only, in the narrowest and the widest window.
    for (const int width : {360, 1280})
        QTest::addRow("plain, %d at 1.5", width) << width << 1.5 << false;
}

// At the desktop's larger text the page reads whole, in both themes: the
// filed line in its pill, the title, the streak pill's words, the packet and
// the buttons, none cut or shortened, nothing under the scroll bar; and the
// main action can be scrolled to and stands whole in the window.
void tst_Celebration::wholeAtLargerText()
{
    QFETCH(int, width);
    QFETCH(qreal, scale);
    QFETCH(bool, garden);
    const auto normalText = qScopeGuard([] {
        setTextScale(1.0);
        emit theme().changed();
        theme().setAppearance(Appearance::light);
    });
    setTextScale(scale);
    emit theme().changed();
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        theme().setAppearance(appearance);
        // Made anew for each theme, so the second pass starts with its own timeline and haptics
        // count.
        Stage s;
        CelebrationInputs in = inputs(garden);
        in.data.streakBefore = 99;
        in.data.streakAfter = 100; // three figures roll in
        auto view = shown(in, width);
        s.driver.advance(3600);
        QCoreApplication::processEvents();
        const QString where = appearance == Appearance::dark ? u"dark"_s : u"light"_s;
        const GrabbedWindow grab = grabWithTexts(*view);
        // Says no to every widget, so no text is excused for being shortened.
        const LayoutRules whole{.mayElide = [](const QWidget *, const QWidget *) { return false; }};
        const QStringList faults = cutWhereNotMeant(*view, view.get(), whole) + cutByScrollers(*view, view.get()) +
                                   paintedTextFaults(*view, view.get(), grab, whole.mayElide);
        QVERIFY2(faults.isEmpty(), qPrintable(where + u": "_s + faults.join(u"; "_s)));
        // The plain look has none of these texts, so its list is empty and only the fault checks
        // above apply to it. A text counts when one painted piece equals it in full; a shortened
        // one would not match.
        for (const QString &text :
             garden ? QStringList{in.data.filedLine, u"day streak"_s, u"+1 word"_s, u"100"_s} : QStringList{})
            QVERIFY2(std::any_of(grab.texts.cbegin(), grab.texts.cend(),
                                 [&](const PaintedText &t) { return t.shown == text; }),
                     qPrintable(where + u": \""_s + text + u"\" is not painted whole"_s));
        auto *scroll = view->findChild<QScrollArea *>();
        QVERIFY(scroll);
        QWidget *reports = view->reportsButton();
        // With margins of 0 it scrolls only as far as the button needs, so a button taller or
        // wider than the visible part would still fail the check below.
        scroll->ensureWidgetVisible(reports, 0, 0);
        QCoreApplication::processEvents();
        const QRect onView(reports->mapTo(view.get(), QPoint(0, 0)), reports->size());
        QVERIFY2(view->rect().contains(onView), qPrintable(where + u": \"See my reports\" out of the window"_s));
    }
}

// Only 1 takes the singular, so 0 reads "0 blooms". The plain row passes 2 blooms to show that
// they are left out there.
void tst_Celebration::announcement_data()
{
    QTest::addColumn<bool>("garden");
    QTest::addColumn<int>("blooms");
    QTest::addColumn<QString>("text");
    QTest::newRow("0 blooms") << true << 0 << "Report filed. 0 blooms.";
    QTest::newRow("1 bloom") << true << 1 << "Report filed. 1 bloom.";
    QTest::newRow("2 blooms") << true << 2 << "Report filed. 2 blooms.";
    QTest::newRow("plain") << false << 2 << "Report filed.";
}

void tst_Celebration::announcement()
{
    QFETCH(bool, garden);
    QFETCH(int, blooms);
    QFETCH(QString, text);
    Stage s;
    auto view = shown(inputs(garden, false, blooms));
    QCOMPARE(view->announcement(), text);
    // announcement() has its text at once, but the status element may get it later from the event
    // loop, so this check is retried.
    QTRY_COMPARE(view->statusElement()->accessibleName(), text);
}

// The inputs still carry a packet and a name, yet without the garden neither the card nor the
// mascot is made. The streak joins the filed line as text, taken from the streak after filing.
void tst_Celebration::plainLook()
{
    Stage s;
    auto filed = shown(inputs(false, false));
    QCOMPARE(filed->titleText(), QStringLiteral("Report filed"));
    QCOMPARE(filed->lineText(), QStringLiteral("Filed at 9:00 AM · editable till 11:59 PM · 5-day streak"));
    QVERIFY(!filed->packetCard());
    QVERIFY(!filed->mascot());
    auto queued = shown(inputs(false, true));
    QCOMPARE(queued->titleText(), QStringLiteral("Report saved"));
    QStringList went;
    CelebrationInputs in = inputs(false);
    in.onReports = [&] { went << "reports"; };
    in.onToday = [&] { went << "today"; };
    auto view = shown(in);
    qobject_cast<QAbstractButton *>(view->reportsButton())->click();
    qobject_cast<QAbstractButton *>(view->todayButton())->click();
    QCOMPARE(went, (QStringList{"reports", "today"}));
}

// Follows one packet from closed to worn. The `card` pointer is kept through setInputs(), so it
// also shows that new inputs update the existing card and do not replace it.
void tst_Celebration::packetOpensAfterItsWiggle()
{
    Stage s;
    int opened = 0;
    QList<QString> worn;
    CelebrationInputs in = inputs();
    in.onOpened = [&] { ++opened; };
    in.onEquip = [&](const Cosmetic &c) { worn << c.id; };
    auto view = shown(in);
    SeedPacketCard *card = view->packetCard();
    QVERIFY(card && !card->isOpen());
    QCOMPARE(card->accessibleName(), QStringLiteral("Today's seed packet. Tap to open."));
    card->click();
    QVERIFY(card->isWiggling());
    card->click(); // ignored while it wiggles
    s.driver.advance(100);
    QVERIFY(card->currentAngle() < -5 && card->currentAngle() >= -8); // tilting left, first step
    QCOMPARE(SeedPacketCard::wiggleAngle(100), -8.0);
    QCOMPARE(SeedPacketCard::wiggleAngle(550), 0.0);
    // 100 + 540 = 640 ms is still too early and 660 is enough. The second click, made while it
    // wiggled, shows nowhere: the packet opened once, with one light haptic.
    s.driver.advance(540);
    QVERIFY(!card->isOpen());
    s.driver.advance(20);
    QVERIFY(card->isOpen());
    QCOMPARE(opened, 1);
    QCOMPARE(s.haptics.count(HapticKind::Light), 1);
    QCOMPARE(card->subtitleText(), in.packet.cosmetic.name + QStringLiteral(" for Revov"));
    QVERIFY(card->putOnButton()->isVisible());
    card->putOnButton()->click();
    QCOMPARE(worn, QList<QString>{in.packet.cosmetic.id});
    // The test plays the owner here, which answers onEquip by handing the new state back through
    // setInputs().
    in.equipped = in.packet.cosmetic.id;
    in.opened = true;
    view->setInputs(in);
    QVERIFY(card->isWearing());
    QVERIFY(!card->putOnButton()->isVisible());
}

// The card goes away 300 ms into its wiggle, and time then runs on to 1000 ms, past the moment it
// would have opened. A callback that still came would reach an owner that no longer expects it.
void tst_Celebration::packetRemovedMidWiggleNeverOpens()
{
    Stage s;
    int opened = 0;
    auto card = std::make_unique<SeedPacketCard>(
        SeedPacket::forDate(kToday, {}), "Revov", false, false, [&] { ++opened; }, [] {});
    card->show();
    card->click();
    s.driver.advance(300);
    card.reset();
    s.driver.advance(700);
    QCOMPARE(opened, 0);
}

// A packet that the inputs call opened starts open, without playing its wiggle again.
void tst_Celebration::packetAlreadyOpened()
{
    Stage s;
    CelebrationInputs in = inputs();
    in.opened = true;
    auto view = shown(in);
    QVERIFY(view->packetCard()->isOpen());
    QVERIFY(!view->packetCard()->isWiggling());
}

void tst_Celebration::openBadgeFadesIn_data()
{
    QTest::addColumn<bool>("reduced");
    QTest::newRow("motion") << false;
    QTest::newRow("reduced motion") << true;
}

void tst_Celebration::openBadgeFadesIn()
{
    QFETCH(bool, reduced);
    Stage s;
    s.quiet.a11y.setReducedMotionSetting(reduced);
    SeedPacketCard card(
        SeedPacket::forDate(kToday, {}), "Revov", false, false, [] {}, [] {});
    card.show();
    QCOMPARE(card.badgeOpacity(), 0.0);
    card.click();
    if (reduced) {
        // Opens at once and the badge stands at once.
        QVERIFY(card.isOpen());
        QCOMPARE(card.badgeOpacity(), 1.0);
        return;
    }
    // The badge starts to fade in when the packet opens, so 10 ms after the wiggle it has barely
    // begun. 50 ms later it has to be partly there, and a full kBadgeMs more completes it.
    s.driver.advance(SeedPacketCard::kWiggleMs + 10);
    QVERIFY(card.isOpen());
    QVERIFY(card.badgeOpacity() < 0.3);
    s.driver.advance(50);
    const qreal early = card.badgeOpacity();
    QVERIFY(early > 0 && early < 1);
    s.driver.advance(SeedPacketCard::kBadgeMs);
    QCOMPARE(card.badgeOpacity(), 1.0);
}

// Files a report through the editor and follows the packet's callbacks into the garden store. The
// harness keeps reduced motion, so no driver is needed here.
void tst_Celebration::editorSavesPacketAndCap()
{
    EditorHarness h;
    h.server.on("PUT", reportPath(kToday), Reply::json(200, QJsonObject{{"report", reportJson(kToday)}}));
    auto screen = h.open(kToday);
    typeInto(screen->tasks()[0]->nameEdit(), "Audit");
    typeInto(screen->tasks()[0]->descriptionEdit(), "Counted");
    typeInto(screen->planEdit(), "More");
    QTest::mouseClick(screen->submitButton(), Qt::LeftButton);
    // The page comes only after the server has answered the PUT, so it is waited for.
    QTRY_VERIFY(screen->celebrationView());
    CelebrationView *view = screen->celebrationView();
    QVERIFY(view->isVisible());
    SeedPacketCard *card = view->packetCard();
    card->click(); // reduced motion: opens at once
    QVERIFY(card->isOpen());
    // Loaded afresh from the store, which shows that opening the packet was saved and not just
    // drawn.
    QVERIFY(h.gardenStore->load("e1").opened.contains(kToday));
    QVERIFY(card->putOnButton()->isVisible());
    QVERIFY(card->putOnButton()->isEnabled());
    card->putOnButton()->click();
    const QString cap = SeedPacket::forDate(kToday, {}).cosmetic.id;
    QCOMPARE(h.gardenStore->load("e1").equipped, std::optional<QString>(cap));
    QVERIFY(card->isWearing());
    QCOMPARE(snackText(screen.get()),
             QStringLiteral("Revov is wearing the ") + SeedPacket::forDate(kToday, {}).cosmetic.name);

    // A failed save says so.
    h.gardenStore->database().exec("DROP TABLE garden_prefs");
    // With the table gone the save has to fail. The callback is called directly because the packet
    // is already open.
    view->inputs().onOpened();
    QVERIFY(!snackText(screen.get()).isEmpty());
    // The earlier snack could still be showing, so a text that is merely not empty would prove
    // nothing.
    QVERIFY(snackText(screen.get()) !=
            QStringLiteral("Revov is wearing the ") + SeedPacket::forDate(kToday, {}).cosmetic.name);
    qobject_cast<QAbstractButton *>(view->reportsButton())->click();
    QCOMPARE(h.visited, QStringList{"go /reports"});
}

// The garden look's details: the title is a heading, "Back to my garden" is a
// 44 px text button in 15 px bold, violet in the light theme and primary in
// the dark, the streak pill casts its shadow in the light theme only, and the
// dark background's radius is measured on the shorter side.
void tst_Celebration::gardenLookFacts()
{
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        theme().setAppearance(appearance);
        Stage s;
        s.quiet.a11y.setReducedMotionSetting(true);
        auto view = shown(inputs());
        // Lets the fade finish, since the colours sampled below would otherwise be mixed with what
        // lies behind the page.
        s.driver.advance(200);
        QCoreApplication::processEvents();

        QAccessibleInterface *title = QAccessible::queryAccessibleInterface(view->title());
        QVERIFY(title);
        QCOMPARE(title->role(), QAccessible::Heading);
        QCOMPARE(title->text(QAccessible::Name), QStringLiteral("The bud opened!"));

        auto *back = qobject_cast<TintButton *>(view->todayButton());
        QVERIFY(back);
        QCOMPARE(back->label(), QStringLiteral("Back to my garden"));
        QCOMPARE(back->height(), 44);
        QCOMPARE(back->look().fontSize, 15.0);
        QCOMPARE(back->look().fontWeight, 700);
        QCOMPARE(back->look().fill.alpha(), 0);
        const QColor ink =
            appearance == Appearance::dark ? theme().colors().primary : theme().vuv().status(TaskStatus::inProgress).fg;
        QCOMPARE(back->look().foreground, ink);

        // Below the pill's bottom edge, where the shadow falls 12 px down:
        // the page with the pill and without it.
        QWidget *pill = view->findChild<QWidget *>(QStringLiteral("streakPill"));
        QVERIFY(pill);
        const QPoint below = pill->mapTo(view.get(), QPoint(pill->width() / 2, pill->height() + 6));
        const QColor shade = view->grab().toImage().pixelColor(below);
        pill->hide();
        QCoreApplication::processEvents();
        const QColor ground = view->grab().toImage().pixelColor(below);
        // Lightness runs from 0 to 255: a ground of 240 and a shade of 234 give 6, which just
        // passes. In the dark theme the two colours have to be equal.
        const int darker = ground.lightness() - shade.lightness();
        if (appearance == Appearance::light)
            QVERIFY2(darker >= 6, qPrintable(QStringLiteral("%1 vs %2").arg(shade.name(), ground.name())));
        else
            QCOMPARE(shade, ground);
    }
    theme().setAppearance(Appearance::dark);
    const QRadialGradient tall = CelebrationView::darkBackground(QSizeF(400, 820));
    // The shorter side of 400 x 820 is 400, so the radius is 360; at 1280 x 820 it is 820, which
    // gives 738. The centre lies half-way across, at 0.76 of half the height: 410 * 0.76 = 311.6.
    QCOMPARE(tall.radius(), 0.9 * 400);
    QCOMPARE(tall.center(), QPointF(200, 410 * 0.76));
    QCOMPARE(CelebrationView::darkBackground(QSizeF(1280, 820)).radius(), 0.9 * 820);
    theme().setAppearance(Appearance::light);
}

// `ms` is counted from the start of the view, except for `packet-opening`, where it is counted
// from just after the packet has opened. The first two narrow rows fall inside the first hop, in
// its squash and its stretch.
void tst_Celebration::render_data()
{
    QTest::addColumn<QString>("look");
    QTest::addColumn<int>("ms");
    for (const int ms : {0, 900, 1500, 2400, 3300})
        QTest::newRow(qPrintable(QStringLiteral("garden-%1").arg(ms))) << "garden" << ms;
    QTest::newRow("gentle") << "gentle" << 200;
    QTest::newRow("plain-filed") << "plain-filed" << 3300;
    QTest::newRow("plain-queued") << "plain-queued" << 3300;
    QTest::newRow("packet-open") << "packet-open" << 3300;
    QTest::newRow("packet-worn") << "packet-worn" << 3300;
    for (const int ms : {660, 820, 1500, 3300})
        QTest::newRow(qPrintable(QStringLiteral("narrow-%1").arg(ms))) << "narrow" << ms;
    QTest::newRow("packet-opening") << "packet-opening" << 60;
}

void tst_Celebration::render()
{
    QFETCH(QString, look);
    QFETCH(int, ms);
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        theme().setAppearance(appearance);
        Stage s;
        // Both plain looks go without the garden, and only `plain-queued` is marked as queued.
        CelebrationInputs in = inputs(!look.startsWith("plain"), look == "plain-queued");
        in.gentle = look == "gentle";
        in.opened = look == "packet-open" || look == "packet-worn";
        if (look == "packet-worn")
            in.equipped = in.packet.cosmetic.id;
        auto view = shown(in, look == "narrow" ? 360 : 400);
        if (look == "packet-opening") {
            // The timeline is finished before the packet is clicked, so the 60 ms that follow show
            // only the badge on its way in.
            s.driver.advance(3300);
            view->packetCard()->click();
            s.driver.advance(SeedPacketCard::kWiggleMs + 10); // opened; the badge starts now
        }
        s.driver.advance(ms);
        QCoreApplication::processEvents();
        const QString name =
            QStringLiteral("%1-%2 %3")
                .arg(look)
                .arg(ms)
                .arg(appearance == Appearance::dark ? QStringLiteral("dark") : QStringLiteral("light"));
        // Midway texts are still fading in; what they will read is checked
        // once they stand.
        const bool standing = ms >= 3300 || look == "gentle";
        // From 3300 ms on, and for the gentle look, the full page check applies; other moments are
        // checked for cut texts alone. `packet-opening` has an `ms` of 60 and so gets the lighter
        // check, although its timeline is over.
        const QStringList faults = standing ? pageFaults(*view) : cutTexts(*view, view.get(), true);
        QVERIFY2(faults.isEmpty(), qPrintable(name + QStringLiteral(": ") + faults.join(QStringLiteral("; "))));
        // How the celebration ends, kept in both themes: a moved bloom, a
        // lost button or a colour that ignores the theme changes it.
        if (look == "garden" && ms == 3300)
            VUV_EXPECT_PICTURE(
                QStringLiteral("garden-end-%1")
                    .arg(appearance == Appearance::dark ? QStringLiteral("dark") : QStringLiteral("light")),
                *view);
    }
    // Later cases expect the light theme, and the loop above ends on the dark one.
    theme().setAppearance(Appearance::light);
}

// The class is defined in this source file, so the moc output has to be included below it, or its
// meta-object would be missing when linking.
QTEST_MAIN(tst_Celebration)
#include "tst_celebration.moc"
