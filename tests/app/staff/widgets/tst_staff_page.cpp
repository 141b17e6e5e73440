/*
 * Exercises the frame the staff pages share: header sizes, back button, search, the notification
 * bell with its sheet, and the refresh when a page is shown again. Some tests put a bare widget in
 * a plain window; the others open a StaffFrame, whose route builder leaves the page it made in
 * g_page. The bell tests answer from a local TestServer and judge the result by the requests it
 * recorded as well as by what shows. Results that arrive through the event loop are polled for,
 * and where nothing should happen a short wait comes before the check. Reduced motion is set once
 * for the whole run.
 */
#include "../StaffFixture.h"

#include "ManualAnimationDriver.h"
#include "PageFacts.h"
#include "Picture.h"
#include "Settle.h"

#include "features/staff/providers/StaffIntents.h"
#include "features/staff/widgets/HrBell.h"
#include "features/staff/widgets/HrPage.h"
#include "features/staff/widgets/HrSearchField.h"
#include "features/staff/widgets/RefreshOnShow.h"
#include "features/staff/widgets/TableSkeleton.h"
#include "features/staff/widgets/Toast.h"
#include "features/staff/widgets/UnsavedBar.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/router/RouteTypes.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"
#include "theme/Typography.h"
#include "ui/OverlayHost.h"
#include "ui/VuvButton.h"
#include "ui/VuvIconButton.h"
#include "ui/VuvSheet.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>

using namespace vuv;
using namespace vuv::staff;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

// A branch page as the consoles will build it: an HrPage that reloads when
// shown again.
class CountingPage : public HrPage, public RoutePage
{
public:
    // The callback counts instead of reloading, so a test can read how many refreshes were asked
    // for.
    explicit CountingPage(HrPage::Options options) : HrPage(std::move(options), new PageSkeleton(4, 5))
    {
        m_refresh = new RefreshOnShow(this, [this] { ++shows; });
    }
    // The router's call is passed on to the helper, so a return to the page ends in the same
    // callback as a first showing of a page built hidden.
    void shownAgain() override { m_refresh->shownAgain(); }
    int shows = 0;

private:
    RefreshOnShow *m_refresh;
};

// The page built last, not owned here. It is valid only while the frame that built it lives, so
// read it once the current test's route has been built.
CountingPage *g_page = nullptr;

PageBuilder countingPage(const QString &title, bool search = true)
{
    // Title and search flag are captured by value, because the router runs the builder after this
    // function has returned.
    return [title, search](const RouteMatch &) -> QWidget * {
        g_page = new CountingPage({.title = title, .subtitle = u"March 2025 · draft"_s, .showSearch = search});
        return g_page;
    };
}

QJsonObject note(qint64 id, bool read, const QString &link = {}, const QString &body = {})
{
    QJsonObject o{{"id", id},
                  {"kind", "report"},
                  {"title", u"Report #%1 needs review"_s.arg(id)},
                  {"createdAt", "2025-03-03T10:00:00Z"},
                  {"read", read}};
    // An empty link or body is left out of the object altogether, so the feed carries an absent
    // field and not an empty string.
    if (!link.isEmpty())
        o.insert("link", link);
    if (!body.isEmpty())
        o.insert("body", body);
    return o;
}

// The unread total is counted from the notes themselves, so badge and list cannot disagree: three
// notes of which one is read give 2.
Reply feed(const QJsonArray &notes)
{
    qint64 unread = 0;
    for (const QJsonValue &n : notes)
        unread += n.toObject().value("read").toBool() ? 0 : 1;
    return Reply::json(200, QJsonObject{{"unread", unread}, {"notifications", notes}});
}

// A server nobody answers on: the session is signed in, reads just fail.
QUrl offline()
{
    return QUrl(u"http://127.0.0.1:%1"_s.arg(TestServer::unusedPort()));
}

// A sheet that lets the mouse through does not count as open, so waiting for null does not depend
// on when the widget is deleted. Returns null when no sheet is open.
VuvSheet *openSheet(QWidget *window)
{
    for (VuvSheet *s : window->findChildren<VuvSheet *>()) {
        if (!s->testAttribute(Qt::WA_TransparentForMouseEvents))
            return s;
    }
    return nullptr;
}

