/*
 * Checks the payslip list, the page of a single slip and the widgets both are built from. The
 * widget tests make a HeroSlip, MoneyRow or SlipBody straight from sample data and compare its
 * texts, tones and line breaks. The page tests register replies on the harness's server, start the
 * container, show a screen and wait with the QTRY macros until the answer has come in through the
 * event loop. Replies go in first, because a page sends its request without being told to. Each
 * page test has a harness of its own, while the theme's appearance is process-wide and is put back
 * after each test.
 */
#include "PaintedTextCheck.h"
#include "PayslipsFixture.h"

#include "ManualAnimationDriver.h"
#include "PageFacts.h"

#include "Png.h"
#include "features/employee/documents/PayslipText.h"
#include "features/employee/payslips/CodeChip.h"
#include "features/employee/payslips/HeroSlip.h"
#include "features/employee/payslips/LoadError.h"
#include "features/employee/payslips/MoneyRow.h"
#include "features/employee/payslips/MyPayslipsScreen.h"
#include "features/employee/payslips/PayslipDetailScreen.h"
#include "features/employee/payslips/PayslipSections.h"
#include "features/employee/payslips/PendingRow.h"
#include "features/employee/payslips/SlipBody.h"
#include "features/employee/payslips/SlipRow.h"
#include "features/employee/widgets/HeadingLabel.h"
#include "features/employee/widgets/PageTitle.h"
#include "features/employee/widgets/PushedBar.h"
#include "platform/async/RunDetached.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"
#include "ui/AttendanceUi.h"
#include "ui/DelayedReveal.h"
#include "ui/PaintedText.h"
#include "ui/StateCard.h"
#include "ui/VuvButton.h"
#include "ui/VuvIconButton.h"
#include "ui/VuvLabel.h"
#include "widgets/CountUp.h"

#include <QTemporaryDir>

using namespace vuv;
using namespace vuv::employee;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

// Reduces slips to their month keys in the order given, so that one comparison covers both which
// slips are there and how they are sorted.
QStringList months(const QList<PayslipSummary> &slips)
{
    QStringList out;
    for (const PayslipSummary &s : slips)
        out << s.yearMonth;
    return out;
}

// Makes one sample summary for each key and keeps the order of the keys, which lets a test hand
// over slips unsorted on purpose.
QList<PayslipSummary> summaries(const QStringList &keys)
{
    QList<PayslipSummary> out;
    for (const QString &key : keys)
        out << summaryOf(key);
    return out;
}

// Wraps a slip under "payslip", the shape served for a single month; the list's answer has other
// keys and comes from payslipsAnswer().
QJsonObject slipAnswer(const Payslip &slip)
{
    return QJsonObject{{"payslip", slip.toJson()}};
}

} // namespace

class tst_Payslips : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // QtTest calls this after each data row, also after one that failed halfway, so the dark row
    // of renders() can't colour what runs next.
    void cleanup() { Theme::instance().setAppearance(Appearance::light); }
    void sections_data();
    void sections();
    void texts_data();
    void texts();
    void heroFootKeepsNumbersWhole_data();
    void heroFootKeepsNumbersWhole();
    void listShowsWhatThereIs_data();
    void listShowsWhatThereIs();
    void listFailures_data();
    void listFailures();
    void elevenRowsStagger();
    void sideMarginFollowsTheWindow();
    void rowOpensItsMonth();
    void detailBody_data();
    void detailBody();
    void loadingWaitsBeforePlaceholders();
    void moneyRowSigns_data();
    void moneyRowSigns();
    void moneyRowKeepsItsDetail_data();
    void moneyRowKeepsItsDetail();
    void slipBodyParts();
    void busyExportBlocksSharing();
    void exportShares();
    void renders_data();
    void renders();
};

// Runs once, before the first test. The zone has to be in place before a local date or time is
// worked out, or results would depend on the machine; tzset() makes the C library take up the new
// value. The fonts come before the first widget, since line breaks and elision follow from the
// text's width.
void tst_Payslips::initTestCase()
{
    qputenv("TZ", "Asia/Kolkata");
    tzset();
    registerFonts();
}

