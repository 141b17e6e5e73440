/*
 * Tests the small widgets that the employee screens are built from, by their geometry, painted
 * colours, accessibility state and motion. Most tests hand a widget to the local Window, which
 * shows it, lays it out and owns it from then on. Tests of motion make a ManualAnimationDriver and
 * step time by hand, with a step of zero first to start the animation, so each sample falls at an
 * exact moment. Appearance and text scale are global, and the tests that change them set them
 * back.
 */
#include "features/employee/report_editor/DateChips.h"
#include "features/employee/reports/GardenCalendar.h"
#include "features/employee/reports/ReportRow.h"
#include "features/employee/today/GardenCard.h"
#include "features/employee/today/SideCards.h"
#include "features/employee/widgets/DashedBorder.h"
#include "features/employee/widgets/EmpColors.h"
#include "features/employee/widgets/EnterUp.h"
#include "features/employee/widgets/HeadingLabel.h"
#include "features/employee/widgets/Overline.h"
#include "features/employee/widgets/PageTitle.h"
#include "features/employee/widgets/PushedBar.h"
#include "features/employee/widgets/Shake.h"
#include "features/employee/widgets/TintButton.h"
#include "features/employee/widgets/VuvSwitch.h"
#include "platform/accessibility/Accessibility.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"
#include "ui/VuvCard.h"
#include "ui/VuvIconButton.h"
#include "ui/VuvLabel.h"

#include "ManualAnimationDriver.h"
#include "QuietStage.h"

#include <QAccessible>
#include <QApplication>
#include <QScopeGuard>
#include <QTest>
#include <QVBoxLayout>

using namespace vuv;
using namespace vuv::employee;
using namespace Qt::StringLiterals;

namespace {

// Adds up the segments between neighbouring points. An empty line or a single point gives 0.
qreal lengthOf(const QPolygonF &line)
{
    qreal length = 0;
    for (qsizetype i = 1; i < line.size(); ++i)
        length += QLineF(line[i - 1], line[i]).length();
    return length;
}

// A child of fixed size, so that a shift in its position comes from the wrapper under test and not
// from its own layout.
QWidget *box(int w = 120, int h = 40)
{
    auto *b = new QWidget;
    b->setFixedSize(w, h);
    return b;
}

// A shown window holding `content`, laid out.
struct Window
{
    // Adding the content to the layout makes it a child of this window. It must be made with new,
    // and it is deleted when the Window goes out of scope.
    QWidget window;
    explicit Window(QWidget *content)
    {
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(20, 20, 20, 20);
        layout->addWidget(content);
        // Takes up the spare height, so the content keeps the height it asks for instead of being
        // stretched to the window's.
        layout->addStretch();
        window.resize(400, 200);
        window.show();
        // Lets the posted show and layout events run, so a test can read geometry as soon as the
        // constructor returns.
        QCoreApplication::processEvents();
    }
};

} // namespace

class tst_EmployeeKit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(registerFonts()); }
    void colourChangesTakeTheirTime_data();
    void colourChangesTakeTheirTime();
    void cutTextsEndInAnEllipsis();
    void enterUp_data();
    void enterUp();
    void enterUpPlaysOnce();
    void shake_data();
    void shake();
    void tintButtonIgnoresInputWhileLoading();
    void tintButtonWrapsAtLargerText_data();
    void tintButtonWrapsAtLargerText();
    void switchReportsTheNegation();
    void dashes_data();
    void dashes();
    void overlineTracking_data();
    void overlineTracking();
    void titlesAreHeadings();
    void pushedBarLeads();
    void colorsFollowTheTheme();
    void glowOnlyInTheLightTheme();
    void glowSpillsPastACardThatShrinks();
    void cardGrowsWithItsText();
};

// It moves only when animate is on and reduced motion is off. The other three combinations must be
// at rest from the start.
void tst_EmployeeKit::enterUp_data()
{
    QTest::addColumn<bool>("animate");
    QTest::addColumn<bool>("reduced");
    QTest::addColumn<bool>("moves");

    QTest::newRow("animated") << true << false << true;
    QTest::newRow("animate off") << false << false << false;
    QTest::newRow("animate off, reduced motion") << false << true << false;
    QTest::newRow("reduced motion") << true << true << false;
}

