/*
 * Drives the screen that shows one staff report, against a test server and in both of its layouts:
 * the phone review below 600 pixels and the page with a pane from 600 up. Most tests set the
 * server's replies first, then open the screen, wait for the report to arrive, act with mouse or
 * keys, and compare the requests sent, the toast and the reply field. The field is followed
 * closely, since words typed during a request or before a change of layout must not be lost. The
 * last tests cover the way back to the inbox, the look in light and dark, and very narrow widths.
 */
#include "../StaffFixture.h"
#include "InboxFixture.h"

#include "ManualAnimationDriver.h"
#include "PageFacts.h"
#include "Picture.h"
#include "features/staff/providers/StaffProviders.h"

#include "features/staff/inbox/PhoneReview.h"
#include "features/staff/inbox/ReportComments.h"
#include "features/staff/inbox/ReportDetailPane.h"
#include "features/staff/inbox/StaffReportScreen.h"
#include "features/staff/widgets/HrChip.h"
#include "features/staff/widgets/HrField.h"
#include "features/staff/widgets/HrPage.h"
#include "ui/VuvButton.h"
#include "ui/VuvIconButton.h"
#include "ui/VuvLabel.h"
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <QLineEdit>

using namespace vuv;
using namespace vuv::staff;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

// The same report in whichever status a test needs. Its two tasks are what the filed line counts,
// and the second has no details, so an empty cell is drawn too.
QJsonObject phoneReport(const QString &status)
{
    QJsonObject json = reportJson(5, u"Asha Rao"_s, status,
                                  {{u"Migrate the CMS"_s, u"completed"_s, u"Moved 240 pages"_s},
                                   {u"Analytics events"_s, u"delayed"_s, QString()}});
    json.insert("roadblocks", "Waiting on API keys");
    json.insert("comments", QJsonArray{commentJson(1, u"Meera Iyer"_s, u"Please add the event list."_s),
                                       commentJson(2, u"Asha Rao"_s, u"Will do tomorrow."_s, u"employee"_s)});
    return json;
}

// Opens report 5 at 400 pixels, which is below 600 and so gives the phone layout, and returns once
// the report has loaded. The reply is set before the screen is made, because the screen asks for
// the report when it opens.
PhoneReview *showPhone(InboxHarness &h, const QString &status)
{
    h.server.on("GET", reportPath(5), reportReply(phoneReport(status)));
    auto *screen = new StaffReportScreen(5, h.container.get());
    h.show(screen, 400, 800);
    // QTRY_VERIFY leaves its function with a plain return on failure, which does not compile in a
    // function that returns a pointer; the lambda gives it a void one to leave.
    [&] { QTRY_VERIFY(screen->phone() && screen->phone()->report()); }();
    return screen->phone();
}

} // namespace

class tst_StaffReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerFonts();
        steadyCaret();
        // The application style, palette and font the program installs.
        theme().applyToApplication();
    }
    // Runs after each test, also after one that failed halfway, so a failure in the dark half of
    // render does not leave the dark theme on for the tests that follow.
    void cleanup() { useDark(false); }

    void openingReadsTheServersCopy();
    void phoneMenu_data();
    void phoneMenu();
    void phoneReviewed_data();
    void phoneReviewed();
    void phoneReviewFails();
    void phoneEnterPostsComment();
    void phoneChipsScrollSideways();
    void switchesAcross600();
    void widthChangeKeepsReply_data();
    void widthChangeKeepsReply();
    void deepLinkBack();
    void render();
};

// The menu leaves out the step that the report's status already stands for: an approved report
// offers no Approve, one sent back no Send back. The main button reads Reviewed while a review is
// still due, for submitted and sent back, and Send after that.
void tst_StaffReport::phoneMenu_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("menu");
    QTest::addColumn<QString>("button");
    QTest::newRow("submitted") << u"submitted"_s << QStringList{u"Approve"_s, u"Send back"_s, u"Export PDF"_s}
                               << u"Reviewed"_s;
    QTest::newRow("reviewed") << u"reviewed"_s << QStringList{u"Approve"_s, u"Send back"_s, u"Export PDF"_s}
                              << u"Send"_s;
    QTest::newRow("approved") << u"approved"_s << QStringList{u"Send back"_s, u"Export PDF"_s} << u"Send"_s;
    QTest::newRow("sent back") << u"sent_back"_s << QStringList{u"Approve"_s, u"Export PDF"_s} << u"Reviewed"_s;
}