// The newest slip is taken out as `latest` and must not come up again in either list. What remains
// is split at April of `fy`: from that month on it belongs to this year, before it to the previous
// ones, and both lists run from newest to oldest.
void tst_Payslips::sections_data()
{
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<int>("fy");
    QTest::addColumn<QString>("latest");
    QTest::addColumn<QStringList>("thisYear");
    QTest::addColumn<QStringList>("previous");

    // Sorted, the keys read 2025-07, 2025-06, 2025-05, 2024-12. The first becomes the latest, the
    // next two lie after April 2025, and the last lies before it.
    QTest::newRow("any order, newest first")
        << QStringList{"2025-05", "2025-07", "2024-12", "2025-06"} << 2025 << "2025-07"
        << QStringList{"2025-06", "2025-05"} << QStringList{"2024-12"};
    // The latest slip need not belong to `fy`. With no slip since April 2025, March 2025 still
    // becomes the latest and this year's list stays empty.
    QTest::newRow("latest of the previous year in April")
        << QStringList{"2025-02", "2025-03", "2024-11"} << 2025 << "2025-03" << QStringList{}
        << QStringList{"2025-02", "2024-11"};
    // 2025-04 and 2025-03 stand on the two sides of the boundary, so a split that is off by one
    // month fails here.
    QTest::newRow("April opens the year") << QStringList{"2025-04", "2025-03", "2025-05"} << 2025 << "2025-05"
                                          << QStringList{"2025-04"} << QStringList{"2025-03"};
    QTest::newRow("one slip") << QStringList{"2025-04"} << 2025 << "2025-04" << QStringList{} << QStringList{};
    QTest::newRow("none") << QStringList{} << 2025 << "" << QStringList{} << QStringList{};
}

void tst_Payslips::sections()
{
    QFETCH(QStringList, given);
    QFETCH(int, fy);
    QFETCH(QString, latest);
    QFETCH(QStringList, thisYear);
    QFETCH(QStringList, previous);
    MyPayslips data;
    data.payslips = summaries(given);
    data.fy = fy;
    const PayslipSections s = payslipSections(data);
    // A missing latest slip compares as an empty string, which is how the "none" row writes it.
    QCOMPARE(s.latest ? s.latest->yearMonth : QString(), latest);
    QCOMPARE(months(s.thisYear), thisYear);
    QCOMPARE(months(s.previousYears), previous);
}

// Paid days lose a zero fraction (30.0 reads "30") but keep a half. Overtime is given in minutes
// and shown in hours, 450 / 60 = 7.5, and at 0 the whole overtime part is left out.
void tst_Payslips::texts_data()
{
    QTest::addColumn<double>("paid");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("otMinutes");
    QTest::addColumn<QString>("footline");

    QTest::newRow("half day") << 29.5 << 31 << 0 << "29.5 of 31 paid days";
    QTest::newRow("whole month") << 30.0 << 30 << 0 << "30 of 30 paid days";
    QTest::newRow("overtime") << 30.0 << 30 << 450 << "30 of 30 paid days · OT 7.5 h";
}

void tst_Payslips::texts()
{
    QFETCH(double, paid);
    QFETCH(int, total);
    QFETCH(int, otMinutes);
    QFETCH(QString, footline);
    // Amounts are in paise: 4,200,000 / 100 gives ₹42,000.00. Only the foot line differs between
    // the rows; headline, amount and accessible name must stay the same whatever the paid days and
    // overtime are.
    HeroSlip hero(summaryOf(u"2025-03"_s, 4200000, paid, total, otMinutes));
    QCOMPARE(hero.footline(), footline);
    QCOMPARE(hero.headline(), u"March 2025 · latest"_s);
    QCOMPARE(hero.amountText(), u"₹42,000.00"_s);
    QCOMPARE(hero.accessibleName(), u"March 2025, latest payslip, net ₹42,000.00. View slip."_s);
}

