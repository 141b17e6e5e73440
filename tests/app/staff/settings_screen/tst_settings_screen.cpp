/*
 * Tests for the staff settings screen, run as one Qt Test program against a scripted server. A
 * typical test builds a SettingsHarness, sets the replies the server is to give, shows the whole
 * SettingsScreen or a single form in the harness window, acts through its fields and buttons, then
 * checks the requests sent, the messages or toasts shown and the form's unsaved state. Replies
 * that a write leads to must be in place before the write is triggered, because the screen reads
 * the settings again by itself. Tests of lost answers use a short client limit and move the
 * harness clock by hand, so minutes of checking pass quickly. The theme is shared by the whole
 * process, so tests that turn it dark set it back to light at their end.
 */
#include "../NoMoreRequests.h"
#include "../ShownToasts.h"
#include "DoubleClick.h"
#include "LateWrites.h"
#include "ManualAnimationDriver.h"
#include "PageFacts.h"
#include "Picture.h"
#include "SettingsFixture.h"
#include "Typing.h"

#include "features/staff/providers/StaffIntents.h"
#include "features/staff/providers/StaffProviders.h"
#include "features/staff/settings_screen/CompanyForm.h"
#include "features/staff/settings_screen/DprForm.h"
#include "features/staff/settings_screen/HolidaysTab.h"
#include "features/staff/settings_screen/LogoBox.h"
#include "features/staff/settings_screen/PayForms.h"
#include "features/staff/settings_screen/SettingsFurniture.h"
#include "features/staff/settings_screen/SettingsScreen.h"
#include "features/staff/settings_screen/TimingForm.h"
#include "features/staff/widgets/AsyncPane.h"
#include "features/staff/widgets/HrField.h"
#include "features/staff/widgets/HrPage.h"
#include "features/staff/widgets/HrSelect.h"
#include "features/staff/widgets/HrTabButton.h"
#include "features/staff/widgets/HrTabs.h"
#include "features/staff/widgets/PeriodStepper.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"
#include "ui/ConfirmDialog.h"
#include "ui/PopupMenu.h"
#include "ui/TimePicker.h"
#include "ui/VuvButton.h"
#include "ui/VuvLabel.h"

#include "ui/StripFade.h"
#include <QBuffer>

#include <QImage>
#include <QLineEdit>
#include <QScrollArea>
#include <QTemporaryDir>

using namespace vuv;
using namespace vuv::staff;
using namespace vuv::staff::settings;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

// Takes the settings by value, so the caller's object stays as it was. The section is replaced
// whole and not merged: callers first copy the fixture's section and change one key in it, such as
// lateGraceMinutes to 20, or the section's other keys would be missing from the reply.
QJsonObject withSection(QJsonObject settings, const QString &section, const QJsonObject &value)
{
    settings[section] = value;
    return settings;
}

// Gives null while there is no tab content or the form is not built yet, which is why callers wait
// for it with QTRY_VERIFY before using it. It searches below the tab content, not the content
// itself. Ask again after a change of tab: the form belongs to the content that was replaced, so
// an old pointer must not be kept.
template<typename Form>
Form *formOf(SettingsScreen &screen)
{
    return screen.tabContent() ? screen.tabContent()->findChild<Form *>() : nullptr;
}

// QVERIFY returns from the function it stands in, here this helper. A null button therefore marks
// the test as failed and is not clicked, but the calling test goes on with its next line.
void press(QAbstractButton *button)
{
    QVERIFY(button);
    button->click();
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot whose name ends in _data fills
// the table for the slot of the same name without that ending, which then runs once for each row.
// The tests build their own harness, so requests, replies and providers do not carry over from one
// test or row to the next.
class tst_SettingsScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void intents_data();
    void intents();
    void sideNavFrom760();
    void narrowTabStripShowsTheChosenTabAndFades_data();
    void narrowTabStripShowsTheChosenTabAndFades();
    void saveRefusedLocally_data();
    void saveRefusedLocally();
    void saveOutcomes_data();
    void saveOutcomes();
    void lateSettingsWrites_data();
    void lateSettingsWrites();
    void typingDuringCheckStaysUnsaved();
    void secondSaveDuringTheCheck_data();
    void secondSaveDuringTheCheck();
    void doubleClicks_data();
    void doubleClicks();
    void saveAfterTheFormIsGone();
    void outcomeAfterTheTabWent_data();
    void outcomeAfterTheTabWent();
    void editsTypedDuringASaveSurviveTheReload();
    void loadedFormsAreClean_data();
    void loadedFormsAreClean();
    void oneLabelColourPerForm_data();
    void oneLabelColourPerForm();
    void switchingTabsDropsEdits();
    void logoFileNames_data();
    void logoFileNames();
    void logoUploadAndLooks();
    void logoRefusedBeforeSending_data();
    void logoRefusedBeforeSending();
    void companyValues();
    void overtimeHours_data();
    void overtimeHours();
    void timingChoices();
    void dprChoices();
    void pickedAndDismissedTimes();
    void narrowWindowsWrap_data();
    void narrowWindowsWrap();
    void render_data();
    void render();
};

// Runs once, before the first test. Text widths decide where chips, headers and tabs wrap and how
// the pictures look, so the fonts and the application style have to be in place before a widget is
// laid out.
void tst_SettingsScreen::initTestCase()
{
    registerFonts();
    steadyCaret();
    // The application style, palette and font the program installs.
    theme().applyToApplication();
}

// An empty string in either of the first two columns means that step is left out. So the last row
// sets no intent and must land on the company tab, as must the row whose name matches no tab.
void tst_SettingsScreen::intents_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("whileShown");
    QTest::addColumn<SettingsTab>("tab");
    QTest::newRow("timing before") << u"timing"_s << QString() << SettingsTab::timing;
    QTest::newRow("a section that is no tab") << u"payroll"_s << QString() << SettingsTab::company;
    QTest::newRow("set while shown") << QString() << u"backup"_s << SettingsTab::backup;
    QTest::newRow("nothing") << QString() << QString() << SettingsTab::company;
}

// The intent is a one-shot request for a tab. It may be waiting before the screen exists or arrive
// while the screen is shown, and both ways end in the same state: the tab chosen and the intent
// emptied.
void tst_SettingsScreen::intents()
{
    QFETCH(QString, before);
    QFETCH(QString, whileShown);
    QFETCH(SettingsTab, tab);
    SettingsHarness h;
    auto &intent = h.container->notifier(settingsTabIntent);
    if (!before.isEmpty())
        intent.set(before);
    auto *screen = new SettingsScreen(h.container.get());
    h.show(screen);
    if (!whileShown.isEmpty()) {
        QCOMPARE(screen->tab(), SettingsTab::company);
        intent.set(whileShown);
    }
    // The screen may take the intent up a moment later, hence the wait. Once the tab is right the
    // intent must be empty, or the next settings screen to open would jump to the same tab again.
    // An unknown name is used up too.
    QTRY_COMPARE(screen->tab(), tab);
    QVERIFY(!intent.value().has_value());
    QVERIFY(screen->tabContent());
}

// The side navigation depends on the width of the page body, not of the window. The test therefore
// measures the body and resizes the window by the difference, to stand exactly one pixel below the
// limit and then on it.
void tst_SettingsScreen::sideNavFrom760()
{
    SettingsHarness h;
    auto *screen = new SettingsScreen(h.container.get());
    h.show(screen, 1280);
    // The body scrolls: its column is as wide as the viewport.
    h.window->resize(h.window->width() + (759 - screen->page()->body()->width()), 900);
    h.settle();
    QCOMPARE(screen->page()->body()->width(), 759);
    QVERIFY(!screen->showsSideNav());
    QVERIFY(screen->tabBar()->isVisible());
    QStringList labels;
    for (auto *button : screen->tabBar()->buttons())
        labels << button->look().label;
    QCOMPARE(labels, (QStringList{u"Company"_s, u"Attendance"_s, u"Holidays"_s, u"DPR"_s, u"Payroll"_s, u"Backup"_s}));
    // One pixel more takes the body from 759 to 760, where the side navigation replaces the tab
    // strip. The two must not show together, so both are checked.
    h.window->resize(h.window->width() + 1, 900);
    h.settle();
    QVERIFY(screen->showsSideNav());
    QVERIFY(screen->sideNav()->isVisible());
    QVERIFY(!screen->tabBar()->isVisible());
    press(static_cast<QAbstractButton *>(screen->sideNavRow(SettingsTab::dpr)));
    QCOMPARE(screen->tab(), SettingsTab::dpr);
}

// The fades column names the edges behind which tabs are still hidden. At 400 the first tab leaves
// more to the right, a middle one hides tabs on both sides and the last leaves them on the left;
// at 740 the whole strip fits and no edge fades.
void tst_SettingsScreen::narrowTabStripShowsTheChosenTabAndFades_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<SettingsTab>("tab");
    QTest::addColumn<Qt::Edges>("fades"); // once the chosen tab shows
    QTest::newRow("400, the first tab") << 400 << SettingsTab::company << Qt::Edges(Qt::RightEdge);
    QTest::newRow("400, a middle tab") << 400 << SettingsTab::dpr << (Qt::LeftEdge | Qt::RightEdge);
    QTest::newRow("400, the last tab") << 400 << SettingsTab::backup << Qt::Edges(Qt::LeftEdge);
    QTest::newRow("360, the last tab") << 360 << SettingsTab::backup << Qt::Edges(Qt::LeftEdge);
    QTest::newRow("740, all shown") << 740 << SettingsTab::backup << Qt::Edges();
}

// In a narrow window the tabs scroll sideways: the chosen one is brought
// into view (also when the window narrows under it), and each edge that
// hides more tabs fades.
void tst_SettingsScreen::narrowTabStripShowsTheChosenTabAndFades()
{
    QFETCH(int, width);
    QFETCH(SettingsTab, tab);
    QFETCH(Qt::Edges, fades);
    SettingsHarness h;
    auto *screen = new SettingsScreen(h.container.get());
    h.show(screen, 1280);
    // The tab is chosen while the window is wide and the window narrowed afterwards, so the strip
    // has to bring the tab into view on the resize and not only on the choice.
    screen->selectTab(tab);
    h.settle();
    h.window->resize(width, 900);
    h.settle();
    auto *strip = screen->findChild<QScrollArea *>(u"settingsTabScroll"_s);
    QVERIFY(strip && strip->isVisible());
    // The enum value serves as the index into the buttons, so the order of SettingsTab has to
    // match the order of the tab bar that sideNavFrom760 checks by its labels.
    QWidget *chosen = screen->tabBar()->buttons().at(int(tab));
    // The button's place is mapped into the viewport, the part of the strip that can be seen. The
    // whole rectangle has to lie inside it: a tab cut off at an edge fails.
    const QRect shown(chosen->mapTo(strip->viewport(), QPoint(0, 0)), chosen->size());
    QVERIFY2(strip->viewport()->rect().contains(shown),
             qPrintable(u"tab at %1..%2 of %3"_s.arg(shown.left()).arg(shown.right()).arg(strip->viewport()->width())));
    QCOMPARE(fadedStripEdges(strip), fades);
}

