/*
 * Tests the pane that lists people with no report for a day: its wording, its reminder requests
 * and its layout. The wording tests feed static functions from tables; the others show a pane, or
 * the whole inbox screen, against scripted server replies. Replies have to be set before the
 * widget is shown, because showing it starts the first load. A delayed reply holds a request open,
 * so a test can look at the busy state or change the day before the answer lands.
 */
#include "DesktopText.h"
#include "InboxFixture.h"
#include "ManualAnimationDriver.h"
#include "PageFacts.h"
#include "ui/VuvLabel.h"

#include "features/staff/inbox/InboxFilterBar.h"
#include "features/staff/inbox/InboxScreen.h"
#include "features/staff/inbox/MissingPane.h"
#include "features/staff/widgets/HrTabButton.h"
#include "ui/VuvButton.h"
#include "ui/VuvPill.h"

using namespace vuv;
using namespace vuv::staff;
using namespace vuv::test;
using namespace Qt::StringLiterals;

// Lets the optional be a column of test data, since addColumn and QFETCH carry values by their
// meta type. The macro specialises a Qt template, so it has to stand outside any namespace.
Q_DECLARE_METATYPE(std::optional<vuv::AttendanceCode>)

namespace {

// The banner tests expect the word "today" for this day and not for the day before it, so it has
// to match the day the fixture treats as current.
const QString today = u"2025-03-05"_s;

// The missing pane of `day`, fed by the provider as the inbox feeds it.
MissingPane *showPane(InboxHarness &h, const QString &day, int width = 1000)
{
    auto *pane = new MissingPane(h.container.get(), day, [] {});
    // The pane is the owner of the watch as well as its target, so rows arrive through setRows()
    // exactly as they load, including the loading and error states of the AsyncValue.
    h.container->watch(pane, missingRowsProvider(day),
                       [pane](const AsyncValue<QList<MissingReport>> &v) { pane->setRows(v); });
    h.show(pane, width, 700);
    // QTRY_VERIFY returns from the enclosing function when it fails, which only compiles in a void
    // function; the lambda supplies one. A timeout therefore ends the lambda alone, and the pane
    // is still returned.
    [&] { QTRY_VERIFY(pane->body()); }();
    return pane;
}

// Counts the rows that can still be reminded. controls() mixes buttons with the pills of people
// already reminded, and the cast yields null for a pill: three rows with one reminded give 2.
int buttons(const MissingBody *body)
{
    int n = 0;
    for (QWidget *w : body->controls())
        n += qobject_cast<VuvButton *>(w) ? 1 : 0;
    return n;
}

// The tab is found by position, so a change in the order of the filter bar's tabs has to be
// followed here.
QString missingTabBadge(InboxScreen *screen)
{
    return screen->filterBar()->tabs()->buttons().at(1)->badgeText();
}

} // namespace

class tst_MissingPane : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test. The layout checks compare words with the room they get, so
    // the fonts must be there before any widget is measured.
    void initTestCase()
    {
        registerFonts();
        steadyCaret();
        // The application style, palette and font the program installs.
        theme().applyToApplication();
    }
    // Qt Test calls this after each data row, also after one that failed and returned early, so a
    // dark row of render() can't colour the next test.
    void cleanup() { useDark(false); }

    void attendanceTag_data();
    void attendanceTag();
    void lastFiled_data();
    void lastFiled();
    void oneRow();
    void threeRowsOneReminded();
    void everyoneReminded();
    void failureKeepsButtons();
    void pastDay();
    void dayRace();
    void render_data();
    void render();
};

