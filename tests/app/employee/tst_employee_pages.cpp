// The employee pages taken together, as a user meets them: every page fits a
// phone-wide window, every text reads in the dark theme, and a sign-out and the
// next sign-in send nothing that needs a token without one.

#include "EmployeeApp.h"
#include "LateWrites.h"

#include "LayoutCheck.h"
#include "ManualAnimationDriver.h"
#include "Picture.h"
#include "Png.h"
#include "Wheel.h"

#include "features/employee/reports/ReplyBar.h"
#include "features/employee/reports/ReportDetailView.h"
#include "features/employee/widgets/PushedBar.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/async/RunDetached.h"
#include "state/ThemeModeController.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"
#include "ui/OverlayHost.h"
#include "ui/Snack.h"
#include "ui/StatusSelector.h"
#include "ui/VuvButton.h"
#include "ui/VuvIconButton.h"
#include "ui/VuvLabel.h"
#include "widgets/LateWrite.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace vuv;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

// What may be asked of the server without a token.
bool isPublic(const RecordedRequest &r)
{
    static const QStringList open{u"/api/health"_s, u"/api/setup"_s, u"/api/auth/employee/login"_s,
                                  u"/api/auth/staff/login"_s};
    return open.contains(r.path);
}

} // namespace

class tst_EmployeePages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(registerFonts()); }
    void cleanup()
    {
        theme().setAppearance(Appearance::light);
        theme().applyToApplication();
    }
    void noTokenlessRequestsAcrossSignOutAndSignIn();
    void signOutDuringACheckSaysNothingMore();
    void replyEndsWhileElsewhere_data();
    void replyEndsWhileElsewhere();
    void pagesFitPhoneWidths_data();
    void pagesFitPhoneWidths();
    void darkTextsReadWell();
    void themeSwitchMatchesDarkBuild_data();
    void themeSwitchMatchesDarkBuild();
    void labelsShowInFullAtPhoneWidths_data();
    void labelsShowInFullAtPhoneWidths();
    void wheelScrollsEveryPage();
};

void tst_EmployeePages::noTokenlessRequestsAcrossSignOutAndSignIn()
{
    EmployeeApp app;
    QVERIFY(app.start());
    // Every branch once, so that each keeps its page and what it watches.
    for (const QString &page : {u"/reports"_s, u"/attendance"_s, u"/payslips"_s, u"/reports/2025-06-06"_s, u"/me"_s})
        QVERIFY(app.open(page));
    app.settle();
    const int signedInLoads = app.h.server.count();
    QVERIFY(signedInLoads > 5);

    auto &session = app.container().notifier(sessionProvider);
    auto signedIn = [&] {
        const std::optional<SessionState> now = app.container().read(sessionProvider).optionalValue();
        return now && now->signedIn();
    };
    runDetached(&session, session.signOut());
    QTRY_VERIFY(!signedIn());
    app.settle();
    QTRY_COMPARE(app.router->location(), u"/sign-in"_s);
    app.settle();

    runDetached(&session, session.signInEmployee(u"VUV001"_s, u"secret-pass"_s));
    QTRY_VERIFY(signedIn());
    QTRY_COMPARE(app.router->location(), u"/today"_s);
    app.settle();

    QStringList tokenless;
    int authenticated = 0;
    for (const RecordedRequest &r : app.h.server.requests()) {
        if (isPublic(r))
            continue;
        if (r.header("authorization") == "Bearer " + kToken.toUtf8())
            ++authenticated;
        else
            tokenless << QString::fromLatin1(r.method) + u' ' + r.path;
    }
    QVERIFY2(tokenless.isEmpty(), qPrintable(tokenless.join(u", "_s)));
    // The new session loaded its pages again, and nothing stale signed it out.
    QVERIFY(authenticated > signedInLoads);
    QVERIFY(signedIn());
    QCOMPARE(app.router->location(), u"/today"_s);
}

