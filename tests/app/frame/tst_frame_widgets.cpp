/*
 * Checks the texts and widgets around the pages one at a time, each built directly in the test
 * with no program start and no server. Rules that map a value to a text or a margin run from data
 * tables, while widgets are shown and then asked what they display. Count-ups are mostly recorded
 * as they run in ordinary time, with runOf collecting the numbers and runsBetween judging them.
 * Pages are brought to rest with finishMotion before their facts or picture are compared, since a
 * frame caught in motion would differ from run to run.
 */
#include "ManualAnimationDriver.h"
#include "PageFacts.h"
#include "Picture.h"

#include "Errors.h"
#include "data/api/ApiError.h"
#include "data/sqlite/Sqlite.h"
#include "features/placeholders/PlaceholderPage.h"
#include "features/shell/DeniedScreen.h"
#include "platform/accessibility/Accessibility.h"
#include "router/Splash.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"
#include "ui/VuvButton.h"
#include "ui/VuvLabel.h"
#include "widgets/CountUp.h"
#include "widgets/ErrorText.h"
#include "widgets/PageFrame.h"

#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace vuv;
using namespace vuv::test;

// Lets an exception_ptr be a data column, so one test body covers every kind of thrown value.
Q_DECLARE_METATYPE(std::exception_ptr)

namespace {

// A fixed-size content block that reports a height for each width.
class Tall : public QWidget
{
public:
    // Wider than the 640 used below, so the frame has to limit the content and cannot simply
    // follow its hint.
    QSize sizeHint() const override { return {900, 50}; }
    bool hasHeightForWidth() const override { return true; }
    // The height depends on the width, as with wrapped text: 640 gives 156 and 500 gives 200. The
    // lower bound of 1 avoids a division by zero for an empty width.
    int heightForWidth(int w) const override { return 100000 / std::max(1, w); }
};

} // namespace

class tst_FrameWidgets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerFonts();
        // The program's own palette, as the app sets it: the pages' ground.
        theme().applyToApplication();
    }

    void errorTexts_data();
    void errorTexts();
    void pageMargin_data();
    void pageMargin();
    void pageFrameCentresAtItsWidth();
    void countUpRuns();
    void countUpRetargetsFromShownNumber();
    void countUpReducedMotion();
    void deniedTexts();
    void deniedButtons();
    void splash();
    void placeholderShowsArgs();
};

void tst_FrameWidgets::errorTexts_data()
{
    QTest::addColumn<std::exception_ptr>("error");
    QTest::addColumn<QString>("text");
    // The fallback for errors whose words are not meant for the user. API, network and format
    // errors are shown with their own message.
    const QString generic = QStringLiteral("Something went wrong. Please try again.");
    QTest::newRow("api") << std::make_exception_ptr(ApiError(401, QStringLiteral("Wrong password. 2 attempts left.")))
                         << "Wrong password. 2 attempts left.";
    QTest::newRow("network") << std::make_exception_ptr(
                                    NetworkError(QStringLiteral("Can't reach the server. Check your connection.")))
                             << "Can't reach the server. Check your connection.";
    QTest::newRow("format") << std::make_exception_ptr(FormatError(QStringLiteral("Enter the server address.")))
                            << "Enter the server address.";
    // Internal failures never show their own words.
    QTest::newRow("state") << std::make_exception_ptr(StateError(QStringLiteral("Not connected to a server")))
                           << generic;
    QTest::newRow("json type") << std::make_exception_ptr(JsonTypeError(QStringLiteral("token: missing"))) << generic;
    QTest::newRow("sqlite") << std::make_exception_ptr(SqliteError(QStringLiteral("disk I/O error"), 10)) << generic;
    QTest::newRow("std") << std::make_exception_ptr(std::runtime_error("boom")) << generic;
    // An int does not derive from std::exception, so handling only that base class would not cover
    // this row.
    QTest::newRow("int") << std::make_exception_ptr(42) << generic;
    // Rethrowing a null exception_ptr is undefined behaviour, so code that rethrows to find the
    // type must check for null first.
    QTest::newRow("none") << std::exception_ptr() << generic;
}

void tst_FrameWidgets::errorTexts()
{
    QFETCH(std::exception_ptr, error);
    QFETCH(QString, text);
    QCOMPARE(errorText(error), text);
}

void tst_FrameWidgets::pageMargin_data()
{
    // The rows sit on both sides of each step: 16 below 600, 24 from 600 to 1279, and 32 from
    // 1280.
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("margin");
    QTest::newRow("phone") << 599 << 16;
    QTest::newRow("600") << 600 << 24;
    QTest::newRow("1279") << 1279 << 24;
    QTest::newRow("1280") << 1280 << 32;
}

