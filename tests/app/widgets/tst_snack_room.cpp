// Every page of the staff console under a snack: whatever scrolls on the
// page, a list or a form in a scroll area of its own included, can be
// scrolled until its last row lies clear above the snack.

#include "../../layout/StaffConsole.h"
#include "ScrollEnd.h"

#include "features/staff/providers/StaffIntents.h"
#include "theme/Fonts.h"
#include "ui/OverlayHost.h"
#include "ui/Snack.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

using namespace vuv;
using namespace vuv::test;
using namespace Qt::StringLiterals;

class tst_SnackRoom : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(registerFonts()); }
    void pageEndScrollsClearOfASnack_data();
    void pageEndScrollsClearOfASnack();
    void snackMovesNoPage_data();
    void snackMovesNoPage();
};

void tst_SnackRoom::pageEndScrollsClearOfASnack_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QSize>("window");
    // Whether the snack appeared on another page before this one opened.
    QTest::addColumn<bool>("snackFirst");
    for (const QSize size : {QSize(1280, 700), QSize(400, 700)}) {
        for (const QString &page : kStaffPages)
            QTest::addRow("%s at %d", qPrintable(page), size.width()) << page << size << false;
        QTest::addRow("/hr/inbox missing at %d", size.width()) << u"/hr/inbox#missing"_s << size << false;
        for (const QString &tab : {u"timing"_s, u"holidays"_s, u"dpr"_s, u"pay"_s, u"backup"_s})
            QTest::addRow("/hr/settings %s at %d", qPrintable(tab), size.width())
                << u"/hr/settings#"_s + tab << size << false;
    }
    for (const QString &page : {u"/hr/inbox/41"_s, u"/hr/employees/e1"_s})
        QTest::addRow("%s opened under the snack", qPrintable(page)) << page << QSize(1280, 700) << true;
}

void tst_SnackRoom::pageEndScrollsClearOfASnack()
{
    QFETCH(QString, location);
    QFETCH(QSize, window);
    QFETCH(bool, snackFirst);
    StaffConsole console;
    QVERIFY(console.start(window.width(), window.height()));
    const auto snackUp = [&console] {
        showSnack(&console.window, u"16 Dec report sent"_s, {.action = u"View"_s, .onAction = [] {}});
    };
    if (snackFirst)
        snackUp();
    // "#tab": the page opens on that tab, as a link from another page opens it.
    const QString path = location.section(u'#', 0, 0);
    const QString tab = location.section(u'#', 1);
    if (path == u"/hr/settings"_s && !tab.isEmpty())
        console.container().notifier(staff::settingsTabIntent).set(tab);
    if (path == u"/hr/inbox"_s && tab == u"missing"_s)
        console.container().notifier(staff::inboxTabIntent).set(staff::InboxTab::missing);
    console.router->go(path);
    console.settle();
    if (!snackFirst)
        snackUp();
    OverlayHost *host = OverlayHost::of(&console.window);
    QTRY_VERIFY(host->snackBar());
    SnackBar *snack = host->snackBar();
    QTRY_COMPARE(snack->presence(), 1.0);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    const QRect snackRect(snack->mapTo(&console.window, QPoint(0, 0)), snack->size());

    int checked = 0;
    for (QAbstractScrollArea *area : console.window.findChildren<QAbstractScrollArea *>()) {
        if (!area->isVisible() || area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
            continue;
        const QRect viewport(area->viewport()->mapTo(&console.window, QPoint(0, 0)), area->viewport()->size());
        if (!viewport.intersects(snackRect))
            continue;
        QScrollBar *bar = area->verticalScrollBar();
        bar->setValue(bar->maximum());
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        const int bottom = contentBottom(area, &console.window);
        if (bottom < 0)
            continue;
        ++checked;
        QVERIFY2(bottom < snackRect.top(), qPrintable(u"%1 (%2): its end at y %3, the snack's top at %4"_s.arg(
                                               QString::fromLatin1(area->metaObject()->className()), area->objectName(),
                                               QString::number(bottom), QString::number(snackRect.top()))));
    }
    // Beside a phone's bottom bar the snack covers the bar, not the page.
    if (checked == 0)
        QVERIFY(window.width() < 600);
}

void tst_SnackRoom::snackMovesNoPage_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("atEnd"); // the person scrolled to the page's end first
    QTest::addColumn<bool>("away");  // the bar came while they were on another page, and they came back
    for (const QSize size : {QSize(1280, 820), QSize(360, 640)}) {
        for (const QString &page : kStaffPages) {
            QTest::addRow("%s at %d", qPrintable(page), size.width()) << page << size << false << false;
            QTest::addRow("%s at %d, at its end", qPrintable(page), size.width()) << page << size << true << false;
        }
    }
}