// The first row breaks both rules at once, an empty grace and 25 hours, to fix the order of the
// messages. The second has good values but no client to send with, and expects a quiet stop
// without a message.
void tst_SettingsScreen::saveRefusedLocally_data()
{
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QString>("grace");
    QTest::addColumn<QString>("ot");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("problems in order") << true << QString() << u"25"_s
                                       << QStringList{u"Late grace must be between 0 and 240 minutes."_s,
                                                      u"OT start must be between 0 and 24 hours."_s};
    QTest::newRow("no client") << false << u"10"_s << u"9"_s << QStringList{};
}

// A save that cannot go out has to leave the form usable: not busy, no toast and no request. Grace
// 999 is saved first so that there is a message on the card for the second attempt to replace or
// clear.
void tst_SettingsScreen::saveRefusedLocally()
{
    QFETCH(bool, connected);
    QFETCH(QString, grace);
    QFETCH(QString, ot);
    QFETCH(QStringList, messages);
    SettingsHarness h(Role::admin, connected);
    auto *form = new TimingForm(h.container.get(), AppSettings::fromJson(settingsFixture()));
    h.show(form, 800);
    // An earlier attempt's message goes whatever happens next.
    typeText(form->graceField()->lineEdit(), u"999"_s);
    press(form->card()->saveButton());
    QCOMPARE(form->messages(), QStringList{u"Late grace must be between 0 and 240 minutes."_s});
    typeText(form->graceField()->lineEdit(), grace);
    typeText(form->otField()->lineEdit(), ot);
    press(form->card()->saveButton());
    QCOMPARE(form->messages(), messages);
    QVERIFY(!form->isBusy());
    h.settle();
    // Counts requests of every kind, not just PUT. The form is built straight from the fixture and
    // not through the screen, so nothing has a reason to read the settings either.
    QCOMPARE(h.server.count(), 0);
    QCOMPARE(h.lastToast(), QString());
}

void tst_SettingsScreen::saveOutcomes_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("drop");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("toastText");
    // The server's answer waits this long; the client gives up after 1 s.
    QTest::addColumn<int>("lateBy");
    QTest::newRow("saved") << 200 << false << QStringList{} << u"Settings saved"_s << 0;
    QTest::newRow("refused") << 422 << false << QStringList{u"Grace is too generous"_s} << QString() << 0;
    // The server holds another change: read again.
    QTest::newRow("conflict") << 409 << false << QStringList{u"Grace is too generous"_s} << QString() << 0;
}

// Follows one save of the timing section through its answer. Success and conflict both lead to a
// fresh read of the settings; a refusal does not, and leaves the typed value unsaved. In each case
// the same form object has to stay on the screen.
void tst_SettingsScreen::saveOutcomes()
{
    QFETCH(int, status);
    QFETCH(bool, drop);
    QFETCH(QStringList, messages);
    QFETCH(QString, toastText);
    QFETCH(int, lateBy);
    SettingsHarness h(Role::admin, true, true, std::chrono::milliseconds(lateBy ? 1000 : 20000));
    QObject dashboardWatcher;
    int dashboardLoads = 0;
    // The watcher counts finished loads of the dashboard, skipping the loading states in between.
    // The first load makes 1, and a successful save has to make 2, because the dashboard is read
    // again after a change of settings.
    h.container->watch(&dashboardWatcher, hrDashboardProvider, [&](const AsyncValue<DashboardSummary> &v) {
        if (!v.isLoading())
            ++dashboardLoads;
    });
    h.container->notifier(settingsTabIntent).set(u"timing"_s);
    auto *screen = new SettingsScreen(h.container.get());
    h.show(screen);
    QTRY_VERIFY(formOf<TimingForm>(*screen));
    QTRY_COMPARE(dashboardLoads, 1);
    TimingForm *form = formOf<TimingForm>(*screen);
    QVERIFY(!form->isDirty());

    typeText(form->graceField()->lineEdit(), u"20"_s);
    QVERIFY(form->card()->showsUnsaved());
    QJsonObject attendance = settingsFixture()["attendance"].toObject();
    attendance["lateGraceMinutes"] = 20;
    const QJsonObject saved = withSection(settingsFixture(), u"attendance"_s, attendance);
    if (drop)
        h.server.on("PUT", "/api/settings/attendance", Reply::dropConnection());
    else if (status == 200)
        h.server.on("PUT", "/api/settings/attendance", settingsReply(saved, lateBy));
    else
        h.server.on("PUT", "/api/settings/attendance",
                    Reply::json(status, QJsonObject{{"error", "Grace is too generous"}}));
    // The read after the save is held back 150 ms. Without that gap the reload could be over
    // before the test has seen the form still shown with its edits and still marked as unsaved.
    h.server.on("GET", "/api/settings", settingsReply(saved, 150));
    const int settingsLoads = h.requestsTo("GET", u"/api/settings"_s);

    press(form->card()->saveButton());
    QVERIFY(form->isBusy());
    QTRY_VERIFY(!form->isBusy());
    // The lambda gives the first PUT on record, or an empty request if there is none. In that case
    // the comparison of the path just below fails with a clear difference instead of reading past
    // the list.
    const RecordedRequest put = [&] {
        for (const RecordedRequest &r : h.server.requests())
            if (r.method == "PUT")
                return r;
        return RecordedRequest{};
    }();
    QCOMPARE(put.path, u"/api/settings/attendance"_s);
    // The section goes out complete. Only the grace was typed, yet the body has to equal the
    // fixture's whole attendance section with that one value changed.
    QCOMPARE(put.json().toObject(), attendance);
    QCOMPARE(form->messages(), messages);
    QCOMPARE(h.lastToast(), toastText);
    if (status == 200 && !lateBy) {
        // The reload runs with the form still shown, edits and all.
        QCOMPARE(static_cast<AsyncPaneBase *>(screen->tabContent())->showing(), AsyncPaneBase::Showing::data);
        QVERIFY(form->isDirty());
        // Unsaved is cleared by the reload and not by the answer to the PUT: the form compares its
        // fields with the settings it last took in. With 20 typed and 20 now held by the server,
        // the two agree and the mark goes.
        QTRY_COMPARE(h.requestsTo("GET", u"/api/settings"_s), settingsLoads + 1);
        QTRY_COMPARE(dashboardLoads, 2);
        QTRY_VERIFY(!form->isDirty());
        QCOMPARE(formOf<TimingForm>(*screen), form);
        QCOMPARE(form->graceField()->text(), u"20"_s);
        QVERIFY(!form->card()->showsUnsaved());
    } else if (status == 422) {
        // Settling first gives a mistaken reload time to show itself. A refused save changed
        // nothing on the server, so neither the settings nor the dashboard is read again, and the
        // reason stands on the card instead of in an error toast.
        h.settle();
        QCOMPARE(h.requestsTo("GET", u"/api/settings"_s), settingsLoads);
        QCOMPARE(dashboardLoads, 1);
        QVERIFY(form->isDirty());
        QVERIFY(!h.lastToastIsError());
    } else {
        // Read again: the server holds the new grace (it saved it after
        // all), so the typed value stands, now as the saved one, and the
        // failure stays said.
        QTRY_COMPARE(h.requestsTo("GET", u"/api/settings"_s), settingsLoads + 1);
        QTRY_VERIFY(!form->isDirty());
        QCOMPARE(formOf<TimingForm>(*screen), form);
        QCOMPARE(form->graceField()->text(), u"20"_s);
        QCOMPARE(form->messages(), messages);
        QVERIFY(!h.lastToastIsError());
    }
}

// Three delays matter. With kLateBy the write lands while the page still checks; at 95000 it lands
// after the page has given up, which only the retry finds out; 400000 lies beyond the whole test,
// so the write counts as never done.
void tst_SettingsScreen::lateSettingsWrites_data()
{
    QTest::addColumn<QString>("write"); // "section", "logo", "no logo"
    QTest::addColumn<int>("lateMs");    // after the client gave up, the server does it
    QTest::addColumn<bool>("drop");     // the connection goes at once instead
    QTest::addColumn<bool>("retry");    // the person saves again once the page gave up checking
    QTest::addColumn<bool>("done");     // the page ends showing the write done
    QTest::newRow("section, done late") << u"section"_s << kLateBy << false << false << true;
    QTest::newRow("section, connection dropped, done late") << u"section"_s << kLateBy << true << false << true;
    QTest::newRow("section, done after the bound, retry reads first") << u"section"_s << 95000 << false << true << true;
    QTest::newRow("section, never done") << u"section"_s << 400000 << false << false << false;
    QTest::newRow("logo, done late") << u"logo"_s << kLateBy << false << false << true;
    QTest::newRow("logo, never done") << u"logo"_s << 400000 << false << false << false;
    QTest::newRow("logo removed, done late") << u"no logo"_s << kLateBy << false << false << true;
}

