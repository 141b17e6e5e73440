// The layout check itself, on small windows built to show one fault each: a
// fault a page can have must come out of layoutFaults(), and the same window
// without it must come out clean. The sweeps trust what is proved here.

#include "LayoutCheck.h"
#include "ManualAnimationDriver.h"
#include "Sweep.h"

#include "theme/Fonts.h"
#include "ui/AmbientLoop.h"
#include "ui/FootBar.h"
#include "ui/OverlayHost.h"
#include "ui/PaintedText.h"
#include "ui/PopupMenu.h"
#include "ui/Snack.h"
#include "ui/StripFade.h"
#include "widgets/ScrollingPage.h"

#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStaticText>
#include <QTest>
#include <QTextLayout>
#include <QVBoxLayout>

using namespace vuv;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

// How a widget paints its text: through the reporting calls, or past them
// (a text layout under any name, a static text), as a check that looks for
// names cannot see.
enum class Painting { reported, reportedLayout, layoutUnreported, staticTextUnreported };

// A widget that paints one text itself, as the tabs and tables do.
class PaintsText : public QWidget
{
public:
    PaintsText(QString text, QColor ink, int drop, bool elide, QWidget *parent)
        : PaintsText(std::move(text), ink, drop, elide, Painting::reported, parent)
    {}
    PaintsText(QString text, QColor ink, int drop, bool elide, Painting painting, QWidget *parent)
        : QWidget(parent), m_text(std::move(text)), m_ink(ink), m_drop(drop), m_elide(elide), m_painting(painting)
    {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QFont font = vuvText(14, {.weight = 600}).font();
        p.setFont(font);
        p.setPen(m_ink);
        const QRectF box = QRectF(rect()).translated(0, m_drop);
        const QString shown = m_elide ? p.fontMetrics().elidedText(m_text, Qt::ElideRight, width()) : m_text;
        QTextLayout shaped(shown, font);
        shaped.beginLayout();
        shaped.createLine().setLineWidth(box.width());
        shaped.endLayout();
        switch (m_painting) {
        case Painting::reported:
            drawReportedText(p, box, Qt::AlignLeft | Qt::AlignVCenter, shown, m_text);
            break;
        case Painting::reportedLayout:
            drawReportedLayout(p, shaped, box.topLeft(), box);
            break;
        case Painting::layoutUnreported:
            shaped.draw(&p, box.topLeft());
            break;
        case Painting::staticTextUnreported:
            p.drawStaticText(box.topLeft(), QStaticText(shown));
            break;
        }
    }

private:
    QString m_text;
    QColor m_ink;
    int m_drop;
    bool m_elide;
    Painting m_painting;
};

// A white window of `size`, shown.
std::unique_ptr<QWidget> whiteWindow(QSize size)
{
    auto window = std::make_unique<QWidget>();
    window->setAutoFillBackground(true);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, Qt::white);
    window->setPalette(palette);
    window->resize(size);
    return window;
}

void show(QWidget &window)
{
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

// Whether one of `faults` contains `part`; every fault when `part` is empty
// (none expected).
QString verdict(const QStringList &faults, const QString &part)
{
    if (part.isEmpty())
        return faults.isEmpty() ? QString() : u"expected none, found:\n"_s + faults.join(u'\n');
    for (const QString &f : faults)
        if (f.contains(part))
            return {};
    return u"expected \""_s + part + u"\", found:\n"_s + faults.join(u'\n');
}

} // namespace

Q_DECLARE_METATYPE(Painting)

class tst_LayoutCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(registerFonts()); }
    void paintedTexts_data();
    void paintedTexts();
    void textsSideBySide_data();
    void textsSideBySide();
    void sidewaysOverflow_data();
    void sidewaysOverflow();
    void textUnderAStripFade_data();
    void textUnderAStripFade();
    void stripPastItsStart_data();
    void stripPastItsStart();
    void childCutByItsParent();
    void controlsOverAnotherParentsControls_data();
    void controlsOverAnotherParentsControls();
    void childLargerThanItsParent_data();
    void childLargerThanItsParent();
    void controlsUnderFootBars_data();
    void controlsUnderFootBars();
    void belowTheFirstScreen_data();
    void belowTheFirstScreen();
    void snackOverAFieldAtTheFoot_data();
    void snackOverAFieldAtTheFoot();
    void bareMenu_data();
    void bareMenu();
    void menuHangingPastTheWindow_data();
    void menuHangingPastTheWindow();
    void colourLeftBehindBySwitch_data();
    void colourLeftBehindBySwitch();
};