// A bar coming up and leaving moves no page that fits the window or is read
// from its top: every scrolling column stays where it stood on the screen.
// A page scrolled to its very end rises only to bring a field the bar would
// stand over clear of it, by no more than the room left for the bar; and
// nothing drops as the bar leaves.
void tst_SnackRoom::snackMovesNoPage()
{
    QFETCH(QString, location);
    QFETCH(QSize, window);
    QFETCH(bool, atEnd);
    QFETCH(bool, away);
    StaffConsole console;
    QVERIFY(console.start(window.width(), window.height()));
    QVERIFY(console.open(location));
    QList<QPointer<QScrollArea>> areas;
    for (QScrollArea *area : console.window.findChildren<QScrollArea *>()) {
        if (area->isVisible() && area->widget() && area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
            areas.append(area);
    }
    if (atEnd) {
        for (QScrollArea *area : std::as_const(areas))
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        console.settle();
    }
    const auto places = [&] {
        QStringList out;
        for (const QPointer<QScrollArea> &area : std::as_const(areas)) {
            if (!area) {
                out << u"a scroll area built again"_s;
                continue;
            }
            out << u"%1 %2 at %3"_s.arg(QString::fromLatin1(area->metaObject()->className()), area->objectName())
                       .arg(area->widget()->mapTo(&console.window, QPoint(0, 0)).y());
        }
        return out;
    };
    const QStringList before = places();
    if (away)
        QVERIFY(console.open(u"/hr/tools"_s));
    showSnack(&console.window, u"Saved to register.pdf"_s,
              {.kind = SnackKind::success, .action = u"Open folder"_s, .onAction = [] {}});
    OverlayHost *host = OverlayHost::of(&console.window);
    QTRY_VERIFY(host->snackBar());
    SnackBar *snack = host->snackBar();
    QTRY_COMPARE(snack->presence(), 1.0);
    if (away)
        QVERIFY(console.open(location));
    console.settle();
    QStringList came = before;
    if (atEnd) {
        for (int i = 0; i < areas.size() && i < before.size(); ++i) {
            if (!areas[i])
                continue;
            const int room = areas[i]->property("vuvSnackRoom").toInt();
            const int was = before[i].section(u' ', -1).toInt();
            const int now = areas[i]->widget()->mapTo(&console.window, QPoint(0, 0)).y();
            QVERIFY2(
                now <= was && was - now <= room,
                qPrintable(u"%1 moved from %2 to %3 with %4 px of room"_s.arg(before[i]).arg(was).arg(now).arg(room)));
            if (now == was)
                continue;
            // Only to bring out a field the bar would have stood over.
            const QRect bar(snack->mapTo(&console.window, QPoint(0, 0)), snack->size());
            const QRect seen(areas[i]->viewport()->mapTo(&console.window, QPoint(0, 0)), areas[i]->viewport()->size());
            bool fieldUnder = false;
            for (const QWidget *w : areas[i]->widget()->findChildren<QWidget *>()) {
                const bool typing = (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTextEdit *>(w) ||
                                     qobject_cast<const QPlainTextEdit *>(w)) &&
                                    w->isVisible() && w->isEnabled();
                const QRect stood = QRect(w->mapTo(&console.window, QPoint(0, 0)), w->size()).translated(0, was - now);
                fieldUnder = fieldUnder || (typing && (stood & seen).intersects(bar));
            }
            QVERIFY2(
                fieldUnder,
                qPrintable(u"%1 moved from %2 to %3 with no field under the bar"_s.arg(before[i]).arg(was).arg(now)));
        }
        came = places();
    }
    QCOMPARE(places(), came);
    // It leaves by itself; the page stays as it was.
    console.h.clock.advance(SnackBar::actionCloseMs);
    QTRY_VERIFY(!host->bar());
    console.settle();
    QCOMPARE(places(), came);
}

QTEST_MAIN(tst_SnackRoom)
#include "tst_snack_room.moc"