// A settings write whose answer was lost: the card (or a toast, for the logo)
// says the page checks, nothing is sent again, and the settings are read on
// the schedule until they hold what was sent; then the page goes on as if
// the answer had come. A retry reads first. The server does each write once.
void tst_SettingsScreen::lateSettingsWrites()
{
    QFETCH(QString, write);
    QFETCH(int, lateMs);
    QFETCH(bool, drop);
    QFETCH(bool, retry);
    QFETCH(bool, done);
    // The short client limit makes the client give up on an answer soon, while the server still
    // holds the write and does it later by the harness clock.
    SettingsHarness h(Role::admin, true, true, kShortClientLimit);
    const QString redUri = u"data:image/png;base64,"_s;
    QTemporaryDir dir;
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    const QString picture = dir.filePath(u"Logo.png"_s);
    QVERIFY(image.save(picture, "PNG"));
    QFile read(picture);
    QVERIFY(read.open(QIODevice::ReadOnly));
    const QString uri = redUri + QString::fromLatin1(read.readAll().toBase64());
    const bool section = write == u"section"_s;
    const QByteArray method = section ? "PUT" : write == u"logo"_s ? "PUT" : "DELETE";
    const QByteArray path = section ? "/api/settings/attendance" : "/api/settings/logo";
    // The starting state is the opposite of what the write should reach: a removal starts with a
    // picture, an upload with none. Otherwise the first read would already look like a finished
    // write.
    const QJsonValue logoBefore = write == u"no logo"_s ? QJsonValue(uri) : QJsonValue();
    h.server.on("GET", "/api/settings/logo", Reply::json(200, QJsonObject{{"dataUrl", logoBefore}}));
    QJsonObject attendance = settingsFixture()["attendance"].toObject();
    attendance["lateGraceMinutes"] = 20;
    const QJsonObject saved = withSection(settingsFixture(), u"attendance"_s, attendance);
    // The lambda is the write's effect on the server. It swaps the reply to the matching GET, so
    // the page's checks read the old state until the effect has run and the new one from then on.
    ServerWrite late = lateWrite(
        [&] {
            if (section)
                h.server.on("GET", "/api/settings", settingsReply(saved));
            else
                h.server.on(
                    "GET", "/api/settings/logo",
                    Reply::json(200, QJsonObject{{"dataUrl", logoBefore.isNull() ? QJsonValue(uri) : QJsonValue()}}));
        },
        lateMs);
    late.drop = drop;
    late.answer = section ? settingsReply(saved) : Reply::json(200, QJsonObject{});
    h.server.onWrite(method, path, late);
    h.container->notifier(settingsTabIntent).set(section ? u"timing"_s : u"company"_s);
    auto *screen = new SettingsScreen(h.container.get());
    h.show(screen);
    ShownToasts shown;
    SectionForm *form = nullptr;
    CompanyForm *company = nullptr;
    if (section) {
        QTRY_VERIFY((form = formOf<TimingForm>(*screen)));
        typeText(formOf<TimingForm>(*screen)->graceField()->lineEdit(), u"20"_s);
    } else {
        QTRY_VERIFY((company = formOf<CompanyForm>(*screen)));
        form = company;
        QTRY_COMPARE(company->logoBox()->look(), logoBefore.isNull() ? LogoLook::none : LogoLook::picture);
    }
    // This local press hides the helper of the same name for the rest of the test. It sends the
    // write under test again in just the same way, which the retry needs: for the logo the file
    // has to be offered to the dialog again before each pick.
    const auto press = [&] {
        if (section) {
            form->save();
        } else if (write == u"logo"_s) {
            h.dialogs.choose(picture);
            company->pickLogo();
        } else {
            company->removeLogo();
        }
    };
    press();
    QVERIFY(waitForLoss(h.server, method, path));
    if (section) {
        QVERIFY(form->card()->isChecking());
        QVERIFY(form->isBusy());
        QVERIFY(form->messages().isEmpty());
        // Another press meanwhile sends nothing.
        form->save();
    } else {
        QCOMPARE(shown.texts, QStringList{writeCheckingText()});
        // A pending note, not a result's tick, and it stays past a result's time.
        h.stage.clock.advance(3000);
        QVERIFY(waitForChecks());
        // At this point the server has received the write but not done it. This makes sure that
        // the pending note and the busy box are seen during the check and not after a quick
        // success.
        QCOMPARE(h.server.applied(method, path), 0);
        QCOMPARE(shown.tones, QStringList{u"pending"_s});
        QCOMPARE(pendingToasts(screen->window()), 1);
        QVERIFY(company->logoBox()->isUploading());
    }
    const QString success = section ? u"Settings saved"_s : write == u"logo"_s ? u"Logo updated"_s : u"Logo removed"_s;
    // The two kinds of write end differently. A section is over when its form is no longer busy; a
    // logo when one of its two closing toasts has been shown, either success or unconfirmed.
    const auto settled = [&] {
        return section ? !form->isBusy()
                       : shown.texts.contains(success) || shown.texts.contains(writeUnconfirmedText());
    };
    QVERIFY(checkUntil(h.stage.clock, settled));
    // Requests received and writes applied are counted apart. One request may be applied 0 times
    // so far, and the page must not send a second one to make up for it.
    QCOMPARE(h.server.requestCount(method, QString::fromLatin1(path)), 1);
    if (retry) {
        QCOMPARE(form->messages(), QStringList{writeUnconfirmedText()});
        // The clock first runs until the server has done the write, then one second more, and only
        // then does the person save again. That retry has to read the settings, find the sent
        // values there and report success, so the number of requests is still 1 below.
        QVERIFY(checkUntil(h.stage.clock, [&] { return h.server.applied(method, path) == 1; }));
        h.stage.clock.advance(1000);
        press();
        QVERIFY(checkUntil(h.stage.clock, settled));
    }
    QCOMPARE(h.server.applied(method, path), done ? 1 : 0);
    QCOMPARE(h.server.requestCount(method, QString::fromLatin1(path)), 1);
    if (section) {
        QVERIFY(!form->card()->isChecking());
        QCOMPARE(form->messages(), done ? QStringList{} : QStringList{writeUnconfirmedText()});
        QCOMPARE(shown.texts.contains(success), done);
        // What the server holds is what the form shows, as saved.
        QTRY_COMPARE(form->isDirty(), !done);
        QCOMPARE(formOf<TimingForm>(*screen)->graceField()->text(), u"20"_s);
        return;
    }
    QCOMPARE(shown.lastText(), done ? success : writeUnconfirmedText());
    // The outcome's own toast took the pending one's place.
    QCOMPARE(shown.lastTone(), done ? u"done"_s : u"error"_s);
    QCOMPARE(pendingToasts(screen->window()), 0);
    QVERIFY(!company->logoBox()->isUploading());
    // A finished upload and an unfinished removal both leave a picture. For the upload: done gives
    // true == true, so a picture; not done gives true == false, so none. For the removal, done
    // gives false == true, so none.
    const bool pictureShown = (write == u"logo"_s) == done;
    QTRY_COMPARE(company->logoBox()->look(), pictureShown ? LogoLook::picture : LogoLook::none);
}

// The form stays open while a lost save is checked. When the check finds it
// saved, what was sent is saved and what was typed meanwhile stays unsaved.
void tst_SettingsScreen::typingDuringCheckStaysUnsaved()
{
    SettingsHarness h(Role::admin, true, true, kShortClientLimit);
    QJsonObject attendance = settingsFixture()["attendance"].toObject();
    attendance["lateGraceMinutes"] = 20;
    const QJsonObject saved = withSection(settingsFixture(), u"attendance"_s, attendance);
    // No delay is passed here, so the helper's own default applies. When the write takes effect,
    // later reads return the fixture with grace 20 and the old overtime start, which is what the
    // form has to compare its later typing with.
    ServerWrite late = lateWrite([&] { h.server.on("GET", "/api/settings", settingsReply(saved)); });
    late.answer = settingsReply(saved);
    h.server.onWrite("PUT", "/api/settings/attendance", late);
    h.container->notifier(settingsTabIntent).set(u"timing"_s);
    auto *screen = new SettingsScreen(h.container.get());
    h.show(screen);
    TimingForm *form = nullptr;
    QTRY_VERIFY((form = formOf<TimingForm>(*screen)));
    typeText(form->graceField()->lineEdit(), u"20"_s);
    // The save takes its values at this moment. The overtime start is typed only after the answer
    // is lost, so it is no part of what the check looks for and must not be marked as saved when
    // the check succeeds.
    form->save();
    QVERIFY(waitForLoss(h.server, "PUT", "/api/settings/attendance"));
    QVERIFY(form->card()->isChecking());
    typeText(form->otField()->lineEdit(), u"9.30"_s);
    QVERIFY(checkUntil(h.stage.clock, [&] { return !form->isBusy(); }));
    QCOMPARE(h.server.applied("PUT", "/api/settings/attendance"), 1);
    // The loop keeps the body of the last PUT. It must carry grace 20 and, as sections are sent
    // whole, an overtime start as well, although that field had not been touched when the save
    // went out.
    QJsonObject sent;
    for (const RecordedRequest &r : h.server.requests())
        if (r.method == "PUT")
            sent = r.json().toObject();
    QCOMPARE(sent.value(u"lateGraceMinutes"_s).toInt(), 20);
    QVERIFY(sent.contains(u"otAfterMinutes"_s));
    QVERIFY(sent.value(u"otAfterMinutes"_s).toInt() != 570);
    // The section read again later, changed by someone else meanwhile,
    // leaves the later typing as it is, still unsaved.
    QJsonObject changed = attendance;
    changed["halfDayOut"] = u"13:15"_s;
    h.server.on("GET", "/api/settings", settingsReply(withSection(saved, u"attendance"_s, changed)));
    const int loads = h.requestsTo("GET", u"/api/settings"_s);
    // Invalidating the provider makes it read again while the form is open. The number of requests
    // proves that a read was sent, and the value held by the provider proves that its answer has
    // arrived; the form is judged only after both.
    h.container->invalidate(hrSettingsProvider);
    QTRY_VERIFY(h.requestsTo("GET", u"/api/settings"_s) > loads);
    // The form has taken the new section in (the answer comes after the request).
    QTRY_VERIFY([&] {
        const auto read = h.container->read(hrSettingsProvider);
        const AppSettings *held = read.valueOrNull();
        return held && held->attendance.halfDayOut == u"13:15"_s;
    }());
    h.settle();
    QVERIFY(form->isDirty());
    QCOMPARE(form->otField()->text(), u"9.30"_s);
    QCOMPARE(form->graceField()->text(), u"20"_s);
    QVERIFY(!form->card()->isChecking());
}

// Both outcomes of the first save have to release the waiting one: found on the server, or given
// up on when the check's time is over.
void tst_SettingsScreen::secondSaveDuringTheCheck_data()
{
    QTest::addColumn<int>("lateMs"); // the first save's, after the client gave up on it
    QTest::newRow("first done late") << kLateBy;
    QTest::newRow("first never done") << 400000;
}

