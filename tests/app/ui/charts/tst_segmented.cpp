/*
 * Tests the segmented control, the status selector and the spring that moves the thumb. Taps, keys
 * and screen reader actions are sent to real widgets, and their effect is read from the reported
 * values, the chosen index and the haptics counter. Motion runs on a ManualAnimationDriver, which
 * the tests create before the control and advance by fixed amounts. The two controls differ on
 * purpose in one point: the segmented control stays silent when the chosen segment is tapped,
 * while the selector reports it again.
 */
#include "ManualAnimationDriver.h"
#include "UiTestEnv.h"
#include "theme/Theme.h"
#include "theme/Typography.h"
#include "ui/Spring.h"
#include "ui/StatusSelector.h"
#include "ui/VuvLabel.h"
#include "ui/VuvSegmented.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QScopeGuard>
#include <QTest>

#include <cmath>

using namespace vuv;

namespace {

// The order fixes the indices used throughout: list is 0, garden is 1 and album is 2. Each option
// has a value to report, a label to show and an icon's code point.
QList<SegmentOption> viewOptions()
{
    return {{u"list"_qs, u"List"_qs, 0xE896}, {u"garden"_qs, u"Garden"_qs, 0xEA35}, {u"album"_qs, u"Album"_qs, 0xE413}};
}

// A control on screen with a change handler that records and applies the value,
// as its owners do.
struct Picker
{
    VuvSegmented control;
    QVariantList reported;

    explicit Picker(const QVariant &value = u"list"_qs)
    {
        control.setOptions(viewOptions());
        control.setValue(value);
        // Writing the value back is what turns a report into a new choice. The lambda keeps
        // `this`, so the Picker must stay where it was built.
        control.setOnChanged([this](const QVariant &v) {
            reported.append(v);
            control.setValue(v);
        });
        control.resize(330, 42);
        control.show();
    }
    // In the control's own coordinates, as the mouse functions of QTest expect.
    QPoint centreOf(int index) const { return control.segmentRect(index).center().toPoint(); }
};

} // namespace

class tst_Segmented : public QObject
{
    Q_OBJECT

private slots:
    // Also clears the haptics counts, so the tests can compare them with plain numbers.
    void init() { m_env.reset(); }

    void springOvershootsAndSettles_data();
    void springOvershootsAndSettles();
    void thumbSpringsToTheChoice();
    void thumbRetargetsFromWhereItIs();
    void thumbJumpsUnderReducedMotion();
    void unknownValueSelectsFirst_data();
    void unknownValueSelectsFirst();
    void tapsReportOtherSegmentsOnly();
    void disabledControlIgnoresEverything();
    void hoverFollowsThePointer();
    void keyboardMovesAndPicks();
    void iconsOnlyOnChoiceWhenAsked();
    void iconsGiveWayBeforeALabelIsCut_data();
    void iconsGiveWayBeforeALabelIsCut();
    void segmentsAreRadioButtonsForScreenReaders();
    void selectorReportsEveryTap();
    void selectorReadOnly();
    void selectorOptionsAndLook();

private:
    vuv::test::UiTestEnv m_env;
};

void tst_Segmented::springOvershootsAndSettles_data()
{
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::newRow("one segment right") << 0.0 << 1.0;
    QTest::newRow("two segments left") << 2.0 << 0.0;
}

void tst_Segmented::springOvershootsAndSettles()
{
    QFETCH(double, from);
    QFETCH(double, to);
    // Ties the constant to a damping ratio of 0.55. Being below 1, it lets the thumb swing past
    // its target, by about 12.6 % for a spring starting at rest.
    QVERIFY(std::abs(kThumbSpring.damping - SpringDescription::withDampingRatio(1, 620, 0.55).damping) < 1e-9);
    const SpringSimulation sim(kThumbSpring, from, to, 0);
    QCOMPARE(sim.x(0), from);
    QCOMPARE(sim.dx(0), 0.0);
    // The furthest pass beyond the target, as a share of the distance travelled.
    double furthest = 0;
    // Dividing by the signed distance makes a pass beyond the target positive in both directions:
    // going from 2 to 0, a position of −0.25 gives 0.125.
    for (double t = 0; t <= 1.0; t += 0.001)
        furthest = std::max(furthest, (sim.x(t) - to) / (to - from));
    QVERIFY2(furthest > 0.05, "passes the target");
    QVERIFY2(furthest < 0.2, "only slightly");
    // Still moving after 0.2 s and at rest after 1 s, which bounds how long the thumb's animation
    // may take.
    QVERIFY(sim.isDone(1.0));
    QVERIFY(!sim.isDone(0.2));
    // The derivative agrees with the motion.
    const double h = 1e-6;
    // Compares dx() with a central difference over a tiny interval. The simulation gives position
    // and speed separately, so they could drift apart unnoticed.
    QVERIFY(std::abs((sim.x(0.1 + h) - sim.x(0.1 - h)) / (2 * h) - sim.dx(0.1)) < 1e-4);
}