void tst_StaffReport::openingReadsTheServersCopy()
{
    // The inbox's pane holds the report as it was when sent back.
    InboxHarness h;
    h.server.on("GET", reportPath(5), reportReply(phoneReport(u"sent_back"_s)));
    QObject pane;
    h.container->watch(&pane, reportDetailProvider(5), [](const AsyncValue<DprReport> &) {});
    QTRY_VERIFY(h.container->read(reportDetailProvider(5)).hasValue());

    // The employee resubmits; the bell opens the report.
    QJsonObject resubmitted = phoneReport(u"submitted"_s);
    resubmitted.insert("roadblocks", "Keys arrived, events are in");
    h.server.on("GET", reportPath(5), reportReply(resubmitted));
    auto *screen = new StaffReportScreen(5, h.container.get());
    h.show(screen, 400, 800);
    // Waits for the new status and not just for a report, since the copy already held, still sent
    // back, may show until the fresh one arrives.
    QTRY_VERIFY(screen->phone() && screen->phone()->report() &&
                screen->phone()->report()->status == DprStatus::submitted);
    QCOMPARE(screen->phone()->report()->roadblocks, u"Keys arrived, events are in"_s);
    QVERIFY(PhoneReview::menuEntries(DprStatus::submitted).contains(u"Send back"_s));
}

void tst_StaffReport::phoneMenu()
{
    QFETCH(QString, status);
    QFETCH(QStringList, menu);
    QFETCH(QString, button);
    InboxHarness h;
    PhoneReview *phone = showPhone(h, status);
    QCOMPARE(PhoneReview::menuEntries(phone->report()->status), menu);
    QCOMPARE(phone->mainButton()->label(), button);
    QCOMPARE(phone->nameLabel()->text(), u"Asha Rao"_s);
    QCOMPARE(PhoneReview::filedLine(*phone->report()),
             u"Filed 6:42 PM · 2 tasks · "_s + label(phone->report()->status));
}

void tst_StaffReport::phoneReviewed_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QJsonValue>("body");
    QTest::addColumn<bool>("byKeys"); // pressed with Space, then typed on at once
    // Without a note the body is an empty object, not an object with an empty note.
    QTest::newRow("empty field: no note") << QString() << QJsonValue(QJsonObject()) << false;
    // The spaces around the typed words are cut off before they are sent.
    QTest::newRow("the field is the note")
        << u"  Good, add the events  "_s << QJsonValue(QJsonObject{{"note", "Good, add the events"}}) << false;
    QTest::newRow("by keys: what is typed next reaches the field") << QString() << QJsonValue(QJsonObject()) << true;
}