// Typed on while the section's save is checked and saved again: Save takes
// the press and the card says the save waits; the new values are never taken
// as the first save. They are sent once the first one's outcome is known, on
// their own, and only their own answer says "Settings saved": the server ends
// holding them.
void tst_SettingsScreen::secondSaveDuringTheCheck()
{
    QFETCH(int, lateMs);
    SettingsHarness h(Role::admin, true, true, kShortClientLimit);
    const QByteArray path = "/api/settings/attendance";
    QJsonObject attendance = settingsFixture()["attendance"].toObject();
    attendance["lateGraceMinutes"] = 20;
    const QJsonObject first = withSection(settingsFixture(), u"attendance"_s, attendance);
    ServerWrite late = lateWrite([&] { h.server.on("GET", "/api/settings", settingsReply(first)); }, lateMs);
    late.answer = settingsReply(first);
    h.server.onWrite("PUT", path, late);
    h.container->notifier(settingsTabIntent).set(u"timing"_s);
    auto *screen = new SettingsScreen(h.container.get());
    h.show(screen);
    ShownToasts shown;
    TimingForm *form = nullptr;
    QTRY_VERIFY((form = formOf<TimingForm>(*screen)));
    // The button stays the same widget through the test, so its loading state can be followed:
    // loading during the check, free again once something is typed, and loading once more while
    // the second save waits.
    VuvButton *save = form->card()->saveButton();
    typeText(form->graceField()->lineEdit(), u"20"_s);
    save->click();
    QVERIFY(waitForLoss(h.server, "PUT", path));
    QVERIFY(form->card()->isChecking());
    QVERIFY(save->isLoading());

    // The second save is answered at once, and the server then holds what it carried.
    int secondDone = 0;
    // Set up once the first answer is lost, for the PUT that follows. The effect reads the body of
    // the request just received and serves it as the attendance section from then on, so the final
    // reload returns what the second save really carried and not a fixed value.
    h.server.onWrite("PUT", path,
                     writeOnce(
                         [&] {
                             ++secondDone;
                             h.server.on(
                                 "GET", "/api/settings",
                                 settingsReply(withSection(first, u"attendance"_s, h.server.last().json().toObject())));
                         },
                         settingsReply(first)));
    typeText(form->otField()->lineEdit(), u"9.30"_s);
    // Typed on, Save is no longer busy: a press says what becomes of it.
    QVERIFY(!save->isLoading());
    save->click();
    h.settle();
    QVERIFY(form->card()->isWaiting());
    QVERIFY(!form->card()->showsUnsaved());
    // The text of the visible labels is collected because the card may hold labels for its other
    // states too. Hidden ones must not count as being shown to the person.
    QStringList marks;
    for (VuvLabel *label : form->card()->findChildren<VuvLabel *>())
        if (label->isVisible())
            marks << label->text();
    QVERIFY2(marks.contains(writeWaitingText()), qPrintable(marks.join(u'\n')));
    QVERIFY(save->isLoading());
    QCOMPARE(h.server.requestCount("PUT", QString::fromLatin1(path)), 1);
    // Pressed again, the values as they wait send nothing more.
    save->click();

    // Busy covers the check of the first save, the wait and the second save itself. When it ends,
    // both are over, so the counts below are final.
    QVERIFY(checkUntil(
        h.stage.clock, [&] { return !form->isBusy(); }, 120000));
    QCOMPARE(secondDone, 1);
    QList<QJsonObject> sent;
    for (const RecordedRequest &r : h.server.requests())
        if (r.method == "PUT")
            sent << r.json().toObject();
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.at(0).value(u"lateGraceMinutes"_s).toInt(), 20);
    QCOMPARE(sent.at(1).value(u"lateGraceMinutes"_s).toInt(), 20);
    // Both bodies carry grace 20; they have to differ in the overtime start, which was typed
    // between the two. The field takes decimal hours, so 9.30 stands for 9.3 × 60 = 558 minutes.
    QVERIFY(sent.at(1).value(u"otAfterMinutes"_s).toInt() != sent.at(0).value(u"otAfterMinutes"_s).toInt());
    // Said once, from the second save's own answer; nothing of the first.
    QCOMPARE(shown.texts.count(u"Settings saved"_s), 1);
    QVERIFY2(!shown.texts.contains(writeUnconfirmedText()), qPrintable(shown.texts.join(u'\n')));
    QCOMPARE(form->messages(), QStringList{});
    QVERIFY(!form->card()->isWaiting());
    QVERIFY(!form->card()->isChecking());
    QTRY_VERIFY(!form->isDirty());
    // Two more minutes on the clock let a leftover check or a queued save come out. The extra
    // click made during the wait would show here as a third PUT.
    h.stage.clock.advance(120000);
    QVERIFY(waitForChecks());
    QCOMPARE(h.server.requestCount("PUT", QString::fromLatin1(path)), 2);
}

// Two controls with three kinds of first answer make six rows. Fast and slow differ in what stands
// under the pointer at the second click: a button that is ready again, or one still waiting for
// its answer.
void tst_SettingsScreen::doubleClicks_data()
{
    QTest::addColumn<QString>("control"); // "save", "remove logo"
    QTest::addColumn<QString>("first");   // the first click's answer: "done", "refused", "slow"
    for (const char *control : {"save", "remove logo"})
        for (const char *first : {"done", "refused", "slow"})
            QTest::addRow("%s, %s", control, first) << QString::fromLatin1(control) << QString::fromLatin1(first);
}

// A person's double click on a settings write control: one request, whether
// the first click's answer came (done or refused) before the second click or
// not. The window fits the offscreen screen, so the second click lands on
// whatever stands there by then.
void tst_SettingsScreen::doubleClicks()
{
    QFETCH(QString, control);
    QFETCH(QString, first);
    SettingsHarness h;
    const bool save = control == u"save"_s;
    const QByteArray method = save ? "PUT" : "DELETE";
    const QByteArray path = save ? "/api/settings/attendance" : "/api/settings/logo";
    // The server needs a logo for the removal rows, since the remove button stays hidden without
    // one. The save rows do not depend on it.
    h.server.on("GET", "/api/settings/logo",
                Reply::json(200, QJsonObject{{"dataUrl", u"data:image/svg+xml;base64,PHN2Zy8+"_s}}));
    Reply answer = first == u"refused"_s ? Reply::json(422, QJsonObject{{"error", "Not now"}})
                   : save                ? settingsReply(settingsFixture())
                                         : Reply::json(200, QJsonObject{});
    // A delay of 600 ms keeps the first request open, so the second click meets a write that is
    // still on its way.
    if (first == u"slow"_s)
        answer.delayMs = 600;
    h.server.on(method, path, answer);
    h.container->notifier(settingsTabIntent).set(save ? u"timing"_s : u"company"_s);
    auto *screen = new SettingsScreen(h.container.get());
    h.show(screen, 780, 760);
    QWidget *target = nullptr;
    if (save) {
        QTRY_VERIFY(formOf<TimingForm>(*screen));
        typeText(formOf<TimingForm>(*screen)->graceField()->lineEdit(), u"20"_s);
        target = formOf<TimingForm>(*screen)->card()->saveButton();
    } else {
        QTRY_VERIFY(formOf<CompanyForm>(*screen));
        QTRY_VERIFY(!formOf<CompanyForm>(*screen)->removeLogoButton()->isHidden());
        target = formOf<CompanyForm>(*screen)->removeLogoButton();
    }
    // In full view, as a person clicks it: the page does not scroll under the pointer.
    for (QWidget *w = target->parentWidget(); w; w = w->parentWidget())
        if (auto *scroll = qobject_cast<QScrollArea *>(w))
            scroll->ensureWidgetVisible(target, 40, 120);
    h.settle();
    ShownToasts shown;
    // The callback waits until the first click's request has reached the server and, except in the
    // slow rows, until its result can be seen. A refused save shows no toast but a message on the
    // card, which is why either of the two counts as an answer.
    doubleClickOn(target, target->rect().center(), 250, h.stage.clock, [&] {
        QTRY_COMPARE(h.server.requestCount(method, QString::fromLatin1(path)), 1);
        if (first != u"slow"_s)
            QTRY_VERIFY(!shown.texts.isEmpty() || (save && !formOf<TimingForm>(*screen)->messages().isEmpty()));
        h.settle();
    });
    QTRY_VERIFY(!shown.texts.isEmpty() || (save && !formOf<TimingForm>(*screen)->messages().isEmpty()));
    // Watching a while longer is needed: a second request could still be on its way when the first
    // result appears, and a count taken at once would miss it.
    QVERIFY(noMoreRequests(h.server, method, QString::fromLatin1(path), 1));
}

// The person leaves the tab while its save is on its way. The work after the answer, reading
// settings and dashboard again and saying the result, must not depend on the form that started it.
void tst_SettingsScreen::saveAfterTheFormIsGone()
{
    SettingsHarness h;
    QObject dashboardWatcher;
    int dashboardLoads = 0;
    h.container->watch(&dashboardWatcher, hrDashboardProvider, [&](const AsyncValue<DashboardSummary> &v) {
        if (!v.isLoading())
            ++dashboardLoads;
    });
    // The callback does nothing. The watch itself matters: it keeps a listener on the settings
    // while one tab's content is taken down and the next is built.
    QObject settingsWatcher;
    h.container->watch(&settingsWatcher, hrSettingsProvider, [](const AsyncValue<AppSettings> &) {});
    auto *screen = new SettingsScreen(h.container.get());
    h.show(screen);
    QTRY_VERIFY(formOf<CompanyForm>(*screen));
    QTRY_COMPARE(dashboardLoads, 1);
    // The answer takes 200 ms, long enough for the tab to change first. With an immediate answer
    // the form might still be there to report the save itself.
    h.server.on("PUT", "/api/settings/company", settingsReply(settingsFixture(), 200));
    const int settingsLoads = h.requestsTo("GET", u"/api/settings"_s);
    press(formOf<CompanyForm>(*screen)->card()->saveButton());
    screen->selectTab(SettingsTab::timing);
    // The old form has to be out of the tab content as soon as selectTab returns. Only then does
    // the rest of the test show what happens without it.
    QVERIFY(!formOf<CompanyForm>(*screen));
    QTRY_COMPARE(h.requestsTo("GET", u"/api/settings"_s), settingsLoads + 1);
    QTRY_COMPARE(dashboardLoads, 2);
    // The form is not there to say it: the page does, naming the card.
    QTRY_COMPARE(h.lastToast(), u"Settings saved · Company profile"_s);
}

void tst_SettingsScreen::outcomeAfterTheTabWent_data()
{
    QTest::addColumn<QString>("write"); // "section", "logo", "holiday" (its deletion)
    QTest::addColumn<int>("lateMs");    // after the client gave up, the server does it
    QTest::addColumn<QString>("told");
    QTest::addColumn<bool>("error");
    QTest::newRow("section, done late") << u"section"_s << kLateBy << u"Settings saved · Default attendance timing"_s
                                        << false;
    QTest::newRow("section, never done") << u"section"_s << 400000
                                         << u"Default attendance timing · "_s + writeUnconfirmedText() << true;
    QTest::newRow("logo, done late") << u"logo"_s << kLateBy << u"Logo updated"_s << false;
    QTest::newRow("holiday deleted late") << u"holiday"_s << kLateBy << u"Holiday deleted · Republic Day"_s << false;
    // The holidays chosen again meanwhile: that tab follows the deletion and
    // says it; the page says nothing more.
    QTest::newRow("holiday deleted late, its tab chosen again")
        << u"holiday again"_s << kLateBy << u"Holiday deleted"_s << false;
}