void tst_Payslips::heroFootKeepsNumbersWhole_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("lines");
    // The card's width in a window of 360, 400 and 600 px.
    QTest::newRow("360 px") << 328 << 2;
    QTest::newRow("400 px") << 368 << 1;
    QTest::newRow("600 px") << 568 << 1;
}

// A month of long overtime (10,530 minutes) on a phone: the paid days and the
// overtime each show whole, the overtime on a line of its own when both do
// not fit beside "View slip"; nothing is cut inside a number.
void tst_Payslips::heroFootKeepsNumbersWhole()
{
    QFETCH(int, width);
    QFETCH(int, lines);
    // 10,530 / 60 = 175.5 hours, which makes the foot line too long for one line in the narrowest
    // of the three cards.
    HeroSlip hero(summaryOf(u"2025-05"_s, 4218750, 30.5, 31, 10530));
    // The card needs its width before footLines() is asked, because the number of lines depends on
    // it.
    hero.resize(width, hero.sizeHint().height());
    QCOMPARE(hero.footline(), u"30.5 of 31 paid days · OT 175.5 h"_s);
    const QStringList shown = hero.footLines();
    QCOMPARE(shown.size(), lines);
    // An ellipsis would mean that a text was cut short; the failure message then prints the line
    // concerned.
    for (const QString &line : shown)
        QVERIFY2(!line.contains(u'…'), qPrintable(line));
    // Joined by the separator, the lines must give the full foot line again: a line break may
    // stand in for a " · ", but nothing else may go missing.
    QCOMPARE(shown.join(u" · "_s), hero.footline());
    savePng(hero, u"hero-slip-%1"_s.arg(width));
}

// An empty `pending` means that the answer has no pending month, and an empty `hero` that no card
// is shown. A pending month without slips brings the note about the first slip, not the empty
// state.
void tst_Payslips::listShowsWhatThereIs_data()
{
    QTest::addColumn<QStringList>("slips");
    QTest::addColumn<QString>("pending");
    QTest::addColumn<QString>("hero");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<bool>("firstNote");
    QTest::addColumn<QStringList>("thisYear");
    QTest::addColumn<QStringList>("previous");

    QTest::newRow("nothing at all") << QStringList{} << ""
                                    << "" << true << false << QStringList{} << QStringList{};
    QTest::newRow("only a pending month") << QStringList{} << "2025-04"
                                          << "" << false << true << QStringList{} << QStringList{};
    // June is the newest and goes to the hero card, so it is missing from `thisYear`. The pending
    // July is not a slip yet and stands in neither list, and February 2025 falls before April.
    QTest::newRow("both sections") << QStringList{"2025-05", "2025-06", "2025-04", "2025-02"} << "2025-07"
                                   << "June 2025 · latest" << false << false << QStringList{"2025-05", "2025-04"}
                                   << QStringList{"2025-02"};
}