// The path must match exactly, so a POST to the "read" path is not mixed up with the feed's own
// path; the query is kept apart and plays no part.
int countOf(const TestServer &server, const QByteArray &method, const QString &path)
{
    int n = 0;
    for (const RecordedRequest &r : server.requests())
        n += r.method == method && r.path == path ? 1 : 0;
    return n;
}

} // namespace

class tst_StaffPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void headerMetrics_data();
    void headerMetrics();
    void headerGrowsWithTheText_data();
    void headerGrowsWithTheText();
    void phoneBack_data();
    void phoneBack();
    void search_data();
    void search();
    void ctrlKFromAnywhere_data();
    void ctrlKFromAnywhere();
    void bellTooltipAndBadge_data();
    void bellTooltipAndBadge();
    void closingMarksShownUnreadRead();
    void openingReadsTheFeedAgain();
    void failedFeedMarksNothing();
    void rowLinks_data();
    void rowLinks();
    void refreshOnShowAcrossBranches();
    void refreshOnShowForAPageBuiltHidden();
    void renders_data();
    void renders();

private:
    SettableAccessibility m_a11y;
    // Held by pointer so that it can be installed after m_a11y is set up and taken down in
    // cleanupTestCase, while m_a11y still exists.
    std::unique_ptr<ScopedAccessibility> m_useA11y;
};

void tst_StaffPage::initTestCase()
{
    // The fonts are registered before the theme is applied, since applying it installs the
    // application font.
    registerFonts();
    steadyCaret();
    // The application style, palette and font the program installs.
    theme().applyToApplication();
    m_a11y.setReducedMotionSetting(true);
    m_useA11y = std::make_unique<ScopedAccessibility>(m_a11y);
}

void tst_StaffPage::cleanupTestCase()
{
    // A failed check in renders() returns before its own reset of the theme, so the reset is
    // repeated here.
    theme().setAppearance(Appearance::light);
    m_useA11y.reset();
    // The last rows close their window with a sheet open: whoever awaited the
    // sheet resumes on a queued call, which must run before the program ends.
    QCoreApplication::sendPostedEvents();
}

void tst_StaffPage::headerMetrics_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("asksSearch");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("padding");
    QTest::addColumn<qreal>("title");
    QTest::addColumn<bool>("search");
    // The rows sit on both sides of each limit: 599 and 600 switch the phone header, 1099 and 1100
    // switch the search box. The last row shows that width alone does not bring the box.
    QTest::newRow("599") << 599 << true << 64 << 8 << 20.0 << false;
    QTest::newRow("600") << 600 << true << 72 << 28 << 22.0 << false;
    QTest::newRow("1099") << 1099 << true << 72 << 28 << 22.0 << false;
    QTest::newRow("1100") << 1100 << true << 72 << 28 << 22.0 << true;
    QTest::newRow("1100, page without search") << 1100 << false << 72 << 28 << 22.0 << false;
}

void tst_StaffPage::headerMetrics()
{
    QFETCH(int, width);
    QFETCH(bool, asksSearch);
    QFETCH(int, height);
    QFETCH(int, padding);
    QFETCH(qreal, title);
    QFETCH(bool, search);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    // Without margins the page is exactly as wide as the window, which the rows at the limits
    // depend on.
    layout->setContentsMargins(0, 0, 0, 0);
    auto *page = new HrPage({.title = u"Payroll"_s, .subtitle = QString(), .showSearch = asksSearch});
    layout->addWidget(page);
    window.resize(width, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(isPhone(page), width < 600);
    QCOMPARE(page->headerHeight(), height);
    QCOMPARE(page->headerPadding(), padding);
    QCOMPARE(page->titleSize(), title);
    QCOMPARE(page->showsSearch(), search);
    QVERIFY(page->bell()->isVisible());
    // No back action and no router: no back button at any width.
    QVERIFY(!page->showsBack());
}

void tst_StaffPage::headerGrowsWithTheText_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<QString>("subtitleText");
    // Two widths at three scales give six rows, and the long subtitle adds three more.
    for (const int width : {360, 1280})
        for (const qreal scale : {1.0, 1.25, 1.5})
            QTest::addRow("%d at %.2f", width, scale) << width << scale << u"December 2025 · 14 employees"_s;
    // The register's subtitle beside a back button on a phone: two lines,
    // not cut.
    for (const qreal scale : {1.0, 1.25, 1.5})
        QTest::addRow("long subtitle, 360 at %.2f", scale)
            << 360 << scale << u"December 2025 · 31 days · 26 working days"_s;
}