void tst_Segmented::thumbSpringsToTheChoice()
{
    vuv::test::ManualAnimationDriver driver;
    Picker picker;
    QCOMPARE(picker.control.thumbPosition(), 0.0);
    QTest::mouseClick(&picker.control, Qt::LeftButton, {}, picker.centreOf(1));
    QCOMPARE(picker.reported, QVariantList{u"garden"_qs});
    QCOMPARE(picker.control.thumbPosition(), 0.0); // moves on the animation's clock only
    driver.advance(0);
    double peak = 0;
    int settledAt = -1;
    // Runs on past the 1000 ms limit, so a late settling is reported with its time instead of just
    // being missed.
    for (int ms = 16; ms <= 1200; ms += 16) {
        driver.advance(16);
        peak = std::max(peak, picker.control.thumbPosition());
        // The exact comparison is meant: the thumb has to end on the target itself and not merely
        // close to it.
        if (settledAt < 0 && picker.control.thumbPosition() == 1.0)
            settledAt = ms;
    }
    QVERIFY2(peak > 1.0, "overshoots");
    QVERIFY2(settledAt > 0 && settledAt <= 1000, qPrintable(QString::number(settledAt)));
}

void tst_Segmented::thumbRetargetsFromWhereItIs()
{
    vuv::test::ManualAnimationDriver driver;
    Picker picker;
    picker.control.setValue(u"album"_qs);
    driver.advance(0); // picks up the started animation
    driver.advance(64);
    const double mid = picker.control.thumbPosition();
    // Makes sure the thumb is really between two places, as the change of direction below would
    // otherwise prove nothing.
    QVERIFY2(mid > 0.2 && mid < 2, qPrintable(QString::number(mid)));
    picker.control.setValue(u"list"_qs);
    driver.advance(16);
    // No jump: the new motion starts where the thumb was.
    QVERIFY(std::abs(picker.control.thumbPosition() - mid) < 0.5);
    driver.advance(1000);
    QCOMPARE(picker.control.thumbPosition(), 0.0);
}

void tst_Segmented::thumbJumpsUnderReducedMotion()
{
    m_env.a11y.setSystemReducedMotion(true);
    vuv::test::ManualAnimationDriver driver;
    Picker picker;
    picker.control.setValue(u"album"_qs);
    // Read without advancing the driver, so the thumb must already stand on the third segment.
    QCOMPARE(picker.control.thumbPosition(), 2.0);
}

void tst_Segmented::unknownValueSelectsFirst_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::newRow("unknown text") << QVariant(u"calendar"_qs);
    QTest::newRow("no value") << QVariant();
    QTest::newRow("other type") << QVariant(7);
}

void tst_Segmented::unknownValueSelectsFirst()
{
    QFETCH(QVariant, value);
    // Starts on the last segment, so that falling back to the first is a visible change.
    Picker picker(u"album"_qs);
    QCOMPARE(picker.control.chosenIndex(), 2);
    picker.control.setValue(value);
    QCOMPARE(picker.control.chosenIndex(), 0);
    // Built with it from the start, the thumb sits on the first segment.
    VuvSegmented fresh;
    // The other route: the value is set before the control is first shown, and there must be no
    // motion from elsewhere.
    fresh.setOptions(viewOptions());
    fresh.setValue(value);
    fresh.show();
    QCOMPARE(fresh.chosenIndex(), 0);
    QCOMPARE(fresh.thumbPosition(), 0.0);
}