// Loads the list once and compares each part of the page with the row, then refreshes with F5 and
// checks that the rows' widgets outlived the refresh.
void tst_Payslips::listShowsWhatThereIs()
{
    QFETCH(QStringList, slips);
    QFETCH(QString, pending);
    QFETCH(QString, hero);
    QFETCH(bool, empty);
    QFETCH(bool, firstNote);
    QFETCH(QStringList, thisYear);
    QFETCH(QStringList, previous);

    PayslipsHarness t;
    // 9,912,345 paise is the ₹99,123.45 of the subtitle. It shows even in the rows without slips,
    // so the page takes the total from the answer and doesn't add up the slips.
    t.h.server.on("GET", "/api/me/payslips",
                  Reply::json(200, payslipsAnswer(summaries(slips), 2025,
                                                  pending.isEmpty() ? std::nullopt : std::optional(pending), 9912345)));
    auto &c = t.start();
    auto *screen = t.show(new MyPayslipsScreen(&c));
    // The getters below describe the answer only once the skeleton has gone.
    QTRY_VERIFY(!screen->showsSkeleton());
    QCOMPARE(screen->pageTitle()->subtitleLabel()->text(), u"FY 2025–26 · ₹99,123.45 net so far"_s);
    QCOMPARE(screen->hero() ? screen->hero()->headline() : QString(), hero);
    QCOMPARE(screen->pending() ? screen->pending()->title() : QString(),
             pending.isEmpty() ? QString() : monthTitle(pending));
    QCOMPARE(screen->showsEmpty(), empty);
    QCOMPARE(screen->showsFirstSlipNote(), firstNote);
    QCOMPARE(screen->thisYearMonths(), thisYear);
    QCOMPARE(screen->previousYearMonths(), previous);
    // Rows of this year have an entrance and rows of previous years have none, so each list is
    // checked for its own case.
    for (const QString &month : thisYear)
        QVERIFY(screen->entranceOf(month));
    for (const QString &month : previous)
        QVERIFY(!screen->entranceOf(month));

    // A refresh that brings the same slips keeps every row's widget.
    QList<SlipRow *> before;
    for (const QString &month : thisYear + previous)
        before << screen->row(month);
    // Counted before the key press, so that the wait below can tell the refresh's request from
    // that of the first load.
    const int requests = t.h.server.count();
    // A widget takes the keyboard focus only in the active window, hence the wait before
    // setFocus() and the key.
    t.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&t.window));
    screen->setFocus();
    QTest::keyClick(screen, Qt::Key_F5);
    QTRY_COMPARE(t.h.server.count(), requests + 1);
    QTRY_VERIFY(!screen->showsSkeleton());
    QList<SlipRow *> after;
    for (const QString &month : thisYear + previous)
        after << screen->row(month);
    // These are pointers, not texts: a row that was deleted and built again with the same content
    // would fail here.
    QCOMPARE(after, before);
}

// `network` chooses how the request fails: with a dropped connection, or with a 500 that carries a
// text of its own.
void tst_Payslips::listFailures_data()
{
    QTest::addColumn<bool>("network");
    QTest::addColumn<QString>("message");
    QTest::newRow("offline") << true << "You're offline. Connect to the internet and try again.";
    QTest::newRow("server") << false << "The server didn't answer. Please try again in a moment.";
}

void tst_Payslips::listFailures()
{
    QFETCH(bool, network);
    QFETCH(QString, message);
    PayslipsHarness t;
    t.h.server.on("GET", "/api/me/payslips",
                  network ? Reply::dropConnection() : Reply::json(500, QJsonObject{{"error", "Ledger locked"}}));
    auto &c = t.start();
    auto *screen = t.show(new MyPayslipsScreen(&c));
    QTRY_VERIFY(screen->loadError());
    QCOMPARE(screen->loadError()->message(), message);
    QVERIFY(!screen->loadError()->detail().isEmpty());
    // The server's own words go to the detail, while the message above stays the general sentence
    // for this kind of failure. A dropped connection has no such words, so for it the detail is
    // only required to be there.
    if (!network)
        QCOMPARE(screen->loadError()->detail(), u"Ledger locked"_s);
    // Without an answer there is neither a fiscal year nor a total to name, so the subtitle is
    // hidden. isVisibleTo() asks about the label within the screen, whatever the state of the
    // window.
    QVERIFY(!screen->pageTitle()->subtitleLabel()->isVisibleTo(screen));

    // "Try again" asks once more; the answer replaces the error.
    t.h.server.on("GET", "/api/me/payslips", Reply::json(200, payslipsAnswer({summaryOf(u"2025-05"_s)}, 2025)));
    // The good reply has to be registered before the click, or the retry would meet the failing
    // one again.
    screen->loadError()->retryButton()->click();
    QTRY_VERIFY(screen->hero());
    QVERIFY(!screen->loadError());
}

// Each row starts 40 ms after the one above it, up to index 8 with 8 × 40 = 320 ms. Indexes 9 and
// 10 keep that delay, so the wait doesn't grow with the length of the list.
void tst_Payslips::elevenRowsStagger()
{
    QList<int> delays;
    for (int i = 0; i < 11; ++i)
        delays << slipRowDelayMs(i);
    QCOMPARE(delays, (QList<int>{0, 40, 80, 120, 160, 200, 240, 280, 320, 320, 320}));
}