void tst_EmployeeKit::enterUp()
{
    QFETCH(bool, animate);
    QFETCH(bool, reduced);
    QFETCH(bool, moves);
    SettableAccessibility a11y;
    a11y.setSystemReducedMotion(reduced);
    ScopedAccessibility use(a11y);
    test::ManualAnimationDriver driver;

    QWidget *child = box();
    // Delay and motion are one run of 100 + 300 = 400 ms, and the child stays at its start for the
    // first 100.
    auto *enter = new EnterUp(child, {.delayMs = 100, .durationMs = 300, .offset = 24, .animate = animate});
    if (!moves) {
        // In place and opaque from the first frame.
        QCOMPARE(enter->opacity(), 1.0);
        QCOMPARE(enter->drop(), 0.0);
    }
    Window w(enter);
    // The first frame: the animation begins, but no time has passed yet.
    driver.advance(0);
    if (moves) {
        QCOMPARE(enter->opacity(), 0.0);
        QCOMPARE(enter->drop(), 24.0);
        QVERIFY(child->graphicsEffect());
        // Transparent through the first quarter of its 400 ms.
        driver.advance(100);
        QCOMPARE(enter->opacity(), 0.0);
        QCOMPARE(child->y(), 24);
        // 200 ms in, which is 100 into the 300 of motion. Only the bounds are checked, so the
        // easing curve may change without breaking this.
        driver.advance(100);
        QVERIFY(enter->opacity() > 0 && enter->opacity() < 1);
        QVERIFY(enter->drop() > 0 && enter->drop() < 24);
        // Completes the 400 ms.
        driver.advance(200);
    }
    QCOMPARE(enter->opacity(), 1.0);
    QCOMPARE(child->y(), 0);
    // The effect that fades the child is only there while it is needed: it is taken off at the
    // end, and the rows that do not move never leave one behind.
    QVERIFY(!child->graphicsEffect());
}

void tst_EmployeeKit::enterUpPlaysOnce()
{
    SettableAccessibility a11y;
    ScopedAccessibility use(a11y);
    test::ManualAnimationDriver driver;
    auto *enter = new EnterUp(box(), {.delayMs = 0, .durationMs = 300});
    Window w(enter);
    driver.advance(0);
    driver.advance(300);
    QCOMPARE(enter->opacity(), 1.0);
    // A row kept across a refresh (hidden and shown again) does not enter again.
    enter->hide();
    enter->show();
    // If showing it again had restarted the entry, this frame would have put the opacity back to
    // 0.
    driver.advance(0);
    QCOMPARE(enter->opacity(), 1.0);
}

// Reduced motion makes no difference to the shake, so both rows run the same checks.
void tst_EmployeeKit::shake_data()
{
    QTest::addColumn<bool>("reduced");
    QTest::newRow("motion") << false;
    QTest::newRow("reduced motion shakes too") << true;
}

void tst_EmployeeKit::shake()
{
    QFETCH(bool, reduced);
    SettableAccessibility a11y;
    a11y.setSystemReducedMotion(reduced);
    ScopedAccessibility use(a11y);

    QWidget *child = box();
    auto *shake = new Shake(child, 0);
    Window w(shake);
    // The child's resting place inside the shaker; the offsets below are measured from it.
    const int home = child->x();
    QVERIFY(!shake->isShaking());
    QCOMPARE(shake->offset(), 0.0);

    // Each run gets a driver of its own: Qt's animation clock would count the
    // idle time between two runs into the next one.
    const auto runsOnce = [&](Shake *s, QWidget *c, int from) {
        test::ManualAnimationDriver driver;
        driver.advance(0);
        // Four steps of 90 ms cover one run of 360 ms: at its quarters the child is 6 px to the
        // left, home, 6 px to the right, and home again.
        const QList<std::pair<int, int>> samples{{90, -6}, {90, 0}, {90, 6}, {90, 0}}; // t = .25, .5, .75, 1
        for (const auto &[ms, offset] : samples) {
            driver.advance(ms);
            QCOMPARE(s->offset(), qreal(offset));
            // The offsets at these moments are whole pixels, so the child's real position must
            // agree with the reported offset exactly.
            QCOMPARE(c->x() - from, offset);
        }
        QVERIFY(!s->isShaking());
    };
    // A changed number is what starts a run, here 0 to 1 and later 1 to 2.
    shake->setTrigger(1);
    runsOnce(shake, child, home);
    // The same trigger again: no shake.
    shake->setTrigger(1);
    QVERIFY(!shake->isShaking());
    shake->setTrigger(2);
    runsOnce(shake, child, home);

    // Made with a trigger above zero, it shakes when it first shows.
    QWidget *early = box();
    auto *shaken = new Shake(early, 3);
    Window w2(shaken);
    runsOnce(shaken, early, home);
}