void tst_StaffReport::phoneReviewed()
{
    QFETCH(QString, typed);
    QFETCH(QJsonValue, body);
    QFETCH(bool, byKeys);
    InboxHarness h;
    PhoneReview *phone = showPhone(h, u"sent_back"_s);
    // 360 pixels is narrower than showPhone's 400. The parent is resized along with the window,
    // and the width is checked below so that the test surely runs at that size.
    h.window.resize(360, 800);
    phone->parentWidget()->resize(360, 800);
    h.settle();
    QCOMPARE(phone->width(), 360);
    // The review's own answer and any later read of the report agree on reviewed, so the outcome
    // does not depend on which of them the screen shows.
    h.server.on("POST", reportPath(5, u"/review"_s), reportReply(phoneReport(u"reviewed"_s)));
    h.server.on("GET", reportPath(5), reportReply(phoneReport(u"reviewed"_s)));
    phone->field()->setText(typed);
    if (byKeys) {
        phone->mainButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(phone->mainButton(), Qt::Key_Space);
    } else {
        QTest::mouseClick(phone->mainButton(), Qt::LeftButton);
    }
    // Checked right after the press, before any waiting: the press is felt exactly once and the
    // review is already under way.
    QCOMPARE(h.haptics.count(HapticKind::Medium), 1);
    QVERIFY(phone->isBusy());
    const QString after = byKeys ? u"Thanks"_s : QString();
    if (byKeys) {
        // The busy button takes no keys: they go where the focus is now.
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        // The keys go to whatever has the focus, not to the field by name, so this passes only if
        // the focus moved to the field when the button became busy.
        QTest::keyClicks(focus, after);
        QCOMPARE(phone->field()->text(), after);
    }
    QTRY_VERIFY(!phone->isBusy());
    QCOMPARE(h.countOf("POST", u"/api/reports/5/review"_s), 1);
    QCOMPARE(h.countOf("POST", u"/api/reports/5/comments"_s), 0);
    for (const RecordedRequest &r : h.server.requests()) {
        // The counts above allow one review and no comment, so the body compared here is that of
        // the review.
        if (r.method == "POST")
            QCOMPARE(r.json(), body);
    }
    // A note that was sent is cleared, but words typed while the request was out remain. In the
    // row by keys, Thanks stays in the field and was not part of the body.
    QCOMPARE(phone->field()->text(), after);
    QCOMPARE(h.toastText(), u"Marked reviewed · Asha's plant gets watered"_s);
    // The button follows the new status, as in the table of phoneMenu.
    QTRY_COMPARE(phone->mainButton()->label(), u"Send"_s);
}

// When the server refuses, the note stays in the field for another try, the button stops loading,
// and the toast shows the server's own error text.
void tst_StaffReport::phoneReviewFails()
{
    InboxHarness h;
    PhoneReview *phone = showPhone(h, u"submitted"_s);
    h.server.on("POST", reportPath(5, u"/review"_s), Reply::json(409, QJsonObject{{"error", "Report changed."}}));
    phone->field()->setText(u"My note"_s);
    QTest::mouseClick(phone->mainButton(), Qt::LeftButton);
    QTRY_VERIFY(!phone->isBusy());
    QCOMPARE(phone->field()->text(), u"My note"_s);
    QVERIFY(!phone->mainButton()->isLoading());
    QCOMPARE(h.toastText(), u"Report changed."_s);
}

void tst_StaffReport::phoneEnterPostsComment()
{
    InboxHarness h;
    PhoneReview *phone = showPhone(h, u"approved"_s);
    Reply slow = reportReply(phoneReport(u"approved"_s));
    // The delay keeps the comment on its way long enough for the text to be changed below before
    // the answer arrives.
    slow.delayMs = 200;
    h.server.on("POST", reportPath(5, u"/comments"_s), slow);
    phone->field()->setText(u"Thanks"_s);
    QTest::keyClick(phone->field()->lineEdit(), Qt::Key_Return);
    phone->field()->setText(u"Thanks, and"_s); // typed while the comment is out
    QTRY_COMPARE(h.countOf("POST", u"/api/reports/5/comments"_s), 1);
    QTRY_COMPARE(h.toastText(), u"Comment sent · Asha gets a notification"_s);
    // The body holds the field's text at the moment Enter was pressed, without the words added
    // after it.
    QCOMPARE(lastPostBody(h.server), QJsonValue(QJsonObject{{"body", "Thanks"}}));
    // What went out is cleared; the words typed on after it stay.
    QCOMPARE(phone->field()->text(), u", and"_s);

    // A chip sends its text at once and leaves the field alone.
    QTest::mouseClick(phone->chips().last(), Qt::LeftButton);
    // The count rises from 1 to 2 with this click alone, so no confirming press is needed. The
    // rest of the earlier reply is still in the field and must not be sent along.
    QTRY_COMPARE(h.countOf("POST", u"/api/reports/5/comments"_s), 2);
    QCOMPARE(lastPostBody(h.server), QJsonValue(QJsonObject{{"body", "Let's discuss the delayed items at stand-up."}}));
    QCOMPARE(phone->field()->text(), u", and"_s);
}

