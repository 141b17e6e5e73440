/*
 * Checks the month calendar in two layers: the grid that places one widget per day, and the day
 * cell that shows an attendance code. Grid tests pass in a factory that records its calls, then
 * compare the dates asked for and the resulting geometry. Cell tests read the texts back, render
 * the cell onto a white image, or listen to the texts it paints. The appearance is global, so
 * tests that depend on it set it before building cells.
 */
#include "theme/Fonts.h"
#include "theme/Theme.h"
#include "ui/AttendanceDayCell.h"
#include "ui/MonthGrid.h"
#include "ui/PaintedText.h"

#include <QTest>

#include <optional>

using namespace vuv;
using namespace Qt::StringLiterals;

// Lets a test table hold the optional code as a column type. It has to stand at global scope,
// ahead of the first use.
Q_DECLARE_METATYPE(std::optional<vuv::AttendanceCode>)

class tst_UiMonthGrid : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerFonts(); }

    void rows_data();
    void rows();
    void monthChange();
    void dayCell_data();
    void dayCell();
    void dayCellLook();
    void dayCellMarkerStaysInside_data();
    void dayCellMarkerStaysInside();
};

namespace {

// Hears of the texts a cell paints while it lives.
class PaintedTexts : public PaintedTextListener
{
public:
    // Takes over as the listener and keeps the former one, which the destructor puts back. Nested
    // listeners must therefore be destroyed in reverse order, as stack objects are.
    PaintedTexts() : m_before(listenToPaintedTexts(this)) {}
    ~PaintedTexts() override { listenToPaintedTexts(m_before); }
    void painted(const PaintedText &text) override { texts << text; }
    // Declared before m_before, so the list is already built when the constructor registers this
    // object.
    QList<PaintedText> texts;

private:
    PaintedTextListener *m_before;
};

} // namespace

void tst_UiMonthGrid::rows_data()
{
    QTest::addColumn<QDate>("month");
    QTest::addColumn<int>("blanks");
    QTest::addColumn<int>("rows");
    // Rows are blanks plus days, divided by 7 and rounded up: 0 + 28 gives 4. The 14th is passed
    // on purpose of the check that a day inside the month serves as well as the first.
    QTest::newRow("February 2021: Monday start, 28 days") << QDate(2021, 2, 14) << 0 << 4;
    QTest::newRow("February 2026: Sunday start, 28 days") << QDate(2026, 2, 1) << 6 << 5;
    // 6 + 31 = 37 places need a sixth row, where February 2026 with 6 + 28 = 34 needs five.
    QTest::newRow("March 2026: Sunday start, 31 days") << QDate(2026, 3, 31) << 6 << 6;
    QTest::newRow("February 2024: leap year") << QDate(2024, 2, 1) << 3 << 5;
    QTest::newRow("June 2025: Sunday start, 30 days") << QDate(2025, 6, 1) << 6 << 6;
}

// One cell per day, asked for exactly once, in the column of its weekday
// (Monday first) and the row of its week; nothing for the blanks.
void tst_UiMonthGrid::rows()
{
    QFETCH(QDate, month);
    QFETCH(int, blanks);
    QFETCH(int, rows);
    QList<QDate> asked;
    MonthGrid grid(month, [&asked](QDate day) {
        asked.append(day);
        return new QWidget;
    });
    // Seven columns of 50 and six gaps of 4 make 374, the same width the height is asked for.
    grid.resize(7 * 50 + 6 * 4, grid.heightForWidth(374));
    QCOMPARE(MonthGrid::leadingBlanks(month), blanks);
    QCOMPARE(grid.rowCount(), rows);
    QCOMPARE(asked.size(), month.daysInMonth());
    for (int i = 0; i < asked.size(); ++i)
        QCOMPARE(asked[i], QDate(month.year(), month.month(), i + 1));
    QCOMPARE(grid.cells().size(), month.daysInMonth());

    const QWidget *first = grid.cellFor(QDate(month.year(), month.month(), 1));
    const QWidget *last = grid.cellFor(QDate(month.year(), month.month(), month.daysInMonth()));
    // Date of the first Monday: 6 blanks give 1 + 1 = 2, and 3 blanks give 5. With no blanks the
    // modulo keeps it at 1 instead of 8.
    const QWidget *monday = grid.cellFor(QDate(month.year(), month.month(), 1 + (7 - blanks) % 7));
    QCOMPARE(first->y(), grid.cells().first()->y());
    QCOMPARE(monday->x(), 0);
    // One row step is a cell of 48 plus a gap of 4, so six rows put the last cell 5 * 52 = 260
    // below the first.
    QCOMPARE((last->y() - first->y()) / (48 + 4), rows - 1);
    // bottom() is the last pixel inside the cell, so this means no space is left under the final
    // row.
    QCOMPARE(last->geometry().bottom(), grid.height() - 1);
    QCOMPARE(first->height(), 48);
    // A date outside the month shown has no cell, and the lookup gives null.
    QVERIFY(!grid.cellFor(QDate(month.year(), month.month(), 1).addMonths(1)));
}