// The margin has steps at 600 and 1280 px: 16 below, 24 between, 32 from 1280 on. The widths lie
// directly on both sides of each step, and the return to 599 shows that the margin also shrinks
// again when the window does.
void tst_Payslips::sideMarginFollowsTheWindow()
{
    PayslipsHarness t;
    t.h.server.on("GET", "/api/me/payslips", Reply::json(200, payslipsAnswer({summaryOf(u"2025-05"_s)}, 2025)));
    auto &c = t.start();
    auto *screen = t.show(new MyPayslipsScreen(&c));
    const QStringList seen = sideMargins(t, screen, {599, 600, 1279, 1280, 599});
    const QStringList wanted{u"599:16/16"_s, u"600:24/24"_s, u"1279:24/24"_s, u"1280:32/32"_s, u"599:16/16"_s};
    QCOMPARE(seen, wanted);
}

void tst_Payslips::rowOpensItsMonth()
{
    PayslipsHarness t;
    t.h.server.on("GET", "/api/me/payslips", Reply::json(200, payslipsAnswer(summaries({"2025-06", "2025-05"}), 2025)));
    auto &c = t.start();
    QStringList pushed;
    auto *screen = new MyPayslipsScreen(&c);
    // The handler only records the route, so the target of a click can be compared without opening
    // another page.
    screen->setNavigation({.push = [&](const QString &to) { pushed << to; }});
    t.show(screen);
    QTRY_VERIFY(screen->row(u"2025-05"_s));
    // 2025-06 is the newest and therefore the hero card, 2025-05 an ordinary row. Both must push
    // the route of their own month, in the order of the clicks.
    screen->hero()->click();
    screen->row(u"2025-05"_s)->click();
    QCOMPARE(pushed, (QStringList{"/payslips/2025-06", "/payslips/2025-05"}));
}

// `requests` is the number of calls that reach the server and `retry` says whether the body offers
// to try again. A 404 means that the slip isn't ready and gives no retry button, while a 500 does.
void tst_Payslips::detailBody_data()
{
    QTest::addColumn<QString>("month");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("shows");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("requests");
    QTest::addColumn<bool>("retry");

    using S = PayslipDetailScreen::Shows;
    // There is no month 13. The server would answer this path with 200, so a count of 0 shows that
    // the page itself turns the key down; the title then repeats the key as it was given.
    QTest::newRow("month that does not read") << "2025-13" << 200 << int(S::invalidMonth) << "2025-13" << 0 << false;
    QTest::newRow("not ready") << "2025-03" << 404 << int(S::notReady) << "March 2025" << 1 << false;
    QTest::newRow("server error") << "2025-03" << 500 << int(S::error) << "March 2025" << 1 << true;
    QTest::newRow("loaded") << "2025-03" << 200 << int(S::slip) << "March 2025" << 1 << false;
}

void tst_Payslips::detailBody()
{
    QFETCH(QString, month);
    QFETCH(int, status);
    QFETCH(int, shows);
    QFETCH(QString, title);
    QFETCH(int, requests);
    QFETCH(bool, retry);

    PayslipsHarness t;
    const QByteArray path = "/api/me/payslips/" + month.toUtf8();
    if (status == 200)
        t.h.server.on("GET", path, Reply::json(200, slipAnswer(samplePayslip())));
    else
        t.h.server.on("GET", path, Reply::json(status, QJsonObject{{"error", "Nope"}}));
    auto &c = t.start();
    auto *screen = t.show(new PayslipDetailScreen(month, &c));
    // Waiting on the state suits all rows, both the one that needs no request and those that
    // change when the answer arrives.
    QTRY_COMPARE(int(screen->shows()), shows);
    QCOMPARE(screen->bar()->titleLabel()->text(), title);
    QCOMPARE(t.h.server.count(), requests);
    auto *card = qobject_cast<StateCard *>(screen->bodyWidget()->findChild<StateCard *>());
    // A body without a card and a card without a button both count as offering no retry.
    QCOMPARE(card != nullptr && card->retryButton() != nullptr, retry);
    const bool loaded = shows == int(PayslipDetailScreen::Shows::slip);
    // Download and share need a slip to work on, so they are visible only once one is loaded.
    QCOMPARE(screen->downloadButton()->isVisibleTo(screen), loaded);
    QCOMPARE(screen->shareIcon()->isVisibleTo(screen), loaded);
    if (retry) {
        // The server goes on answering 500, so the retry is recognised by the one extra request
        // and not by a change of the page.
        card->retryButton()->click();
        QTRY_COMPARE(t.h.server.count(), requests + 1);
    }
}