// Signing out while a reply's lost answer is being checked ends the check at
// once: the sign-in page comes, and nothing about the reply is said there,
// then or when the server posts it later.
void tst_EmployeePages::signOutDuringACheckSaysNothingMore()
{
    EmployeeApp app({responseLimitProvider.overrideWithValue(kShortClientLimit)});
    const QByteArray comments = "/api/me/reports/2025-06-06/comments";
    app.h.server.onWrite("POST", comments, lateWrite([] {}));
    QVERIFY(app.start());
    QVERIFY(app.open(u"/reports/2025-06-06"_s));
    auto *view = qobject_cast<employee::ReportDetailView *>(app.router->currentPage());
    QVERIFY(view);
    QTRY_VERIFY(view->shownReport());
    view->replyBar()->edit()->setPlainText(u"Shelf numbers added"_s);
    QTest::mouseClick(view->replyBar()->sendButton(), Qt::LeftButton);
    QVERIFY(waitForLoss(app.h.server, "POST", comments));
    OverlayHost *host = OverlayHost::of(&app.window);
    QTRY_VERIFY(host->snackBar() && host->snackBar()->message() == writeCheckingText());
    const auto ledger = app.container().read(writeLedgerProvider);
    QVERIFY(ledger->anyRunning());

    auto &session = app.container().notifier(sessionProvider);
    runDetached(&session, session.signOut());
    QTRY_COMPARE(app.router->location(), u"/sign-in"_s);
    QVERIFY(!ledger->anyRunning());
    // What was said for the account that signed out goes with it.
    QVERIFY(!host->bar() || host->bar()->isLeaving());
    const int reads = app.h.server.requestCount("GET", u"/api/me/reports/2025-06-06"_s);
    for (int step = 0; step < 100; ++step) {
        app.h.clock.advance(1000);
        QVERIFY(waitForChecks());
        QVERIFY2(!host->bar() || host->bar()->isLeaving(), qPrintable(u"at %1 s"_s.arg(step + 1)));
    }
    QCOMPARE(app.h.server.requestCount("GET", u"/api/me/reports/2025-06-06"_s), reads);
    QCOMPARE(app.router->location(), u"/sign-in"_s);
}

void tst_EmployeePages::replyEndsWhileElsewhere_data()
{
    QTest::addColumn<int>("lateMs");   // after the client gave up, the server posts it
    QTest::addColumn<QString>("away"); // "Today": on to Today at 1280; "back": Back to the list at 360
    QTest::addColumn<QString>("told");
    QTest::addColumn<QString>("where"); // where the person is when it is told
    QTest::addColumn<bool>("lingers");  // the page left is not deleted yet when the outcome comes
    const QString sent = u"Reply sent · 6 Jun report"_s;
    const QString unconfirmed = u"Reply on 6 Jun report · "_s + writeUnconfirmedText();
    QTest::newRow("posted late") << kLateBy << u"Today"_s << sent << u"/today"_s << false;
    QTest::newRow("never seen") << 400000 << u"Today"_s << unconfirmed << u"/today"_s << false;
    // The report's own page was popped by Back: it is no longer where the
    // person is, whether or not it is deleted by the time the outcome comes.
    QTest::newRow("posted late, Back at 360") << kLateBy << u"back"_s << sent << u"/reports"_s << false;
    QTest::newRow("never seen, Back at 360") << 400000 << u"back"_s << unconfirmed << u"/reports"_s << false;
    QTest::newRow("posted late, Back at 360, page not deleted yet")
        << kLateBy << u"back"_s << sent << u"/reports"_s << true;
    QTest::newRow("never seen, Back at 360, page not deleted yet")
        << 400000 << u"back"_s << unconfirmed << u"/reports"_s << true;
    // The list was wide before, so it keeps a view of its selected day out of
    // sight; Back comes at once, long before the answer is given up on.
    QTest::newRow("posted late, Back at once at 360, the list once wide")
        << kLateBy << u"back at once"_s << sent << u"/reports"_s << false;
    QTest::newRow("never seen, Back at once at 360, the list once wide")
        << 400000 << u"back at once"_s << unconfirmed << u"/reports"_s << false;
}