void tst_MissingPane::attendanceTag_data()
{
    QTest::addColumn<std::optional<AttendanceCode>>("code");
    QTest::addColumn<QString>("text");
    using C = AttendanceCode;
    // An empty optional is a day nobody has marked: it gets words of its own instead of a blank
    // tag.
    QTest::newRow("none") << std::optional<C>() << u"Not marked"_s;
    QTest::newRow("present") << std::optional<C>(C::present) << u"P · in office"_s;
    QTest::newRow("absent") << std::optional<C>(C::absent) << u"A · absent"_s;
    QTest::newRow("half day") << std::optional<C>(C::halfDay) << u"HD · half day"_s;
    QTest::newRow("wfh") << std::optional<C>(C::wfhFull) << u"WFH · full paid"_s;
    QTest::newRow("wfh half") << std::optional<C>(C::wfhHalf) << u"WFH½ · half paid"_s;
    QTest::newRow("earned leave") << std::optional<C>(C::earnedLeave) << u"EL · earned"_s;
    QTest::newRow("unpaid leave") << std::optional<C>(C::unpaidLeave) << u"PL · 0 paid"_s;
    QTest::newRow("comp off") << std::optional<C>(C::compOff) << u"CO · comp off"_s;
    QTest::newRow("holiday") << std::optional<C>(C::holiday) << u"H · holiday"_s;
    QTest::newRow("weekly off") << std::optional<C>(C::weeklyOff) << u"WO · weekly off"_s;
}

void tst_MissingPane::attendanceTag()
{
    QFETCH(std::optional<AttendanceCode>, code);
    QFETCH(QString, text);
    QCOMPARE(MissingPane::attendanceText(code), text);
}

void tst_MissingPane::lastFiled_data()
{
    QTest::addColumn<QJsonValue>("date");
    QTest::addColumn<QJsonValue>("at");
    QTest::addColumn<QString>("text");
    // A null value in these columns stands for a key left out of the row's JSON; lastFiled() does
    // that translation.
    QTest::newRow("never") << QJsonValue() << QJsonValue() << u"Never"_s;
    QTest::newRow("date only") << QJsonValue("2025-03-03") << QJsonValue() << u"3 Mar"_s;
    QTest::newRow("date and time") << QJsonValue("2025-03-03") << QJsonValue("2025-03-03T18:42:00")
                                   << u"3 Mar · 6:42 PM"_s;
    // A time that can't be parsed is dropped and the date still shown, while a date that isn't in
    // ISO form is shown just as the server sent it.
    QTest::newRow("unreadable time") << QJsonValue("2025-03-03") << QJsonValue("evening") << u"3 Mar"_s;
    QTest::newRow("date in another form") << QJsonValue("03/03/2025") << QJsonValue() << u"03/03/2025"_s;
}

void tst_MissingPane::lastFiled()
{
    QFETCH(QJsonValue, date);
    QFETCH(QJsonValue, at);
    QFETCH(QString, text);
    QJsonObject row = missingJson(u"e1"_s, u"Dev Anand"_s);
    // Both keys are taken out first, so that a null column tests a missing key and not a default
    // from the fixture row.
    row.remove("lastFiledDate");
    row.remove("lastFiledAt");
    if (!date.isUndefined() && !date.isNull())
        row.insert("lastFiledDate", date);
    if (!at.isUndefined() && !at.isNull())
        row.insert("lastFiledAt", at);
    QCOMPARE(MissingPane::lastFiledText(MissingReport::fromJson(row)), text);
}

void tst_MissingPane::oneRow()
{
    InboxHarness h;
    h.server.on("GET", "/api/reports/missing", missingReply({missingJson(u"e1"_s, u"Dev Anand"_s, "P")}));
    // The delay keeps the request open for 200 ms, which leaves room to look at the pane between
    // the click and the answer.
    Reply held = Reply::json(200, QJsonObject{{"reminded", 1}});
    held.delayMs = 200;
    h.server.on("POST", "/api/reports/remind", held);
    MissingPane *pane = showPane(h, today);
    QTRY_COMPARE(pane->rows().size(), 1);
    MissingBody *body = pane->body();
    QVERIFY(body->bannerText().startsWith(u"1 person hasn't filed today. Reports lock at the edit cutoff."_s));
    QTest::mouseClick(body->remindAllButton(), Qt::LeftButton);
    // With one person left to remind, the pane as a whole doesn't turn busy, unlike the three-row
    // case below, and the toast names the person instead of giving a count.
    QVERIFY(!pane->isBusy());
    QTRY_COMPARE(h.countOf("POST", u"/api/reports/remind"_s), 1);
    QCOMPARE(lastPostBody(h.server), QJsonValue(QJsonObject{{"date", today}, {"employeeIds", QJsonArray{"e1"}}}));
    QTRY_COMPARE(h.toastText(), u"Reminder sent to Dev"_s);
    QVERIFY(!pane->isBusy());
    // The body is asked for again instead of using the pointer taken before the answer, so the
    // check holds even if the pane has built a new one.
    QCOMPARE(buttons(pane->body()), 0);
    QVERIFY(!pane->body()->remindAllButton()->isEnabled());
}

