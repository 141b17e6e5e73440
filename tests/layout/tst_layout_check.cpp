// The layout check itself, on small windows built to show one fault each: a
// fault a page can have must come out of layoutFaults(), and the same window
// without it must come out clean. The sweeps trust what is proved here.

#include "LayoutCheck.h"
#include "ManualAnimationDriver.h"
#include "Sweep.h"

#include "theme/Fonts.h"
#include "ui/AmbientLoop.h"
#include "ui/FootBar.h"
#include "ui/PaintedText.h"
#include "ui/PopupMenu.h"
#include "ui/StripFade.h"
#include "widgets/ScrollingPage.h"

#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

using namespace vuv;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

// A widget that paints one text itself, as the tabs and tables do, through
// the reporting call.
class PaintsText : public QWidget
{
public:
    PaintsText(QString text, QColor ink, int drop, bool elide, QWidget *parent)
        : QWidget(parent), m_text(std::move(text)), m_ink(ink), m_drop(drop), m_elide(elide)
    {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setFont(vuvText(14, {.weight = 600}).font());
        p.setPen(m_ink);
        const QRectF box = QRectF(rect()).translated(0, m_drop);
        const QString shown = m_elide ? p.fontMetrics().elidedText(m_text, Qt::ElideRight, width()) : m_text;
        drawReportedText(p, box, Qt::AlignLeft | Qt::AlignVCenter, shown, m_text);
    }

private:
    QString m_text;
    QColor m_ink;
    int m_drop;
    bool m_elide;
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

class tst_LayoutCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(registerFonts()); }
    void paintedTexts_data();
    void paintedTexts();
    void sidewaysOverflow_data();
    void sidewaysOverflow();
    void textUnderAStripFade_data();
    void textUnderAStripFade();
    void childCutByItsParent();
    void controlsUnderFootBars_data();
    void controlsUnderFootBars();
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
    QTest::addColumn<QString>("fault");
    const QColor ink(0x1B, 0x1A, 0x23);
    QTest::newRow("legible and whole") << ink << 0 << false << false << QString();
    // A tab label painted in the divider colour.
    QTest::newRow("in the divider colour") << QColor(0xD6, 0xD3, 0xE3) << 0 << false << false
                                           << u"paints \"Missing today and overdue\" #d6d3e3 on #ffffff"_s;
    // Moved down inside its widget: its letters cut by the widget's foot.
    QTest::newRow("cut by its own widget") << ink << 20 << false << false << u"outside its widget"_s;
    QTest::newRow("cut with an ellipsis") << ink << 0 << true << false << u"for \"Missing today and overdue\""_s;
    QTest::newRow("cut where the page means it") << ink << 0 << true << true << QString();
}

void tst_LayoutCheck::paintedTexts()
{
    QFETCH(QColor, ink);
    QFETCH(int, drop);
    QFETCH(bool, elide);
    QFETCH(bool, elidesOnPurpose);
    QFETCH(QString, fault);
    auto window = whiteWindow({360, 120});
    auto *text = new PaintsText(u"Missing today and overdue"_s, ink, drop, elide, window.get());
    text->setGeometry(10, 10, elide ? 90 : 300, 30);
    text->setProperty("vuvElides", elidesOnPurpose);
    show(*window);
    const QString wrong = verdict(layoutFaults(*window), fault);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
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