// The answer is held back for 5000 ms, which keeps the page loading while the fake clock is moved
// by hand. After 299 ms the placeholders are still hidden and one more millisecond reveals them,
// so the limit is exactly 300 ms.
void tst_Payslips::loadingWaitsBeforePlaceholders()
{
    PayslipsHarness t;
    Reply slow = Reply::json(200, slipAnswer(samplePayslip()));
    slow.delayMs = 5000;
    t.h.server.on("GET", "/api/me/payslips/2025-03", slow);
    auto &c = t.start();
    auto *screen = t.show(new PayslipDetailScreen(u"2025-03"_s, &c));
    QVERIFY(QTest::qWaitForWindowExposed(&t.window));
    QCOMPARE(screen->shows(), PayslipDetailScreen::Shows::loading);
    auto *reveal = screen->bodyWidget()->findChild<DelayedReveal *>();
    QVERIFY(reveal);
    t.h.clock.advance(299);
    QVERIFY(!reveal->isShown());
    t.h.clock.advance(1);
    QVERIFY(reveal->isShown());
}

// A deduction of 0 loses its minus and the error tone and turns muted, whereas an earning of 0
// stays an ordinary amount. The sign is a true minus followed by a space, not a hyphen.
void tst_Payslips::moneyRowSigns_data()
{
    QTest::addColumn<qint64>("paise");
    QTest::addColumn<bool>("minus");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("tone");
    using T = MoneyRow::Tone;
    QTest::newRow("deduction of 0") << qint64(0) << true << "₹0.00" << int(T::muted);
    QTest::newRow("deduction") << qint64(180000) << true << "− ₹1,800.00" << int(T::error);
    QTest::newRow("earning") << qint64(180000) << false << "₹1,800.00" << int(T::normal);
    QTest::newRow("earning of 0") << qint64(0) << false << "₹0.00" << int(T::normal);
}

void tst_Payslips::moneyRowSigns()
{
    QFETCH(qint64, paise);
    QFETCH(bool, minus);
    QFETCH(QString, text);
    QFETCH(int, tone);
    QCOMPARE(MoneyRow::amountText(paise, minus), text);
    QCOMPARE(int(MoneyRow::toneOf(paise, minus)), tone);
}

void tst_Payslips::moneyRowKeepsItsDetail_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("ownLine");
    QTest::newRow("a phone's card") << 300 << true;
    QTest::newRow("a wide card") << 620 << false;
}