// The header band is as high as its title over its subtitle needs: at a
// larger desktop text, changed while the page shows, each keeps its full
// line inside the band, one under the other, with air around them; at the
// normal text the band is the designed 64 (phone) or 72.
void tst_StaffPage::headerGrowsWithTheText()
{
    QFETCH(int, width);
    QFETCH(qreal, scale);
    QFETCH(QString, subtitleText);
    // Tells the two subtitles apart by length: the short one has 28 characters, the long one 41.
    const bool longSubtitle = subtitleText.size() > 30;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    // The long subtitle gets a back action, so that the button takes its share of the phone's
    // width; the short one gets an empty function and no button.
    auto *page = new HrPage({.title = u"Payroll"_s,
                             .subtitle = subtitleText,
                             .onBack = longSubtitle ? std::function<void()>([] {}) : std::function<void()>(),
                             .showSearch = true});
    layout->addWidget(page);
    window.resize(width, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The desktop's text size as the program takes a change of it in: the
    // application's font again, then the theme's news.
    const auto follow = [](qreal to) {
        setTextScale(to);
        theme().applyToApplication();
        emit theme().changed();
    };
    // The text scale is global. The guard puts it back even when a check below returns early, so a
    // scale of 1.5 cannot reach the next row or test.
    const auto normalText = qScopeGuard([&follow] { follow(1.0); });
    follow(scale);
    // Lets the queued work that follows the theme's signal run before anything is measured.
    deliverQueued();
    // The labels and the bell sit under different parents, so their places are compared in the
    // page's coordinates.
    const auto inPage = [page](const QWidget *w) { return QRect(w->mapTo(page, QPoint(0, 0)), w->size()); };
    const QRect title = inPage(page->titleLabel());
    const QRect subtitle = inPage(page->subtitleLabel());
    const QRect band = inPage(page->titleLabel()->parentWidget()).united(inPage(page->bell()));
    // Rounded up to whole pixels: a line height of 27.5 needs a label of 28.
    const auto line = [](const VuvLabel *label) { return int(std::ceil(label->textStyle().lineHeight())); };
    QVERIFY2(title.height() >= line(page->titleLabel()),
             qPrintable(u"title %1 px high for a line of %2"_s.arg(title.height()).arg(line(page->titleLabel()))));
    QVERIFY2(
        subtitle.height() >= line(page->subtitleLabel()),
        qPrintable(u"subtitle %1 px high for a line of %2"_s.arg(subtitle.height()).arg(line(page->subtitleLabel()))));
    // QRect's bottom() is the last row inside the rectangle, so this lets the two labels touch but
    // not overlap: a title ending on row 30 allows a subtitle from row 31.
    QVERIFY(title.bottom() < subtitle.top());
    // With a little air over and under them, so the band does not touch
    // the title's accents or the subtitle's descenders.
    const int header = page->headerHeight();
    // The same 7 px on either side: in a band of 72 the title starts at row 7 or later and the
    // subtitle ends at row 64 or earlier, which leaves rows 65 to 71 free.
    QVERIFY2(
        title.top() >= 7 && subtitle.bottom() < header - 7,
        qPrintable(
            u"title from %1, subtitle to %2, in a band of %3"_s.arg(title.top()).arg(subtitle.bottom()).arg(header)));
    QVERIFY(band.bottom() < header);
    // Only the normal text with the short subtitle has a fixed height; in the other rows the band
    // follows its contents.
    if (scale == 1.0 && !longSubtitle)
        QCOMPARE(header, width < 600 ? 64 : 72);
    // Every word of the subtitle shows.
    QCOMPARE(page->subtitleLabel()->shownLines().join(u' '), subtitleText);
    // The search's hint reads whole in its box, the box whole in the band.
    QCOMPARE(page->showsSearch(), width >= HrPage::searchMinWidth);
    if (page->showsSearch()) {
        const QLineEdit *edit = page->searchField()->edit();
        // Measured in the font the field really uses, so the hint's width grows with the text
        // scale.
        const qreal hint = QFontMetricsF(edit->font()).horizontalAdvance(edit->placeholderText());
        const int room = edit->contentsRect().width() - 4; // a line edit keeps 2 px each side of its text
        QVERIFY2(hint <= room, qPrintable(u"hint %1 px in %2"_s.arg(hint).arg(room)));
        QVERIFY(QFontMetricsF(edit->font()).height() <= edit->contentsRect().height());
        const QRect search = inPage(page->searchField());
        QVERIFY(search.right() < page->width() && search.top() >= 0 && search.bottom() < header);
    }
}

void tst_StaffPage::phoneBack_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("back");
    // Payroll appears at 599 and at 600 because the width decides as well as the path.
    QTest::newRow("payroll on a phone") << u"/hr/payroll"_s << 599 << true;
    QTest::newRow("payroll at 600") << u"/hr/payroll"_s << 600 << false;
    QTest::newRow("users on a phone") << u"/hr/users"_s << 599 << true;
    QTest::newRow("account under more") << u"/hr/more/account"_s << 599 << false;
    QTest::newRow("employees") << u"/hr/employees"_s << 599 << false;
    QTest::newRow("dashboard") << u"/hr"_s << 599 << false;
}