void tst_UiMonthGrid::monthChange()
{
    int built = 0;
    MonthGrid grid(QDate(2026, 2, 1),
                   [&built](QDate) {
                       ++built;
                       return new QWidget;
                   },
                   {.gap = 4, .cellHeight = 46, .weekdays = {u"M"_s, u"T"_s, u"W"_s, u"T"_s, u"F"_s, u"S"_s, u"S"_s}});
    // A QPointer turns null when its widget is destroyed, so it shows whether the old cells are
    // gone.
    QPointer<QWidget> old = grid.cells().first();
    grid.setMonth(QDate(2026, 3, 9));
    // 28 cells for February and 31 for March. The event loop doesn't run in between, so the old
    // cells must be deleted within setMonth itself.
    QCOMPARE(built, 28 + 31);
    QVERIFY(!old);
    QCOMPARE(grid.cells().size(), 31);
    QCOMPARE(grid.rowCount(), 6);
    grid.setMonth(QDate(2026, 3, 1)); // same month: nothing rebuilt
    QCOMPARE(built, 28 + 31);
}

void tst_UiMonthGrid::dayCell_data()
{
    QTest::addColumn<std::optional<AttendanceCode>>("code");
    QTest::addColumn<bool>("today");
    QTest::addColumn<bool>("future");
    QTest::addColumn<QString>("bottom");
    using C = std::optional<AttendanceCode>;
    QTest::newRow("past, present") << C(AttendanceCode::present) << false << false << u"P"_s;
    QTest::newRow("past, unmarked") << C() << false << false << QString();
    // TODAY fills the foot only while there is no code; in the next row the code's short label
    // takes its place.
    QTest::newRow("today, unmarked") << C() << true << false << u"TODAY"_s;
    QTest::newRow("today, marked") << C(AttendanceCode::halfDay) << true << false << u"HD"_s;
    // A future day keeps its foot empty even with a code, though the code is still spoken.
    QTest::newRow("future with a code") << C(AttendanceCode::holiday) << false << true << QString();
    QTest::newRow("wfh half") << C(AttendanceCode::wfhHalf) << false << false << u"WFH½"_s;
}

void tst_UiMonthGrid::dayCell()
{
    QFETCH(std::optional<AttendanceCode>, code);
    QFETCH(bool, today);
    QFETCH(bool, future);
    QFETCH(QString, bottom);
    // The date, then the code's label whenever there is a code (future days too).
    const QString spoken = code ? u"5 Mar, "_s + label(*code) : u"5 Mar"_s;
    // Today and future are passed as flags beside a fixed date, so the table can combine them
    // freely.
    AttendanceDayCell cell(QDate(2026, 3, 5), code, today, future);
    QCOMPARE(cell.bottomText(), bottom);
    QCOMPARE(cell.accessibleName(), spoken);
    QCOMPARE(cell.focusPolicy(), Qt::NoFocus);
}