// A settings write whose answer was lost, and the person chooses another tab
// during the check, which replaces the form or tab that sent it. The page
// says the outcome once, naming what it was about; the tab chosen stays, and
// the server did it once.
void tst_SettingsScreen::outcomeAfterTheTabWent()
{
    QFETCH(QString, write);
    // The special row is noted first and the name then reduced to plain holiday, so that the
    // branches below choosing method, path and effect treat both holiday rows alike.
    const bool again = write == u"holiday again"_s;
    if (again)
        write = u"holiday"_s;
    QFETCH(int, lateMs);
    QFETCH(QString, told);
    QFETCH(bool, error);
    SettingsHarness h(Role::admin, true, true, kShortClientLimit);
    // The date is fixed before the screen is built, because the holidays tab shows one year at a
    // time. On 10 February 2026 the year that began in April 2025 is shown, which holds both 26
    // January and 4 March 2026.
    h.stage.clock.setNow(QDateTime(QDate(2026, 2, 10), QTime(9, 0)));
    h.server.on("GET", "/api/settings/logo", Reply::json(200, QJsonObject{{"dataUrl", QJsonValue()}}));
    QJsonArray holidays{QJsonObject{{"id", 1}, {"date", "2026-01-26"}, {"name", "Republic Day"}},
                        QJsonObject{{"id", 3}, {"date", "2026-03-04"}, {"name", "Holi"}}};
    h.server.on("GET", "/api/holidays", Reply::json(200, QJsonObject{{"holidays", holidays}}));
    QTemporaryDir dir;
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    const QString picture = dir.filePath(u"Logo.png"_s);
    QVERIFY(image.save(picture, "PNG"));
    QJsonObject attendance = settingsFixture()["attendance"].toObject();
    attendance["lateGraceMinutes"] = 20;
    const QJsonObject saved = withSection(settingsFixture(), u"attendance"_s, attendance);
    const QByteArray method = write == u"holiday"_s ? "DELETE" : "PUT";
    const QByteArray path = write == u"section"_s ? "/api/settings/attendance"
                            : write == u"logo"_s  ? "/api/settings/logo"
                                                  : "/api/holidays/1";
    // The lambda captures by reference and runs later, when the clock reaches the write. What it
    // uses, such as the holiday list and the temporary folder with the picture, has to live until
    // the end of the test, as it does by being declared in it.
    ServerWrite late = lateWrite(
        [&] {
            if (write == u"section"_s) {
                h.server.on("GET", "/api/settings", settingsReply(saved));
            } else if (write == u"logo"_s) {
                QFile read(picture);
                read.open(QIODevice::ReadOnly);
                h.server.on(
                    "GET", "/api/settings/logo",
                    Reply::json(200, QJsonObject{{"dataUrl", u"data:image/png;base64,"_s +
                                                                 QString::fromLatin1(read.readAll().toBase64())}}));
            } else {
                holidays.removeAt(0);
                h.server.on("GET", "/api/holidays", Reply::json(200, QJsonObject{{"holidays", holidays}}));
            }
        },
        lateMs);
    late.answer = write == u"section"_s ? settingsReply(saved) : Reply::json(200, QJsonObject{});
    h.server.onWrite(method, path, late);
    h.container->notifier(settingsTabIntent)
        .set(write == u"section"_s ? u"timing"_s
             : write == u"logo"_s  ? u"company"_s
                                   : u"holidays"_s);
    auto *screen = new SettingsScreen(h.container.get());
    h.show(screen);
    if (write == u"section"_s) {
        TimingForm *form = nullptr;
        QTRY_VERIFY((form = formOf<TimingForm>(*screen)));
        typeText(form->graceField()->lineEdit(), u"20"_s);
        form->save();
    } else if (write == u"logo"_s) {
        CompanyForm *company = nullptr;
        QTRY_VERIFY((company = formOf<CompanyForm>(*screen)));
        QTRY_COMPARE(company->logoBox()->look(), LogoLook::none);
        h.dialogs.choose(picture);
        company->pickLogo();
    } else {
        HolidaysTab *tab = nullptr;
        QTRY_VERIFY((tab = qobject_cast<HolidaysTab *>(screen->tabContent())) && tab->row(1));
        // Deleting asks first: remove only opens the confirm dialog, and the DELETE is sent once
        // its button is clicked. The dialog needs a moment to appear, hence the settling in
        // between.
        tab->remove(tab->row(1)->holiday());
        h.settle();
        QVERIFY(h.dialog<ConfirmDialog>());
        h.dialog<ConfirmDialog>()->confirmButton()->click();
    }
    QVERIFY(waitForLoss(h.server, method, path));
    h.settle();
    // Recording starts after the answer is lost, so the checking note shown by the old form or tab
    // is not in the list. What follows is what the person sees after leaving it.
    ShownToasts shown;

    // Leaving the tab during the check removes its sender. In the special row the holidays are
    // chosen again, which builds a new tab that has to take the running deletion over.
    screen->selectTab(SettingsTab::dpr);
    if (again) {
        h.settle();
        screen->selectTab(SettingsTab::holidays);
        h.settle();
    }
    // A pending note does not end the wait; the last toast has to be a result. In the special row
    // the new holidays tab first says that it checks, and that text is taken off the list so that
    // the same single result can be compared in every row.
    QVERIFY(checkUntil(h.stage.clock, [&] { return !shown.texts.isEmpty() && shown.lastTone() != u"pending"_s; }));
    if (again)
        QCOMPARE(shown.texts.takeFirst(), deleteCheckingText());
    h.settle();
    QCOMPARE(shown.texts, QStringList{told});
    QCOMPARE(shown.lastTone(), error ? u"error"_s : u"done"_s);
    QCOMPARE(screen->tab(), again ? SettingsTab::holidays : SettingsTab::dpr);
    // The rows use either kLateBy or 400000, so 100000 separates the writes the server did during
    // the test from the one it did not.
    QCOMPARE(h.server.applied(method, path), lateMs < 100000 ? 1 : 0);
    // Told once: the checks' time runs out with nothing more said.
    h.stage.clock.advance(120000);
    QVERIFY(waitForChecks());
    h.settle();
    QCOMPARE(shown.texts, QStringList{told});
    QCOMPARE(h.server.requestCount(method, QString::fromLatin1(path)), 1);
}

// A save covers the values at the moment of the press. The value typed after it must survive both
// the answer and the reload, and the saved one becomes the new base for comparison.
void tst_SettingsScreen::editsTypedDuringASaveSurviveTheReload()
{
    SettingsHarness h;
    // Two intents are set before the screen exists. The later one replaces the earlier, so the
    // screen opens on the DPR tab.
    h.container->notifier(settingsTabIntent).set(u"pay"_s);
    h.container->notifier(settingsTabIntent).set(u"dpr"_s);
    auto *screen = new SettingsScreen(h.container.get());
    h.show(screen);
    QTRY_VERIFY(formOf<DprForm>(*screen));
    DprForm *form = formOf<DprForm>(*screen);
    typeText(form->maxField()->lineEdit(), u"20"_s);
    QJsonObject dpr = settingsFixture()["dpr"].toObject();
    dpr["maxTasks"] = 20;
    // The delay of 150 ms leaves time to type 25 before the answer to the save with 20 arrives.
    h.server.on("PUT", "/api/settings/dpr", settingsReply(withSection(settingsFixture(), u"dpr"_s, dpr), 150));
    h.server.on("GET", "/api/settings", settingsReply(withSection(settingsFixture(), u"dpr"_s, dpr)));
    press(form->card()->saveButton());
    // Typed while the save is on its way: not what was saved.
    typeText(form->maxField()->lineEdit(), u"25"_s);
    QTRY_VERIFY(!form->isBusy());
    // The first read is the screen's opening load and the second is the reload after the save.
    // After both, the field still says 25 while the server holds 20, so the form is unsaved.
    QTRY_COMPARE(h.requestsTo("GET", u"/api/settings"_s), 2);
    h.settle();
    QCOMPARE(form->maxField()->text(), u"25"_s);
    QVERIFY(form->isDirty());
    // Compared with what the server now holds: 20 again is clean.
    typeText(form->maxField()->lineEdit(), u"20"_s);
    QVERIFY(!form->isDirty());
}

// The empty object makes AppSettings fall back on its defaults, so forms are tested with values
// that no server has sent as well as with the fixture's.
void tst_SettingsScreen::loadedFormsAreClean_data()
{
    QTest::addColumn<QJsonObject>("settings");
    QTest::newRow("defaults") << QJsonObject{};
    QTest::newRow("fixture") << settingsFixture();
}

// A form must not look edited just because a value was turned into text and back on loading.
// Typing something else and then the original text has to clear the mark again, since unsaved
// means different from the stored value and not touched once.
void tst_SettingsScreen::loadedFormsAreClean()
{
    QFETCH(QJsonObject, settings);
    SettingsHarness h;
    const AppSettings s = AppSettings::fromJson(settings);
    auto *company = new CompanyForm(h.container.get(), s);
    auto *timing = new TimingForm(h.container.get(), s);
    auto *dpr = new DprForm(h.container.get(), s);
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    for (QWidget *w : {static_cast<QWidget *>(company), static_cast<QWidget *>(timing), static_cast<QWidget *>(dpr)})
        layout->addWidget(w);
    h.show(column);
    h.settle();
    for (SectionForm *form :
         {static_cast<SectionForm *>(company), static_cast<SectionForm *>(timing), static_cast<SectionForm *>(dpr)}) {
        QVERIFY2(!form->isDirty(), form->metaObject()->className());
        QVERIFY(!form->card()->showsUnsaved());
    }
    const QString name = company->nameField()->text();
    // Append adds to the text that is there, while typeText without it replaces the field's
    // content. That is why typing the old name afterwards brings the field back to exactly what it
    // was.
    typeText(company->nameField()->lineEdit(), u"X"_s, Typing::append);
    QVERIFY(company->card()->showsUnsaved());
    typeText(company->nameField()->lineEdit(), name);
    QVERIFY(!company->card()->showsUnsaved());
    const QString ot = timing->otField()->text();
    typeText(timing->otField()->lineEdit(), u"7"_s);
    QVERIFY(timing->card()->showsUnsaved());
    typeText(timing->otField()->lineEdit(), ot);
    QVERIFY(!timing->card()->showsUnsaved());
}