void tst_StaffPage::phoneBack()
{
    QFETCH(QString, path);
    QFETCH(int, width);
    QFETCH(bool, back);
    // The rule knows the path but not the width. For payroll at 600 it would still say yes while
    // the page shows no button, so it is compared at phone widths only.
    if (width < 600)
        QCOMPARE(HrPage::phoneBackFor(path), back);
    if (path == u"/hr/more/account"_s || path == u"/hr"_s)
        return; // pages of other owners; the rule above is all the frame decides
    StaffFrame f(offline(), path, countingPage(u"Page"_s));
    QVERIFY(f.open(path, width));
    QTRY_COMPARE(f.router->location(), path);
    QVERIFY(g_page);
    QCOMPARE(g_page->showsBack(), back);
    if (back) {
        // The button leads to the "more" page, although this test never went there before.
        QTest::mouseClick(g_page->backButton(), Qt::LeftButton);
        QTRY_COMPARE(f.router->location(), u"/hr/more"_s);
    }
}

void tst_StaffPage::search_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("intent");
    QTest::newRow("trimmed") << u"  sales  "_s << u"sales"_s;
    // Spaces alone still count as a search: the intent is set and holds an empty string, which
    // differs from no intent at all.
    QTest::newRow("spaces only") << u"   "_s << QString();
}

void tst_StaffPage::search()
{
    QFETCH(QString, typed);
    QFETCH(QString, intent);
    StaffFrame f(offline(), u"/hr/payroll"_s, countingPage(u"Payroll"_s));
    QVERIFY(f.open(u"/hr/payroll"_s, 1280));
    QTRY_COMPARE(f.router->location(), u"/hr/payroll"_s);
    QVERIFY(g_page->showsSearch());
    QLineEdit *edit = g_page->searchField()->edit();
    edit->setFocus();
    QTest::keyClicks(edit, typed);
    QTest::keyClick(edit, Qt::Key_Return);
    // Read right after the key press, without polling: the intent must already be there when the
    // employees page comes up to use it.
    QCOMPARE(f.container->read(directorySearchIntent), std::optional<QString>(intent));
    QTRY_COMPARE(f.router->location(), u"/hr/employees"_s);
    // The page left behind is still alive, and its box has been emptied for the next visit.
    QCOMPARE(edit->text(), QString());
}

void tst_StaffPage::ctrlKFromAnywhere_data()
{
    QTest::addColumn<QString>("from");
    QTest::newRow("another text field") << u"field"_s;
    QTest::newRow("a button of the page") << u"button"_s;
    QTest::newRow("the page itself") << u"page"_s;
}