void tst_EmployeeKit::tintButtonIgnoresInputWhileLoading()
{
    int pressed = 0;
    const TintButtonLook look{.fill = Qt::darkGreen, .foreground = Qt::white, .leading = 0xE163};
    auto *button = new TintButton(u"File report"_s, look);
    button->setOnPressed([&] { ++pressed; });
    Window w(button);
    // A widget has the keyboard's focus only in an active window, and the hasFocus check below
    // depends on it.
    w.window.activateWindow();
    button->setFocus(Qt::TabFocusReason);

    // One press each by mouse, Return and Space, so a round counts 0 while loading and 3
    // afterwards.
    const auto pressEveryWay = [&] {
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QTest::keyClick(button, Qt::Key_Return);
        QTest::keyClick(button, Qt::Key_Space);
    };
    button->setLoading(true);
    pressEveryWay();
    QCOMPARE(pressed, 0);
    // Busy, it keeps the keyboard's focus (inert, not disabled).
    QVERIFY(button->hasFocus());
    QCOMPARE(button->look().fill, QColor(Qt::darkGreen));
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(button);
    QVERIFY(a);
    QCOMPARE(a->text(QAccessible::Name), u"File report"_s);
    // Assistive technology is told that the button is busy, not that it is disabled, which fits a
    // button that still holds the focus.
    QVERIFY(a->state().busy && !a->state().disabled && a->state().focused);

    button->setLoading(false);
    button->setFocus(Qt::TabFocusReason);
    pressEveryWay();
    QCOMPARE(pressed, 3);
}

// The button grows only where larger text and the narrow window come together. Neither is enough
// alone.
void tst_EmployeeKit::tintButtonWrapsAtLargerText_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("taller");
    QTest::newRow("normal text, desktop") << 1.0 << 900 << false;
    QTest::newRow("normal text, phone: two lines in its height") << 1.0 << 320 << false;
    QTest::newRow("1.25, desktop") << 1.25 << 900 << false;
    QTest::newRow("1.25, phone") << 1.25 << 320 << true;
    QTest::newRow("1.5, desktop") << 1.5 << 900 << false;
    QTest::newRow("1.5, phone") << 1.5 << 320 << true;
}