// A reply answered late, and the person goes on at once: to Today, or back
// to the list from the report's own page on a narrow window. However its
// check ends, the window stays where the person went: a snack there says it,
// and its Open leads back to the report's thread.
void tst_EmployeePages::replyEndsWhileElsewhere()
{
    QFETCH(int, lateMs);
    QFETCH(QString, away);
    QFETCH(QString, told);
    QFETCH(QString, where);
    QFETCH(bool, lingers);
    EmployeeApp app({responseLimitProvider.overrideWithValue(kShortClientLimit)});
    // Holds a page's deletion back, as a program busy elsewhere may.
    struct Lingering : QObject
    {
        bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::DeferredDelete; }
    } lingering;
    const QByteArray comments = "/api/me/reports/2025-06-06/comments";
    const bool early = away == u"back at once";
    const bool back = away == u"back" || early;
    QVERIFY(app.start(back && !early ? 360 : 1280));
    if (early) {
        // Read wide first: the list's pane holds the day, then the window narrows.
        QVERIFY(app.open(u"/reports"_s));
        app.resize(360, 820);
        app.settle();
    }
    if (back) {
        // Opened from the list, as a narrow window does: Back pops it.
        QVERIFY(app.open(u"/reports"_s));
        app.router->push(u"/reports/2025-06-06"_s);
        app.settle();
        QCOMPARE(app.router->location(), u"/reports/2025-06-06"_s);
    } else {
        QVERIFY(app.open(u"/reports/2025-06-06"_s));
    }
    QPointer<employee::ReportDetailView> view = qobject_cast<employee::ReportDetailView *>(app.router->currentPage());
    QVERIFY(view);
    QTRY_VERIFY(view->shownReport());
    QJsonObject posted = view->shownReport()->toJson();
    QJsonArray thread = posted["comments"].toArray();
    thread << QJsonObject{{"id", 12},
                          {"authorName", "Asha Rao"},
                          {"authorKind", "employee"},
                          {"body", "Shelf numbers added"},
                          {"createdAt", "2025-06-09T04:35:00Z"}};
    posted["comments"] = thread;
    posted["commentCount"] = 2;
    app.h.server.onWrite("POST", comments,
                         lateWrite(
                             [&] {
                                 app.h.server.on("GET", "/api/me/reports/2025-06-06",
                                                 Reply::json(200, QJsonObject{{"report", posted}, {"canEdit", false}}));
                             },
                             lateMs));
    view->replyBar()->edit()->setPlainText(u"Shelf numbers added"_s);
    QTest::mouseClick(view->replyBar()->sendButton(), Qt::LeftButton);
    if (early) {
        QTRY_COMPARE(app.h.server.requestCount("POST", QString::fromLatin1(comments)), 1);
        QTest::mouseClick(view->pushedBar()->backButton(), Qt::LeftButton);
        QTRY_COMPARE(app.router->location(), where);
        app.settle();
    }
    QVERIFY(waitForLoss(app.h.server, "POST", comments));
    if (early) {
        // The check is said over the list, where the person is, until its outcome.
        OverlayHost *host = OverlayHost::of(&app.window);
        QTRY_VERIFY(host->snackBar() && host->snackBar()->message() == writeCheckingText());
    } else if (back) {
        QVERIFY(view->pushedBar());
        if (lingers)
            view->installEventFilter(&lingering);
        QTest::mouseClick(view->pushedBar()->backButton(), Qt::LeftButton);
        QTRY_COMPARE(app.router->location(), where);
    } else {
        QVERIFY(app.open(where));
    }

    OverlayHost *host = OverlayHost::of(&app.window);
    // The outcome's bar, queued behind the pending one while that leaves.
    const auto outcomeSaid = [&] {
        const QList<SnackBar *> bars = app.window.findChildren<SnackBar *>();
        return std::any_of(bars.begin(), bars.end(),
                           [](SnackBar *bar) { return bar->message() != writeCheckingText(); });
    };
    QVERIFY(checkUntil(app.h.clock, outcomeSaid));
    QTRY_VERIFY(host->snackBar() && host->snackBar()->message() != writeCheckingText());
    QCOMPARE(app.router->location(), where);
    SnackBar *snack = host->snackBar();
    QCOMPARE(snack->message(), told);
    // Told once.
    QCOMPARE(app.window.findChildren<SnackBar *>().size(), 1);
    QCOMPARE(snack->actionLabel(), u"Open"_s);
    snack->triggerAction();
    QTRY_COMPARE(app.router->location(), u"/reports/2025-06-06"_s);
    QCOMPARE(app.h.server.requestCount("POST", QString::fromLatin1(comments)), 1);
    // The page left was still there when the outcome came, as the case says.
    QCOMPARE(!view.isNull(), lingers || !back);
}

void tst_EmployeePages::pagesFitPhoneWidths_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("360") << 360;
    QTest::newRow("390") << 390;
}

void tst_EmployeePages::pagesFitPhoneWidths()
{
    QFETCH(int, width);
    EmployeeApp app;
    QVERIFY(app.start(width));
    // The Me page twice: it must also fit after leaving and coming back.
    QStringList pages = kEmployeePages;
    pages << u"/today"_s << u"/me"_s;
    for (const QString &location : pages) {
        QVERIFY2(app.open(location), qPrintable(location));
        QWidget *page = app.router->currentPage();
        QVERIFY(page);
        const QStringList past = edgeFaults(app.window, page);
        QVERIFY2(past.isEmpty(), qPrintable(location + u": "_s + past.join(u"; "_s)));
    }
}