// The key cap's promise: Ctrl+K puts the focus in the search box from
// anywhere in the window, another field keeps its text, and what is typed
// next lands in the box.
void tst_StaffPage::ctrlKFromAnywhere()
{
    QFETCH(QString, from);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *elsewhere = new QLineEdit;
    auto *button = new QPushButton(u"Other"_s);
    auto *page = new HrPage({.title = u"Payroll"_s, .subtitle = QString(), .showSearch = true});
    layout->addWidget(elsewhere);
    layout->addWidget(button);
    layout->addWidget(page);
    window.resize(1280, 700);
    window.show();
    // Focus and key handling need an active window, so the test asks for activation and waits for
    // it.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QLineEdit *edit = page->searchField()->edit();
    elsewhere->setText(u"keep"_s);
    // With the cursor at the start the whole text lies behind it. Where a line edit binds Ctrl+K
    // to deleting up to the end of the line, a key press handled by this field would wipe out
    // "keep".
    elsewhere->setCursorPosition(0);
    // The casts give the branches one common type, which the conditional operator needs.
    QWidget *start = from == u"field"_s    ? static_cast<QWidget *>(elsewhere)
                     : from == u"button"_s ? static_cast<QWidget *>(button)
                                           : static_cast<QWidget *>(page);
    start->setFocus(Qt::TabFocusReason);
    QVERIFY(start->hasFocus());
    QTest::keyClick(start, Qt::Key_K, Qt::ControlModifier);
    QVERIFY(edit->hasFocus());
    QCOMPARE(elsewhere->text(), u"keep"_s);
    // Typed into whichever widget holds the focus and not into the box directly, which shows where
    // a user's next keys would land.
    QTest::keyClicks(QApplication::focusWidget(), u"asha"_s);
    QCOMPARE(edit->text(), u"asha"_s);
    edit->clear();
    // Inside the box it keeps the focus in the field and deletes nothing.
    edit->setFocus();
    QTest::keyClicks(edit, u"ravi"_s);
    // Cursor at the start again, so that a deletion up to the end of the line would take all of
    // "ravi".
    edit->setCursorPosition(0);
    QTest::keyClick(edit, Qt::Key_K, Qt::ControlModifier);
    QVERIFY(edit->hasFocus());
    QCOMPARE(edit->text(), u"ravi"_s);
}

void tst_StaffPage::bellTooltipAndBadge_data()
{
    QTest::addColumn<qint64>("unread");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<bool>("badge");
    QTest::newRow("none") << qint64(0) << u"Notifications"_s << false;
    // One has its own singular wording; 0 gives the plain title and no badge.
    QTest::newRow("one") << qint64(1) << u"1 unread notification"_s << true;
    QTest::newRow("many") << qint64(12) << u"12 unread notifications"_s << true;
}

void tst_StaffPage::bellTooltipAndBadge()
{
    QFETCH(qint64, unread);
    QFETCH(QString, tooltip);
    QFETCH(bool, badge);
    QCOMPARE(HrBell::tooltipFor(unread), tooltip);
    // The feed is replaced by a fixed value, so no server is needed. The container is declared
    // before the bell and therefore outlives it.
    ProviderContainer c({staffUnreadProvider.overrideWithValue(NotificationFeed{unread, {}})});
    HrBell bell;
    bell.setContainer(&c);
    QTRY_COMPARE(bell.toolTip(), tooltip);
    QCOMPARE(bell.showsBadge(), badge);
}