void tst_LayoutCheck::paintedTexts_data()
{
    QTest::addColumn<QColor>("ink");
    QTest::addColumn<int>("drop");
    QTest::addColumn<bool>("elide");
    QTest::addColumn<bool>("elidesOnPurpose");
    QTest::addColumn<Painting>("painting");
    QTest::addColumn<QString>("fault");
    const QColor ink(0x1B, 0x1A, 0x23);
    const auto reported = Painting::reported;
    QTest::newRow("legible and whole") << ink << 0 << false << false << reported << QString();
    // A tab label painted in the divider colour.
    QTest::newRow("in the divider colour") << QColor(0xD6, 0xD3, 0xE3) << 0 << false << false << reported
                                           << u"paints \"Missing today and overdue\" #d6d3e3 on #ffffff"_s;
    // Moved down inside its widget: its letters cut by the widget's foot.
    QTest::newRow("cut by its own widget") << ink << 20 << false << false << reported << u"outside its widget"_s;
    QTest::newRow("cut with an ellipsis")
        << ink << 0 << true << false << reported << u"for \"Missing today and overdue\""_s;
    QTest::newRow("cut where the page means it") << ink << 0 << true << true << reported << QString();
    // What is drawn is heard whatever drew it: a text that does not report
    // itself is found by its letters, not by the name of its call.
    QTest::newRow("through the reporting layout call")
        << ink << 0 << false << false << Painting::reportedLayout << QString();
    QTest::newRow("through a text layout of another name") << ink << 0 << false << false << Painting::layoutUnreported
                                                           << u"draws \"Missing today and overdue\" unreported"_s;
    QTest::newRow("cut, through a text layout of another name")
        << ink << 0 << true << false << Painting::layoutUnreported << u"unreported"_s;
    QTest::newRow("through a static text") << ink << 0 << false << false << Painting::staticTextUnreported
                                           << u"draws \"Missing today and overdue\" unreported"_s;
}