void tst_Segmented::tapsReportOtherSegmentsOnly()
{
    Picker picker(u"garden"_qs);
    // A tap on the chosen segment gives neither a report nor a haptic tick.
    QTest::mouseClick(&picker.control, Qt::LeftButton, {}, picker.centreOf(1));
    QVERIFY(picker.reported.isEmpty());
    QCOMPARE(m_env.haptics.count(HapticKind::Selection), 0);
    QTest::mouseClick(&picker.control, Qt::LeftButton, {}, picker.centreOf(2));
    QCOMPARE(picker.reported, QVariantList{u"album"_qs});
    QCOMPARE(m_env.haptics.count(HapticKind::Selection), 1);
    // A press that leaves its segment before the release is no tap.
    QTest::mousePress(&picker.control, Qt::LeftButton, {}, picker.centreOf(0));
    // Pressed on segment 0 and released on segment 1, so neither may report and the count stays at
    // 1.
    QTest::mouseRelease(&picker.control, Qt::LeftButton, {}, picker.centreOf(1));
    QCOMPARE(picker.reported.size(), 1);
    QCOMPARE(picker.control.cursor().shape(), Qt::PointingHandCursor);
}

void tst_Segmented::disabledControlIgnoresEverything()
{
    Picker picker;
    // Without a handler the control counts as disabled: it drops taps, focus, the pointing hand
    // and its icons, but keeps showing the choice.
    picker.control.setOnChanged(nullptr);
    QTest::mouseClick(&picker.control, Qt::LeftButton, {}, picker.centreOf(2));
    QCOMPARE(picker.control.chosenIndex(), 0);
    QVERIFY(picker.reported.isEmpty());
    QCOMPARE(m_env.haptics.total(), 0);
    QCOMPARE(picker.control.focusPolicy(), Qt::NoFocus);
    QCOMPARE(picker.control.cursor().shape(), Qt::ArrowCursor);
    QVERIFY(!picker.control.showsIcon(0));
}

void tst_Segmented::hoverFollowsThePointer()
{
    Picker picker;
    QTest::mouseMove(&picker.control, picker.centreOf(0));
    // Retries for a while, since the simulated move may arrive through the event loop. The leave
    // event below is sent directly and takes effect at once.
    QTRY_COMPARE(picker.control.hovered(), 0);
    QTest::mouseMove(&picker.control, picker.centreOf(1));
    QTRY_COMPARE(picker.control.hovered(), 1);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&picker.control, &leave);
    QCOMPARE(picker.control.hovered(), -1);
}

void tst_Segmented::keyboardMovesAndPicks()
{
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    auto *picker = new VuvSegmented;
    // A second control gives Tab somewhere to go. One press must leave the first control entirely
    // and not step through its segments.
    auto *after = new VuvSegmented;
    QVariantList reported;
    for (VuvSegmented *c : {picker, after}) {
        c->setOptions(viewOptions());
        c->setValue(u"garden"_qs);
        // `c` is captured by value, as the loop variable changes, so each handler updates its own
        // control.
        c->setOnChanged([&reported, c](const QVariant &v) {
            reported.append(v);
            c->setValue(v);
        });
        layout->addWidget(c);
    }
    window.resize(700, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window) || true);
    picker->setFocus(Qt::TabFocusReason);
    QCOMPARE(picker->focusIndex(), 1); // the mark starts on the choice
    QTest::keyClick(picker, Qt::Key_Right);
    QTest::keyClick(picker, Qt::Key_Right); // stops at the end
    QCOMPARE(picker->focusIndex(), 2);
    QVERIFY(reported.isEmpty()); // moving the mark picks nothing
    QTest::keyClick(picker, Qt::Key_Space);
    QCOMPARE(reported, QVariantList{u"album"_qs});
    // Home moves the mark from 2 to 0, and Return then picks just as Space did.
    QTest::keyClick(picker, Qt::Key_Home);
    QTest::keyClick(picker, Qt::Key_Return);
    QCOMPARE(reported.last(), QVariant(u"list"_qs));
    QTest::keyClick(picker, Qt::Key_Tab);
    QVERIFY(after->hasFocus());
}