void tst_StaffPage::closingMarksShownUnreadRead()
{
    // Declared before the frame, so the server is still there while the frame is torn down.
    TestServer server;
    server.on("GET", "/api/me/notifications",
              feed({note(5, false, u"report-id:5"_s, u"Asha filed late"_s), note(6, true), note(7, false)}));
    server.on("POST", "/api/me/notifications/read", Reply::json(200, QJsonObject{{"ok", true}}));
    StaffFrame f(server.url(), u"/hr/payroll"_s, countingPage(u"Payroll"_s));
    QVERIFY(f.open(u"/hr/payroll"_s, 1280));
    QTRY_VERIFY(g_page && g_page->bell()->showsBadge());
    // Notes 5 and 7 are unread and note 6 is read, which makes 2.
    QCOMPARE(g_page->bell()->unread(), 2);
    const QUrlQuery asked = server.requests().constLast().query;
    QCOMPARE(asked.queryItemValue(u"limit"_s), u"20"_s);

    QTest::mouseClick(g_page->bell(), Qt::LeftButton);
    QTRY_VERIFY(openSheet(&f.window));
    auto *content = qobject_cast<BellSheetContent *>(openSheet(&f.window)->content());
    QVERIFY(content);
    QTRY_COMPARE(content->showing(), BellSheetContent::Showing::list);
    QCOMPARE(content->rows().size(), 3);
    // The opening read the feed again.
    QTRY_COMPARE(countOf(server, "GET", u"/api/me/notifications"_s), 2);
    // Taken once the opening's own read has been recorded, so that the one request more expected
    // below can only come from the close.
    const int gets = countOf(server, "GET", u"/api/me/notifications"_s);
    QTest::mouseClick(openSheet(&f.window)->closeButton(), Qt::LeftButton);
    QTRY_COMPARE(countOf(server, "POST", u"/api/me/notifications/read"_s), 1);
    for (const RecordedRequest &r : server.requests()) {
        // Only the unread notes that were shown are sent: 6 was read already and is left out.
        if (r.method == "POST")
            QCOMPARE(r.json().toObject(), (QJsonObject{{"ids", QJsonArray{5, 7}}}));
    }
    // The feed is fetched again after the close, so the badge follows.
    QTRY_COMPARE(countOf(server, "GET", u"/api/me/notifications"_s), gets + 1);
    // Closing the sheet does not follow any link, although note 5 carries one.
    QCOMPARE(f.router->location(), u"/hr/payroll"_s);
}

// A report resubmitted after sign-in shows on the first opening of the bell,
// not only after the sheet was closed once; the held list shows meanwhile.
void tst_StaffPage::openingReadsTheFeedAgain()
{
    TestServer server;
    server.on("GET", "/api/me/notifications", feed({note(5, false, u"report-id:5"_s, u"Asha filed late"_s)}));
    StaffFrame f(server.url(), u"/hr/payroll"_s, countingPage(u"Payroll"_s));
    QVERIFY(f.open(u"/hr/payroll"_s, 1280));
    // The page may not be built yet when polling starts; the 0 then keeps the poll going instead
    // of reaching through a null pointer.
    QTRY_COMPARE(g_page ? g_page->bell()->unread() : 0, 1);

    Reply later = feed({note(8, false, u"report-id:8"_s, u"Ravi resubmitted his report"_s),
                        note(5, false, u"report-id:5"_s, u"Asha filed late"_s)});
    // The new answer is in place before the click and comes 300 ms late, which leaves a gap in
    // which the held list has to show.
    later.delayMs = 300;
    server.on("GET", "/api/me/notifications", later);
    QTest::mouseClick(g_page->bell(), Qt::LeftButton);
    QTRY_VERIFY(openSheet(&f.window));
    auto *content = qobject_cast<BellSheetContent *>(openSheet(&f.window)->content());
    QVERIFY(content);
    // The held list at once, no spinner in its place.
    QCOMPARE(content->showing(), BellSheetContent::Showing::list);
    QCOMPARE(content->rows().size(), 1);
    // The sheet that is already open takes the late answer in, going from one row to two without
    // being opened again.
    QTRY_COMPARE(content->rows().size(), 2);
    QCOMPARE(content->rows().first()->accessibleName(), u"Report #8 needs review"_s);
    QCOMPARE(g_page->bell()->unread(), 2);
    // One read when the frame opened and one for the sheet, and no more.
    QCOMPARE(countOf(server, "GET", u"/api/me/notifications"_s), 2);
}