void tst_MissingPane::threeRowsOneReminded()
{
    InboxHarness h;
    h.server.on("GET", "/api/reports/missing",
                missingReply({missingJson(u"e1"_s, u"Dev Anand"_s),
                              missingJson(u"e2"_s, u"Isha Gupta"_s, "A", "2025-03-05T09:00:00Z"),
                              missingJson(u"e3"_s, u"Om Prakash"_s, "WFHH")}));
    // The server reports 5 although only two ids are posted, so the toast checked below can only
    // have its number from the answer.
    Reply held = Reply::json(200, QJsonObject{{"reminded", 5}});
    held.delayMs = 300;
    h.server.on("POST", "/api/reports/remind", held);
    MissingPane *pane = showPane(h, today);
    QTRY_COMPARE(pane->rows().size(), 3);
    QVERIFY(pane->body()->bannerText().startsWith(u"3 people haven't filed today."_s));
    // Isha's row already carries a reminder time, so it has a pill and two buttons remain. For the
    // same reason her id, e2, must be absent from the posted list.
    QCOMPARE(buttons(pane->body()), 2);
    QTest::mouseClick(pane->body()->remindAllButton(), Qt::LeftButton);
    QVERIFY(pane->isBusy());
    QVERIFY(pane->body()->remindAllButton()->isLoading());
    // The per-row buttons stay usable meanwhile.
    for (QWidget *w : pane->body()->controls()) {
        // The cast skips the pill of the row reminded earlier, which has no enabled or loading
        // state to check.
        if (auto *b = qobject_cast<VuvButton *>(w))
            QVERIFY(b->isEnabled() && !b->isLoading());
    }
    QTRY_VERIFY(!pane->isBusy());
    QCOMPARE(lastPostBody(h.server), QJsonValue(QJsonObject{{"date", today}, {"employeeIds", QJsonArray{"e1", "e3"}}}));
    QCOMPARE(h.toastText(), u"Reminders sent to 5 people"_s);
    QCOMPARE(buttons(pane->body()), 0);
}

void tst_MissingPane::everyoneReminded()
{
    InboxHarness h;
    // Both people are still missing, but both have a reminder time. The badge is therefore
    // expected to read 0 while the pane lists two rows: it counts who is left to remind.
    const QJsonArray rows{missingJson(u"e1"_s, u"Dev Anand"_s, "P", "2025-03-05T09:00:00Z"),
                          missingJson(u"e2"_s, u"Isha Gupta"_s, QJsonValue(), "2025-03-05T09:00:00Z")};
    h.server.on("GET", "/api/reports/missing", missingReply(rows));
    h.server.on("GET", "/api/reports", reportsReply({}));
    h.server.on("GET", "/api/reports/counts", countsReply(0, 0, 2));
    auto *screen = new InboxScreen(h.container.get());
    h.show(screen, 1280);
    screen->setTab(InboxTab::missing);
    QVERIFY(screen->missingPane());
    QTRY_VERIFY(screen->missingPane()->body());
    QTRY_COMPARE(screen->missingPane()->rows().size(), 2);
    MissingBody *body = screen->missingPane()->body();
    // This check also guards the loop below, whose static_cast to a pill is unchecked and would be
    // wrong for a button.
    QCOMPARE(buttons(body), 0);
    QCOMPARE(body->controls().size(), 2);
    for (QWidget *w : body->controls())
        QCOMPARE(static_cast<VuvPill *>(w)->look().label, u"Reminder sent"_s);
    QVERIFY(!body->remindAllButton()->isEnabled());
    QTRY_COMPARE(missingTabBadge(screen), u"0"_s);
}

