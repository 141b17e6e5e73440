/*
 * Checks the small labels of the interface by value: how wide a pill is for its text, which text,
 * icon and colours each state gets, how the count badge grows and how an attendance day is filled.
 * Most checks read a look or a size without showing a widget; only the fill test paints, into an
 * image, and reads pixels back. The theme is shared by all tests, so it is set to light before the
 * first one and again after each.
 */
#include "theme/Fonts.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/AttendanceUi.h"
#include "ui/CountBadge.h"
#include "ui/StatePill.h"
#include "ui/StatusPill.h"
#include "ui/VuvPill.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTest>

using namespace vuv;
using namespace Qt::StringLiterals;

// Lets these enums be columns of the test tables. The declarations stand outside any namespace and
// ahead of the first addColumn() or QFETCH that uses the types.
Q_DECLARE_METATYPE(vuv::AttendanceCode)
Q_DECLARE_METATYPE(vuv::PillSize)
Q_DECLARE_METATYPE(vuv::StatePillKind)

class tst_UiPills : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Also runs after a failed check has left a test early, so a test that stopped in dark mode
    // does not pass it on to the next one.
    void cleanup() { theme().setAppearance(Appearance::light); }

    void pillWidth_data();
    void pillWidth();
    void statePills_data();
    void statePills();
    void statusPills();
    void countBadgeGrows();
    void attendanceTexts_data();
    void attendanceTexts();
    void attendanceFillColours_data();
    void attendanceFillColours();
};

// Runs before any table is filled, which matters because one table reads its expected colours from
// the current theme.
void tst_UiPills::initTestCase()
{
    registerFonts();
    theme().setAppearance(Appearance::light);
}

void tst_UiPills::pillWidth_data()
{
    QTest::addColumn<PillSize>("size");
    QTest::addColumn<bool>("withIcon");
    // Written as a sum and independent of the text: a regular pill with an icon adds 8 + 16 + 5 +
    // 12 = 41 to its label, a tag only 5 + 12 + 3 + 7 = 27.
    QTest::addColumn<qreal>("extra"); // width beyond the label's
    QTest::addColumn<qreal>("height");
    QTest::newRow("regular, no icon") << PillSize::regular << false << 24.0 << 28.0;
    QTest::newRow("regular, icon") << PillSize::regular << true << 8.0 + 16 + 5 + 12 << 28.0;
    QTest::newRow("list, icon") << PillSize::list << true << 6.0 + 14 + 3 + 8 << 24.0;
    QTest::newRow("dense, no icon") << PillSize::dense << false << 18.0 << 22.0;
    QTest::newRow("tag, icon") << PillSize::tag << true << 5.0 + 12 + 3 + 7 << 20.0;
}

void tst_UiPills::pillWidth()
{
    QFETCH(PillSize, size);
    QFETCH(bool, withIcon);
    QFETCH(qreal, extra);
    QFETCH(qreal, height);
    PillLook look{u"In progress 12"_s, Qt::red, Qt::white};
    if (withIcon)
        look.icon = 0xF724;
    // The label has to be measured in the style the pill uses, bold with tabular figures and at
    // the size's own font size; in another font the fixed extra width would not come out.
    const TextStyle style = vuvText(PillMetrics::of(size).fontSize, {.weight = 700, .tabularFigures = true});
    const qreal label = QFontMetricsF(style.font()).horizontalAdvance(look.label);
    const QSizeF measured = VuvPill::measure(look, size);
    QCOMPARE(measured.height(), height);
    QCOMPARE(measured.width(), label + extra);
}

