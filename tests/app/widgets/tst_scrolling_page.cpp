// A scrolling page under a snack: while the snack covers the page's bottom,
// the page's end can still be scrolled clear of it.

#include "QuietStage.h"

#include "theme/Fonts.h"
#include "ui/OverlayHost.h"
#include "ui/Snack.h"
#include "widgets/ScrollingPage.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

using namespace vuv;
using namespace Qt::StringLiterals;

namespace {

// A window holding a list of `rows` rows of 40 px, `listWidth` wide at the
// window's left (0: the whole width).
struct Page
{
    test::QuietStage stage;
    QWidget window;
    QScrollArea *area = nullptr;
    QWidget *list = nullptr;
    QList<QWidget *> rows;

    Page(int listWidth, int rows_)
    {
        window.resize(800, 500);
        auto *row = new QHBoxLayout(&window);
        row->setContentsMargins(0, 0, 0, 0);
        area = scrollingColumn(&window, &list, QMargins(16, 16, 16, 16), 8);
        row->addWidget(area, listWidth > 0 ? 0 : 1);
        if (listWidth > 0) {
            area->setFixedWidth(listWidth);
            row->addStretch(1);
        }
        auto *column = static_cast<QVBoxLayout *>(list->layout());
        for (int i = 0; i < rows_; ++i) {
            auto *r = new QWidget;
            r->setFixedHeight(40);
            column->insertWidget(column->count() - 1, r);
            rows.append(r);
        }
        window.show();
    }

    int room() const { return area->property("vuvSnackRoom").toInt(); }
    // How far the last row's bottom lies below the snack's top once the list is scrolled to its end.
    int lastRowUnderSnack(SnackBar *snack)
    {
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        const int rowBottom = rows.last()->mapTo(&window, QPoint(0, rows.last()->height())).y();
        return rowBottom - snack->mapTo(&window, QPoint(0, 0)).y();
    }
};

} // namespace

class tst_ScrollingPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerFonts(); }
    void endScrollsClearOfASnack_data();
    void endScrollsClearOfASnack();
    void marginsTheColumnTakesMeanwhileStay();
};

void tst_ScrollingPage::endScrollsClearOfASnack_data()
{
    QTest::addColumn<int>("listWidth");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("roomMade");
    QTest::newRow("a long page under the snack") << 0 << 30 << true;
    // A 100 px column at the window's left: a centred snack does not cover it.
    QTest::newRow("a column beside the snack") << 100 << 30 << false;
}

void tst_ScrollingPage::endScrollsClearOfASnack()
{
    QFETCH(int, listWidth);
    QFETCH(int, rows);
    QFETCH(bool, roomMade);
    Page page(listWidth, rows);
    QVERIFY(QTest::qWaitForWindowExposed(&page.window));
    const QMargins before = page.list->contentsMargins();
    QCOMPARE(page.room(), 0);

    showSnack(&page.window, u"16 Dec report sent"_s, {.action = u"View"_s, .onAction = [] {}});
    QTRY_VERIFY(OverlayHost::of(&page.window)->snackBar());
    SnackBar *snack = OverlayHost::of(&page.window)->snackBar();
    QTRY_COMPARE(snack->presence(), 1.0);
    QCoreApplication::processEvents();
    if (roomMade) {
        QVERIFY(page.room() > 0);
        QVERIFY2(page.lastRowUnderSnack(snack) <= 0, qPrintable(QString::number(page.lastRowUnderSnack(snack))));
    } else {
        QCOMPARE(page.room(), 0);
    }

    // Once the snack is gone the page stays where it is read (the room
    // scrolled into stays under it) and is as it was once scrolled back up.
    const auto lastRowAt = [&page] { return page.rows.last()->mapTo(&page.window, QPoint(0, 0)).y(); };
    const int lastRowBefore = lastRowAt();
    snack->dismiss();
    QTRY_VERIFY(!OverlayHost::of(&page.window)->snackBar());
    QCoreApplication::processEvents();
    QCOMPARE(lastRowAt(), lastRowBefore);
    page.area->verticalScrollBar()->setValue(0);
    QTRY_COMPARE(page.room(), 0);
    QCOMPARE(page.list->contentsMargins(), before);
}

// The page sets its column's margins while the snack shows (a layout for a
// new width): the room comes on top of them, and goes without taking them.
void tst_ScrollingPage::marginsTheColumnTakesMeanwhileStay()
{
    Page page(0, 30);
    QVERIFY(QTest::qWaitForWindowExposed(&page.window));
    showSnack(&page.window, u"16 Dec report sent"_s, {.action = u"View"_s, .onAction = [] {}});
    QTRY_VERIFY(OverlayHost::of(&page.window)->snackBar());
    SnackBar *snack = OverlayHost::of(&page.window)->snackBar();
    QTRY_COMPARE(snack->presence(), 1.0);
    QTRY_VERIFY(page.room() > 0);

    const QMargins set(4, 4, 4, 4);
    page.list->setContentsMargins(set);
    page.window.resize(820, 500);
    QTRY_COMPARE(page.list->contentsMargins().bottom(), 4 + page.room());
    QVERIFY(page.room() > 0);
    QVERIFY2(page.lastRowUnderSnack(snack) <= 0, qPrintable(QString::number(page.lastRowUnderSnack(snack))));

    snack->dismiss();
    QTRY_VERIFY(!OverlayHost::of(&page.window)->snackBar());
    page.area->verticalScrollBar()->setValue(0);
    QTRY_COMPARE(page.room(), 0);
    QCOMPARE(page.list->contentsMargins(), set);
}

QTEST_MAIN(tst_ScrollingPage)
#include "tst_scrolling_page.moc"