void tst_LayoutCheck::paintedTexts()
{
    QFETCH(QColor, ink);
    QFETCH(int, drop);
    QFETCH(bool, elide);
    QFETCH(bool, elidesOnPurpose);
    QFETCH(Painting, painting);
    QFETCH(QString, fault);
    auto window = whiteWindow({360, 120});
    auto *text = new PaintsText(u"Missing today and overdue"_s, ink, drop, elide, painting, window.get());
    text->setGeometry(10, 10, elide ? 90 : 300, 30);
    text->setProperty("vuvElides", elidesOnPurpose);
    show(*window);
    const QString wrong = verdict(layoutFaults(*window), fault);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void tst_LayoutCheck::textsSideBySide_data()
{
    QTest::addColumn<int>("gap");   // from the end of the first text to the start of the second
    QTest::addColumn<int>("lower"); // how far the second stands below the first
    QTest::addColumn<QString>("fault");
    QTest::newRow("apart") << 12 << 0 << QString();
    QTest::newRow("touching") << 2 << 0 << u"paints \"Attendance\" "_s;
    QTest::newRow("on lines of their own") << 2 << 40 << QString();
}

// Like items side by side, each painting its own text, as a bar's
// destinations do: two texts closer than a few pixels read as one.
void tst_LayoutCheck::textsSideBySide()
{
    QFETCH(int, gap);
    QFETCH(int, lower);
    QFETCH(QString, fault);
    auto window = whiteWindow({360, 120});
    const QColor ink(0x1B, 0x1A, 0x23);
    const qreal advance = QFontMetricsF(vuvText(14, {.weight = 600}).font()).horizontalAdvance(u"Attendance"_s);
    auto *first = new PaintsText(u"Attendance"_s, ink, 0, false, window.get());
    first->setGeometry(10, 10, int(std::ceil(advance)), 30);
    auto *second = new PaintsText(u"Payslips"_s, ink, 0, false, window.get());
    second->setGeometry(10 + int(std::ceil(advance)) + gap, 10 + lower, 100, 30);
    show(*window);
    const QStringList faults = layoutFaults(*window);
    const QString wrong = verdict(faults, fault);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    if (!fault.isEmpty())
        QVERIFY2(faults.join(u'\n').contains(u"px from \"Payslips\""_s), qPrintable(faults.join(u'\n')));
}

void tst_LayoutCheck::sidewaysOverflow_data()
{
    QTest::addColumn<bool>("stripOnly");
    QTest::addColumn<QString>("fault");
    // A column too wide for a page that scrolls up and down with its sideways
    // bar kept off: what runs past the window cannot be reached.
    QTest::newRow("page scrolling up and down") << false << u"ends at"_s;
    // A strip that scrolls only sideways (tabs, chips) is cut at the edge on purpose.
    QTest::newRow("strip scrolling sideways") << true << QString();
}

void tst_LayoutCheck::sidewaysOverflow()
{
    QFETCH(bool, stripOnly);
    QFETCH(QString, fault);
    auto window = whiteWindow({360, 300});
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    auto *wide = new QWidget;
    wide->setMinimumSize(420, 40);
    layout->addWidget(wide);
    QScrollArea *area = scrollingPage(window.get(), column);
    if (stripOnly) {
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setFixedHeight(column->minimumSizeHint().height());
    }
    area->setGeometry(0, 0, 360, stripOnly ? area->height() : 300);
    show(*window);
    QVERIFY(area->horizontalScrollBar()->maximum() > 0);
    const QString wrong = verdict(layoutFaults(*window), fault);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void tst_LayoutCheck::textUnderAStripFade_data()
{
    QTest::addColumn<bool>("faded");
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("fault");
    const QString faint = u"paints \"Accounts\" #d6d3e3 on #ffffff"_s;
    // A chip the strip cuts at its right edge, shown only under the fade:
    // cut on purpose, not there to be read.
    QTest::newRow("under the faded edge") << true << 340 << QString();
    // The same faint text where the strip does not fade reads badly.
    QTest::newRow("at the edge of a strip without a fade") << false << 340 << faint;
    // Reaching in past the fade, the part shown whole is read.
    QTest::newRow("reaching in past the fade") << true << 250 << faint;
}

void tst_LayoutCheck::textUnderAStripFade()
{
    QFETCH(bool, faded);
    QFETCH(int, from);
    QFETCH(QString, fault);
    auto window = whiteWindow({360, 80});
    auto *strip = new QScrollArea(window.get());
    strip->setFrameShape(QFrame::NoFrame);
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->viewport()->setAutoFillBackground(false);
    auto *row = new QWidget;
    row->resize(600, 40);
    new PaintsText(u"Accounts"_s, QColor(0xD6, 0xD3, 0xE3), 0, false, row);
    row->findChild<PaintsText *>()->setGeometry(from, 0, 120, 40);
    strip->setWidget(row);
    row->setAutoFillBackground(false);
    strip->setGeometry(0, 20, 360, 40);
    if (faded)
        fadeStripEdges(strip, [] { return QColor(Qt::white); });
    show(*window);
    QCOMPARE(fadedStripEdges(strip), faded ? Qt::Edges(Qt::RightEdge) : Qt::Edges());
    const QString wrong = verdict(layoutFaults(*window), fault);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void tst_LayoutCheck::stripPastItsStart_data()
{
    QTest::addColumn<int>("selected"); // -1: none
    QTest::addColumn<int>("scroll");   // -1: to its end
    QTest::addColumn<QString>("fault");
    QTest::newRow("at its start") << -1 << 0 << QString();
    QTest::newRow("scrolled past its start") << -1 << 300 << u"shows past its start: its first \"Item 0\""_s;
    // The selected item cannot show with the first: it is the one in view.
    QTest::newRow("its selected item at the end") << 7 << -1 << QString();
    QTest::newRow("its selected item out of view") << 7 << 0 << u"hides its selected \"Item 7\""_s;
    QTest::newRow("selected near the start, at the end") << 1 << -1 << u"hides its selected \"Item 1\""_s;
    // Both could show together: the strip belongs at its start.
    QTest::newRow("selected near the start, scrolled a little")
        << 1 << 100 << u"shows past its start: its first \"Item 0\""_s;
}

// A sideways strip shows its start, and its selected item whole; where the
// two cannot show together, the selected one.
void tst_LayoutCheck::stripPastItsStart()
{
    QFETCH(int, selected);
    QFETCH(int, scroll);
    QFETCH(QString, fault);
    auto window = whiteWindow({360, 80});
    auto *strip = new QScrollArea(window.get());
    strip->setFrameShape(QFrame::NoFrame);
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *row = new QWidget;
    row->resize(900, 40);
    for (int i = 0; i < 8; ++i) {
        auto *item = new QPushButton(u"Item %1"_s.arg(i), row);
        item->setCheckable(true);
        item->setChecked(i == selected);
        item->setGeometry(10 + i * 110, 4, 100, 32);
    }
    strip->setWidget(row);
    strip->setGeometry(0, 20, 360, 40);
    fadeStripEdges(strip, [] { return QColor(Qt::white); });
    show(*window);
    QScrollBar *bar = strip->horizontalScrollBar();
    bar->setValue(scroll < 0 ? bar->maximum() : scroll);
    QCoreApplication::processEvents();
    const QString wrong = verdict(stripsPastTheirStart(*window, window.get()), fault);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

// A child placed 20 px below its parent's foot shows cut through.
void tst_LayoutCheck::childCutByItsParent()
{
    auto window = whiteWindow({360, 200});
    auto *row = new QWidget(window.get());
    row->setGeometry(0, 0, 360, 40);
    auto *tabs = new QWidget(row);
    tabs->setGeometry(0, 0, 200, 36);
    show(*window);
    QVERIFY2(layoutFaults(*window).isEmpty(), qPrintable(layoutFaults(*window).join(u'\n')));
    tabs->move(0, 20);
    const QString wrong = verdict(layoutFaults(*window), u"at (0, 20) 200×36 outside QWidget 360×40"_s);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void tst_LayoutCheck::controlsOverAnotherParentsControls_data()
{
    QTest::addColumn<int>("holder");
    QTest::addColumn<QString>("fault");
    // Where a second button, "Filter", is put: beside the content's (0), on
    // the scroll area's own frame (1), in a layer over the page that takes no
    // input (2), in a bar laid over the page's foot (3).
    QTest::newRow("each in its row") << 0 << QString();
    // The check of siblings passes over a scroll area's own children.
    QTest::newRow("laid on a scroll area's frame")
        << 1 << u"QPushButton \"Send back\" overlaps QPushButton \"Filter\" by 50×30 across parents"_s;
    // The check of siblings takes such a layer for an outline drawn over a
    // card; a control in it stands over the page's own.
    QTest::newRow("held by a layer over the page")
        << 2 << u"QPushButton \"Send back\" overlaps QPushButton \"Filter\" by 50×30 across parents"_s;
    // What a foot bar hides is underFootBars()'s to judge, by scrolling.
    QTest::newRow("in a bar over the page's foot") << 3 << QString();
}

// Controls of different parents drawn over each other, where the check of
// siblings does not look or lets their holders overlap.
void tst_LayoutCheck::controlsOverAnotherParentsControls()
{
    QFETCH(int, holder);
    QFETCH(QString, fault);
    auto window = whiteWindow({360, 300});
    auto *column = new QWidget;
    column->setFixedSize(340, 400);
    auto *row = new QWidget(column);
    row->setGeometry(0, 50, 340, 50);
    auto *sendBack = new QPushButton(u"Send back"_s, row);
    sendBack->setAccessibleName(u"Send back"_s);
    sendBack->setGeometry(10, 0, 100, 40);
    QScrollArea *area = scrollingPage(window.get(), column);
    area->setGeometry(0, 0, 360, 300);
    QWidget *parent = holder == 1 ? static_cast<QWidget *>(area) : window.get();
    QRect at(60, 50, 60, 30);
    if (holder == 2) {
        parent = new QWidget(window.get());
        parent->setAttribute(Qt::WA_TransparentForMouseEvents);
        parent->setGeometry(window->rect());
    } else if (holder == 3) {
        parent = new FootBar(window.get());
        parent->setGeometry(0, 40, 360, 260);
        at.moveTop(10);
    } else if (holder == 0) {
        at.moveLeft(200);
    }
    auto *filter = new QPushButton(u"Filter"_s, parent);
    filter->setAccessibleName(u"Filter"_s);
    filter->setGeometry(at);
    show(*window);
    const QString wrong = verdict(controlsOverlapping(*window, window.get()), fault);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    // And through the whole check.
    if (!fault.isEmpty())
        QVERIFY2(verdict(layoutFaults(*window), fault).isEmpty(), qPrintable(layoutFaults(*window).join(u'\n')));
}

void tst_LayoutCheck::childLargerThanItsParent_data()
{
    QTest::addColumn<bool>("scrolled"); // held by a scroll area
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("fault");
    QTest::newRow("fits its parent") << false << 40 << QString();
    // A card's body taller than the card: the card cuts its foot.
    QTest::newRow("taller than its parent")
        << false << 90 << u"QWidget 300×90 is larger than its parent QWidget 320×60"_s;
    // A scroll area's content is meant to be larger than what shows it.
    QTest::newRow("what a scroll area holds") << true << 400 << QString();
    // A widget that moves its content through itself, as an overlay scrolled by the wheel.
    QTest::newRow("what its parent scrolls by hand") << false << -90 << QString();
}

void tst_LayoutCheck::childLargerThanItsParent()
{
    QFETCH(bool, scrolled);
    QFETCH(int, height);
    QFETCH(QString, fault);
    auto window = whiteWindow({360, 300});
    if (scrolled) {
        auto *column = new QWidget;
        column->setFixedSize(340, height);
        QScrollArea *area = scrollingPage(window.get(), column);
        area->setGeometry(0, 0, 360, 300);
    } else {
        auto *card = new QWidget(window.get());
        card->setGeometry(20, 20, 320, 60);
        auto *body = new QWidget(card);
        body->setGeometry(10, 0, 300, std::abs(height));
        body->setProperty("vuvScrolledByHand", height < 0);
    }
    show(*window);
    const QString wrong = verdict(layoutFaults(*window), fault);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void tst_LayoutCheck::controlsUnderFootBars_data()
{
    QTest::addColumn<int>("roomBelow");
    QTest::addColumn<QString>("fault");
    // The page ends under the bar: its last button can never be seen whole.
    QTest::newRow("no room to scroll it clear") << 0 << u"QPushButton \"Save\" lies under vuv::FootBar"_s;
    // The page keeps room at its end: scrolled there, the button clears the bar.
    QTest::newRow("room to scroll it clear") << 80 << QString();
}

void tst_LayoutCheck::controlsUnderFootBars()
{
    QFETCH(int, roomBelow);
    QFETCH(QString, fault);
    auto window = whiteWindow({360, 400});
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, roomBelow);
    layout->setSpacing(0);
    layout->addSpacing(340);
    auto *save = new QPushButton(u"Save"_s);
    save->setAccessibleName(u"Save"_s);
    save->setFixedHeight(40);
    layout->addWidget(save);
    QScrollArea *area = scrollingPage(window.get(), column);
    area->setGeometry(0, 0, 360, 400);
    // A bar laid over the page's foot, found by its kind.
    auto *bar = new FootBar(window.get());
    bar->setGeometry(0, 330, 360, 70);
    show(*window);
    QVERIFY(save->mapTo(window.get(), QPoint(0, 0)).y() + save->height() > bar->y());
    const QString wrong = verdict(layoutFaults(*window), fault);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void tst_LayoutCheck::belowTheFirstScreen_data()
{
    QTest::addColumn<QColor>("ink");
    QTest::addColumn<QString>("fault");
    QTest::newRow("legible below the fold") << QColor(0x1B, 0x1A, 0x23) << QString();
    // A tab label in the divider colour, two screens down the page: never
    // painted, so never judged, until the page is scrolled to it.
    QTest::newRow("faint below the fold")
        << QColor(0xD6, 0xD3, 0xE3)
        << u"scrolled 600 of 900 in QScrollArea: QWidget in QScrollArea paints \"Missing today and overdue\" #d6d3e3"_s;
}

// A sweep scrolls each page to its end a screenful at a time and checks each.
void tst_LayoutCheck::belowTheFirstScreen()
{
    QFETCH(QColor, ink);
    QFETCH(QString, fault);
    auto window = whiteWindow({360, 300});
    auto *column = new QWidget;
    column->setFixedSize(340, 1200);
    auto *text = new PaintsText(u"Missing today and overdue"_s, ink, 0, false, column);
    text->setGeometry(10, 700, 300, 30);
    QScrollArea *area = scrollingPage(window.get(), column);
    area->setGeometry(0, 0, 360, 300);
    show(*window);
    // Not seen on the first screen.
    QVERIFY2(layoutFaults(*window).isEmpty(), qPrintable(layoutFaults(*window).join(u'\n')));
    Sweep sweep(u"check-below-the-fold"_s, {});
    sweep.check(*window, u"page"_s, false);
    QCOMPARE(area->verticalScrollBar()->value(), 0); // put back
    QCOMPARE(sweep.screenfuls(), 3);
    const QString wrong = verdict(sweep.unexpected(), fault);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void tst_LayoutCheck::snackOverAFieldAtTheFoot_data()
{
    QTest::addColumn<int>("roomBelow");
    QTest::addColumn<QString>("fault");
    // A comment composer as the last part of a scrolling pane, at the
    // window's foot once scrolled to its end: a snack hides it.
    QTest::newRow("composer at the foot")
        << 0 << u"page › snack 360×400 light: QLineEdit \"Comment\" lies under vuv::SnackBar"_s;
    // The pane keeps room below it: scrolled to its end, it clears the snack.
    QTest::newRow("room to scroll it clear") << 120 << QString();
}

// A sweep shows a snack over a page with a field (or a bar) at its foot and
// checks that no control lies under it.
void tst_LayoutCheck::snackOverAFieldAtTheFoot()
{
    QFETCH(int, roomBelow);
    QFETCH(QString, fault);
    ManualAnimationDriver driver;
    auto window = whiteWindow({360, 400});
    auto *column = new QWidget;
    column->setFixedSize(340, 644 + roomBelow);
    auto *comment = new QLineEdit(column);
    comment->setAccessibleName(u"Comment"_s);
    comment->setGeometry(16, 600, 300, 44);
    // A plain scroll area: a scrolling page keeps room for a snack at its end by itself.
    auto *area = new QScrollArea(window.get());
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(column);
    area->setGeometry(0, 0, 360, 400);
    OverlayHost::install(window.get());
    show(*window);
    Sweep sweep(u"check-snack"_s, {});
    sweep.checkUnderASnack(*window, driver, u"page"_s, false);
    const QString wrong = verdict(sweep.unexpected(), fault);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    // The snack is gone again.
    QVERIFY(!OverlayHost::of(window.get())->snackBar() || OverlayHost::of(window.get())->snackBar()->isLeaving());
}

void tst_LayoutCheck::bareMenu_data()
{
    QTest::addColumn<bool>("bare");
    QTest::addColumn<QString>("fault");
    QTest::newRow("the design system's menu") << false << QString();
    QTest::newRow("a bare QMenu") << true << u"bare menu: a QMenu, not the design system's pop-up menu"_s;
}

// A menu drawn by the platform's style, not the design system's, is a fault
// of the page that opens it.
void tst_LayoutCheck::bareMenu()
{
    QFETCH(bool, bare);
    QFETCH(QString, fault);
    ManualAnimationDriver driver;
    auto window = whiteWindow({360, 400});
    auto *anchor = new QPushButton(u"⋮"_s, window.get());
    anchor->setGeometry(160, 8, 36, 36);
    show(*window);
    QWidget *menu = nullptr;
    if (bare) {
        auto *m = new QMenu(window.get());
        m->addAction(u"Edit"_s);
        m->addAction(u"Delete"_s);
        m->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
        menu = m;
    } else {
        auto *m = new PopupMenu({{.label = u"Edit"_s}, {.label = u"Delete"_s}}, window.get());
        m->popup(anchor);
        menu = m;
    }
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    driver.advance(1000);
    Sweep sweep(u"check-bare-menu"_s, {});
    sweep.check(*window, u"page"_s, false, anchor);
    menu->close();
    const QString wrong = verdict(sweep.unexpected(), fault);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void tst_LayoutCheck::menuHangingPastTheWindow_data()
{
    QTest::addColumn<int>("shift");
    QTest::addColumn<QString>("fault");
    // Where the menu puts itself, under a ⋮ at the window's right edge.
    QTest::newRow("as it places itself") << 0 << QString();
    // Hanging over the desktop beside the window.
    QTest::newRow("past the right edge") << 80 << u"hangs 80 px past the window's right edge"_s;
}

// A menu opened from a control at the window's right edge must not hang over
// the desktop beside it, and its entries are held to the check.
void tst_LayoutCheck::menuHangingPastTheWindow()
{
    QFETCH(int, shift);
    QFETCH(QString, fault);
    ManualAnimationDriver driver;
    auto window = whiteWindow({360, 400});
    auto *anchor = new QPushButton(u"⋮"_s, window.get());
    anchor->setGeometry(316, 8, 36, 36);
    show(*window);
    auto *menu = new PopupMenu({{.label = u"Send back"_s}, {.label = u"Mark reviewed"_s}}, window.get());
    menu->popup(anchor);
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    driver.advance(1000);
    if (shift > 0) {
        const QRect frame(window->mapToGlobal(QPoint(0, 0)), window->size());
        menu->move(frame.right() + 1 + shift - menu->width(), menu->y());
    }
    const QStringList faults = menuFaults(*window, *menu);
    menu->close();
    const QString wrong = verdict(faults, fault);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void tst_LayoutCheck::colourLeftBehindBySwitch_data()
{
    QTest::addColumn<QColor>("afterSwitch");
    QTest::addColumn<bool>("movesByItself");
    QTest::addColumn<QString>("fault");
    const QColor dark(0x2A, 0x29, 0x33);
    QTest::newRow("followed the switch") << dark << false << QString();
    // A card kept the light fill it was given when it was made.
    QTest::newRow("kept the light fill")
        << QColor(0xEC, 0xEB, 0xF3) << false
        << u"after a switch of theme it differs from the page opened anew in it: 4800 pixels differ"_s;
    // What moves by itself shows another phase in each picture: not a colour left behind.
    QTest::newRow("moves by itself") << QColor(0xEC, 0xEB, 0xF3) << true << QString();
}

// The page switched to the dark theme, against the page opened anew in it.
void tst_LayoutCheck::colourLeftBehindBySwitch()
{
    QFETCH(QColor, afterSwitch);
    QFETCH(bool, movesByItself);
    QFETCH(QString, fault);
    auto window = whiteWindow({360, 200});
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, QColor(0x1F, 0x1E, 0x28));
    window->setPalette(palette);
    auto *card = new QWidget(window.get());
    card->setGeometry(20, 20, 120, 40);
    card->setAutoFillBackground(true);
    if (movesByItself)
        new AmbientLoop(card, {});
    show(*window);
    const auto paintCard = [&](const QColor &fill) {
        QPalette p = card->palette();
        p.setColor(QPalette::Window, fill);
        card->setPalette(p);
        return window->grab().toImage();
    };
    const QImage switched = paintCard(afterSwitch);
    const QImage fresh = paintCard(QColor(0x2A, 0x29, 0x33));
    const QString stale = staleAfterSwitch(*window, switched, fresh, fresh, u"check-switched"_s);
    QVERIFY2(fault.isEmpty() ? stale.isEmpty() : stale.startsWith(fault), qPrintable(stale));
}

QTEST_MAIN(tst_LayoutCheck)
#include "tst_layout_check.moc"