// The earned salary's "₹30,000 × 28.5 / 31 days" is read whole: where the
// label's line has no room for it, it goes under the label rather than end
// in "× 2…".
void tst_Payslips::moneyRowKeepsItsDetail()
{
    QFETCH(int, width);
    QFETCH(bool, ownLine);
    // 30,000 × 28.5 / 31 = 27,580.645…, which rounds to ₹27,580.65, or 2,758,065 paise.
    const MoneyLine earned{u"Earned salary"_s, u"₹30,000.00 × 28.5 / 31 days"_s, 2758065};
    MoneyRow row(earned, false);
    // The row gets the height it asks for at this width, so a detail that moves under the label
    // has room to be painted.
    row.resize(width, row.heightForWidth(width));
    QList<PaintedText> paintedTexts;
    {
        // The log lives only for this block. grab() paints the row at once, and the texts are
        // copied out before the log goes.
        test::PaintedTextLog log;
        row.grab();
        paintedTexts = log.texts();
    }
    QStringList shown;
    for (const PaintedText &t : std::as_const(paintedTexts)) {
        shown << t.shown;
        // Equal texts mean that nothing was elided; the inked area lying inside the row means that
        // nothing ran over its edge.
        QCOMPARE(t.shown, t.text);
        QVERIFY2(QRectF(row.rect()).contains(t.inked), qPrintable(t.text));
    }
    QVERIFY(shown.contains(earned.detail));
    QCOMPARE(row.detailOnItsLine(width), ownLine);
    // At 2000 px the detail has ample room beside the label, so that height is the measure of a
    // single line: a taller row has a second one.
    QCOMPARE(row.heightForWidth(width) > row.heightForWidth(2000), ownLine);
}

void tst_Payslips::slipBodyParts()
{
    SlipBody body(samplePayslip());
    QStringList chips;
    for (CodeChip *chip : body.chips())
        chips << AttendanceUi::display(chip->code()) + u' ' + chip->countText();
    // Only codes above 0, in the slip's order.
    QCOMPARE(chips, (QStringList{"P 17", "WFH 1", "HD 1", "A 1", "WO 10", "H 1"}));
    // The chip shows only "P" and a number; its accessible name has the whole word.
    QCOMPARE(body.chips().first()->accessibleName(), u"Present: 17"_s);
    // The sample agrees with its chips: 17 P + 1 WFH + 10 WO + 1 H, with the HD counted as a half,
    // make 29.5, and all the chips together make 31.
    QCOMPARE(body.paidDays(), u"29.5 of 31"_s);
    QCOMPARE(body.netPay()->heading(), u"Net pay · finalised 2 Apr 2025"_s);
    QCOMPARE(body.netPay()->amount()->value(), qint64(2750000));
    QStringList deductions;
    for (MoneyRow *row : body.deductions())
        deductions << row->amount();
    // A deduction of 0 keeps its row and its place between the others.
    QCOMPARE(deductions, (QStringList{"− ₹1,800.00", "₹0.00", "− ₹500.00"}));

    // A finalising time that doesn't read as a date and one that is missing both give the plain
    // heading, so the raw text never gets onto the card.
    Payslip unread = samplePayslip();
    unread.finalisedAt = u"sometime"_s;
    QCOMPARE(NetPayCard::headingFor(unread), u"Net pay"_s);
    unread.finalisedAt.reset();
    QCOMPARE(NetPayCard::headingFor(unread), u"Net pay"_s);
}

// The dialog that answers only when told stops the export between asking for a file name and
// getting one. That makes the busy state last long enough to look at.
void tst_Payslips::busyExportBlocksSharing()
{
    PayslipsHarness t;
    HeldFileDialogs held;
    t.h.server.on("GET", "/api/me/payslips/2025-03", Reply::json(200, slipAnswer(samplePayslip())));
    auto &c = t.start(&held);
    auto *screen = t.show(new PayslipDetailScreen(u"2025-03"_s, &c));
    QTRY_COMPARE(screen->shows(), PayslipDetailScreen::Shows::slip);

    screen->downloadButton()->click();
    // The suggested name is recorded just before the dialog starts waiting, so from here on the
    // export is known to be suspended there.
    QTRY_COMPARE(held.suggested.size(), 1);
    QVERIFY(screen->isExporting());
    QVERIFY(screen->downloadButton()->isLoading());
    QVERIFY(!screen->shareButton()->isEnabled());
    QVERIFY(!screen->shareIcon()->isEnabled());
    // A second download while the first waits does nothing.
    runDetached(screen, screen->exportSlip(false));
    // Gives the second call a turn of the event loop, so that a dialog opened by it would be
    // counted below.
    QCoreApplication::processEvents();
    QCOMPARE(held.suggested.size(), 1);
    QCOMPARE(held.suggested.first(), u"Payslip-E001-2025-03.pdf"_s);

    // The export writes into this directory, which is removed with its content at the end of the
    // test.
    QTemporaryDir dir;
    held.release(dir.filePath(u"Payslip-E001-2025-03.pdf"_s));
    QTRY_VERIFY(!screen->isExporting());
    QVERIFY(screen->shareButton()->isEnabled());
    // The message names the file alone, without the directory it was saved in.
    QCOMPARE(t.snack(), u"Saved Payslip-E001-2025-03.pdf"_s);
}