void tst_SettingsScreen::oneLabelColourPerForm_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// Every label over a control of a form (a text field's, a select's, a tap
// field's, a caption over chips) is in the field label colour: one colour a
// form, not a darker one for the fields that open a picker.
void tst_SettingsScreen::oneLabelColourPerForm()
{
    QFETCH(bool, dark);
    theme().setAppearance(dark ? Appearance::dark : Appearance::light);
    SettingsHarness h;
    const AppSettings s = AppSettings::fromJson(settingsFixture());
    const QList<SectionForm *> forms{new CompanyForm(h.container.get(), s), new TimingForm(h.container.get(), s),
                                     new DprForm(h.container.get(), s), new PayrollForm(h.container.get(), s),
                                     new LeaveForm(h.container.get(), s)};
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    for (SectionForm *form : forms)
        layout->addWidget(form);
    h.show(column);
    h.settle();
    const QColor labelColour = theme().colors().onSurfaceVariant;
    for (SectionForm *form : forms) {
        QStringList off;
        int labels = 0;
        for (VuvLabel *label : form->card()->findChildren<VuvLabel *>()) {
            const TextStyle &style = label->textStyle();
            // Field labels are recognised by their type, size 12.5 and weight 700, because the
            // card also holds titles and notes. If that style changes, the numbers here have to
            // change with it.
            if (!label->isVisibleTo(column) || style.size != 12.5 || style.weight != 700)
                continue;
            ++labels;
            if (label->effectiveColor() != labelColour)
                off << label->text() + u" in "_s + label->effectiveColor().name();
        }
        const QString name = QString::fromLatin1(form->metaObject()->className());
        // Without at least two labels found, the colour check could pass on an empty list, for
        // example after a change to the label font.
        QVERIFY2(labels >= 2, qPrintable(name));
        QVERIFY2(off.isEmpty(), qPrintable(name + u": "_s + off.join(u", "_s)));
    }
    // The theme outlives the test, and the ones after it would otherwise start in the dark colours
    // of the last row.
    theme().setAppearance(Appearance::light);
}

// Edits live in the form, and changing tabs discards the form. Coming back builds a new one from
// the settings held, so the city is the fixture's Pune again and nothing is marked as unsaved.
void tst_SettingsScreen::switchingTabsDropsEdits()
{
    SettingsHarness h;
    auto *screen = new SettingsScreen(h.container.get());
    h.show(screen);
    QTRY_VERIFY(formOf<CompanyForm>(*screen));
    typeText(formOf<CompanyForm>(*screen)->cityField()->lineEdit(), u"Nashik"_s);
    screen->selectTab(SettingsTab::timing);
    screen->selectTab(SettingsTab::company);
    QTRY_VERIFY(formOf<CompanyForm>(*screen));
    QCOMPARE(formOf<CompanyForm>(*screen)->cityField()->text(), u"Pune"_s);
    QVERIFY(!formOf<CompanyForm>(*screen)->isDirty());
}

// The type in the data URI comes from the extension, whatever its case. A name without one is
// treated as PNG.
void tst_SettingsScreen::logoFileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("JPG") << u"x.JPG"_s << u"data:image/jpeg;base64,"_s;
    QTest::newRow("jpeg") << u"x.jpeg"_s << u"data:image/jpeg;base64,"_s;
    QTest::newRow("svg") << u"x.svg"_s << u"data:image/svg+xml;base64,"_s;
    QTest::newRow("png") << u"x.png"_s << u"data:image/png;base64,"_s;
    QTest::newRow("no extension") << u"logo"_s << u"data:image/png;base64,"_s;
}

// Only the name decides the prefix here: the bytes are the letters ab, which are no picture, and
// their Base64 form is YWI=.
void tst_SettingsScreen::logoFileNames()
{
    QFETCH(QString, name);
    QFETCH(QString, prefix);
    QCOMPARE(CompanyForm::logoDataUri(name, "ab"), prefix + u"YWI="_s);
}

// Takes the logo through its life in one form: none, uploaded, replaced by an SVG from elsewhere,
// removed, and removed by someone else first. After each step the box has to show what the server
// returns, not what the form sent.
void tst_SettingsScreen::logoUploadAndLooks()
{
    SettingsHarness h;
    QTemporaryDir dir;
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // The extension is in capitals on purpose; the data URI sent must still say image/png.
    const QString path = dir.filePath(u"Logo.PNG"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(png);
    file.close();

    auto *form = new CompanyForm(h.container.get(), AppSettings::fromJson(settingsFixture()));
    h.show(form, 800);
    QTRY_COMPARE(h.requestsTo("GET", u"/api/settings/logo"_s), 1);
    QCOMPARE(form->logoBox()->look(), LogoLook::none);
    QVERIFY(form->removeLogoButton()->isHidden());

    const QString uri = u"data:image/png;base64,"_s + QString::fromLatin1(png.toBase64());
    h.server.on("PUT", "/api/settings/logo", Reply::json(200, QJsonObject{}));
    // The reply to the next read is changed before the pick. The box takes its picture from the
    // read that follows the upload, so an old reply here would leave it empty.
    h.server.on("GET", "/api/settings/logo", Reply::json(200, QJsonObject{{"dataUrl", uri}}));
    h.dialogs.choose(path);
    press(form->logoBox());
    QTRY_COMPARE(h.lastToast(), u"Logo updated"_s);
    QCOMPARE(h.dialogs.calls.last().groups.first().extensions, (QStringList{u"png"_s, u"jpg"_s, u"jpeg"_s, u"svg"_s}));
    QTRY_COMPARE(h.requestsTo("GET", u"/api/settings/logo"_s), 2);
    for (const RecordedRequest &r : h.server.requests())
        if (r.method == "PUT")
            QCOMPARE(r.json()["dataUrl"].toString(), uri);
    QTRY_COMPARE(form->logoBox()->look(), LogoLook::picture);
    // One pixel of the red image shows that the bytes were really decoded and not just accepted as
    // a data URI of the right form.
    QCOMPARE(form->logoBox()->picture().pixelColor(1, 1), QColor(Qt::red));
    QVERIFY(!form->removeLogoButton()->isHidden());
    QVERIFY(!form->isDirty());

    // An SVG is never drawn; the other broken forms show the broken image.
    QCOMPARE(logoLook(u"data:image/svg+xml;base64,PHN2Zy8+"_s), LogoLook::svg);
    // Three ways to be broken: no comma and so no data, data made of characters outside the Base64
    // alphabet, and data that decodes but is no PNG. The last uses the same data as the SVG line
    // above, so there the declared type alone makes the difference.
    QCOMPARE(logoLook(u"data:image/png;base64"_s), LogoLook::broken);
    QCOMPARE(logoLook(u"data:image/png;base64,!!!"_s), LogoLook::broken);
    QCOMPARE(logoLook(u"data:image/png;base64,PHN2Zy8+"_s), LogoLook::broken);
    h.server.on("GET", "/api/settings/logo",
                Reply::json(200, QJsonObject{{"dataUrl", u"data:image/svg+xml;base64,PHN2Zy8+"_s}}));
    // Stands for a change made elsewhere: nothing in this form asked for it, yet reading the
    // provider again has to update the box and keep the remove button.
    h.container->invalidate(companyLogoProvider);
    QTRY_COMPARE(form->logoBox()->look(), LogoLook::svg);
    QVERIFY(!form->removeLogoButton()->isHidden());

    h.server.on("DELETE", "/api/settings/logo", Reply::json(200, QJsonObject{}));
    h.server.on("GET", "/api/settings/logo", Reply::json(200, QJsonObject{{"dataUrl", QJsonValue()}}));
    press(static_cast<QAbstractButton *>(form->removeLogoButton()));
    QTRY_COMPARE(h.lastToast(), u"Logo removed"_s);
    QTRY_COMPARE(form->logoBox()->look(), LogoLook::none);

    // A removal that meets a conflict reads the logo again: here another
    // admin removed it first, and the box follows the server.
    h.server.on("GET", "/api/settings/logo",
                Reply::json(200, QJsonObject{{"dataUrl", u"data:image/svg+xml;base64,PHN2Zy8+"_s}}));
    h.container->invalidate(companyLogoProvider);
    QTRY_COMPARE(form->logoBox()->look(), LogoLook::svg);
    h.server.on("DELETE", "/api/settings/logo", Reply::json(409, QJsonObject{{"error", "The logo changed meanwhile"}}));
    h.server.on("GET", "/api/settings/logo", Reply::json(200, QJsonObject{{"dataUrl", QJsonValue()}}));
    press(static_cast<QAbstractButton *>(form->removeLogoButton()));
    QTRY_COMPARE(h.lastToast(), u"The logo changed meanwhile"_s);
    QVERIFY(h.lastToastIsError());
    QTRY_COMPARE(form->logoBox()->look(), LogoLook::none);
}

// Each row is a file that has to be stopped on the person's machine. The first is one byte over
// the limit and also no picture; it expects the size message, so size is judged before content.
void tst_SettingsScreen::logoRefusedBeforeSending_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("toast");
    QTest::newRow("larger than 2 MB") << u"big.png"_s << QByteArray(CompanyForm::maxLogoBytes + 1, 'x')
                                      << CompanyForm::tooLargeText();
    QTest::newRow("text named .png") << u"notes.png"_s << QByteArray("just some notes\n")
                                     << CompanyForm::unreadableText();
    QTest::newRow("text named .svg") << u"notes.svg"_s << QByteArray("just some notes\n")
                                     << CompanyForm::unreadableText();
    // Well-formed XML is not enough for an SVG: the root element here is rss, so the file is
    // refused like plain text.
    QTest::newRow("other XML named .svg")
        << u"feed.svg"_s << QByteArray("<?xml version=\"1.0\"?><rss/>") << CompanyForm::unreadableText();
}

// Refusing a file has two parts: nothing is sent and the box is unchanged, and the form is ready
// for another pick. A busy state left behind by the first file would block the second.
void tst_SettingsScreen::logoRefusedBeforeSending()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, toast);
    SettingsHarness h;
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    h.server.on("PUT", "/api/settings/logo", Reply::json(200, QJsonObject{}));
    auto *form = new CompanyForm(h.container.get(), AppSettings::fromJson(settingsFixture()));
    h.show(form, 800);
    QTRY_COMPARE(h.requestsTo("GET", u"/api/settings/logo"_s), 1);
    h.dialogs.choose(path);
    press(form->logoBox());
    QTRY_COMPARE(h.lastToast(), toast);
    QVERIFY(h.lastToastIsError());
    h.settle();
    // The PUT route has a good reply waiting, so an upload sent by mistake would succeed. The
    // count is what proves that none went out.
    QCOMPARE(h.requestsTo("PUT", u"/api/settings/logo"_s), 0);
    QCOMPARE(form->logoBox()->look(), LogoLook::none);
    // Not stuck busy: the next pick works.
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    const QString good = dir.filePath(u"good.png"_s);
    QVERIFY(image.save(good, "PNG"));
    h.dialogs.choose(good);
    press(form->logoBox());
    QTRY_COMPARE(h.requestsTo("PUT", u"/api/settings/logo"_s), 1);
}

