/*
 * Exercises a table whose left column stays put while the other cells scroll sideways, with header
 * and footer bands that follow them. Most tests build a Host, which shows the table in a real
 * window and records painted frozen cells and tapped rows. They then send mouse, wheel or key
 * events to the table's body and read back offsets, rows, colours or pixels. New parameters are
 * applied to a live table by copying its current ones, changing them and setting them again.
 * Expected positions follow from the fixed sizes below.
 */
#include "features/staff/widgets/FrozenTable.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"

#include <QAccessible>
#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace vuv;
using namespace vuv::staff;

namespace {

// The four sizes differ, so a height that mixes up two bands comes out wrong. Scroll positions
// convert through the row height: 5 rows are 100 pixels.
constexpr int frozenWidth = 100;
constexpr int rowHeight = 20;
constexpr int headerHeight = 30;
constexpr int footerHeight = 24;

// Tests name just the fields they change, and designated initialisers must follow the order of
// declaration here. By default the table overflows both ways: 40 rows of 20 make 800 pixels
// against a maximum height of 300, and 1000 pixels of cells face at most 500 of room in a 600-wide
// window.
struct Options
{
    int rows = 40;
    int scrollWidth = 1000;
    int maxHeight = 300;
    bool footerFrozen = true;
    bool footerCells = true;
    bool tappable = true;
    // Receives the row and whether it is hovered; an empty result leaves the choice of colour to
    // the table.
    std::function<std::optional<QColor>(int, bool)> rowColor = nullptr;
};

// A shown table in a window, recording what it paints and which rows are tapped.
struct Host
{
    // Owns the table, which becomes its child through the layout. The plain pointers below just
    // refer to widgets and must not be deleted.
    QWidget window;
    FrozenTable *table;
    QWidget *headerCells;
    QWidget *footerCells = nullptr;
    QList<int> taps;
    // One entry per painted frozen cell, in paint order, with its rectangle. Showing the window
    // already fills it, so tests clear it before the paint they want to examine.
    QList<QPair<int, QRectF>> frozenPainted;