// Today's main button in a card (which passes size hints, not heights for
// widths, on): its label reads whole at every width and text size. Where
// the label fits its height the button keeps it, whatever the width it was
// asked about before it was placed; a label that needs more lines makes it
// taller, and only at the width that needs them.
void tst_EmployeeKit::tintButtonWrapsAtLargerText()
{
    QFETCH(qreal, scale);
    QFETCH(int, width);
    QFETCH(bool, taller);
    // The text scale is global and a failed comparison returns from the middle of the test, so a
    // guard restores it on every way out.
    const auto normalText = qScopeGuard([] {
        setTextScale(1.0);
        emit theme().changed();
    });
    // The scale is set before the signal goes out, so whatever answers the signal already reads
    // the new one.
    setTextScale(scale);
    emit theme().changed();
    const QString label = u"File today's DPR · open the bud"_s;
    const TintButtonLook look{
        .fill = Qt::darkGreen, .foreground = Qt::white, .leading = 0xE798, .height = 54, .fontSize = 16};
    auto *button = new TintButton(label, look);
    auto *content = new QWidget;
    auto *lines = new QVBoxLayout(content);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->addWidget(button);
    auto *card = new VuvCard(content, {16, 14, 16, 14}, 20, 0, false);
    Window w(card);
    // The window's margins take 20 px on each side, so at a width of 320 the card gets 280, and
    // the button less than that by the card's own padding.
    w.window.resize(width, 400);
    // Handling one layout event can post another for the parent, so a few rounds are needed before
    // the heights settle from the label up to the card.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();

    // The hint stays at the look's 54 even in the rows where the button is taller: the extra
    // height belongs to the width it was given, not to the button in general.
    QCOMPARE(button->sizeHint().height(), look.height);
    QCOMPARE(button->shownLabel(), label);
    if (taller)
        QVERIFY2(button->height() > look.height, qPrintable(QString::number(button->height())));
    else
        QCOMPARE(button->height(), look.height);
    QCOMPARE(card->height(), card->sizeHint().height());

    // Back at a desktop's width it is as low as its look again.
    w.window.resize(900, 400);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    QCOMPARE(button->height(), look.height);
    QCOMPARE(button->shownLabel(), label);
}

// A click reports the opposite of value() and leaves value() as it was, so two clicks on a switch
// that is off both report true. Only setValue, called by the owner, turns it.
void tst_EmployeeKit::switchReportsTheNegation()
{
    QList<bool> reported;
    auto *sw = new VuvSwitch(
        false, [&](bool v) { reported << v; }, u"Garden"_s);
    Window w(sw);
    QTest::mouseClick(sw, Qt::LeftButton, {}, sw->rect().center());
    QTest::mouseClick(sw, Qt::LeftButton, {}, sw->rect().center());
    QCOMPARE(reported, (QList<bool>{true, true}));
    QCOMPARE(sw->value(), false);
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(sw);
    QVERIFY(a && a->state().checkable && !a->state().checked);
    QCOMPARE(a->text(QAccessible::Name), u"Garden"_s);

    // The caller stores the value and hands it back.
    test::ManualAnimationDriver driver;
    sw->setValue(true);
    driver.advance(0);
    // The knob slides after setValue; 200 ms bring it to its end, 1.0.
    driver.advance(200);
    QCOMPARE(sw->knobPosition(), 1.0);
    // Read through the interface fetched before the change, so its state has to be worked out when
    // asked and not stored.
    QVERIFY(a->state().checked);
    QCOMPARE(sw->trackColor(), EmpColors::switchOn());
    // From on, the click reports false, and again the value waits for the owner.
    QTest::mouseClick(sw, Qt::LeftButton, {}, sw->rect().center());
    QCOMPARE(reported.last(), false);
    QCOMPARE(sw->value(), true);
}

// A dash is 5 long and a gap 4, so a piece starts every 9. The outline of the 1 by 1 square is 4
// long, less than a dash, and stays whole. That of the 10 by 10 one is 40 long: pieces start at 0,
// 9, 18, 27 and 36, and the last has only 4 left.
void tst_EmployeeKit::dashes_data()
{
    QTest::addColumn<QPainterPath>("outline");
    QTest::addColumn<QList<qreal>>("lengths");

    QPainterPath tiny;
    tiny.addRect(0, 0, 1, 1);
    QPainterPath square;
    square.addRect(0, 0, 10, 10);
    // The added 2 by 2 square is 8 long and gives one dash of 5, the rest being gap. If the
    // pattern ran on from the first contour instead of starting afresh, it would give pieces of 1
    // and 3.
    QPainterPath two = tiny;
    two.addRect(20, 0, 2, 2);
    QTest::newRow("shorter than a dash: one solid piece") << tiny << QList<qreal>{4};
    QTest::newRow("last dash cut at the end") << square << QList<qreal>{5, 5, 5, 5, 4};
    QTest::newRow("each contour from its start") << two << QList<qreal>{4, 5};
}