void tst_FrameWidgets::pageMargin()
{
    QFETCH(int, width);
    QFETCH(int, margin);
    QCOMPARE(PageFrame::margin(width), margin);
    QWidget window;
    window.resize(width, 400);
    // The child is never resized and stays far narrower than 600. Getting 24 or 32 for it shows
    // that the margin follows the window's width and not the page's own.
    auto *page = new QWidget(&window);
    QCOMPARE(PageFrame::margin(page), margin);
}

void tst_FrameWidgets::pageFrameCentresAtItsWidth()
{
    QWidget host;
    auto *content = new Tall;
    auto *frame = new PageFrame(content, 640, &host);
    frame->setGeometry(0, 0, 1000, 900);
    host.resize(1000, 900);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    // (1000 - 640) / 2 leaves 180 on each side. The content gets its own height for 640, which is
    // 156, and sits at the top instead of filling all 900.
    QCOMPARE(content->geometry(), QRect(180, 0, 640, 100000 / 640));
    QCOMPARE(frame->heightForWidth(1000), 100000 / 640);
    // Narrower than the cap: the content takes the whole width.
    frame->setGeometry(0, 0, 500, 900);
    QCOMPARE(content->geometry(), QRect(0, 0, 500, 200));
}

namespace {
// Every number a count-up shows while it runs, until it settles.
QList<qint64> runOf(CountUp *count, const std::function<void()> &start)
{
    // Both connections are made before start is called, because the first change, or even the
    // settling, may happen inside that call.
    QList<qint64> seen;
    const auto sampling = QObject::connect(count, &CountUp::shownNumberChanged, count,
                                           [&seen, count] { seen.append(count->shownNumber()); });
    QSignalSpy done(count, &CountUp::settled);
    start();
    // wait sees only a signal that is still to come, so one that has already arrived is checked
    // for first. A timeout only warns; the caller's check of the returned numbers decides.
    if (done.isEmpty() && !done.wait(3000))
        qWarning("the count did not settle");
    // The lambda refers to the local list, which is gone after the return, while the widget may go
    // on emitting.
    QObject::disconnect(sampling);
    return seen;
}

// Accepts a run that stays within both ends, never turns back, shows at least one number strictly
// between them and stops exactly on the target. From 100 to 50, the run 80, 60, 50 passes and 80,
// 90, 50 fails; repeated numbers are allowed and an empty list fails.
bool runsBetween(const QList<qint64> &seen, qint64 from, qint64 to)
{
    bool intermediate = false;
    for (int i = 0; i < seen.size(); ++i) {
        if (seen[i] < std::min(from, to) || seen[i] > std::max(from, to))
            return false;
        if (i > 0 && (to > from ? seen[i] < seen[i - 1] : seen[i] > seen[i - 1]))
            return false;
        intermediate |= seen[i] != from && seen[i] != to;
    }
    return intermediate && !seen.isEmpty() && seen.last() == to;
}
} // namespace

void tst_FrameWidgets::countUpRuns()
{
    QWidget host;
    auto *count = new CountUp(
        1000, vuvText(28), [](qint64 n) { return QString::number(n) + QStringLiteral(" h"); }, &host);
    // Not shown yet: nothing has counted.
    QCOMPARE(count->text(), QStringLiteral("0 h"));
    // Showing the parent shows the count as well, and that is what sets it going.
    const QList<qint64> up = runOf(count, [&] { host.show(); });
    QVERIFY2(runsBetween(up, 0, 1000), qPrintable(QString::number(up.size())));
    QCOMPARE(count->text(), QStringLiteral("1000 h"));

    // A negative value counts down from zero; a zero shows zero throughout.
    auto *negative = new CountUp(-40, vuvText(28), {}, &host);
    // A child added to a parent that is already visible stays hidden until it is shown itself, so
    // the run begins inside runOf. Without a formatter the plain number appears.
    QVERIFY(runsBetween(runOf(negative, [&] { negative->show(); }), 0, -40));
    QCOMPARE(negative->text(), QStringLiteral("-40"));
    ManualAnimationDriver driver;
    CountUp zero(0, vuvText(28));
    zero.show();
    QCOMPARE(zero.text(), QStringLiteral("0"));
    // Four steps of a third go past the end of the animation, so the text is checked during the
    // run as well as after it.
    for (int step = 0; step < 4; ++step) {
        driver.advance(CountUp::durationMs / 3);
        QCOMPARE(zero.text(), QStringLiteral("0"));
    }
}

void tst_FrameWidgets::countUpRetargetsFromShownNumber()
{
    CountUp count(100, vuvText(20));
    // This run has to settle first, so that 100 is the number on screen when the new value
    // arrives.
    QVERIFY(runsBetween(runOf(&count, [&] { count.show(); }), 0, 100));
    // A new value runs from the number on screen, not from zero.
    QVERIFY(runsBetween(runOf(&count, [&] { count.setValue(50); }), 100, 50));
    QCOMPARE(count.text(), QStringLiteral("50"));
}