void tst_SettingsScreen::companyValues()
{
    SettingsHarness h;
    QJsonObject company = settingsFixture()["company"].toObject();
    // The stored manager is not among the people on offer. The select then says Not set, but the
    // form keeps e3 as its value and sends it along, so saving another field does not wipe the
    // stored choice. The last check of this test reads it from the request.
    company["reportingManagerEmployeeId"] = "e3"; // has left
    auto *form = new CompanyForm(h.container.get(),
                                 AppSettings::fromJson(withSection(settingsFixture(), u"company"_s, company)));
    h.show(form, 800);
    QTRY_COMPARE(form->managerSelect()->items().size(), 2);
    QCOMPARE(form->managerSelect()->shownText(), u"Not set"_s);
    QCOMPARE(form->value().reportingManagerEmployeeId, std::optional<QString>(u"e3"_s));
    QVERIFY(!form->isDirty());

    // The number is put into capitals before it is compared, so the stored one typed in small
    // letters is no change. With a 6 at its end it differs, and value() gives it in capitals.
    typeText(form->gstinField()->lineEdit(), u"27abcde1234f1z5"_s);
    QVERIFY(!form->isDirty());
    typeText(form->gstinField()->lineEdit(), u"27abcde1234f1z6"_s);
    QCOMPARE(form->value().gstin, u"27ABCDE1234F1Z6"_s);
    QCOMPARE(form->value().validate(), QStringList{});

    typeText(form->nameField()->lineEdit(), u"   "_s);
    // One character short: 14 instead of 15. Together with a name of three spaces, which counts as
    // empty, it gives two messages in the order of the fields.
    typeText(form->gstinField()->lineEdit(), u"27ABCDE1234F1Z"_s);
    form->save();
    QCOMPARE(form->messages(), (QStringList{u"Company name is required."_s, u"GSTIN must be 15 characters."_s}));
    // A name of 121 letters is past the limit. The GSTIN is still wrong, so its message has to
    // come again on this attempt beside the new one for the name.
    typeText(form->nameField()->lineEdit(), QString(121, u'n'));
    form->save();
    QCOMPARE(form->messages(), (QStringList{u"Company name is too long."_s, u"GSTIN must be 15 characters."_s}));
    QCOMPARE(h.requestsTo("PUT", u"/api/settings/company"_s), 0);

    typeText(form->nameField()->lineEdit(), u"Brellcourt Interiors"_s);
    // The GSTIN may be left out: an empty one passes the check that refuses 14 characters and is
    // sent as an empty string.
    typeText(form->gstinField()->lineEdit(), QString());
    h.server.on("PUT", "/api/settings/company", settingsReply(settingsFixture()));
    form->save();
    QTRY_COMPARE(h.requestsTo("PUT", u"/api/settings/company"_s), 1);
    QTRY_VERIFY(!form->isBusy());
    for (const RecordedRequest &r : h.server.requests())
        if (r.method == "PUT") {
            QCOMPARE(r.json()["reportingManagerEmployeeId"].toString(), u"e3"_s);
            QCOMPARE(r.json()["gstin"].toString(), QString());
        }
}

void tst_SettingsScreen::overtimeHours_data()
{
    QTest::addColumn<int>("loaded");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("minutes");
    QTest::newRow("540") << 540 << u"9.00"_s << u"9.5"_s << 570;
    QTest::newRow("510") << 510 << u"8.50"_s << u"8.33"_s << 500;
    QTest::newRow("empty") << 540 << u"9.00"_s << QString() << -60;
}

// The two conversions are tested alone and then through the form, where the text shown and the
// value read must agree with them.
void tst_SettingsScreen::overtimeHours()
{
    QFETCH(int, loaded);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(int, minutes);
    QCOMPARE(TimingForm::otText(loaded), shown);
    QCOMPARE(TimingForm::otMinutes(typed), minutes);
    SettingsHarness h;
    QJsonObject attendance = settingsFixture()["attendance"].toObject();
    attendance["otAfterMinutes"] = loaded;
    auto *form = new TimingForm(h.container.get(),
                                AppSettings::fromJson(withSection(settingsFixture(), u"attendance"_s, attendance)));
    h.show(form, 800);
    QCOMPARE(form->otField()->text(), shown);
    typeText(form->otField()->lineEdit(), typed);
    QCOMPARE(form->value().otAfterMinutes, minutes);
    form->save();
    // The value −60 lies outside 0 to 24 hours, so an empty field is refused by the range check
    // like a wrong number instead of being saved as zero.
    if (minutes < 0)
        QCOMPARE(form->messages(), QStringList{u"OT start must be between 0 and 24 hours."_s});
}

void tst_SettingsScreen::timingChoices()
{
    SettingsHarness h;
    AppSettings s;
    // Starting with no weekly offs makes the chips' result depend on the presses alone.
    s.attendance.weeklyOffs = {};
    auto *form = new TimingForm(h.container.get(), s);
    h.show(form, 800);
    // The hint is worked out from the in-time and the grace: 09:30 plus 10 minutes. With the grace
    // empty there is no time to give, and the general hint takes its place.
    QCOMPARE(form->graceField()->messageWidget()->text(), u"Late after 09:40"_s);
    typeText(form->graceField()->lineEdit(), QString());
    QCOMPARE(form->graceField()->messageWidget()->text(), u"Minutes after the in-time"_s);
    form->save();
    QCOMPARE(form->messages(), QStringList{u"Late grace must be between 0 and 240 minutes."_s});
    typeText(form->graceField()->lineEdit(), u"10"_s);

    // Sunday is pressed before Saturday, yet the value lists 6 before 7. The order of clicks must
    // not reach the value, or the same days could look like a change.
    press(form->dayChip(7));
    press(form->dayChip(6));
    QCOMPARE(form->value().weeklyOffs, (QList<int>{6, 7}));
    QVERIFY(form->dayChip(7)->isChecked());
    // Five more days bring the list to seven. The chips allow it and the save refuses it, since at
    // most 6 days may be off.
    for (int day = 1; day <= 5; ++day)
        press(form->dayChip(day));
    form->save();
    QCOMPARE(form->messages(),
             QStringList{u"Weekly offs must be distinct days, Monday (1) to Sunday (7), at most 6."_s});
}

void tst_SettingsScreen::dprChoices()
{
    // A cutoff is held as one string, the time and the number of days after the report joined by a
    // bar. So 23:59|2 reads as 11:59 PM, 2 days later.
    QCOMPARE(DprForm::cutoffLabel(u"23:59|0"_s), u"11:59 PM same day"_s);
    QCOMPARE(DprForm::cutoffLabel(u"12:00|1"_s), u"12:00 PM next day"_s);
    QCOMPARE(DprForm::cutoffLabel(u"23:59|2"_s), u"11:59 PM 2 days later"_s);
    SettingsHarness h;
    AppSettings s;
    // These stored values are not among the usual choices. The selects have to add them, the
    // cutoff at the end and 10 days between 7 and 14, because otherwise the form could not show
    // what is stored and would start out changed.
    s.dpr.editCutoffTime = u"18:00"_s;
    s.dpr.editGraceDays = 3;
    s.dpr.backfillDays = 10;
    auto *form = new DprForm(h.container.get(), s);
    h.show(form, 800);
    QCOMPARE(form->cutoffSelect()->labels(),
             (QStringList{u"11:59 PM same day"_s, u"11:59 PM next day"_s, u"12:00 PM next day"_s,
                          u"11:59 PM 2 days later"_s, u"6:00 PM 3 days later"_s}));
    QCOMPARE(form->cutoffSelect()->shownText(), u"6:00 PM 3 days later"_s);
    QCOMPARE(form->backfillSelect()->labels(), (QStringList{u"Today only"_s, u"1 day"_s, u"2 days"_s, u"3 days"_s,
                                                            u"5 days"_s, u"7 days"_s, u"10 days"_s, u"14 days"_s}));
    QCOMPARE(form->reminderField()->valueText(), u"6:30 PM"_s);
    QVERIFY(!form->isDirty());

    // Picks an entry by keyboard, as the open menu offers it. The index counts the labels listed
    // above from 0, so 2 is 12:00 PM next day and 4 is the stored 6:00 PM 3 days later.
    auto choose = [&](int index) {
        form->cutoffSelect()->openMenu();
        PopupMenu *menu = form->cutoffSelect()->menu();
        QVERIFY(menu);
        menu->setHighlighted(index);
        QTest::keyClick(menu, Qt::Key_Return);
        h.settle();
    };
    // One choice sets two fields at once, the time to 12:00 and the days to 1. Going back to entry
    // 4 restores both, and the form is clean again.
    choose(2);
    QCOMPARE(form->value().editCutoffTime, u"12:00"_s);
    QCOMPARE(form->value().editGraceDays, 1);
    QVERIFY(form->isDirty());
    choose(4);
    QVERIFY(!form->isDirty());

    // Empty and 31 lie on either side of the range 1 to 30 and give the same message, so an empty
    // field does not count as no limit.
    typeText(form->maxField()->lineEdit(), QString());
    form->save();
    QCOMPARE(form->messages(), QStringList{u"Max tasks must be between 1 and 30."_s});
    typeText(form->maxField()->lineEdit(), u"31"_s);
    form->save();
    QCOMPARE(form->messages(), QStringList{u"Max tasks must be between 1 and 30."_s});
}