// The employee's code becomes part of a file name. "E/../1" would lead into other directories if
// used as it is; the shared name has neither a slash nor a double dot left.
void tst_Payslips::exportShares()
{
    PayslipsHarness t;
    Payslip slip = samplePayslip();
    slip.employee.code = u"E/../1"_s;
    t.h.server.on("GET", "/api/me/payslips/2025-03", Reply::json(200, slipAnswer(slip)));
    auto &c = t.start();
    auto *screen = t.show(new PayslipDetailScreen(u"2025-03"_s, &c));
    QTRY_COMPARE(screen->shows(), PayslipDetailScreen::Shows::slip);
    screen->shareButton()->click();
    QTRY_COMPARE(t.share.shared.size(), 1);
    QCOMPARE(t.share.shared.first().first, u"Payslip-E_._1-2025-03.pdf"_s);
    // A PDF starts with these four characters, so the shared bytes are a document and not, say, an
    // error text.
    QVERIFY(t.share.shared.first().second.startsWith("%PDF"));
    // The share is recorded while the export is still running. Waiting for its end lets it finish
    // before the harness takes the screen away.
    QTRY_VERIFY(!screen->isExporting());
}

void tst_Payslips::renders_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void tst_Payslips::renders()
{
    QFETCH(bool, dark);
    // Has to come before the harness shows a screen, because show() copies the surface colour into
    // the window's palette at that moment.
    Theme::instance().setAppearance(dark ? Appearance::dark : Appearance::light);
    {
        PayslipsHarness t;
        QList<PayslipSummary> slips{summaryOf(u"2025-06"_s, 4215000, 30, 30, 450),
                                    summaryOf(u"2025-05"_s, 3980000, 29.5, 31),
                                    summaryOf(u"2025-04"_s, 4020000, 30, 30), summaryOf(u"2025-03"_s, 3875050, 28, 31)};
        slips[0].finalisedAt = u"2025-07-01T05:30:00Z"_s;
        // The total is that of the three slips since April: 4,215,000 + 3,980,000 + 4,020,000 =
        // 12,215,000 paise. March 2025 belongs to the year before and is not in it.
        t.h.server.on("GET", "/api/me/payslips", Reply::json(200, payslipsAnswer(slips, 2025, u"2025-07"_s, 12215000)));
        auto &c = t.start();
        auto *screen = t.show(new MyPayslipsScreen(&c), {420, 900});
        QTRY_VERIFY(screen->hero());
        QVERIFY(QTest::qWaitForWindowExposed(&t.window));
        // Handling one layout request can post another, hence two rounds.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // Brings the animations to their end first, so the facts are not taken from a page that is
        // still moving.
        finishMotion();
        VUV_EXPECT_PAGE_FACTS(t.window);
    }
    {
        PayslipsHarness t;
        t.h.server.on("GET", "/api/me/payslips/2025-03", Reply::json(200, slipAnswer(samplePayslip())));
        auto &c = t.start();
        auto *screen = t.show(new PayslipDetailScreen(u"2025-03"_s, &c), {420, 1100});
        QTRY_COMPARE(screen->shows(), PayslipDetailScreen::Shows::slip);
        QVERIFY(QTest::qWaitForWindowExposed(&t.window));
        // The slip's page was just built: let its layouts run before the picture.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        finishMotion();
        VUV_EXPECT_PAGE_FACTS(t.window);
    }
}

// Supplies main() with a QApplication, which widgets need. The .moc include after it is required
// because the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(tst_Payslips)
#include "tst_payslips.moc"