void tst_StaffPage::failedFeedMarksNothing()
{
    TestServer server;
    server.on("GET", "/api/me/notifications", Reply::json(500, QJsonObject{{"error", "Database is down."}}));
    StaffFrame f(server.url(), u"/hr/payroll"_s, countingPage(u"Payroll"_s));
    QVERIFY(f.open(u"/hr/payroll"_s, 1280));
    QTRY_COMPARE(countOf(server, "GET", u"/api/me/notifications"_s), 1);
    // The count rises when the server records the request, which can be before the bell has
    // handled the failure. The failure changes nothing that could be polled for, so the test waits
    // a moment.
    QTest::qWait(50);
    QVERIFY(!g_page->bell()->showsBadge());
    QCOMPARE(g_page->bell()->toolTip(), u"Notifications"_s);
    QTest::mouseClick(g_page->bell(), Qt::LeftButton);
    QTRY_VERIFY(openSheet(&f.window));
    auto *content = qobject_cast<BellSheetContent *>(openSheet(&f.window)->content());
    // The opening reads the feed again; the answer is still a failure.
    QTRY_COMPARE(countOf(server, "GET", u"/api/me/notifications"_s), 2);
    QTRY_COMPARE(content->showing(), BellSheetContent::Showing::error);
    QVERIFY(content->errorCard());
    // Retry fetches again; the answer is still a failure.
    QTest::mouseClick(content->errorCard()->retryButton(), Qt::LeftButton);
    QTRY_COMPARE(countOf(server, "GET", u"/api/me/notifications"_s), 3);
    // Closing with Escape also reads the feed again, which makes the fourth request after the
    // start, the opening and the retry.
    QTest::keyClick(openSheet(&f.window), Qt::Key_Escape);
    QTRY_COMPARE(countOf(server, "GET", u"/api/me/notifications"_s), 4);
    // Gives a stray POST time to arrive before its absence is checked; no list was ever shown, so
    // there is nothing to mark.
    QTest::qWait(50);
    QCOMPARE(countOf(server, "POST", u"/api/me/notifications/read"_s), 0);
}

void tst_StaffPage::rowLinks_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("location");
    // Only "report-id:" followed by plain digits leads anywhere: 42 opens /hr/inbox/42. A path, a
    // sign, another prefix or no link at all leaves the user on payroll.
    QTest::newRow("report id") << u"report-id:42"_s << u"/hr/inbox/42"_s;
    QTest::newRow("path in the id") << u"report-id:4/../x"_s << u"/hr/payroll"_s;
    QTest::newRow("signed id") << u"report-id:-3"_s << u"/hr/payroll"_s;
    QTest::newRow("employee link") << u"report:2024-05-01"_s << u"/hr/payroll"_s;
    QTest::newRow("no link") << QString() << u"/hr/payroll"_s;
}

void tst_StaffPage::rowLinks()
{
    QFETCH(QString, link);
    QFETCH(QString, location);
    // The rule is checked alone first: a refused link gives an empty optional, for which the
    // payroll path stands in.
    QCOMPARE(HrBell::inboxPathFor(link).value_or(u"/hr/payroll"_s), location);
    TestServer server;
    server.on("GET", "/api/me/notifications", feed({note(9, false, link)}));
    server.on("POST", "/api/me/notifications/read", Reply::json(200, QJsonObject{}));
    StaffFrame f(server.url(), u"/hr/payroll"_s, countingPage(u"Payroll"_s));
    QVERIFY(f.open(u"/hr/payroll"_s, 1280));
    QTRY_VERIFY(g_page && g_page->bell()->showsBadge());
    QTest::mouseClick(g_page->bell(), Qt::LeftButton);
    QTRY_VERIFY(openSheet(&f.window));
    auto *content = qobject_cast<BellSheetContent *>(openSheet(&f.window)->content());
    QTRY_COMPARE(content->rows().size(), 1);
    // A click on a row closes the sheet and marks its note read whether or not the link leads
    // anywhere, so both are expected for every row of data.
    QTest::mouseClick(content->rows().first(), Qt::LeftButton);
    QTRY_VERIFY(!openSheet(&f.window));
    QTRY_COMPARE(countOf(server, "POST", u"/api/me/notifications/read"_s), 1);
    QCOMPARE(f.router->location(), location);
}

void tst_StaffPage::refreshOnShowAcrossBranches()
{
    StaffFrame f(offline(), u"/hr/inbox"_s, countingPage(u"Inbox"_s));
    // Starts on the dashboard, so the inbox page is first built by the visit that follows.
    QVERIFY(f.open(u"/hr"_s, 1280));
    f.go(u"/hr/inbox"_s);
    QTRY_COMPARE(f.router->location(), u"/hr/inbox"_s);
    // Kept so that the end of each round can prove that the router came back to the same page and
    // did not build another.
    CountingPage *inbox = g_page;
    QVERIFY(inbox);
    deliverQueued();
    // A page built for its first visit has just loaded, so that showing asks for no refresh.
    QCOMPARE(inbox->shows, 0);
    // Leaving must not count and returning must: round 1 goes from 0 to 1, round 2 from 1 to 2.
    for (int round = 1; round <= 2; ++round) {
        f.go(u"/hr/employees"_s);
        deliverQueued();
        QCOMPARE(inbox->shows, round - 1);
        f.go(u"/hr/inbox"_s);
        QTRY_COMPARE(inbox->shows, round);
        QCOMPARE(g_page, inbox);
    }
}