void tst_EmployeeKit::dashes()
{
    QFETCH(QPainterPath, outline);
    QFETCH(QList<qreal>, lengths);
    const QList<QPolygonF> pieces = dashPieces(outline);
    // Length is summed along the points because a dash may turn a corner: the big square's second
    // dash runs from 9 to 14, past the corner at 10, and a straight line between its ends would be
    // too short.
    QList<qreal> measured;
    // Points found along a path carry small rounding errors, so lengths are compared to a
    // thousandth.
    for (const QPolygonF &p : pieces)
        measured << qRound(lengthOf(p) * 1000) / 1000.0;
    QCOMPARE(measured, lengths);
    // A piece starts at its contour's start and every 9 after it.
    QCOMPARE(pieces.first().first(), outline.toSubpathPolygons().first().first());
}

// The smaller size is spaced wider.
void tst_EmployeeKit::overlineTracking_data()
{
    QTest::addColumn<qreal>("size");
    QTest::addColumn<qreal>("tracking");
    QTest::newRow("12.5") << 12.5 << 0.04;
    QTest::newRow("11.5") << 11.5 << 0.05;
}

void tst_EmployeeKit::overlineTracking()
{
    QFETCH(qreal, size);
    QFETCH(qreal, tracking);
    Overline overline(u"This week"_s, size);
    QCOMPARE(Overline::tracking(size), tracking);
    // Compared with what vuvText makes of the same size and tracking, so the test does not repeat
    // how tracking becomes letter spacing.
    QCOMPARE(overline.label()->textStyle().letterSpacing, vuvText(size, {.tracking = tracking}).letterSpacing);
    // The widget does the capitals itself; callers pass ordinary text.
    QCOMPARE(overline.label()->text(), u"THIS WEEK"_s);
    QCOMPARE(overline.layout()->contentsMargins(), QMargins(0, 4, 0, 0));
}

void tst_EmployeeKit::titlesAreHeadings()
{
    PageTitle title(u"Reports"_s, u"Your last 30 days"_s);
    PushedBar bar(u"5 Mar 2025"_s, [] {});
    // Both kinds of title must be announced as headings under the text they show, so that a screen
    // reader can jump between them.
    for (HeadingLabel *heading : {title.titleLabel(), bar.titleLabel()}) {
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(heading);
        QVERIFY(a);
        QCOMPARE(a->role(), QAccessible::Heading);
        QCOMPARE(a->text(QAccessible::Name), heading->text());
    }
    // The title is never shown in this test, so isVisible would be false either way; isHidden
    // tells whether the label itself was hidden.
    QVERIFY(!title.subtitleLabel()->isHidden());
    title.setSubtitle(std::nullopt);
    QVERIFY(title.subtitleLabel()->isHidden());
}

void tst_EmployeeKit::pushedBarLeads()
{
    int backs = 0;
    auto *bar = new PushedBar(u"Notifications"_s, [&] { ++backs; });
    Window w(bar);
    QCOMPARE(bar->backButton()->toolTip(), u"Back"_s);
    QTest::mouseClick(bar->backButton(), Qt::LeftButton, {}, bar->backButton()->rect().center());
    QCOMPARE(backs, 1);
    // Only what the button says changes. It is still the same button with the same callback, so
    // the count goes on from 1 to 2.
    bar->setClose(true);
    QCOMPARE(bar->backButton()->toolTip(), u"Close"_s);
    QTest::mouseClick(bar->backButton(), Qt::LeftButton, {}, bar->backButton()->rect().center());
    QCOMPARE(backs, 2);
    QCOMPARE(bar->backButton()->size(), QSize(48, 48));
}