void tst_StaffReport::switchesAcross600()
{
    InboxHarness h;
    h.server.on("GET", reportPath(5), reportReply(phoneReport(u"submitted"_s)));
    auto *screen = new StaffReportScreen(5, h.container.get());
    // 600 is the smallest width that shows the page and 599 the largest that shows the phone view,
    // so both sides of the limit are tried, and the way back as well.
    h.show(screen, 600, 800);
    QVERIFY(!screen->isPhoneView());
    QVERIFY(screen->page() && screen->pane());
    QTRY_COMPARE(screen->page()->titleLabel()->text(), u"Asha Rao"_s);
    h.window.resize(599, 800);
    screen->resize(599, 800);
    h.settle();
    QVERIFY(screen->isPhoneView());
    h.window.resize(600, 800);
    screen->resize(600, 800);
    h.settle();
    QVERIFY(!screen->isPhoneView());
    // With no report loaded there is neither a name nor a date, and general words stand in for
    // them.
    QCOMPARE(StaffReportScreen::subtitleFor(std::nullopt), u"DPR Reports"_s);
    QCOMPARE(StaffReportScreen::titleFor(std::nullopt), u"Report"_s);
    QCOMPARE(StaffReportScreen::subtitleFor(DprReport::fromJson(phoneReport(u"submitted"_s))),
             u"DPR Reports · Wed, 5 Mar 2025"_s);
}

void tst_StaffReport::widthChangeKeepsReply_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("1280 to 360") << 1280 << 360;
    QTest::newRow("360 to 1280") << 360 << 1280;
}

// A reply half typed survives the change of layout: its words, the place the
// caret stood and the focus, so the next key goes on where the last one went.
void tst_StaffReport::widthChangeKeepsReply()
{
    QFETCH(int, from);
    QFETCH(int, to);
    InboxHarness h;
    h.server.on("GET", reportPath(5), reportReply(phoneReport(u"submitted"_s)));
    auto *screen = new StaffReportScreen(5, h.container.get());
    h.show(screen, from, 800);
    // Looks the field up afresh on each call, because the two layouts have separate ones and a
    // pointer taken before the resize would belong to the old layout. It gives null until the
    // report is there, which lets QTRY_VERIFY wait on it.
    const auto field = [screen]() -> HrField * {
        if (screen->isPhoneView())
            return screen->phone()->report() ? screen->phone()->field() : nullptr;
        return screen->pane() && screen->pane()->view() ? screen->pane()->view()->composer()->field() : nullptr;
    };
    QTRY_VERIFY(field());
    QVERIFY(field()->isVisible());
    field()->editor()->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), field()->editor());
    QTest::keyClicks(field()->editor(), u"Good work, add the list"_s);
    // Two steps left put the caret at position 21 of 23, between "li" and "st". A caret simply set
    // to the end after the change of layout would then be noticed.
    QTest::keyClick(field()->editor(), Qt::Key_Left);
    QTest::keyClick(field()->editor(), Qt::Key_Left);

    h.window.resize(to, 800);
    screen->resize(to, 800);
    h.settle();
    QCOMPARE(screen->isPhoneView(), to < 600);
    QTRY_VERIFY(field() && field()->isVisible());
    QCOMPARE(field()->text(), u"Good work, add the list"_s);
    // Nothing in the test sets the focus again after the resize, so the screen itself has to hand
    // it to the new field.
    QCOMPARE(QApplication::focusWidget(), field()->editor());
    // Typing goes on at the caret, two letters from the end.
    QTest::keyClicks(QApplication::focusWidget(), u"!!"_s);
    QCOMPARE(field()->text(), u"Good work, add the li!!st"_s);
}