void tst_StaffPage::refreshOnShowForAPageBuiltHidden()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *stack = new QStackedWidget;
    layout->addWidget(stack);
    // The stack shows its first widget, so the page added after it starts out hidden.
    stack->addWidget(new QWidget);
    window.resize(800, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *page = new QWidget;
    int shows = 0;
    auto *refresh = new RefreshOnShow(page, [&] { ++shows; });
    stack->addWidget(page);
    // Being built and added while hidden must not fire, even once queued work has run.
    deliverQueued();
    QCOMPARE(shows, 0);
    stack->setCurrentWidget(page);
    // Unlike a page built by its own visit, one that was built hidden gets a refresh the first
    // time it comes into view.
    QTRY_COMPARE(shows, 1);
    QCOMPARE(refresh->fired(), 1);
    stack->setCurrentIndex(0);
    stack->setCurrentWidget(page);
    deliverQueued();
    // Later returns come through the router's shownAgain, not from here.
    QCOMPARE(shows, 1);
}

void tst_StaffPage::renders_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("sheet");
    // Two widths, two themes, and the sheet open or closed make eight rows.
    for (const int w : {1280, 599})
        for (const bool d : {false, true})
            for (const bool s : {false, true})
                QTest::addRow("%d %s%s", w, d ? "dark" : "light", s ? " sheet" : "") << w << d << s;
}

void tst_StaffPage::renders()
{
    QFETCH(int, width);
    QFETCH(bool, dark);
    QFETCH(bool, sheet);
    theme().setAppearance(dark ? Appearance::dark : Appearance::light);
    TestServer server;
    // The notes differ on purpose: one with link and body, one without a body, and a read one
    // without a link, so the sheet lays out each kind of row.
    server.on(
        "GET", "/api/me/notifications",
        feed({note(41, false, u"report-id:41"_s, u"Asha Rao sent her DPR for 3 Mar."_s),
              note(40, false, u"report-id:40"_s), note(38, true, {}, u"Rohan Mehta sent his DPR for 28 Feb."_s)}));
    server.on("POST", "/api/me/notifications/read", Reply::json(200, QJsonObject{}));
    StaffFrame f(server.url(), u"/hr/payroll"_s, countingPage(u"Payroll"_s));
    QVERIFY(f.open(u"/hr/payroll"_s, width, 820));
    QTRY_VERIFY(g_page && g_page->bell()->showsBadge());
    // As the attendance page lays it: the bar keeps its own distance from the foot.
    g_page->setOverlay(new UnsavedBar(u"3 unsaved changes"_s, u"Save attendance"_s, {}, {}),
                       Qt::AlignBottom | Qt::AlignHCenter, 0);
    if (sheet) {
        QTest::mouseClick(g_page->bell(), Qt::LeftButton);
        QTRY_VERIFY(openSheet(&f.window));
        auto *content = qobject_cast<BellSheetContent *>(openSheet(&f.window)->content());
        QTRY_COMPARE(content->showing(), BellSheetContent::Showing::list);
    }
    finishMotion(); // the bar's and the sheet's entrances
    f.settle();
    // The shell around a page, with its bell's sheet open, is kept once as a
    // reference; the other widths and themes get the layout's facts.
    if (width == 1280 && !dark && sheet)
        VUV_EXPECT_PICTURE(u"shell-1280-light-sheet"_s, f.window);
    // Checked in all eight rows, after motion has finished and the frame has settled, so that no
    // half-way position is judged.
    VUV_VERIFY_NOTHING_SPILLS(&f.window);
    if (sheet) {
        QWidget *panel = openSheet(&f.window);
        // The sheet's place is translated into window coordinates and must lie wholly inside the
        // window, on the phone width too.
        const QRect shown(panel->mapTo(&f.window, QPoint()), panel->size());
        QVERIFY(f.window.rect().contains(shown));
    }
    theme().setAppearance(Appearance::light);
}

QTEST_MAIN(tst_StaffPage)
#include "tst_staff_page.moc"