void tst_Segmented::iconsOnlyOnChoiceWhenAsked()
{
    Picker picker;
    QVERIFY(picker.control.showsIcon(0) && picker.control.showsIcon(1) && picker.control.showsIcon(2));
    // With the setting off, the icon belongs to the choice and has to move along when the value
    // changes.
    picker.control.setShowAllIcons(false);
    QVERIFY(picker.control.showsIcon(0) && !picker.control.showsIcon(1));
    picker.control.setValue(u"garden"_qs);
    QVERIFY(!picker.control.showsIcon(0) && picker.control.showsIcon(1));
}

void tst_Segmented::iconsGiveWayBeforeALabelIsCut_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<bool>("icons");
    QTest::newRow("a phone's column, normal text") << 330 << 1.0 << true;
    QTest::newRow("a phone's column, text at 1.25") << 330 << 1.25 << true;
    // A third of 330 is 110 px. Less 16 px of padding and 24 px for the icon, about 70 px remain
    // for a label, which is too little at this scale.
    QTest::newRow("a phone's column, text at 1.5") << 330 << 1.5 << false;
    QTest::newRow("a wide column, text at 1.5") << 480 << 1.5 << true;
}

// Where a label would be cut beside its icon, every segment gives up its icon
// (alike, and each label whole); where they fit the icons stay.
void tst_Segmented::iconsGiveWayBeforeALabelIsCut()
{
    QFETCH(int, width);
    QFETCH(qreal, scale);
    QFETCH(bool, icons);
    // The text scale is global. The guard restores it even when a failed check returns early, so
    // that later tests do not run with large text.
    const auto normalText = qScopeGuard([] { setTextScale(1.0); });
    setTextScale(scale);
    Picker picker(u"garden"_qs);
    picker.control.resize(width, 42);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(picker.control.showsIcon(i), icons);
        // What the segment paints in: all but 16 px, less the icon's 24 when shown.
        const qreal room = picker.control.segmentRect(i).width() - 16 - (icons ? 24 : 0);
        const QString label = picker.control.options()[i].label;
        // The huge width keeps the label on one line, so its natural width is measured. Half a
        // pixel is allowed for rounding.
        QVERIFY2(TextBlock::measure(label, vuvText(13.5, {.weight = 700}), 1e6, false).width() <= room + 0.5,
                 qPrintable(label));
    }
}

void tst_Segmented::segmentsAreRadioButtonsForScreenReaders()
{
    Picker picker(u"garden"_qs);
    // The interface belongs to Qt's accessibility cache and is not deleted here.
    QAccessibleInterface *track = QAccessible::queryAccessibleInterface(&picker.control);
    QVERIFY(track);
    QCOMPARE(track->childCount(), 3);
    QAccessibleInterface *garden = track->child(1);
    QCOMPARE(garden->text(QAccessible::Name), u"Garden"_qs);
    // One of several is picked: radio buttons, the chosen one checked.
    QCOMPARE(garden->role(), QAccessible::RadioButton);
    QVERIFY(garden->state().checked && garden->state().selected);
    QVERIFY(!track->child(0)->state().checked && !track->child(0)->state().selected);
    // Child and parent must lead back to each other, or a screen reader could lose its place while
    // moving between segments.
    QCOMPARE(track->indexOfChild(garden), 1);
    QCOMPARE(garden->parent(), track);
    // Pressing through accessibility must reach the same handler as a tap.
    track->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(picker.reported, QVariantList{u"album"_qs});

    // No handler is set, so this selector is read-only. Its spoken names may differ from the shown
    // text: "Done" is announced as "Completed".
    StatusSelector selector;
    selector.setValue(TaskStatus::completed);
    QAccessibleInterface *statuses = QAccessible::queryAccessibleInterface(&selector);
    QCOMPARE(statuses->child(0)->text(QAccessible::Name), u"Completed"_qs);
    QCOMPARE(statuses->child(1)->text(QAccessible::Name), u"In progress"_qs);
    QVERIFY(statuses->child(0)->state().selected);
    // Read-only: nothing to press.
    QVERIFY(statuses->child(1)->actionInterface()->actionNames().isEmpty());
    QVERIFY(statuses->child(1)->state().disabled);
}