void tst_UiPills::statePills_data()
{
    QTest::addColumn<StatePillKind>("kind");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("filledIcon");
    QTest::newRow("reviewed") << StatePillKind::reviewed << u"Reviewed"_s << true;
    QTest::newRow("unreviewed") << StatePillKind::unreviewed << u"Unreviewed"_s << false;
    QTest::newRow("approved") << StatePillKind::approved << u"Approved"_s << true;
    QTest::newRow("sentBack") << StatePillKind::sentBack << u"Sent back"_s << false;
    QTest::newRow("draft") << StatePillKind::draft << u"Draft"_s << false;
    QTest::newRow("finalised") << StatePillKind::finalised << u"Finalised"_s << true;
    QTest::newRow("queued") << StatePillKind::queued << u"Queued"_s << false;
    QTest::newRow("syncing") << StatePillKind::syncing << u"Syncing"_s << false;
    QTest::newRow("syncFailed") << StatePillKind::syncFailed << u"Sync failed"_s << false;
}

void tst_UiPills::statePills()
{
    QFETCH(StatePillKind, kind);
    QFETCH(QString, label);
    QFETCH(bool, filledIcon);
    // The pill is built anew under each appearance, so its look is taken from the theme in force
    // at that moment.
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        theme().setAppearance(appearance);
        StatePill pill(kind);
        const PillLook look = pill.look();
        QCOMPARE(look.label, label);
        QCOMPARE(pill.accessibleName(), label);
        QCOMPARE(look.filled, filledIcon);
        QVERIFY(look.icon.has_value());
        // The unreviewed pill is the exception: no fill and an outline in the theme's colour. The
        // others are opaque and have no border.
        if (kind == StatePillKind::unreviewed) {
            QCOMPARE(look.fill.alpha(), 0);
            QCOMPARE(look.border, std::optional<QColor>(theme().colors().outline));
        } else {
            QVERIFY(!look.border.has_value());
            QCOMPARE(look.fill.alpha(), 255);
        }
    }
    // The approved and sent-back pills wear the task-status colours.
    theme().setAppearance(Appearance::light);
    if (kind == StatePillKind::approved)
        QCOMPARE(StatePill::lookFor(kind).fill, theme().vuv().status(TaskStatus::completed).fill);
    // Compares the text colour, where the approved pill above is compared by its fill.
    if (kind == StatePillKind::sentBack)
        QCOMPARE(StatePill::lookFor(kind).color, theme().vuv().status(TaskStatus::delayed).fg);
}

void tst_UiPills::statusPills()
{
    // Indexed by the number of the status, so the order has to follow the enum's values.
    const QStringList labels{u"Completed"_s, u"In progress"_s, u"Delayed"_s};
    for (const TaskStatus status : allTaskStatuses) {
        const PillLook look = StatusPill::lookFor(status);
        QCOMPARE(look.label, labels[int(status)]);
        QCOMPARE(look.fill, theme().vuv().status(status).fill);
        QCOMPARE(look.color, theme().vuv().status(status).fg);
        QVERIFY(look.filled);
    }
}

void tst_UiPills::countBadgeGrows()
{
    CountBadge one(1);
    CountBadge many(1234);
    QCOMPARE(one.text(), u"1"_s);
    // The smallest size; a longer number adds width but keeps the height of 20.
    QCOMPARE(one.sizeHint(), QSize(22, 20));
    QCOMPARE(many.text(), u"1234"_s);
    QVERIFY(many.sizeHint().width() > 22);
    QCOMPARE(many.sizeHint().height(), 20);
    // Zero is shown as a number and does not empty the badge.
    many.setCount(0);
    QCOMPARE(many.text(), u"0"_s);
}