// The same getters are called under each appearance and must give another colour, so EmpColors has
// to look at the current theme on each call and keep no colour from before.
void tst_EmployeeKit::colorsFollowTheTheme()
{
    theme().setAppearance(Appearance::light);
    // In the light theme this fill is the theme's own colour for completed tasks; in the dark one
    // it is a fixed green.
    QCOMPARE(EmpColors::gardenCta().fill, theme().vuv().status(TaskStatus::completed).fg);
    QCOMPARE(EmpColors::gardenCta().text, QColor(Qt::white));
    QCOMPARE(EmpColors::newFill(), QColor(0xFF, 0xF6, 0xEC));
    theme().setAppearance(Appearance::dark);
    QCOMPARE(EmpColors::gardenCta().fill, QColor(0x3C, 0xC2, 0x7E));
    QCOMPARE(EmpColors::gardenCta().text, QColor(0x0E, 0x3B, 0x23));
    QCOMPARE(EmpColors::newFill(), QColor(0x3A, 0x24, 0x10));
    // The theme is shared by all tests in this program, and the others start from light.
    theme().setAppearance(Appearance::light);
}

void tst_EmployeeKit::glowOnlyInTheLightTheme()
{
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        theme().setAppearance(appearance);
        QWidget holder;
        holder.resize(300, 120);
        auto *button = new TintButton(u"File report"_s,
                                      {.fill = Qt::darkGreen, .foreground = Qt::white, .glow = Qt::darkGreen}, &holder);
        button->setOnPressed([] {});
        button->setGeometry(40, 20, 220, 52);
        holder.show();
        QCoreApplication::processEvents();
        const QImage image = holder.grab().toImage();
        // The button spans y 20 to 72 and is centred on x 150, so this pixel, at y 80, is 8 px
        // under the middle of its lower edge, where only a glow can colour it. The pixel at (5, 5)
        // is plain background.
        const QColor below = image.pixelColor(150, 20 + 52 + 8);
        const QColor away = image.pixelColor(5, 5);
        QCOMPARE(button->glowShown(), appearance == Appearance::light);
        // glowShown is what the button claims; the two pixels show whether a glow was really
        // painted.
        QCOMPARE(below != away, appearance == Appearance::light);
    }
    theme().setAppearance(Appearance::light);
}

// A card first laid out tall, then shrunk to its content, as layouts settle:
// the button's glow, made while the card had room for it, still spills past
// the card's edge once it has none (it was cut off by the card at random on
// a busy machine, depending on when the glow was made).
void tst_EmployeeKit::glowSpillsPastACardThatShrinks()
{
    QWidget window;
    window.resize(500, 400);
    auto *card = new QWidget(&window);
    card->setGeometry(20, 20, 460, 340);
    auto *button =
        new TintButton(u"File report"_s, {.fill = Qt::darkGreen, .foreground = Qt::white, .glow = Qt::darkGreen}, card);
    button->setOnPressed([] {});
    button->setGeometry(70, 200, 320, 52);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    button->setLook(button->look());
    QVERIFY(button->glowShown());
    // In the card the button spans x 70 to 390 and ends at y 252. With the card at (20, 20), the
    // point is (250, 284) in the window, 12 px under the middle of the button.
    const QPoint below(20 + 230, 20 + 252 + 12);
    // Left of the card and below it, so this is the bare window in both sizes.
    const QColor ground = window.grab().toImage().pixelColor(QPoint(5, 395));
    // There has to be a glow at that point before the card shrinks, or the last check would not be
    // about spilling.
    QVERIFY(window.grab().toImage().pixelColor(below) != ground);

    // The card now ends at 20 + 258 = 278 in the window, 6 px under the button and 6 px above the
    // sampled point, which therefore lies outside the card.
    card->resize(460, 252 + 6);
    QCoreApplication::processEvents();

    QVERIFY2(window.grab().toImage().pixelColor(below) != ground, "the glow ends at the card's edge");
}