void tst_FrameWidgets::countUpReducedMotion()
{
    SettableAccessibility a11y;
    // Set before the widget exists, so that it never starts an ordinary count. The final number is
    // then expected without waiting for settled.
    a11y.setSystemReducedMotion(true);
    ScopedAccessibility use(a11y);
    CountUp count(321, vuvText(20));
    count.show();
    QVERIFY(QTest::qWaitForWindowExposed(&count));
    QCOMPARE(count.text(), QStringLiteral("321"));
}

void tst_FrameWidgets::deniedTexts()
{
    const QString own = QStringLiteral("Your account shows only your own reports, attendance and payslips.");
    // Without a section only the general sentence remains; with one, a sentence naming the link
    // comes before it.
    QCOMPARE(DeniedScreen::explanation(std::nullopt), own);
    QCOMPARE(DeniedScreen::explanation(QStringLiteral("DPR Reports")),
             QStringLiteral("You opened a link to DPR Reports. ") + own);

    // A section from a hand-made link is text, never markup.
    const QString markup = QStringLiteral("<b>Payroll</b><img src=x>");
    DeniedScreen screen(markup);
    screen.resize(400, 700);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QCOMPARE(screen.shownExplanation(), QStringLiteral("You opened a link to ") + markup + QStringLiteral(". ") + own);
    // Left to itself, a QLabel guesses whether its text is rich text, so each label must have the
    // plain format set explicitly.
    for (QLabel *label : screen.findChildren<QLabel *>())
        QCOMPARE(label->textFormat(), Qt::PlainText);
    bool drawnAsTyped = false;
    for (VuvLabel *label : screen.findChildren<VuvLabel *>())
        drawnAsTyped |= label->text().contains(markup);
    QVERIFY(drawnAsTyped);

    finishMotion();
    VUV_EXPECT_PAGE_FACTS(screen);
    VUV_EXPECT_PICTURE(QStringLiteral("denied"), screen);

    RouteMatch match;
    match.query.insert(QStringLiteral("section"), QStringLiteral("Users"));
    // New route arguments replace the section on the existing page, so a second link needs no new
    // screen.
    screen.setRouteArgs(match);
    QCOMPARE(screen.shownExplanation(), QStringLiteral("You opened a link to Users. ") + own);
}

void tst_FrameWidgets::deniedButtons()
{
    QStringList went;
    DeniedScreen screen(std::nullopt);
    // Only the go callback is set, and it records the location instead of navigating.
    screen.setNavigation({.go = [&](const QString &location) { went.append(location); }});
    screen.resize(400, 700);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    // Every button is clicked in the order of the child list, so the comparison also fixes their
    // order and rules out a further button that navigates.
    for (VuvButton *button : screen.findChildren<VuvButton *>())
        QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(went, (QStringList{QStringLiteral("/today"), QStringLiteral("/payslips")}));
}

void tst_FrameWidgets::splash()
{
    Splash splash;
    splash.resize(480, 640);
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    QVERIFY(!splash.showsFailure());
    finishMotion();
    VUV_EXPECT_PAGE_FACTS(splash);
    VUV_EXPECT_PICTURE(QStringLiteral("splash"), splash);
    int retries = 0;
    // The text and the retry callback are given together; the count shows that one click calls it
    // exactly once.
    splash.setFailure(QStringLiteral("The system keyring is not available."), [&] { ++retries; });
    QVERIFY(splash.showsFailure());
    QTest::mouseClick(splash.retryButton(), Qt::LeftButton);
    QCOMPARE(retries, 1);
    finishMotion();
    VUV_EXPECT_PAGE_FACTS(splash);
    // An empty text takes the failure away again, so the same splash can return to its waiting
    // state.
    splash.setFailure({}, {});
    QVERIFY(!splash.showsFailure());
}

void tst_FrameWidgets::placeholderShowsArgs()
{
    PlaceholderPage page(QStringLiteral("Report"), QStringLiteral("2025-01-31"));
    QCOMPARE(page.title(), QStringLiteral("Report"));
    QCOMPARE(page.detail(), QStringLiteral("2025-01-31"));
    RouteMatch match;
    // The date from the route takes the place of the detail given to the constructor.
    match.params.insert(QStringLiteral("date"), QStringLiteral("2025-02-01"));
    page.setRouteArgs(match);
    QCOMPARE(page.detail(), QStringLiteral("2025-02-01"));
}

QTEST_MAIN(tst_FrameWidgets)
#include "tst_frame_widgets.moc"