void tst_MissingPane::failureKeepsButtons()
{
    InboxHarness h;
    h.server.on("GET", "/api/reports/missing",
                missingReply({missingJson(u"e1"_s, u"Dev Anand"_s), missingJson(u"e2"_s, u"Isha Gupta"_s)}));
    // The error text of the reply is expected word for word in the toast, and nobody may be marked
    // as reminded.
    h.server.on("POST", "/api/reports/remind", Reply::json(503, QJsonObject{{"error", "Notifications are down."}}));
    MissingPane *pane = showPane(h, today);
    QTRY_COMPARE(pane->rows().size(), 2);
    QTest::mouseClick(pane->body()->remindAllButton(), Qt::LeftButton);
    QTRY_COMPARE(h.toastText(), u"Notifications are down."_s);
    QVERIFY(h.toastIsError());
    QVERIFY(!pane->isBusy());
    QCOMPARE(buttons(pane->body()), 2);
    QVERIFY(pane->body()->remindAllButton()->isEnabled());
}

void tst_MissingPane::pastDay()
{
    InboxHarness h;
    h.server.on("GET", "/api/reports/missing", missingReply({missingJson(u"e1"_s, u"Dev Anand"_s)}));
    MissingPane *pane = showPane(h, u"2025-03-04"_s);
    QTRY_COMPARE(pane->rows().size(), 1);
    // The expected text runs on to "Reports lock", so a banner that still said "filed today" would
    // not match.
    QVERIFY(pane->body()->bannerText().startsWith(u"1 person hasn't filed. Reports lock"_s));
}

void tst_MissingPane::dayRace()
{
    InboxHarness h;
    // One reply serves both days, so e1 and e2 are listed on each. If the late answer were applied
    // by employee id alone, it would wrongly mark the rows of the other day.
    h.server.on("GET", "/api/reports/missing",
                missingReply({missingJson(u"e1"_s, u"Dev Anand"_s), missingJson(u"e2"_s, u"Isha Gupta"_s)}));
    h.server.on("GET", "/api/reports", reportsReply({}));
    h.server.on("GET", "/api/reports/counts", countsReply(0, 0, 2));
    Reply held = Reply::json(200, QJsonObject{{"reminded", 2}});
    held.delayMs = 400;
    h.server.on("POST", "/api/reports/remind", held);
    auto *screen = new InboxScreen(h.container.get());
    h.show(screen, 1280);
    // Keeps today's rows watched, so that the handled answer shows as their reload.
    QObject keep;
    h.container->watch(&keep, missingRowsProvider(today), [](const AsyncValue<QList<MissingReport>> &) {});
    // Counts the loads of today's rows only, by the date in the query, because the other day is
    // loaded from the same path.
    auto todaysLoads = [&h] {
        int n = 0;
        for (const RecordedRequest &r : h.server.requests())
            n += r.path == u"/api/reports/missing" && r.query.queryItemValue(u"date"_s) == today ? 1 : 0;
        return n;
    };
    screen->setTab(InboxTab::missing);
    QTRY_VERIFY(screen->missingPane() && screen->missingPane()->body());
    QTRY_COMPARE(screen->missingPane()->rows().size(), 2);
    // Taken as a baseline because the count so far doesn't matter, only that the answer adds
    // exactly one load.
    const int loadsBefore = todaysLoads();
    QTest::mouseClick(screen->missingPane()->body()->remindAllButton(), Qt::LeftButton);
    // The request has to have reached the server before the day changes; otherwise no answer for
    // today would be under way.
    QTRY_COMPARE(h.countOf("POST", u"/api/reports/remind"_s), 1);

    // The inbox moves to another day while the answer for today is held.
    screen->setDay(QDate(2025, 3, 4));
    QCOMPARE(screen->missingPane()->dayKey(), u"2025-03-04"_s);
    QTRY_COMPARE(screen->missingPane()->rows().size(), 2);
    QTRY_COMPARE(todaysLoads(), loadsBefore + 1); // the held answer has landed
    h.settle();
    MissingPane *pane = screen->missingPane();
    QTRY_VERIFY(pane->body());
    // The answer for today must leave this day's rows pending and raise no toast, since the person
    // is now looking at another day.
    QCOMPARE(pane->pendingRows().size(), 2);
    QCOMPARE(buttons(pane->body()), 2);
    QCOMPARE(h.toastText(), QString());
}