// A future day with a code is drawn outlined at 70 % opacity: its centre
// shows the page through, not the code's fill.
void tst_UiMonthGrid::dayCellLook()
{
    theme().setAppearance(Appearance::light);
    const QColor fill = theme().vuv().attendance(AttendanceCode::present).fill;
    // Paints a cell of 50 by 48 on white and returns its middle pixel. The window background is
    // left out of the render, so white stays wherever the cell paints nothing.
    const auto centre = [](AttendanceDayCell &cell) {
        cell.resize(50, 48);
        QImage image(cell.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        cell.render(&image, {}, {}, QWidget::DrawChildren);
        return QColor(image.pixel(25, 24));
    };
    AttendanceDayCell past(QDate(2026, 3, 5), AttendanceCode::present, false, false);
    AttendanceDayCell future(QDate(2026, 3, 25), AttendanceCode::present, false, true);
    QCOMPARE(centre(past).rgb(), fill.rgb());
    QCOMPARE(centre(future).rgb(), QColor(Qt::white).rgb());
    // The same cell is changed in place, and both its foot and its spoken name must drop the old
    // code.
    past.setState(std::nullopt, false, true);
    QCOMPARE(past.bottomText(), QString());
    QCOMPARE(past.accessibleName(), u"5 Mar"_s);
}

void tst_UiMonthGrid::dayCellMarkerStaysInside_data()
{
    QTest::addColumn<std::optional<AttendanceCode>>("code");
    QTest::addColumn<bool>("today");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("dark");
    // 43 px: a day of the month at a 360 px window; 36 px the narrowest.
    for (const int width : {36, 40, 43, 50})
        for (const bool dark : {false, true}) {
            const char *theme = dark ? "dark" : "light";
            QTest::addRow("WFH½, %d px, %s", width, theme)
                << std::optional(AttendanceCode::wfhHalf) << false << width << dark;
            QTest::addRow("HD today, %d px, %s", width, theme)
                << std::optional(AttendanceCode::halfDay) << true << width << dark;
            QTest::addRow("TODAY, %d px, %s", width, theme) << std::optional<AttendanceCode>() << true << width << dark;
        }
}

// The marker at a day's foot is drawn whole and inside the cell's outline,
// however narrow the month's columns are.
void tst_UiMonthGrid::dayCellMarkerStaysInside()
{
    QFETCH(std::optional<AttendanceCode>, code);
    QFETCH(bool, today);
    QFETCH(int, width);
    QFETCH(bool, dark);
    theme().setAppearance(dark ? Appearance::dark : Appearance::light);
    AttendanceDayCell cell(QDate(2026, 3, 5), code, today, false);
    cell.resize(width, 48);
    QImage image(cell.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    // The listener must exist before the render and live until its texts have been read.
    PaintedTexts log;
    cell.render(&image, {}, {}, QWidget::DrawChildren);
    // Restored before the first check, since a failing check returns at once and would leave later
    // tests in the dark theme.
    theme().setAppearance(Appearance::light);
    const QString bottom = cell.bottomText();
    // Today's cell is held to an outline of 2 px, other days to 1. At 36 px wide, today's marker
    // must lie between 2 and 34.
    const qreal outline = today ? 2 : 1;
    bool found = false;
    for (const PaintedText &t : std::as_const(log.texts)) {
        // Other texts the cell paints are passed over.
        if (t.text != bottom)
            continue;
        found = true;
        // The text as shown must equal the full marker, so a shortened one fails even if it fits.
        QCOMPARE(t.shown, bottom);
        QVERIFY2(t.inked.left() >= outline && t.inked.right() <= width - outline,
                 qPrintable(u"\"%1\" inked over %2..%3 of a cell %4 px wide"_s.arg(bottom)
                                .arg(t.inked.left())
                                .arg(t.inked.right())
                                .arg(width)));
    }
    // Without this the test would pass when the marker wasn't painted at all, as the loop would
    // check nothing.
    QVERIFY2(found, qPrintable(bottom));
}

QTEST_MAIN(tst_UiMonthGrid)
#include "tst_ui_monthgrid.moc"