void tst_Segmented::selectorReportsEveryTap()
{
    StatusSelector selector;
    QList<TaskStatus> reported;
    selector.setValue(TaskStatus::completed);
    selector.setOnChanged([&](TaskStatus s) {
        reported.append(s);
        selector.setValue(s);
    });
    selector.resize(360, 40);
    selector.show();
    const auto centre = [&](int i) { return selector.segmentRect(i).center().toPoint(); };
    // Three taps make three reports and three haptic ticks, although two of them hit the option
    // that is already chosen.
    QTest::mouseClick(&selector, Qt::LeftButton, {}, centre(0)); // the chosen one reports again
    QTest::mouseClick(&selector, Qt::LeftButton, {}, centre(2));
    QTest::mouseClick(&selector, Qt::LeftButton, {}, centre(2));
    // The extra parentheses keep the commas in the list from being read as macro arguments.
    QCOMPARE(reported, (QList<TaskStatus>{TaskStatus::completed, TaskStatus::delayed, TaskStatus::delayed}));
    QCOMPARE(m_env.haptics.count(HapticKind::Selection), 3);
    QCOMPARE(selector.chosenIndex(), 2);
}

void tst_Segmented::selectorReadOnly()
{
    StatusSelector selector;
    selector.setValue(TaskStatus::inProgress);
    selector.resize(360, 40);
    selector.show();
    // Taps an option other than the chosen one, as an unchanged value would otherwise say little.
    QTest::mouseClick(&selector, Qt::LeftButton, {}, selector.segmentRect(0).center().toPoint());
    QCOMPARE(selector.value(), TaskStatus::inProgress);
    QCOMPARE(m_env.haptics.total(), 0);
    QCOMPARE(selector.focusPolicy(), Qt::NoFocus);
}

void tst_Segmented::selectorOptionsAndLook()
{
    QCOMPARE(StatusSelector::shownText(TaskStatus::completed), u"Done"_qs);
    QCOMPARE(StatusSelector::accessibleLabel(TaskStatus::completed), u"Completed"_qs);
    QCOMPARE(StatusSelector::shownText(TaskStatus::inProgress), u"In progress"_qs);
    QCOMPARE(StatusSelector::shownText(TaskStatus::delayed), u"Delayed"_qs);
    QCOMPARE(StatusSelector::icon(TaskStatus::completed), char32_t(0xF0BE));
    QCOMPARE(StatusSelector::icon(TaskStatus::inProgress), char32_t(0xF724));
    QCOMPARE(StatusSelector::icon(TaskStatus::delayed), char32_t(0xF083));

    vuv::test::ManualAnimationDriver driver;
    StatusSelector selector;
    selector.setValue(TaskStatus::completed);
    selector.resize(360, 40);
    selector.show();
    // The value set before showing is fully chosen at once, without fading in.
    QCOMPARE(selector.chosenAmount(0), 1.0);
    selector.setValue(TaskStatus::delayed);
    driver.advance(0);
    // Part of the way through the cross-fade. The further 100 ms bring it to 175 ms, by when the
    // new option is at 1 and the old one back at 0.
    driver.advance(75);
    QVERIFY2(selector.chosenAmount(2) > 0 && selector.chosenAmount(2) < 1,
             qPrintable(QString::number(selector.chosenAmount(2))));
    driver.advance(100);
    QCOMPARE(selector.chosenAmount(2), 1.0);
    QCOMPARE(selector.chosenAmount(0), 0.0);
    // The chosen option wears its status fill with the strong border.
    theme().setAppearance(Appearance::light);
    const QImage image = selector.grab().toImage();
    const QRectF chosen = selector.segmentRect(2);
    // Read after the appearance is set, so the colours belong to the theme the image was painted
    // in.
    const StateColors &delayed = theme().vuv().status(TaskStatus::delayed);
    // Four pixels below the top edge is past the border but still above the middle where the text
    // stands. The next check reads the edge itself.
    QCOMPARE(image.pixelColor(QPoint(int(chosen.center().x()), int(chosen.top()) + 4)).rgb(), delayed.fill.rgb());
    QCOMPARE(image.pixelColor(QPoint(int(chosen.center().x()), int(chosen.top()))).rgb(), delayed.strong.rgb());
}

QTEST_MAIN(tst_Segmented)
#include "tst_segmented.moc"