void tst_UiPills::attendanceTexts_data()
{
    QTest::addColumn<AttendanceCode>("code");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("chip");
    // A plain number, so that a mismatch prints readably; the test converts the icon to the same
    // type. The two WFH codes share one icon and differ only in their texts.
    QTest::addColumn<uint>("icon");
    QTest::newRow("P") << AttendanceCode::present << u"P"_s << u"Present"_s << 0xE668u;
    QTest::newRow("A") << AttendanceCode::absent << u"A"_s << u"Absent"_s << 0xE5CDu;
    QTest::newRow("HD") << AttendanceCode::halfDay << u"HD"_s << u"Half day"_s << 0xEB37u;
    QTest::newRow("WFH") << AttendanceCode::wfhFull << u"WFH"_s << u"Full paid"_s << 0xE9B2u;
    QTest::newRow("WFHH") << AttendanceCode::wfhHalf << u"WFH½"_s << u"Half paid"_s << 0xE9B2u;
    QTest::newRow("EL") << AttendanceCode::earnedLeave << u"EL"_s << u"Earned"_s << 0xEB3Eu;
    QTest::newRow("PL") << AttendanceCode::unpaidLeave << u"PL"_s << u"0 paid"_s << 0xE615u;
    QTest::newRow("CO") << AttendanceCode::compOff << u"CO"_s << u"Comp off"_s << 0xE8D4u;
    QTest::newRow("H") << AttendanceCode::holiday << u"H"_s << u"Holiday"_s << 0xEA65u;
    QTest::newRow("WO") << AttendanceCode::weeklyOff << u"WO"_s << u"Weekly off"_s << 0xE16Bu;
}

void tst_UiPills::attendanceTexts()
{
    QFETCH(AttendanceCode, code);
    QFETCH(QString, display);
    QFETCH(QString, chip);
    QFETCH(uint, icon);
    QCOMPARE(AttendanceUi::display(code), display);
    QCOMPARE(AttendanceUi::chipLabel(code), chip);
    QCOMPARE(uint(AttendanceUi::icon(code)), icon);
}

void tst_UiPills::attendanceFillColours_data()
{
    QTest::addColumn<AttendanceCode>("code");
    QTest::addColumn<QColor>("upperLeft");
    QTest::addColumn<QColor>("lowerRight");
    // The upper half is an even mix of the lower colour with a second one.
    QTest::newRow("half day") << AttendanceCode::halfDay << mix(QColor(0xFFFFEFC2), QColor(0xFFFAF9FD), 0.5)
                              << QColor(0xFFFFEFC2);
    QTest::newRow("wfh half") << AttendanceCode::wfhHalf << QColor(0xFFCDEFF0) << QColor(0xFFE4F6F7);
    // Both sides are the same, so this row covers a fill that is not split. The colour comes from
    // the theme, which is light while the table is filled.
    QTest::newRow("present: plain") << AttendanceCode::present << theme().vuv().attendance(AttendanceCode::present).fill
                                    << theme().vuv().attendance(AttendanceCode::present).fill;
}

// Checks the colours and also that a painted box shows them on each side of
// the hard diagonal edge.
void tst_UiPills::attendanceFillColours()
{
    QFETCH(AttendanceCode, code);
    QFETCH(QColor, upperLeft);
    QFETCH(QColor, lowerRight);
    const DayFill fill = attendanceFill(code, 9);
    QCOMPARE(fill.upperLeft.rgba(), upperLeft.rgba());
    QCOMPARE(fill.lowerRight.rgba(), lowerRight.rgba());
    // Split exactly when the two colours differ.
    QCOMPARE(fill.isSplit(), upperLeft != lowerRight);

    // Transparent from the start, so a corner that is left unpainted can be told by its alpha of
    // 0.
    QImage image(60, 48, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    fill.paint(p, QRectF(0, 0, 60, 48));
    // Painting has to be finished before the pixels are read.
    p.end();
    // Allows a difference of 2 in each of red, green and blue for rounding while painting; alpha
    // is not compared.
    const auto near = [](QRgb a, QRgb b) {
        return qAbs(qRed(a) - qRed(b)) <= 2 && qAbs(qGreen(a) - qGreen(b)) <= 2 && qAbs(qBlue(a) - qBlue(b)) <= 2;
    };
    // The two points lie evenly on either side of the centre (30, 24) and well off the edge. As
    // shares of width and height, 14/60 + 12/48 is about 0.48 and 46/60 + 36/48 about 1.52, while
    // the diagonal between the other two corners is at 1.
    QVERIFY(near(image.pixel(14, 12), upperLeft.rgb()));
    QVERIFY(near(image.pixel(46, 36), lowerRight.rgb()));
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0); // rounded corner
}

QTEST_MAIN(tst_UiPills)
#include "tst_ui_pills.moc"