// Only a confirmed pick may change a time. Cancel keeps the stored text, even one that is no valid
// time, and OK on an unchanged time must not mark the form as edited.
void tst_SettingsScreen::pickedAndDismissedTimes()
{
    SettingsHarness h;
    AppSettings s;
    s.attendance.defaultOut = u"6pm"_s; // stored badly: shown as it is
    auto *form = new TimingForm(h.container.get(), s);
    h.show(form, 800);
    QCOMPARE(form->outField()->valueText(), u"6pm"_s);
    press(form->outField()->box());
    h.settle();
    TimePicker *picker = h.dialog<TimePicker>();
    QVERIFY(picker);
    // The text 6pm cannot be read as a time, so the picker opens at 570 minutes, which is 09:30.
    // Cancelling must not write that stand-by time into the field.
    QCOMPARE(picker->minutes(), 570);
    press(picker->cancelButton());
    h.settle();
    QCOMPARE(form->outField()->valueText(), u"6pm"_s);

    press(form->inField()->box());
    h.settle();
    picker = h.dialog<TimePicker>();
    QVERIFY(picker);
    QCOMPARE(picker->minutes(), 570);
    // Up on the hour adds one: 09:30 becomes 10:30. The minutes stay.
    QTest::keyClick(picker->partWidget(TimePicker::Part::hour), Qt::Key_Up);
    press(picker->okButton());
    QTRY_COMPARE(form->inField()->valueText(), u"10:30"_s);
    QCOMPARE(form->value().defaultIn, u"10:30"_s);
    QVERIFY(form->isDirty());

    auto *dpr = new DprForm(h.container.get(), s);
    h.window->layout()->addWidget(dpr);
    h.settle();
    press(dpr->reminderField()->box());
    h.settle();
    picker = h.dialog<TimePicker>();
    QVERIFY(picker);
    // 1110 minutes are 18 × 60 + 30, the 6:30 PM that the reminder field shows.
    QCOMPARE(picker->minutes(), 1110);
    press(picker->okButton());
    h.settle();
    QVERIFY(!dpr->isDirty());
}

void tst_SettingsScreen::narrowWindowsWrap_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("wraps");
    QTest::newRow("360") << 360 << true;
    QTest::newRow("1280") << 1280 << false;
}

// The weekly-off chips and the holidays header go down a line rather than
// pushing their card past the window's edge.
void tst_SettingsScreen::narrowWindowsWrap()
{
    QFETCH(int, width);
    QFETCH(bool, wraps);
    // The right edge is taken at x equal to the width, one past the last pixel. A widget that just
    // fits therefore gives exactly the width of its container, which is why the checks use <= and
    // not <.
    const auto rightOf = [](QWidget *w, QWidget *in) { return w->mapTo(in, QPoint(w->width(), 0)).x(); };
    const auto topOf = [](QWidget *w, QWidget *in) { return w->mapTo(in, QPoint()).y(); };
    {
        SettingsHarness h;
        h.container->notifier(settingsTabIntent).set(u"timing"_s);
        auto *screen = new SettingsScreen(h.container.get());
        h.show(screen, width, 1400);
        QTRY_VERIFY(screen->tabContent() && screen->tabContent()->findChild<TimingForm *>());
        auto *form = screen->tabContent()->findChild<TimingForm *>();
        h.settle();
        QVERIFY2(rightOf(form, screen) <= width, qPrintable(QString::number(rightOf(form, screen))));
        for (int day = 1; day <= 7; ++day)
            QVERIFY(rightOf(form->dayChip(day), screen) <= rightOf(form, screen));
        // The seven chips are in day order, so Sunday standing lower than Monday means that the
        // row has wrapped. At 1280 both have the same top.
        QCOMPARE(topOf(form->dayChip(7), screen) > topOf(form->dayChip(1), screen), wraps);
    }
    {
        SettingsHarness h;
        h.server.on("GET", "/api/holidays", Reply::json(200, QJsonObject{{"holidays", QJsonArray()}}));
        h.container->notifier(settingsTabIntent).set(u"holidays"_s);
        auto *screen = new SettingsScreen(h.container.get());
        h.show(screen, width, 1000);
        HolidaysTab *tab = nullptr;
        // The tab content is either the holidays tab itself or something that holds it. The form a
        // ?: b, an extension of GCC and Clang, gives the cast's result if it is not null and
        // searches the children otherwise.
        QTRY_VERIFY(screen->tabContent() && (tab = qobject_cast<HolidaysTab *>(screen->tabContent())
                                                       ?: screen->tabContent()->findChild<HolidaysTab *>()));
        h.settle();
        QWidget *header = tab->header();
        QVERIFY(rightOf(tab, screen) <= width);
        // The header keeps 20 pixels free on both sides. The button is held to the right margin
        // and the stepper to the left one, so a header that is too full is caught whichever way it
        // spills.
        QVERIFY(rightOf(tab->addButton(), header) <= header->width() - 20);
        QVERIFY(tab->stepper()->mapTo(header, QPoint()).x() >= 20);
        // Wide: one line, the controls at the right edge.
        if (!wraps)
            QCOMPARE(rightOf(tab->addButton(), header), header->width() - 20);
        QCOMPARE(topOf(tab->addButton(), header) > 40, wraps);
    }
}

void tst_SettingsScreen::render_data()
{
    QTest::addColumn<SettingsTab>("tab");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("dark");
    // Three widths, two themes and four tabs make 24 rows. 759 is the widest body that still has
    // the tab strip. The names built here also name the pictures, so changing them means renaming
    // the references.
    for (int width : {400, 759, 1280})
        for (bool dark : {false, true})
            for (SettingsTab tab :
                 {SettingsTab::company, SettingsTab::timing, SettingsTab::dpr, SettingsTab::holidays}) {
                const QString name = settingsTabInfo(tab).name + u"-%1-%2"_s.arg(width).arg(dark ? u"dark" : u"light");
                QTest::newRow(qPrintable(name)) << tab << width << dark;
            }
    // The holidays' rows lay their texts out by hand: every window width
    // (the width here is the page body's; 296 is that of a 360 px window).
    for (int width : {296, 360, 600, 1056, 1440, 1920})
        for (bool dark : {false, true})
            QTest::addRow("holidays-%d-%s", width, dark ? "dark" : "light") << SettingsTab::holidays << width << dark;
}

void tst_SettingsScreen::render()
{
    QFETCH(SettingsTab, tab);
    QFETCH(int, width);
    QFETCH(bool, dark);
    // Set before the harness is built, so that widgets are created in the right colours from the
    // start. The end of the test puts light back for what runs next.
    theme().setAppearance(dark ? Appearance::dark : Appearance::light);
    SettingsHarness h;
    if (tab == SettingsTab::holidays) {
        h.server.on(
            "GET", "/api/holidays",
            Reply::json(
                200,
                QJsonObject{{"holidays",
                             // FY 2024–25, seen on 14 March 2025: two past, one today, one to come.
                             QJsonArray{QJsonObject{{"id", 1}, {"date", "2025-01-26"}, {"name", "Republic Day"}},
                                        QJsonObject{{"id", 2}, {"date", "2024-08-15"}, {"name", "Independence Day"}},
                                        QJsonObject{{"id", 3}, {"date", "2025-03-14"}, {"name", "Holi"}},
                                        QJsonObject{{"id", 4}, {"date", "2025-03-30"}, {"name", "Gudi Padwa"}}}}}));
    }
    h.container->notifier(settingsTabIntent).set(settingsTabInfo(tab).name);
    auto *screen = new SettingsScreen(h.container.get());
    h.show(screen, 1280, 820);
    // Everything beside the page body, measured once at 1280. The window is then made wider than
    // the wanted body by that much: a body of 296 belongs to a window of 360, so 64 pixels lie
    // beside it.
    const int chrome = screen->width() - screen->page()->body()->width();
    h.window->resize(width + chrome, 820);
    h.settle();
    QTRY_VERIFY(screen->tabContent());
    auto *form = screen->tabContent()->findChild<SectionForm *>();
    QTRY_COMPARE(h.requestsTo("GET", u"/api/employees"_s) + h.requestsTo("GET", u"/api/settings"_s) > 0, true);
    if (tab == SettingsTab::timing) {
        // An emptied grace and a save put the error message on the card, so the timing pictures
        // and the layout checks cover the form at its fullest.
        typeText(static_cast<TimingForm *>(form)->graceField()->lineEdit(), QString());
        form->save();
    }
    // The manager's name once the employee list is in, not whichever came first.
    if (tab == SettingsTab::company)
        QTRY_VERIFY(static_cast<CompanyForm *>(form)->managerSelect()->items().size() > 1);
    h.settle();
    if (tab == SettingsTab::timing) {
        auto *grid = static_cast<TimingForm *>(form)->halfField()->parentWidget();
        // The message under the field makes the grid taller, and layouts take this up in steps.
        // Waiting until the height is the one the width calls for keeps the picture from being
        // taken halfway.
        QTRY_COMPARE(grid->height(), grid->heightForWidth(grid->width()));
    }
    finishMotion();
    h.settle();
    // One reference per tab at 1280, with the company tab also in dark and
    // on a phone; every other width and theme gets the layout's facts.
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    if ((width == 1280 && !dark) || name == u"company-1280-dark"_s || name == u"company-400-light"_s)
        VUV_EXPECT_PICTURE(name, *h.window);
    VUV_VERIFY_NOTHING_SPILLS(screen);
    // A pixel 2 from the left and 2 above the bottom of the 820 high window. It has to have the
    // surface colour, so the page's background reaches down to the corner in both themes.
    QVERIFY(showsAt(h.window->grab().toImage(), QPoint(2, 818), theme().colors().surface));
    if (tab == SettingsTab::holidays) {
        auto *holidays = screen->tabContent()->findChild<HolidaysTab *>();
        QVERIFY(holidays || (holidays = qobject_cast<HolidaysTab *>(screen->tabContent())));
        QCOMPARE(holidays->rows().size(), 4);
        // Names and dates whole, beside the status or above it.
        for (HolidayRow *row : holidays->rows()) {
            // The texts as shown are compared with the full name and date, so a name shortened to
            // fit fails. The height check below finds a row that has not grown for a second line.
            QCOMPARE(row->shownTexts(), (QStringList{row->holiday().name, row->dateText()}));
            QCOMPARE(row->height(), row->heightForWidth(row->width()));
        }
        // The year stepper stands with "Add holiday" at the header's right,
        // or under the texts with it when the header wraps.
        QWidget *stepper = holidays->stepper();
        QWidget *add = holidays->addButton();
        // Both boxes are mapped into the tab, since the stepper and the button may have different
        // parents and their own positions could not be compared.
        const QRect stepperBox(stepper->mapTo(holidays, QPoint()), stepper->size());
        const QRect addBox(add->mapTo(holidays, QPoint()), add->size());
        QVERIFY2(
            addBox.left() - stepperBox.right() <= 16 && addBox.left() > stepperBox.right(),
            qPrintable(u"stepper ends at %1, Add holiday starts at %2"_s.arg(stepperBox.right()).arg(addBox.left())));
        // The centres may differ by one pixel, because boxes of odd and even height cannot share
        // an exact middle in whole pixels.
        QVERIFY(std::abs(stepperBox.center().y() - addBox.center().y()) <= 1);
    }
    theme().setAppearance(Appearance::light);
}

// Supplies main with a QApplication and runs the slots of the class. The moc output is included
// below because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(tst_SettingsScreen)
#include "tst_settings_screen.moc"