void tst_EmployeePages::darkTextsReadWell()
{
    EmployeeApp app;
    // Tall enough that no page scrolls: every text is in the picture.
    QVERIFY(app.start(1280, 2400));
    // Today was built in the light theme: after the switch it keeps no light colour.
    theme().setAppearance(Appearance::dark);
    theme().applyToApplication();
    app.settle();
    for (const QString &location : kEmployeePages) {
        QVERIFY2(app.open(location), qPrintable(location));
        const QStringList faint = contrastFaults(app.window, app.router->currentPage(), app.window.grab().toImage());
        QVERIFY2(faint.isEmpty(), qPrintable(location + u": "_s + faint.join(u"; "_s)));
    }
}

void tst_EmployeePages::themeSwitchMatchesDarkBuild_data()
{
    QTest::addColumn<QString>("location");
    for (const QString &location : kEmployeePages)
        QTest::newRow(qPrintable(location)) << location;
}

// A page that was open while the theme switched to dark looks as the same
// page built in dark: nothing keeps a colour read in the light theme.
void tst_EmployeePages::themeSwitchMatchesDarkBuild()
{
    QFETCH(QString, location);
    // Every animation (the switch's 200 ms blend, entrances, rings, thumbs)
    // is moved to its end before a picture is taken.
    ManualAnimationDriver driver;
    // The garden's endless loops stand still, as they do when motion is reduced.
    SettableAccessibility a11y;
    a11y.setReducedMotionSetting(true);
    ScopedAccessibility useA11y{a11y};
    const auto shown = [&](bool switchToDark) {
        EmployeeApp app;
        auto &mode = app.container().notifier(themeModeProvider);
        if (!switchToDark)
            mode.set(ThemeMode::dark);
        // Tall enough that no page scrolls: all of it is in the picture.
        if (!app.start(1280, 2400) || !app.open(location))
            return QImage();
        if (switchToDark)
            mode.set(ThemeMode::dark);
        for (int i = 0; i < 4; ++i) {
            app.settle();
            driver.advance(1000);
        }
        QCoreApplication::processEvents();
        return app.router->currentPage()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage switched = shown(true);
    const QImage built = shown(false);
    QVERIFY(!switched.isNull() && !built.isNull());
    const double share = differingShare(switched, built, 24);
    if (share > 0) {
        const QString name = QString(location).replace(u'/', u'_');
        switched.save(pngDir() + u"/employee_switched_to_dark"_s + name + u".png"_s);
        built.save(pngDir() + u"/employee_built_dark"_s + name + u".png"_s);
    }
    QVERIFY2(share == 0, qPrintable(u"%1: %2 % of the pixels differ"_s.arg(location).arg(share * 100)));
}

void tst_EmployeePages::labelsShowInFullAtPhoneWidths_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("unmarked");
    QTest::newRow("360") << 360 << false;
    QTest::newRow("390") << 390 << false;
    // Today's attendance tile when HR has not marked the day yet.
    QTest::newRow("360 unmarked") << 360 << true;
}

void tst_EmployeePages::labelsShowInFullAtPhoneWidths()
{
    QFETCH(int, width);
    QFETCH(bool, unmarked);
    EmployeeApp app;
    if (unmarked)
        app.h.server.on("GET", "/api/me/attendance", Reply::json(500, QJsonObject{{"error", "Down"}}));
    QVERIFY(app.start(width));
    QStringList cut;
    for (const QString &location : unmarked ? QStringList{u"/today"_s} : kEmployeePages) {
        QVERIFY2(app.open(location), qPrintable(location));
        for (const QString &c : cutTexts(app.window, app.router->currentPage()))
            cut << location + u": "_s + c;
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u"\n"_s)));
}

// Wherever the pointer rests on a page, the wheel scrolls it: no card, list
// or row keeps the wheel from the page.
void tst_EmployeePages::wheelScrollsEveryPage()
{
    EmployeeApp app;
    QVERIFY(app.start(1280, 500));
    for (const QString &location : kEmployeePages) {
        QVERIFY2(app.open(location), qPrintable(location));
        QWidget *page = app.router->currentPage();
        QVERIFY(page);
        QScrollArea *scroller = nullptr;
        for (QScrollArea *area : page->findChildren<QScrollArea *>())
            if (area->isVisibleTo(&app.window) && area->verticalScrollBar()->maximum() > 0 &&
                (!scroller || area->height() > scroller->height()))
                scroller = area;
        if (!scroller)
            continue; // the page fits: nothing to scroll
        int tried = 0;
        const QStringList stuck = wheelLeftUnscrolled(&app.window, scroller, &tried);
        QVERIFY(tried > 0);
        QVERIFY2(stuck.isEmpty(), qPrintable(location + u": "_s + stuck.join(u", "_s)));
    }
}

QTEST_MAIN(tst_EmployeePages)
#include "tst_employee_pages.moc"