void tst_MissingPane::render_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<qreal>("scale"); // the desktop's text size
    QTest::addColumn<bool>("empty");
    QTest::addColumn<bool>("compact");
    // Six layouts in two looks make twelve rows. The look is the last word of the tag, and
    // render() reads it from there, so new tags must keep that ending.
    for (bool dark : {false, true}) {
        const char *look = dark ? "dark" : "light";
        QTest::addRow("table-1000-%s", look) << 1000 << 1.0 << false << false;
        QTest::addRow("compact-700-%s", look) << 700 << 1.0 << false << true;
        // The same width as the first table row, with text 1.3 times as large: the choice of
        // layout has to follow the text size as well as the width.
        QTest::addRow("compact-1000-large-%s", look) << 1000 << 1.3 << false << true;
        // A little larger text: the table where its columns hold their
        // words, cards where a column would have to cut them.
        QTest::addRow("table-1280-at-1.25-%s", look) << 1280 << 1.25 << false << false;
        QTest::addRow("compact-900-at-1.25-%s", look) << 900 << 1.25 << false << true;
        // The compact column has no effect in this row, as render() looks for the empty block
        // instead.
        QTest::addRow("everyone-filed-%s", look) << 1000 << 1.0 << true << false;
    }
}

void tst_MissingPane::render()
{
    QFETCH(int, width);
    QFETCH(qreal, scale);
    QFETCH(bool, empty);
    QFETCH(bool, compact);
    useDark(QString::fromLatin1(QTest::currentDataTag()).endsWith(u"dark"_s));
    InboxHarness h;
    h.stage.a11y.setSystemTextScale(scale);
    const DesktopText text(scale);
    // The rows cover a short tag, an unmarked day, a reminded person and a long team name. That
    // name has 36 characters, under the limit of 40 beyond which the label check below accepts a
    // cut text.
    h.server.on("GET", "/api/reports/missing",
                missingReply(empty ? QJsonArray()
                                   : QJsonArray{missingJson(u"e1"_s, u"Dev Anand"_s, "P"),
                                                missingJson(u"e2"_s, u"Isha Gupta"_s, "WFHH", "2025-03-05T09:00:00Z",
                                                            u"Digital Marketing and Communications"_s),
                                                missingJson(u"e3"_s, u"Om Prakash"_s, QJsonValue(), QJsonValue(),
                                                            u"Operations"_s)}));
    MissingPane *pane = showPane(h, today, width);
    QTRY_COMPARE(pane->rows().size(), empty ? 0 : 3);
    // Layout is settled, running motions are brought to their end, and layout is settled again, so
    // that the geometry measured is the final one.
    h.settle();
    finishMotion();
    h.settle();
    VUV_VERIFY_NOTHING_SPILLS(pane);
    // Every name and time, and every "Send reminder", is shown whole.
    for (const VuvLabel *label : pane->findChildren<VuvLabel *>())
        if (label->isVisible() && label->text().contains(u' '))
            QVERIFY2(label->shownText() == label->text() || label->text().size() > 40, qPrintable(label->text()));
    for (const VuvButton *button : pane->findChildren<VuvButton *>())
        if (button->isVisible())
            QCOMPARE(button->shownLabel(), button->label());
    if (!empty)
        QCOMPARE(pane->body()->isCompact(), compact);
    else
        QVERIFY(pane->body()->emptyBlock());
    h.stage.a11y.setSystemTextScale(1.0);
}

// Supplies main() with a QApplication, which widgets need. The moc output is included by hand
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_MissingPane)
#include "tst_missing_pane.moc"