// A card whose text grows after it was laid out (the reviewer's note arriving
// on Today) grows with it in the column that holds it: it kept its first
// height and cut the note's last line, or not, by the order events came in.
void tst_EmployeeKit::cardGrowsWithItsText()
{
    QWidget window;
    window.resize(300, 600);
    auto *column = new QVBoxLayout(&window);
    auto *content = new QWidget;
    auto *lines = new QVBoxLayout(content);
    lines->setContentsMargins(0, 0, 0, 0);
    auto *note = new VuvLabel(u"Short"_s, vuvText(14));
    // Wrapping makes the note's height depend on its width, so the card can only learn of the
    // growth by asking for its height at that width.
    note->setWordWrap(true);
    lines->addWidget(note);
    auto *card = new VuvCard(content, {16, 14, 16, 14}, 20, 0, true);
    column->addWidget(card);
    // Takes the rest of the 600 px, so the card's height is the one it asks for and not a share of
    // the window.
    column->addStretch(1);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const int oneLine = card->height();

    note->setText(u"Neat work on the audit. Next time add the shelf numbers and the names of the two vendors."_s);
    // This waits only until the card wants to be taller. Whether the column really gives it that
    // height is checked after the events have run.
    QTRY_VERIFY(card->heightForWidth(card->width()) > oneLine);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    QCOMPARE(card->height(), card->heightForWidth(card->width()));
    // The content must have its full height too, or the note's last line would be cut inside a
    // card of the right size.
    QCOMPARE(content->height(), content->heightForWidth(content->width()));
}

namespace {

// Each channel of `mid` lies strictly between `from` and `to` where those differ.
bool between(const QColor &from, const QColor &mid, const QColor &to)
{
    const auto inside = [](int a, int m, int b) { return a == b ? m == a : std::min(a, b) < m && m < std::max(a, b); };
    // At least one channel has to differ between the ends, or a colour that never changed would
    // pass as a transition.
    bool moved = false;
    for (const auto channel : {&QColor::red, &QColor::green, &QColor::blue, &QColor::alpha}) {
        const int a = (from.*channel)(), m = (mid.*channel)(), b = (to.*channel)();
        // Only a channel that travels more than 2 can fail. On a shorter way there may be no whole
        // value strictly inside, as between 100 and 101, so such channels are let off.
        if (!inside(a, m, b) && std::abs(a - b) > 2)
            return false;
        moved = moved || a != b;
    }
    return moved;
}

// A widget whose fill changes from one state to another, and how to read it.
struct Recolouring
{
    // Handed to a Window, which then owns it. The two functions hold plain pointers to it and must
    // not be called once that window is gone.
    QWidget *widget;
    std::function<void()> change;
    std::function<QColor()> fill;
};

} // namespace

void tst_EmployeeKit::colourChangesTakeTheirTime_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("durationMs");
    QTest::addColumn<bool>("reduced");
    for (const bool reduced : {false, true}) {
        // Keeps the names of the two rounds apart; three widgets with and without reduced motion
        // make six rows.
        const char *suffix = reduced ? " reduced" : "";
        QTest::addRow("date chip%s", suffix) << u"chip"_s << 150 << reduced;
        QTest::addRow("report row%s", suffix) << u"row"_s << 200 << reduced;
        QTest::addRow("calendar cell%s", suffix) << u"cell"_s << 200 << reduced;
    }
}

// A date chip's selection, a report row's look and a calendar cell's mark
// change colour over their motion time, and at once when motion is reduced.
void tst_EmployeeKit::colourChangesTakeTheirTime()
{
    QFETCH(QString, what);
    QFETCH(int, durationMs);
    QFETCH(bool, reduced);
    test::ManualAnimationDriver driver;
    SettableAccessibility a11y;
    // Here reduced motion comes from the app's own setting, where the entry and shake tests use
    // the system's.
    a11y.setReducedMotionSetting(reduced);
    ScopedAccessibility useA11y{a11y};

    Recolouring r;
    if (what == u"chip") {
        auto *chip = new DateChip(u"2025-06-09"_s, true);
        r = {chip, [chip] { chip->setSelected(true); }, [chip] { return chip->shownFill(); }};
    } else if (what == u"row") {
        RowLook look;
        look.day = u"2025-06-06"_s;
        look.title = u"1 task"_s;
        look.tap = RowLook::Tap::open;
        auto *row = new ReportRowFrame(
            look, [] {}, [] {});
        r = {row, [row] { row->setStyle(RowStyle::selected, [] {}); }, [row] { return row->shownFill(); }};
    } else {
        auto *cell = new CalendarCell(QDate(2025, 6, 9), DayMark::todayOpen, true, [] {});
        r = {cell, [cell] { cell->setMark(DayMark::filed, true, [] {}); }, [cell] { return cell->shownFill(); }};
    }
    Window w(r.widget);
    const QColor from = r.fill();
    r.change();
    driver.advance(0);
    // With reduced motion the colour must be final before any time has passed: it already differs
    // from the start and is the same after the full duration.
    if (reduced) {
        const QColor at = r.fill();
        driver.advance(durationMs);
        QCOMPARE(at, r.fill());
        QVERIFY(at != from);
        return;
    }
    // Half way: 75 of 150 ms for the chip, 100 of 200 for the row and the cell.
    driver.advance(durationMs / 2);
    const QColor mid = r.fill();
    // Goes 20 ms past the end, so that the sample is the final colour and not one just short of
    // it.
    driver.advance(durationMs / 2 + 20);
    const QColor to = r.fill();
    QVERIFY2(between(from, mid, to),
             qPrintable(u"%1 → %2 → %3"_s.arg(from.name(QColor::HexArgb), mid.name(QColor::HexArgb),
                                              to.name(QColor::HexArgb))));
    // Nothing may change any more, which shows that `to` was the end of the motion and not a point
    // on the way.
    driver.advance(200);
    QCOMPARE(r.fill(), to);
}