    // The callbacks capture this object's address, so a Host has to stay where it was built.
    explicit Host(const Options &o = {}, int width = 600)
    {
        FrozenTableParams p;
        p.frozenWidth = frozenWidth;
        p.scrollWidth = o.scrollWidth;
        p.headerHeight = headerHeight;
        p.headerFrozen = new QWidget;
        // Kept so that tests can measure where the table really puts the cells, besides asking for
        // its offsets.
        p.headerCells = headerCells = new QWidget;
        p.rowCount = o.rows;
        p.rowHeight = rowHeight;
        // Cells paint nothing, so a row's background shows everywhere.
        p.frozenCell = [this](QPainter &, int row, const QRectF &r, bool) { frozenPainted.append({row, r}); };
        p.rowCells = [](QPainter &, int, const QRectF &, bool) {};
        p.rowColor = o.rowColor;
        // Leaving the callback unset is what makes a table not tappable; there is no separate
        // flag.
        if (o.tappable)
            p.onRowTap = [this](int row) { taps.append(row); };
        p.footerHeight = footerHeight;
        if (o.footerFrozen)
            p.footerFrozen = new QWidget;
        if (o.footerCells)
            p.footerCells = footerCells = new QWidget;
        p.maxHeight = o.maxHeight;
        p.rowLabel = [](int row) { return QStringLiteral("Row %1").arg(row); };
        table = new FrozenTable(std::move(p));
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(table);
        // Takes up the spare height of the 600-pixel window, so the table can keep the height it
        // asks for, which several tests compare.
        layout->addStretch();
        window.resize(width, 600);
        // Geometry and scroll ranges are settled once the window is laid out and shown, so tests
        // may measure right after construction.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    QWidget *body() const { return table->body(); }
    // A point of a row's scrolling half where nothing is drawn.
    QPoint inRow(int row, int x = frozenWidth + 40) const { return QPoint(x, table->frozenRect(row).center().y()); }
    // Delivers the move directly and synchronously to the body, so the hover is updated on return
    // and the real pointer plays no part.
    void moveTo(QPoint pos)
    {
        QMouseEvent move(QEvent::MouseMove, pos, body()->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(body(), &move);
    }
    // Grabbing renders the body anew, which also adds entries to the record of painted cells.
    QColor pixel(QPoint pos) { return body()->grab().toImage().pixelColor(pos); }
    // Where the header's cells stand, as an offset into their content.
    int headerShift() const { return -headerCells->x(); }
};

} // namespace

class tst_StaffFrozenTable : public QObject
{
    Q_OBJECT

private slots:
    // Has to run before a table is built: expected colours are read from the theme, and a fixed
    // appearance keeps them the same on every machine.
    void initTestCase()
    {
        QVERIFY(registerFonts());
        theme().setAppearance(Appearance::light);
    }
    void emptyTableShowsItsBands();
    void narrowContentNeverScrolls_data();
    void narrowContentNeverScrolls();
    void bandsFollowTheBody();
    void verticalScrollMovesFrozenColumnOnly();
    void footerNeedsBothHalves_data();
    void footerNeedsBothHalves();
    void rowBackground_data();
    void rowBackground();
    void lateLeaveKeepsNewRow();
    void clicksReportTheRow();
    void wheel_data();
    void wheel();
    void newDataKeepsHoverAndOffsets();
    void rowsForAssistiveTechnology();
    void keys_data();
    void keys();
    void currentRowFollowsNewData();
};

// Without rows the height is just the bands and the horizontal bar, which stays because 1000
// pixels of cells still overflow.
void tst_StaffFrozenTable::emptyTableShowsItsBands()
{
    Host h({.rows = 0});
    QCOMPARE(h.table->height(), headerHeight + footerHeight + h.table->horizontalScrollBar()->height());
    QVERIFY(h.headerCells->isVisible());
    QVERIFY(h.footerCells->isVisible());
    QVERIFY(!h.table->verticalScrollBar()->isVisible());
    // Forces a paint, so the empty record means that no row was drawn, not that nothing had been
    // painted yet.
    h.body()->grab();
    QVERIFY(h.frozenPainted.isEmpty());
}

// A vertical bar takes width from the cells, so whether they fit sideways also depends on the
// number of rows. The bar's thickness is read from the style because it differs between platforms.
void tst_StaffFrozenTable::narrowContentNeverScrolls_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("scrollWidth");
    QTest::addColumn<int>("range"); // how far the cells scroll sideways; 0: no bar
    const int bar = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int room = 600 - frozenWidth; // the window is 600 wide
    QTest::newRow("narrow") << 40 << 200 << 0;
    QTest::newRow("fits while no vertical bar is needed") << 3 << room - bar / 2 << 0;
    // With a bar of 15, the cells are 500 - 7 = 493 wide but just 485 remain beside the vertical
    // bar, so they scroll by 8, which is 15 - 7.
    QTest::newRow("the vertical bar makes it overflow") << 40 << room - bar / 2 << bar - bar / 2;
}

void tst_StaffFrozenTable::narrowContentNeverScrolls()
{
    QFETCH(int, rows);
    QFETCH(int, scrollWidth);
    QFETCH(int, range);
    Host h({.rows = rows, .scrollWidth = scrollWidth});
    QCOMPARE(h.table->horizontalScrollBar()->maximum(), range);
    QCOMPARE(h.table->horizontalScrollBar()->isVisible(), range > 0);
    // The height must match what the table tells a layout for the same width, including whether a
    // horizontal bar is needed.
    QCOMPARE(h.table->height(), h.table->heightForWidth(600));
    // What follows applies to tables with nothing to scroll sideways.
    if (range > 0)
        return;
    // A sideways touchpad move of 40 pixels, given as a pixel delta without a wheel angle. It must
    // leave body and bands at zero.
    QWheelEvent sideways(h.inRow(1), h.body()->mapToGlobal(h.inRow(1)), QPoint(-40, 0), QPoint(0, 0), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(h.body(), &sideways);
    QCOMPARE(h.table->horizontalOffset(), 0);
    QCOMPARE(h.table->headerOffset(), 0);
    QCOMPARE(h.table->footerOffset(), 0);
    // Beyond the content's right edge there is no row to point at.
    QTest::mouseClick(h.body(), Qt::LeftButton, {}, h.inRow(1, frozenWidth + scrollWidth + 2));
    // With 200 pixels of cells the click lands at x = 302, inside the body but past the end of the
    // row.
    QVERIFY(h.taps.isEmpty());
}

// The horizontal bar drives the body and both bands, so their offsets must agree in the middle and
// at the far end.
void tst_StaffFrozenTable::bandsFollowTheBody()
{
    Host h;
    QScrollBar *bar = h.table->horizontalScrollBar();
    QVERIFY(bar->maximum() > 0);
    bar->setValue(120);
    QCOMPARE(h.table->headerOffset(), 120);
    QCOMPARE(h.table->footerOffset(), 120);
    bar->setValue(bar->maximum());
    QCOMPARE(h.table->headerOffset(), bar->maximum());
    QCOMPARE(h.table->footerOffset(), bar->maximum());
    // At the end the last header cell stands right above the last body cell.
    const int headerEnd = h.headerCells->mapTo(h.table, QPoint(h.headerCells->width(), 0)).x();
    // QRect::right() is the last pixel inside the rectangle, hence the added 1 to get the edge.
    // Mapping both sides to the table makes them comparable.
    const int bodyEnd = h.body()->mapTo(h.table, QPoint(h.table->scrollRect(0).right() + 1, 0)).x();
    QCOMPARE(headerEnd, bodyEnd);
    QCOMPARE(h.footerCells->mapTo(h.table, QPoint(h.footerCells->width(), 0)).x(), bodyEnd);
}

// Scrolling down moves the frozen cells along with the rows, while the header keeps its place and
// the sideways offset stays zero.
void tst_StaffFrozenTable::verticalScrollMovesFrozenColumnOnly()
{
    Host h;
    const QPoint headerAt = h.headerCells->mapTo(h.table, QPoint());
    h.table->verticalScrollBar()->setValue(5 * rowHeight);
    // Drops what was painted while the window was being shown, so the first entry comes from the
    // scrolled state.
    h.frozenPainted.clear();
    h.body()->grab();
    QVERIFY(!h.frozenPainted.isEmpty());
    QCOMPARE(h.frozenPainted.first().first, 5);
    // Scrolled by exactly five rows, row 5 touches the top edge, so its rectangle starts at y = 0.
    QCOMPARE(h.frozenPainted.first().second, QRectF(0, 0, frozenWidth, rowHeight));
    // Only what shows is painted.
    QCOMPARE(h.frozenPainted.size(), qsizetype((h.body()->height() + rowHeight - 1) / rowHeight));
    QCOMPARE(h.headerCells->mapTo(h.table, QPoint()), headerAt);
    QCOMPARE(h.table->headerOffset(), 0);
}

// The footer height is set in all four cases, so it alone must not bring up a footer.
void tst_StaffFrozenTable::footerNeedsBothHalves_data()
{
    QTest::addColumn<bool>("frozen");
    QTest::addColumn<bool>("cells");
    QTest::newRow("both") << true << true;
    QTest::newRow("frozen half only") << true << false;
    QTest::newRow("cells only") << false << true;
    QTest::newRow("neither") << false << false;
}

void tst_StaffFrozenTable::footerNeedsBothHalves()
{
    QFETCH(bool, frozen);
    QFETCH(bool, cells);
    Host h({.rows = 3, .footerFrozen = frozen, .footerCells = cells});
    const bool shown = frozen && cells;
    QCOMPARE(h.table->hasFooter(), shown);
    // Without a footer the offset is negative, which tells it apart from a footer standing at 0.
    QCOMPARE(h.table->footerOffset() >= 0, shown);
    if (h.footerCells)
        QCOMPARE(h.footerCells->isVisible(), shown);
    const int bar = h.table->horizontalScrollBar()->height();
    // Three rows need 60 pixels, so with a footer this is 30 + 60 + 24 plus the bar. A footer with
    // one half missing must not reserve its 24.
    QCOMPARE(h.table->height(), headerHeight + 3 * rowHeight + bar + (shown ? footerHeight : 0));
}

// The order of precedence is the row's own colour, then the hover colour if rows can be tapped,
// then the card colour.
void tst_StaffFrozenTable::rowBackground_data()
{
    QTest::addColumn<bool>("ownColour");
    QTest::addColumn<bool>("tappable");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<QString>("expected");
    QTest::newRow("own colour") << true << true << true << "own";
    QTest::newRow("none, tappable, hovered") << false << true << true << "hover";
    QTest::newRow("none, tappable, not hovered") << false << true << false << "card";
    QTest::newRow("none, not tappable, hovered") << false << false << true << "card";
}

void tst_StaffFrozenTable::rowBackground()
{
    QFETCH(bool, ownColour);
    QFETCH(bool, tappable);
    QFETCH(bool, hovered);
    QFETCH(QString, expected);
    const QColor own(200, 30, 40);
    // Declared before the Host, because the colour callback writes to it by reference whenever the
    // table asks for a colour.
    QList<QPair<int, bool>> asked;
    Options o{.tappable = tappable};
    o.rowColor = [&](int row, bool hover) -> std::optional<QColor> {
        asked.append({row, hover});
        return ownColour && row == 2 ? std::optional(own) : std::nullopt;
    };
    Host h(o);
    if (hovered)
        h.moveTo(h.inRow(2));
    // Theme colours are looked up here and not in the data table, which therefore just names them.
    const QColor want = expected == u"own"     ? own
                        : expected == u"hover" ? theme().colors().surfaceContainerLow
                                               : SurfaceX::cardColor();
    QCOMPARE(h.table->rowBackground(2), want);
    // Both halves are painted in it.
    QCOMPARE(h.pixel(h.inRow(2)), want);
    QCOMPARE(h.pixel(QPoint(frozenWidth - 3, h.inRow(2).y())), want);
    // The callback is told about the hover even when rows cannot be tapped, so a caller's own
    // colours can still react to it.
    QVERIFY(asked.contains(qMakePair(2, hovered)));
}

// Moving from the cells of one row to the frozen half of the next must switch the hover in one
// step, leaving neither both rows lit nor none.
void tst_StaffFrozenTable::lateLeaveKeepsNewRow()
{
    Host h;
    h.moveTo(h.inRow(1));
    QCOMPARE(h.table->hoveredRow(), 1);
    // Straight onto the frozen half of the next row.
    h.moveTo(QPoint(10, h.inRow(2).y()));
    QCOMPARE(h.table->hoveredRow(), 2);
    const QColor hover = theme().colors().surfaceContainerLow;
    QCOMPARE(h.pixel(h.inRow(2)), hover);
    QCOMPARE(h.pixel(h.inRow(1)), SurfaceX::cardColor());
    // A hover repaints only the two rows it changes.
    QCoreApplication::processEvents();
    h.frozenPainted.clear();
    h.moveTo(h.inRow(6));
    // The repaint comes later through the event loop, so this waits for its first cell; the
    // processEvents() after it collects whatever is still queued.
    QTRY_VERIFY(!h.frozenPainted.isEmpty());
    QCoreApplication::processEvents();
    QList<int> painted;
    for (const auto &call : h.frozenPainted)
        painted.append(call.first);
    // Paint order does not matter, just that the old row 2 and the new row 6 were drawn and no
    // others.
    std::sort(painted.begin(), painted.end());
    QCOMPARE(painted, (QList<int>{2, 6}));
    // Leaving the body clears the hover.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(h.body(), &leave);
    QCOMPARE(h.table->hoveredRow(), -1);
}

// Clicks count on both halves of a row, and the row is worked out from the scrolled position, not
// from the place in the view.
void tst_StaffFrozenTable::clicksReportTheRow()
{
    Host h;
    QCOMPARE(h.body()->cursor().shape(), Qt::ArrowCursor);
    h.moveTo(h.inRow(3));
    QCOMPARE(h.body()->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(h.body(), Qt::LeftButton, {}, h.inRow(3));
    QTest::mouseClick(h.body(), Qt::LeftButton, {}, QPoint(5, h.inRow(0).y()));
    // Scrolled by 205, a click at y = 2 falls on content pixel 207, which belongs to row 10 (200
    // to 219).
    h.table->verticalScrollBar()->setValue(10 * rowHeight + 5);
    QTest::mouseClick(h.body(), Qt::LeftButton, {}, QPoint(frozenWidth + 300, 2));
    QCOMPARE(h.taps, (QList<int>{3, 0, 10}));

    // Something drawn in a cell may take the click for itself.
    FrozenTableParams p = h.table->params();
    p.headerFrozen = p.headerCells = p.footerFrozen = p.footerCells = nullptr;
    QList<QPointF> cellTaps;
    // Asked before the row tap, and returning true keeps the click from it. The point is relative
    // to the row's scrolling half, so x = 110 in the body arrives as 10.
    p.onCellTap = [&](int, QPointF at) {
        cellTaps.append(at);
        return at.x() < 20;
    };
    h.table->setParams(p);
    h.table->verticalScrollBar()->setValue(0);
    QTest::mouseClick(h.body(), Qt::LeftButton, {}, QPoint(frozenWidth + 10, h.inRow(4).y()));
    QTest::mouseClick(h.body(), Qt::LeftButton, {}, QPoint(frozenWidth + 30, h.inRow(4).y()));
    // The click at 10 was taken by the cell, the one at 30 was not, so row 4 is added once
    // although the cell callback ran twice.
    QCOMPARE(h.taps, (QList<int>{3, 0, 10, 4}));
    QCOMPARE(cellTaps.size(), 2);
    QCOMPARE(cellTaps.first(), QPointF(10, h.inRow(4).y() - h.table->frozenRect(4).top()));

    // Without a tap callback the pointing hand must not appear, since it would promise an action.
    Host still({.tappable = false});
    still.moveTo(still.inRow(1));
    QCOMPARE(still.body()->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseClick(still.body(), Qt::LeftButton, {}, still.inRow(1));
    QVERIFY(still.taps.isEmpty());
}

// An angle of -120 is one notch of an ordinary wheel towards the user. The touchpad rows also
// carry a pixel delta, smaller than the angle, so the test can tell which of the two was used.
void tst_StaffFrozenTable::wheel_data()
{
    QTest::addColumn<int>("x"); // where the wheel turns
    QTest::addColumn<QPoint>("angle");
    QTest::addColumn<QPoint>("pixels");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("sideways");
    QTest::addColumn<bool>("down");
    QTest::newRow("wheel over the frozen column") << 20 << QPoint(0, -120) << QPoint() << false << false << true;
    QTest::newRow("wheel over the cells") << 300 << QPoint(0, -120) << QPoint() << false << false << true;
    QTest::newRow("shift and wheel") << 300 << QPoint(0, -120) << QPoint() << true << true << false;
    QTest::newRow("shift and wheel over the frozen column")
        << 20 << QPoint(0, -120) << QPoint() << true << true << false;
    QTest::newRow("touchpad sideways") << 300 << QPoint(-60, 0) << QPoint(-45, 0) << false << true << false;
    QTest::newRow("touchpad both ways") << 300 << QPoint(-60, -60) << QPoint(-45, -30) << false << true << true;
}

// Whatever the pointer is over, a turn must reach the right bar, be accepted, and take the header
// along when it goes sideways.
void tst_StaffFrozenTable::wheel()
{
    QFETCH(int, x);
    QFETCH(QPoint, angle);
    QFETCH(QPoint, pixels);
    QFETCH(bool, shift);
    QFETCH(bool, sideways);
    QFETCH(bool, down);
    Host h;
    const QPoint at(x, 30);
    QWheelEvent event(at, h.body()->mapToGlobal(at), pixels, angle, Qt::NoButton,
                      shift ? Qt::ShiftModifier : Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(h.body(), &event);
    QVERIFY(event.isAccepted());
    QCOMPARE(h.table->horizontalOffset() > 0, sideways);
    QCOMPARE(h.table->verticalOffset() > 0, down);
    QCOMPARE(h.table->headerOffset(), h.table->horizontalOffset());
    // Pixel deltas are followed one to one: -45 scrolls by 45, not by an amount worked out from
    // the angle of -60.
    if (!pixels.isNull()) {
        QCOMPARE(h.table->horizontalOffset(), -pixels.x());
        QCOMPARE(h.table->verticalOffset(), -pixels.y());
    }

    // At the top a wheel up is left to the page around the table.
    QWheelEvent up(at, h.body()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    // Both bars go back to the start so that there is nothing left to scroll upwards when the
    // event arrives.
    h.table->verticalScrollBar()->setValue(0);
    h.table->horizontalScrollBar()->setValue(0);
    QCoreApplication::sendEvent(h.body(), &up);
    QVERIFY(!up.isAccepted());
}

// Refreshing the data must not make the view jump: offsets and hover survive without another mouse
// move. 30 rows are still 600 pixels high, so the offset of 60 remains within range.
void tst_StaffFrozenTable::newDataKeepsHoverAndOffsets()
{
    Host h;
    h.table->horizontalScrollBar()->setValue(150);
    h.table->verticalScrollBar()->setValue(60);
    h.moveTo(h.inRow(5));
    QCOMPARE(h.table->hoveredRow(), 5);
    FrozenTableParams p = h.table->params();
    p.headerFrozen = new QWidget;
    p.rowCount = 30;
    h.table->setParams(p);
    QCOMPARE(h.table->hoveredRow(), 5);
    QCOMPARE(h.table->horizontalOffset(), 150);
    QCOMPARE(h.table->verticalOffset(), 60);
    QCOMPARE(h.table->headerOffset(), 150);
    QCOMPARE(h.pixel(h.inRow(5)), theme().colors().surfaceContainerLow);
    // A hovered row that no longer exists matches none.
    p.headerFrozen = nullptr;
    p.rowCount = 3;
    h.table->setParams(p);
    // The hover is remembered as a bare row number and is not clamped, so it can point past the
    // last row until the mouse moves again.
    QCOMPARE(h.table->hoveredRow(), 5);
    QCOMPARE(h.table->rowBackground(2), SurfaceX::cardColor());
}

// Assistive tools see each row as a child of the body, although rows are painted and have no
// widgets. Tappable rows are buttons with a press action; others are plain list items without one.
void tst_StaffFrozenTable::rowsForAssistiveTechnology()
{
    for (const bool tappable : {true, false}) {
        Host h({.rows = 12, .tappable = tappable});
        QAccessibleInterface *body = QAccessible::queryAccessibleInterface(h.body());
        QVERIFY(body);
        QCOMPARE(body->childCount(), 12);
        QAccessibleInterface *row = body->child(7);
        QVERIFY(row);
        QCOMPARE(row->text(QAccessible::Name), QStringLiteral("Row 7"));
        QCOMPARE(row->role(), tappable ? QAccessible::Button : QAccessible::ListItem);
        QCOMPARE(body->indexOfChild(row), 7);
        QCOMPARE(row->parent(), body);
        // Unscrolled, row 7 starts 140 pixels below the top of the body; accessible rectangles are
        // in screen coordinates.
        QCOMPARE(row->rect().top(), h.body()->mapToGlobal(QPoint(0, 7 * rowHeight)).y());
        QAccessibleActionInterface *action = row->actionInterface();
        QCOMPARE(action != nullptr, tappable);
        if (action) {
            // Pressing through accessibility has to end in the same tap callback as a click.
            action->doAction(QAccessibleActionInterface::pressAction());
            QCOMPARE(h.taps, QList<int>{7});
        }
        // Fewer rows: the gone ones read as invalid.
        FrozenTableParams p = h.table->params();
        p.headerFrozen = p.headerCells = p.footerFrozen = p.footerCells = nullptr;
        p.rowCount = 4;
        h.table->setParams(p);
        QCOMPARE(body->childCount(), 4);
        QVERIFY(!body->child(7));
    }
}

// A current row of -1 stands for "one page down", which depends on the height of the body and is
// worked out in the test.
void tst_StaffFrozenTable::keys_data()
{
    QTest::addColumn<bool>("tappable");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("current");
    QTest::addColumn<QList<int>>("taps");
    QTest::addColumn<int>("sideways");
    const QList<int> none;
    QTest::newRow("first visit") << true << none << 0 << none << 0;
    QTest::newRow("down, down, return") << true << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return} << 2
                                        << QList<int>{2} << 0;
    QTest::newRow("down, space") << true << QList<int>{Qt::Key_Down, Qt::Key_Space} << 1 << QList<int>{1} << 0;
    QTest::newRow("enter on a table without taps")
        << false << QList<int>{Qt::Key_Down, Qt::Key_Enter} << 1 << none << 0;
    QTest::newRow("up at the top") << true << QList<int>{Qt::Key_Up} << 0 << none << 0;
    QTest::newRow("end") << true << QList<int>{Qt::Key_End, Qt::Key_Return} << 39 << QList<int>{39} << 0;
    QTest::newRow("end, home") << true << QList<int>{Qt::Key_End, Qt::Key_Home} << 0 << none << 0;
    // The parentheses matter: this is a list of 45 Down keys, not a list of two numbers. Row 39,
    // the last of 40, must stop them.
    QTest::newRow("down past the end") << true << QList<int>(45, Qt::Key_Down) << 39 << none << 0;
    QTest::newRow("page down") << true << QList<int>{Qt::Key_PageDown} << -1 << none << 0;
    QTest::newRow("page down, page up") << true << QList<int>{Qt::Key_PageDown, Qt::Key_PageUp} << 0 << none << 0;
    QTest::newRow("right twice") << true << QList<int>{Qt::Key_Right, Qt::Key_Right} << 0 << none << 60;
    QTest::newRow("right, left") << true << QList<int>{Qt::Key_Right, Qt::Key_Left} << 0 << none << 0;
    QTest::newRow("left at the start") << true << QList<int>{Qt::Key_Left} << 0 << none << 0;
}

// The body is one Tab stop with a current row: keys move it and keep it in
// view, Return and Space tap it, Left and Right scroll the columns; the row
// shows the ring while the body has the focus.
void tst_StaffFrozenTable::keys()
{
    QFETCH(bool, tappable);
    QFETCH(QList<int>, keys);
    QFETCH(int, current);
    QFETCH(QList<int>, taps);
    QFETCH(int, sideways);
    Host h({.tappable = tappable});
    // Fixes the step of one arrow key, so two presses to the right give the 60 in the table.
    h.table->horizontalScrollBar()->setSingleStep(30);
    QCOMPARE(h.body()->focusPolicy(), Qt::StrongFocus);
    // Key focus works in an active window, so the test waits for activation before it sends Tab.
    h.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&h.window));
    // Focus may already be on the body; taking it away makes Tab prove that the body can be
    // reached by keyboard.
    h.body()->clearFocus();
    QTest::keyClick(&h.window, Qt::Key_Tab);
    QVERIFY(h.body()->hasFocus());
    for (int key : keys)
        QTest::keyClick(h.body(), Qt::Key(key));
    // Whole rows only: a body 231 high has a page of 11 rows, so Page Down goes from row 0 to row
    // 11.
    const int perPage = h.body()->height() / rowHeight;
    QCOMPARE(h.table->currentRow(), current < 0 ? perPage : current);
    QCOMPARE(h.taps, taps);
    QCOMPARE(h.table->horizontalOffset(), sideways);
    QCOMPARE(h.table->headerOffset(), sideways);
    // The current row stands whole in the body's view.
    const QRect row = h.table->frozenRect(h.table->currentRow());
    QVERIFY(h.body()->rect().contains(row));
    // And shows the focus ring, which leaves with the focus.
    const QImage focused = h.body()->grab(row).toImage();
    h.body()->clearFocus();
    // Losing the focus hides the ring but does not forget the row, so coming back continues from
    // there.
    QCOMPARE(h.table->currentRow(), current < 0 ? perPage : current);
    QVERIFY(h.body()->grab(row).toImage() != focused);
}

// Unlike the hover, the current row is pulled back when rows disappear: from 39 to 4, the last of
// five.
void tst_StaffFrozenTable::currentRowFollowsNewData()
{
    Host h;
    h.body()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(h.body(), Qt::Key_End);
    QCOMPARE(h.table->currentRow(), 39);
    FrozenTableParams p = h.table->params();
    p.headerFrozen = p.headerCells = p.footerFrozen = p.footerCells = nullptr;
    p.rowCount = 5;
    h.table->setParams(p);
    QCOMPARE(h.table->currentRow(), 4);
    // The tap must report the corrected row, not the old number 39.
    QTest::keyClick(h.body(), Qt::Key_Return);
    QCOMPARE(h.taps, QList<int>{4});
    // A click makes the clicked row current.
    QTest::mouseClick(h.body(), Qt::LeftButton, {}, h.inRow(2));
    QCOMPARE(h.table->currentRow(), 2);
}

QTEST_MAIN(tst_StaffFrozenTable)
#include "tst_staff_frozen_table.moc"