void tst_StaffReport::deepLinkBack()
{
    TestServer server;
    // Answers whatever else the frame asks for with an empty object; the report's own address gets
    // its reply in the next statement.
    server.onAny(Reply::json(200, QJsonObject()));
    server.on("GET", reportPath(5), reportReply(phoneReport(u"submitted"_s)));
    StaffFrame frame(server.url(), u"/hr/more"_s, [](const RouteMatch &) { return new QWidget; });
    // The report is opened by its address without passing through the inbox, so Back has to lead
    // to /hr/inbox even though that page was not visited before.
    QVERIFY(frame.open(u"/hr/inbox/5"_s, 1000));
    QTRY_VERIFY(qobject_cast<StaffReportScreen *>(frame.router->currentPage()));
    auto *screen = qobject_cast<StaffReportScreen *>(frame.router->currentPage());
    QTRY_VERIFY(screen->page());
    QTest::mouseClick(screen->page()->backButton(), Qt::LeftButton);
    frame.settle();
    QTRY_COMPARE(frame.router->location(), u"/hr/inbox"_s);

    // Escape on the page is Back too.
    frame.go(u"/hr/inbox/5"_s);
    QTRY_VERIFY(qobject_cast<StaffReportScreen *>(frame.router->currentPage()));
    // The page is looked up again, because the earlier pointer belongs to the page that Back has
    // left.
    screen = qobject_cast<StaffReportScreen *>(frame.router->currentPage());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Sent straight to the screen and not to the widget with the focus, so it is the screen's own
    // handling of Escape that is tested.
    QApplication::sendEvent(screen, &escape);
    frame.settle();
    QTRY_COMPARE(frame.router->location(), u"/hr/inbox"_s);
}

void tst_StaffReport::render()
{
    // Each layout gets its own harness in its own block, so the first window is gone before the
    // second opens. Both themes are checked for content that spills over its bounds.
    for (bool dark : {false, true}) {
        useDark(dark);
        {
            InboxHarness h;
            showPhone(h, u"sent_back"_s);
            h.settle();
            // Motion is ended between two rounds of settling: the first lets pending work start
            // its animations, the second lets the layout take in their end state. Otherwise a
            // picture could catch a half-finished movement.
            finishMotion();
            h.settle();
            // A report open on a phone; the desktop's is kept by the inbox page's test.
            if (!dark)
                VUV_EXPECT_PICTURE(u"report-400-light"_s, h.window);
            VUV_VERIFY_NOTHING_SPILLS(&h.window);
        }
        {
            InboxHarness h;
            h.server.on("GET", reportPath(5), reportReply(phoneReport(u"reviewed"_s)));
            auto *screen = new StaffReportScreen(5, h.container.get());
            h.show(screen, 1000, 900);
            QTRY_VERIFY(screen->pane() && screen->pane()->view());
            h.settle();
            finishMotion();
            h.settle();
            VUV_VERIFY_NOTHING_SPILLS(screen);
        }
    }
}

// Too narrow for both quick texts, the chips keep their size in a line that
// scrolls sideways instead of squeezing or widening the panel.
void tst_StaffReport::phoneChipsScrollSideways()
{
    InboxHarness h;
    PhoneReview *phone = showPhone(h, u"submitted"_s);
    h.window.resize(200, 800);
    // showPhone returns only the phone view, so the screen around it is found through the window.
    h.window.findChild<StaffReportScreen *>()->setGeometry(0, 0, 200, 800);
    h.settle();
    QScrollArea *strip = phone->chipStrip();
    // The strip's right edge, measured in the window, must stay within the 200 pixels, so the
    // chips have not pushed the panel wider.
    QVERIFY(strip->mapTo(&h.window, QPoint(strip->width(), 0)).x() <= 200);
    int chipsWidth = 0;
    for (HrChip *chip : phone->chips()) {
        QCOMPARE(chip->width(), chip->sizeHint().width());
        chipsWidth += chip->width();
    }
    // Makes sure there is something to scroll. The gaps between the chips are not counted, so the
    // real content is at least this wide.
    QVERIFY(chipsWidth > strip->viewport()->width());
    QCOMPARE(strip->horizontalScrollBar()->value(), 0);
    // One notch of an ordinary wheel turned down: 120 units of angle, purely vertical. The strip
    // has to turn it into a sideways move, and as it starts at 0, any value above that shows it
    // did.
    QWheelEvent wheel(QPointF(10, 10), strip->mapToGlobal(QPointF(10, 10)), QPoint(0, -60), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(strip->viewport(), &wheel);
    QVERIFY(strip->horizontalScrollBar()->value() > 0);
}

QTEST_MAIN(tst_StaffReport)
#include "tst_staff_report.moc"