// The watered card's comment stops after three lines and the garden card's
// filed line after two, each ending in "…" rather than clipped mid-line.
void tst_EmployeeKit::cutTextsEndInAnEllipsis()
{
    const QString longText = u"Neat work on the audit, and thank you for staying late to finish the stock count "
                             u"with the warehouse team; next week we will go through the supplier invoices together "
                             u"and close the quarter."_s;
    auto *watered = new WateredCard;
    watered->setData(Watering{u"Meera"_s, u"2025-06-06"_s, longText}, true, {});
    Window w(watered);
    w.window.resize(360, 400);
    QCoreApplication::processEvents();
    const QString body = watered->shownBody();
    QVERIFY2(body.endsWith(u'…'), qPrintable(body));
    // Relies on the body being the last label in the card's order of children; a label added after
    // it would be picked instead.
    auto *shownBody = watered->findChildren<VuvLabel *>().last();
    QCOMPARE(shownBody->height(), 60); // three 20 px lines, the last one whole

    // The garden card's line under a filed report: two lines at most, and on
    // a card too narrow for it the second one ends in "…".
    test::QuietStage stage;
    auto *garden = new GardenCard({}, {});
    GardenModel model;
    model.today = QDate(2025, 6, 6);
    model.filedToday = true;
    const FiledInfo filedInfo{u"9:00 AM"_s, u"11:59 PM, 7 Jun"_s, false};
    garden->setData({model, GardenPrefs{}, u"Asha"_s, filedInfo, std::nullopt, false});
    Window narrow(garden);
    narrow.window.resize(320, 700);
    QCoreApplication::processEvents();
    VuvLabel *filed = nullptr;
    // The line is found by its full text, since text() keeps the whole of it while shownText()
    // gives what fits.
    for (VuvLabel *label : garden->findChildren<VuvLabel *>())
        if (label->text() == filedInfo.text())
            filed = label;
    QVERIFY(filed);
    QVERIFY(filed->isVisibleTo(&narrow.window));
    QVERIFY2(filed->shownText().endsWith(u'…'), qPrintable(filed->shownText()));
    // Without the ellipsis, and with any line break turned into a space, what is left must be the
    // true beginning of the line: only the end may be lost.
    QVERIFY(filedInfo.text().startsWith(filed->shownText().chopped(1).simplified()));
    // Two lines by the label's own line height, rounded up to a whole pixel.
    QCOMPARE(filed->height(), int(std::ceil(2 * filed->textStyle().lineHeight())));
    // Cutting is for the eye only; the card still gives the whole line as its action text.
    QCOMPARE(garden->actionText(), filedInfo.text());
    // On a card with room the same line is left whole.
    narrow.window.resize(900, 700);
    QCoreApplication::processEvents();
    QCOMPARE(filed->shownText(), filedInfo.text());
}

QTEST_MAIN(tst_EmployeeKit)
#include "tst_employee_kit.moc"
