/*
 * Drives the account page in a real window against a scripted server, a scripted fingerprint
 * reader and recorded notifications, and checks what the page shows and what reaches the stores.
 * Apart from the one that checks the sign-out wording alone, the cases build an AccountHarness,
 * change its answers or doubles, call start() for the provider container and then show the page,
 * or a GardenSettings card by itself. Answers arrive through the event loop, so a check that
 * follows a request or a click usually polls with a QTRY macro. The theme belongs to the whole
 * process, so cleanup() puts it back to light after every row.
 */
#include "../../biometric/BiometricDoubles.h"
#include "../../data/api/ApiFixtures.h"
#include "../../state/StateFixture.h"

#include "AsyncTest.h"
#include "ManualAnimationDriver.h"
#include "PageFacts.h"
#include "Png.h"
#include "RecordingNotifications.h"
#include "features/employee/account/AccountParts.h"
#include "features/employee/account/AccountRows.h"
#include "features/employee/account/AccountScreen.h"
#include "features/employee/account/AccountTexts.h"
#include "features/employee/account/GardenSettings.h"
#include "features/employee/providers/EmployeeProviders.h"
#include "features/employee/reminders/ReminderService.h"
#include "features/employee/widgets/HeadingLabel.h"
#include "features/employee/widgets/PageTitle.h"
#include "features/employee/widgets/VuvSwitch.h"
#include "platform/accessibility/Accessibility.h"
#include "state/OutboxController.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"
#include "ui/ConfirmDialog.h"
#include "ui/OverlayHost.h"
#include "ui/Snack.h"
#include "ui/VuvButton.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"
#include "ui/VuvSegmented.h"
#include "ui/VuvSheet.h"
#include "widgets/WriteLedger.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace vuv;
using namespace vuv::employee;
using namespace vuv::test;
using namespace vuv::test::fixtures;
using namespace Qt::StringLiterals;

namespace {

// The answer to GET /api/me/profile. The three fields set here are the ones the page's two lines
// under the name show: "Field engineer" in the second, "Sales · since 3 Apr 2023" in the third.
QJsonObject profileJson()
{
    QJsonObject e = fixtures::employee();
    e["designation"] = "Field engineer";
    e["department"] = "Sales";
    e["joiningDate"] = "2023-04-03";
    return QJsonObject{
        {"employee", e}, {"company", obj(R"({"name":"Co"})")}, {"validUntil", "2026-03-31"}, {"el", elBalance()}};
}

// Everything one account page needs. A test sets up answers, doubles and stored preferences first,
// then calls start(), then show(), because the page reads them through the container that start()
// returns.
struct AccountHarness
{
    StateHarness h;
    ScriptedBiometric reader;
    RecordingNotifications notifications;
    // Shared with the container by the override in start(), so a test can save preferences before
    // the page exists and load what the page stored afterwards, without going through a provider.
    std::shared_ptr<GardenPrefsStore> garden = std::make_shared<GardenPrefsStore>(GardenPrefsStore::inMemory());
    QWidget *window = nullptr;
    AccountScreen *screen = nullptr;
    // Locations the page asked to open, in order. The push callback only records them, so no other
    // page is built.
    QStringList pushed;

    // Default answers for an employee whose lists are empty. A test that needs another one
    // registers it for the same method and path before start(), as profileLines does with a 500
    // for the profile.
    AccountHarness()
    {
        h.server.on("GET", "/api/me/profile", Reply::json(200, profileJson()));
        h.server.on("GET", "/api/me/reports", Reply::json(200, QJsonObject{{"reports", QJsonArray{}}}));
        h.server.on("GET", "/api/me/streak", Reply::json(200, QJsonObject{{"streak", streak()}}));
        h.server.on("GET", "/api/settings", Reply::json(200, QJsonObject{{"settings", QJsonObject{}}}));
        h.server.on("GET", "/api/holidays", Reply::json(200, QJsonObject{{"holidays", QJsonArray{}}}));
        h.server.on("POST", "/api/auth/logout", Reply::json(200, QJsonObject{}));
    }
    // Runs before any member is destroyed, so the page goes while the container and the doubles it
    // uses still exist. In tests that never call show() the pointer is null and nothing is
    // deleted.
    ~AccountHarness() { delete window; }
    ProviderContainer &start(const SessionState &session, bool withReader = true)
    {
        // The doubles go in by pointer and stay members of the harness, so a test can still change
        // them after this call; unlockWithoutReaderSaysWhy takes the reader away that way.
        return h.start({StateHarness::fixedSession(session),
                        biometricAuthProvider.overrideWithValue(withReader ? &reader : nullptr),
                        localNotificationsProvider.overrideWithValue(&notifications),
                        gardenStoreProvider.overrideWithValue(garden)});
    }
    // Builds the page in a window of the given width. Call it once for a harness: a second call
    // would overwrite the window pointer, and the first window would not be deleted.
    void show(ProviderContainer &c, int width = 700)
    {
        // The session is resolved before the page is built, so the page starts with a known
        // account instead of one still loading.
        await(c.future(sessionProvider));
        window = new QWidget;
        auto *layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        screen = new AccountScreen(&c);
        screen->setNavigation({.push = [this](const QString &l) { pushed << l; }});
        layout->addWidget(screen);
        window->resize(width, 1500);
        window->show();
    }
    // The message now on show, or an empty string when there is no bar or the bar is already
    // leaving. A test that expects no message therefore compares with an empty string. It needs
    // the window, so show() must have run.
    QString snack() const
    {
        SnackBar *bar = OverlayHost::of(window)->snackBar();
        return bar && !bar->isLeaving() ? bar->message() : QString();
    }
    // The labels of the settings rows from top to bottom. Tests poll for "Sign out" here to learn
    // that the rows are there before they use them.
    QStringList rowLabels() const
    {
        QStringList labels;
        for (SettingsRow *row : screen->rows())
            labels << row->label();
        return labels;
    }
};

} // namespace

class tst_Account : public QObject
{
    Q_OBJECT

private slots:
    // Fonts come first because the width checks measure text, and reduced motion is set once for
    // all cases.
    void initTestCase()
    {
        QVERIFY(registerFonts());
        m_a11y.setReducedMotionSetting(true);
    }
    // Qt Test calls this after every data row as well as every function. Without it a dark row
    // would leave the next one dark, and themeSwitchLeavesNoOldColour would have no change from
    // light to observe.
    void cleanup()
    {
        theme().setAppearance(Appearance::light);
        theme().applyToApplication();
    }
    void profileLines_data();
    void profileLines();
    void unlock_data();
    void unlock();
    void unlockWithoutReaderSaysWhy();
    void signOutMessages();
    void signOut_data();
    void signOut();
    void bondAndReminderTime_data();
    void bondAndReminderTime();
    void timeSheet();
    void remindersSwitch_data();
    void remindersSwitch();
    void reminderLineSaysWhenTheyCome_data();
    void reminderLineSaysWhenTheyCome();
    void petName();
    void themeSwitchLeavesNoOldColour();
    void narrowWindowsShowEveryTextWhole_data();
    void narrowWindowsShowEveryTextWhole();
    void renderPages();

private:
    SettableAccessibility m_a11y;
    // Refers to m_a11y, so it must be declared after it: it is then built second and destroyed
    // first.
    ScopedAccessibility m_useA11y{m_a11y};
};

// One row for each source of the two lines under the name. "<port>" is a mark that the test
// replaces, since the server's port is known only at run time.
void tst_Account::profileLines_data()
{
    QTest::addColumn<QString>("who");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("third");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("employee with profile")
        << u"employee"_s << u"Me"_s << u"VUV001 · Field engineer"_s << u"Sales · since 3 Apr 2023"_s
        << QStringList{u"Digital ID card"_s,  u"Theme"_s,   u"Change password"_s, u"Unlock with fingerprint"_s,
                       u"127.0.0.1:<port>"_s, u"Sign out"_s};
    // The profile request answers 500 here, so "EMP001" and "Site" have to come from the signed-in
    // account. The rows are the same as with a profile.
    QTest::newRow("profile failed") << u"failed"_s << u"Me"_s << u"EMP001"_s << u"Site"_s
                                    << QStringList{u"Digital ID card"_s,  u"Theme"_s,
                                                   u"Change password"_s,  u"Unlock with fingerprint"_s,
                                                   u"127.0.0.1:<port>"_s, u"Sign out"_s};
    QTest::newRow("staff") << u"staff"_s << u"Account"_s << u"meera · HR"_s << QString()
                           << QStringList{u"Theme"_s, u"Change password"_s, u"Unlock with fingerprint"_s,
                                          u"127.0.0.1:<port>"_s, u"Sign out"_s};
}

void tst_Account::profileLines()
{
    QFETCH(QString, who);
    QFETCH(QString, title);
    QFETCH(QString, second);
    QFETCH(QString, third);
    QFETCH(QStringList, rows);
    AccountHarness a;
    a.reader.available = true;
    // Must come before start(), or the page could already have been given the profile from the
    // harness's default answer.
    if (who == u"failed")
        a.h.server.on("GET", "/api/me/profile", Reply::json(500, obj(R"({"error":"Down"})")));
    auto &c = a.start(a.h.signedInAs(who == u"staff" ? staffAccount() : employeeAccount()));
    a.show(c);
    // The server's address with its port: two servers on one host differ.
    rows.replaceInStrings(u"<port>"_s, QString::number(a.h.server.port()));
    QTRY_COMPARE(a.rowLabels(), rows);
    QCOMPARE(a.screen->title()->titleLabel()->text(), title);
    // Polled because the profile arrives after the page is built. Once the second line is right,
    // the third is expected at once, without another wait.
    QTRY_COMPARE(a.screen->secondLine(), second);
    QCOMPARE(a.screen->thirdLine(), third);
    QCOMPARE(a.screen->nameText(), who == u"staff" ? u"Meera Iyer"_s : u"Asha Rao"_s);
    QCOMPARE(a.screen->gardenSettings() != nullptr && a.screen->gardenSettings()->isVisible(), who != u"staff");
    QCOMPARE(a.screen->privacyNote()->isVisible(), who != u"staff");
    // Holds for whichever row comes first: "Digital ID card" for an employee, "Theme" for staff.
    QCOMPARE(a.screen->rows().first()->hasHairline(), false);
    // Showing the page to staff must not touch the server, even though the harness has answers
    // ready for the profile, reports and streak.
    if (who == u"staff")
        QCOMPARE(a.h.server.count(), 0);
    else {
        a.screen->rows().first()->click();
        QCOMPARE(a.pushed, QStringList{u"/id-card"_s});
    }
}

// "stored" has three states: true, false, and no value when the choice was never written. A failed
// or cancelled prompt must leave it without a value, not false. The outcome 0 in rows with "asked"
// 0 only fills the column, as no prompt takes it.
void tst_Account::unlock_data()
{
    QTest::addColumn<bool>("reader");
    QTest::addColumn<bool>("turnOn");
    QTest::addColumn<int>("outcome"); // BiometricOutcome when asked
    QTest::addColumn<std::optional<bool>>("stored");
    QTest::addColumn<int>("asked");

    QTest::newRow("on, recognised") << true << true << int(BiometricOutcome::Success) << std::optional(true) << 1;
    QTest::newRow("on, not recognised") << true << true << int(BiometricOutcome::Failure) << std::optional<bool>() << 1;
    QTest::newRow("on, cancelled") << true << true << int(BiometricOutcome::Cancelled) << std::optional<bool>() << 1;
    QTest::newRow("off asks nothing") << true << false << 0 << std::optional(false) << 0;
    QTest::newRow("no reader: no row") << false << true << 0 << std::optional<bool>() << 0;
    // On, with the reader gone since: the row stays, so the lock can be
    // turned off rather than cost a full sign-in at every return.
    QTest::newRow("no reader, on: turned off") << false << false << 0 << std::optional(false) << 0;
}

// Clicks the unlock switch once and follows the result to the prompt, the preference, the switch
// and the storage. Rows that turn the lock off first have to turn it on.
void tst_Account::unlock()
{
    QFETCH(bool, reader);
    QFETCH(bool, turnOn);
    QFETCH(int, outcome);
    QFETCH(std::optional<bool>, stored);
    QFETCH(int, asked);
    AccountHarness a;
    a.reader.available = reader;
    a.reader.outcomes = {BiometricOutcome(outcome)};
    auto &c = a.start(a.h.signedInAs(employeeAccount()));
    a.show(c);
    await(c.future(biometricKindProvider));
    await(c.future(biometricPrefProvider));
    QTRY_VERIFY(a.rowLabels().contains(u"Sign out"_s));
    if (!turnOn) {
        // Set through the notifier and not by a click, so no prompt is recorded and "asked" counts
        // only what the click below causes.
        await(c.notifier(biometricPrefProvider).set(true));
        QTRY_VERIFY(a.rowLabels().contains(u"Unlock with fingerprint"_s));
        QTRY_VERIFY(a.screen->unlockSwitch()->value());
    }
    // The row shows when a reader is available or the lock is already on. With no reader and
    // turnOn false it is there; with no reader and turnOn true it is not, and the test ends as
    // there is no switch to click.
    QCOMPARE(a.rowLabels().contains(u"Unlock with fingerprint"_s), reader || !turnOn);
    if (!reader && turnOn)
        return;
    a.screen->unlockSwitch()->click();
    QTRY_COMPARE(a.reader.reasons.size(), asked);
    if (asked)
        QCOMPARE(a.reader.reasons.first(), u"Turn on fingerprint for Vozivida"_s);
    QTRY_COMPARE(c.read(biometricPrefProvider).value(), stored);
    QCOMPARE(a.screen->unlockSwitch()->value(), stored.value_or(false));
    // Turning the lock off writes a value instead of removing the key, so the key is present for
    // false as well as true, and absent only when nothing was chosen.
    QCOMPARE(a.h.storage.values.contains(u"vuv.biometric"_s), stored.has_value());
}

// The reader gone since the page showed: turning the lock on asks nothing,
// stays off and says why.
void tst_Account::unlockWithoutReaderSaysWhy()
{
    AccountHarness a;
    auto &c = a.start(a.h.signedInAs(employeeAccount()));
    a.show(c);
    await(c.future(biometricKindProvider));
    await(c.future(biometricPrefProvider));
    QTRY_VERIFY(a.rowLabels().contains(u"Unlock with fingerprint"_s));
    // Changed only after the reader's kind was resolved and the row is on show, so it is the click
    // that has to find out that the reader is gone.
    a.reader.available = false;
    a.screen->unlockSwitch()->click();
    SnackBar *bar = nullptr;
    // The inner parentheses make the assignment a value that the macro can poll: it looks again
    // until a bar exists and leaves the pointer set for the checks below.
    QTRY_VERIFY((bar = OverlayHost::of(a.window)->snackBar()));
    QCOMPARE(bar->message(), u"No fingerprint reader can be used now."_s);
    QVERIFY(a.reader.reasons.isEmpty());
    QVERIFY(!a.screen->unlockSwitch()->value());
    QCOMPARE(c.read(biometricPrefProvider).value(), std::optional<bool>());
}

// The arguments are the number of unsent reports, whether a change is still being checked, and
// whether the account keeps drafts. One report takes the singular and three the plural, the
// sentence on the check comes before the one on drafts, and with nothing to tell the message is
// empty.
void tst_Account::signOutMessages()
{
    QCOMPARE(signOutMessage(0), u"Drafts stay on this computer for next time."_s);
    QCOMPARE(signOutMessage(1),
             u"1 report hasn't been sent yet. It stays on this computer and sends next time you sign in."_s);
    QCOMPARE(signOutMessage(3),
             u"3 reports haven't been sent yet. They stay on this computer and send next time you sign in."_s);
    QCOMPARE(signOutMessage(0, true), u"A change is still being checked. If you sign out now, you may not learn "
                                      u"whether it was saved. Drafts stay on this computer for next time."_s);
    // Staff keep no drafts and no outbox.
    QCOMPARE(signOutMessage(0, false, false), QString());
    QCOMPARE(signOutMessage(0, true, false), u"A change is still being checked. If you sign out now, you may not "
                                             u"learn whether it was saved."_s);
}

void tst_Account::signOut_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<bool>("checking"); // a write of the session is still being checked
    QTest::addColumn<bool>("refused");  // the keyring stays locked: the token cannot be removed
    QTest::addColumn<bool>("staff");    // an account that keeps no drafts and no outbox
    QTest::newRow("cancel keeps the session") << false << false << false << false;
    QTest::newRow("confirm signs out, keeps the outbox") << true << false << false << false;
    QTest::newRow("said while a change is checked; cancel keeps it") << false << true << false << false;
    QTest::newRow("said while a change is checked; confirm ends it") << true << true << false << false;
    QTest::newRow("keyring refuses: stays signed in, says so, the check goes on") << true << true << true << false;
    QTest::newRow("staff: no word of drafts") << true << false << false << true;
    QTest::newRow("staff: only the check is told") << false << true << false << true;
}

// Opens the dialog from the last row, checks its words, answers it, then checks the session, the
// outbox and the write still being checked. The three queued reports must survive in every row,
// whichever way the dialog ends.
void tst_Account::signOut()
{
    QFETCH(bool, confirm);
    QFETCH(bool, checking);
    QFETCH(bool, refused);
    QFETCH(bool, staff);
    AccountHarness a;
    // The first report is answered with "busy", so it is not sent while the test runs and the
    // dialog can be expected to count 3.
    a.h.server.on("PUT", "/api/me/reports/2025-06-02", Reply::json(503, obj(R"({"error":"busy"})")));
    // Queued straight into the local store before start(), so the outbox provider finds them
    // there. They belong to e1 in the staff rows too, which shows that staff signing out leaves
    // them alone.
    for (const QString &day : {u"2025-06-02"_s, u"2025-06-03"_s, u"2025-06-04"_s})
        a.h.local->enqueue(a.h.here(u"e1"_s), DprInput{day, {}, {}, u"x"_s});
    auto &c = a.start(a.h.signedInAs(staff ? staffAccount() : employeeAccount()));
    a.show(c);
    QTRY_VERIFY(a.rowLabels().contains(u"Sign out"_s));
    if (!staff)
        QTRY_COMPARE(c.read(outboxProvider).size(), 3);
    const auto ledger = c.read(writeLedgerProvider);
    // Held in a variable to the end of the function, so the handle outlives the last check on the
    // ledger.
    const auto reply = checking ? ledger->begin(u"reply 2025-06-05"_s, {}) : nullptr;
    a.screen->rows().last()->click();
    ConfirmDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = a.window->findChild<ConfirmDialog *>()));
    QVERIFY(dialog->findChild<QWidget *>());
    const QStringList texts = [&] {
        QStringList out;
        for (auto *label : dialog->findChildren<VuvLabel *>())
            out << label->text();
        return out;
    }();
    // For staff with no check running the message is empty and there is no text to look for; the
    // test for the word "computer" then shows that drafts are not mentioned.
    const QString message = staff ? signOutMessage(0, checking, false) : signOutMessage(3, checking);
    QVERIFY2(message.isEmpty() || texts.contains(message), qPrintable(texts.join(u" | "_s)));
    if (staff)
        QVERIFY2(!texts.join(u" "_s).contains(u"computer"_s), qPrintable(texts.join(u" | "_s)));
    // Set only now, with the session running and the dialog open, so that the sign-out itself
    // meets the refusal.
    if (refused)
        a.h.storage.refuse(u"vuv.token"_s);
    QTest::mouseClick(confirm ? dialog->confirmButton() : dialog->cancelButton(), Qt::LeftButton);
    if (refused) {
        QTRY_COMPARE(a.snack(), u"Access to the system keyring was denied."_s);
        QVERIFY(c.read(sessionProvider).value().signedIn());
        // The server must not be told when the token could not be removed, as the user stays
        // signed in with that token.
        QCOMPARE(a.h.server.requestCount("POST", u"/api/auth/logout"_s), 0);
    } else if (confirm) {
        QTRY_VERIFY(!c.read(sessionProvider).value().signedIn());
    } else {
        // Waits for the dialog to go before reading the session, so the answer has been handled by
        // then.
        QTRY_VERIFY(!a.window->findChild<ConfirmDialog *>());
        QVERIFY(c.read(sessionProvider).value().signedIn());
    }
    QCOMPARE(a.h.local->outbox(a.h.here(u"e1"_s)).size(), 3);
    // The write keeps running only while the session lives. Checking and cancelled gives true,
    // checking and confirmed gives false, and checking, confirmed but refused gives true again,
    // because the sign-out did not happen.
    QCOMPARE(ledger->running(u"reply 2025-06-05"_s), checking && (!confirm || refused));
}

// The reminder time is the user's own if set, else the company's, else 6:30 PM: 18:00 wins over
// 19:15 in the last row. An unknown number of words reads as 0 words.
void tst_Account::bondAndReminderTime_data()
{
    QTest::addColumn<std::optional<int>>("words");
    QTest::addColumn<QString>("bond");
    QTest::addColumn<std::optional<QString>>("prefTime");
    QTest::addColumn<std::optional<QString>>("companyTime");
    QTest::addColumn<QString>("chip");

    using OptText = std::optional<QString>;
    QTest::newRow("none, neither time") << std::optional<int>() << u"Parakeet · bond level 1 · knows 0 words"_s
                                        << OptText() << OptText() << u"6:30 PM"_s;
    QTest::newRow("one word, company time") << std::optional(1) << u"Parakeet · bond level 1 · knows 1 word"_s
                                            << OptText() << OptText(u"19:15"_s) << u"7:15 PM"_s;
    QTest::newRow("ten words, own time") << std::optional(10) << u"Parakeet · bond level 2 · knows 10 words"_s
                                         << OptText(u"18:00"_s) << OptText(u"19:15"_s) << u"6:00 PM"_s;
}

// Tests the card by itself, without the page or its window, so the word count can be given
// directly.
void tst_Account::bondAndReminderTime()
{
    QFETCH(std::optional<int>, words);
    QFETCH(QString, bond);
    QFETCH(std::optional<QString>, prefTime);
    QFETCH(std::optional<QString>, companyTime);
    QFETCH(QString, chip);
    AccountHarness a;
    if (companyTime)
        a.h.server.on(
            "GET", "/api/settings",
            Reply::json(200,
                        QJsonObject{{"settings", QJsonObject{{"dpr", QJsonObject{{"reminderTime", *companyTime}}}}}}));
    else
        a.h.server.on("GET", "/api/settings", Reply::json(500, obj(R"({"error":"x"})")));
    auto &c = a.start(a.h.signedInAs(employeeAccount()));
    await(c.future(gardenStoreProvider));
    GardenPrefs prefs;
    if (prefTime)
        prefs = prefs.copyWith({.reminder = *prefTime});
    GardenSettings card(c);
    card.setData(prefs, words);
    QCOMPARE(card.bondText(), bond);
    // Polled because the company's time comes from the server after the card is built; until then
    // the chip cannot show 7:15 PM.
    QTRY_COMPARE(static_cast<QAbstractButton *>(card.chip())->accessibleName(),
                 u"Reminder time "_s + chip + u". Change"_s);
}

// Picks a time in the sheet, then opens it again and dismisses it, checking both the provider and
// the stored preferences of e1.
void tst_Account::timeSheet()
{
    AccountHarness a;
    auto &c = a.start(a.h.signedInAs(employeeAccount()));
    // A time that the sheet does not offer. It is shown and kept as it is, and it is why no choice
    // is checked when the sheet first opens.
    a.garden->save(u"e1"_s, GardenPrefs{}.copyWith({.reminder = u"18:45"_s}));
    a.show(c);
    GardenSettings *card = nullptr;
    QTRY_VERIFY((card = a.screen->gardenSettings()) && card->reminderTime() == u"18:45"_s);
    static_cast<QAbstractButton *>(card->chip())->click();
    VuvSheet *sheet = nullptr;
    QTRY_VERIFY((sheet = a.window->findChild<VuvSheet *>()));
    QCOMPARE(sheet->title(), u"Revov's evening call"_s);
    for (const QString &hm : GardenSettings::reminderChoices) {
        // The choices are found by object name, which is the time itself in 24-hour form, such as
        // "19:00".
        auto *row = sheet->findChild<QAbstractButton *>(hm);
        QVERIFY(row);
        QVERIFY(!row->isChecked());
    }
    finishMotion();
    VUV_EXPECT_PAGE_FACTS(*a.window, sheet);
    sheet->findChild<QAbstractButton *>(u"19:00"_s)->click();
    QTRY_COMPARE(c.read(gardenPrefsProvider).reminder, std::optional(u"19:00"_s));
    QCOMPARE(a.garden->load(u"e1"_s).reminder, std::optional(u"19:00"_s));

    // Dismissed: nothing changes.
    QTRY_VERIFY(!a.window->findChild<VuvSheet *>());
    static_cast<QAbstractButton *>(card->chip())->click();
    // The first sheet had to be gone before the chip was clicked again, or this search could
    // return the old one.
    QTRY_VERIFY((sheet = a.window->findChild<VuvSheet *>()));
    QVERIFY(sheet->findChild<QAbstractButton *>(u"19:00"_s)->isChecked());
    // Sent to the widget with the focus, as a real key press would be, or to the sheet when
    // nothing has the focus.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : sheet, Qt::Key_Escape);
    QTRY_VERIFY(!a.window->findChild<VuvSheet *>());
    QCOMPARE(c.read(gardenPrefsProvider).reminder, std::optional(u"19:00"_s));
}

// The switch asks for permission only on the way on. The last row has permission refused on
// purpose: if turning off asked, "asked" would not stay 0.
void tst_Account::remindersSwitch_data()
{
    QTest::addColumn<bool>("startOn");
    QTest::addColumn<bool>("permission");
    QTest::addColumn<bool>("endOn");
    QTest::addColumn<int>("asked");
    QTest::addColumn<QString>("snack");

    QTest::newRow("on, allowed") << false << true << true << 1 << QString();
    QTest::newRow("on, refused") << false << false << false << 1
                                 << u"Notifications are blocked. Allow them in system settings."_s;
    QTest::newRow("off never asks") << true << false << false << 0 << QString();
}

// The row with the reminder time follows the switch: hidden while reminders are off, shown while
// they are on. After a refusal the switch must be back at off, with the reason in the snack bar.
void tst_Account::remindersSwitch()
{
    QFETCH(bool, startOn);
    QFETCH(bool, permission);
    QFETCH(bool, endOn);
    QFETCH(int, asked);
    QFETCH(QString, snack);
    AccountHarness a;
    a.notifications.permission = permission;
    a.garden->save(u"e1"_s, GardenPrefs{}.copyWith({.remindersOn = startOn}));
    auto &c = a.start(a.h.signedInAs(employeeAccount()));
    a.show(c);
    GardenSettings *card = nullptr;
    QTRY_VERIFY((card = a.screen->gardenSettings()) && card->remindersSwitch()->value() == startOn);
    QCOMPARE(card->reminderRow()->isVisible(), startOn);
    card->remindersSwitch()->click();
    QTRY_COMPARE(a.notifications.permissionAsked, asked);
    QTRY_COMPARE(c.read(gardenPrefsProvider).remindersOn, endOn);
    QCOMPARE(card->remindersSwitch()->value(), endOn);
    QCOMPARE(card->reminderRow()->isVisible(), endOn);
    QTRY_COMPARE(a.snack(), snack);
}

// "atFirst" is what the notifications report when the page is built, "later" what they report
// while it is on show.
void tst_Account::reminderLineSaysWhenTheyCome_data()
{
    QTest::addColumn<bool>("atFirst");
    QTest::addColumn<bool>("later");

    QTest::newRow("kept by the desktop") << true << true;
    // No user service manager took them: they wait in the running program.
    QTest::newRow("only while open") << false << false;
    QTest::newRow("learnt while the page shows") << true << false;
    QTest::newRow("taken again later") << false << true;
}

void tst_Account::reminderLineSaysWhenTheyCome()
{
    QFETCH(bool, atFirst);
    QFETCH(bool, later);
    const QString kept = u"One nudge on working days. Never on leave or after 9 PM."_s;
    const QString whileOpen =
        u"One nudge on working days, only while Vozivida is open. Never on leave or after 9 PM."_s;
    AccountHarness a;
    a.notifications.whileClosed = atFirst;
    auto &c = a.start(a.h.signedInAs(employeeAccount()));
    a.show(c);
    GardenSettings *card = nullptr;
    QTRY_VERIFY((card = a.screen->gardenSettings()) && card->reminderRow()->isVisible());
    QCOMPARE(card->reminderRow()->line(), atFirst ? kept : whileOpen);
    a.notifications.setRemindsWhileClosed(later);
    // Compared without polling: the line has to change within the call that reports the new state.
    QCOMPARE(card->reminderRow()->line(), later ? kept : whileOpen);
}

// Types into the name field of a card that stands alone. What is typed is saved at once, so the
// provider is compared right after the keys, without waiting.
void tst_Account::petName()
{
    AccountHarness a;
    auto &c = a.start(a.h.signedInAs(employeeAccount()));
    await(c.future(sessionProvider));
    await(c.future(gardenStoreProvider));
    GardenSettings card(c);
    card.setData(c.read(gardenPrefsProvider), 0);
    card.show();
    QLineEdit *name = card.nameField();
    QCOMPARE(name->text(), u"Revov"_s);
    name->selectAll();
    QTest::keyClicks(name, u"Mitthu Tota Raja"_s); // 16 characters
    // The field holds 14 characters, so the last two of the 16 typed, "ja", are dropped.
    QCOMPARE(name->text(), u"Mitthu Tota Ra"_s);
    QCOMPARE(c.read(gardenPrefsProvider).petName, u"Mitthu Tota Ra"_s);
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Backspace);
    QCOMPARE(c.read(gardenPrefsProvider).petName, QString());
    QCOMPARE(a.garden->load(u"e1"_s).petName, QString());
    card.setData(c.read(gardenPrefsProvider), 0);
    // An empty name is stored as empty, and the header falls back to "Revov" only for display.
    QCOMPARE(card.headerText(), u"Garden & Revov"_s);

    // New preferences with another name: the field follows, nothing is saved.
    const QString stored = a.garden->load(u"e1"_s).petName;
    // The stored name is empty at this point. If filling the field from new data counted as
    // typing, "Tota" would be saved and the comparison below would fail.
    card.setData(GardenPrefs{}.copyWith({.petName = u"Tota"_s}), 0);
    QCOMPARE(name->text(), u"Tota"_s);
    QCOMPARE(a.garden->load(u"e1"_s).petName, stored);
}

// The page shown while the theme switches to dark looks exactly as the page
// built in dark: no part keeps a colour of the theme it was built in.
void tst_Account::themeSwitchLeavesNoOldColour()
{
    // Shows the page and waits until the sign-out row, the stats and the profile's line are there,
    // so that two pictures are taken of pages equally far along. It returns nothing because
    // QTRY_VERIFY leaves a function with a plain return.
    const auto shown = [](AccountHarness &a) {
        auto &c = a.start(a.h.signedInAs(employeeAccount()));
        a.show(c);
        QTRY_VERIFY(a.rowLabels().contains(u"Sign out"_s));
        QTRY_VERIFY(a.screen->gameStats()->isVisible());
        QTRY_VERIFY(!a.screen->secondLine().isEmpty());
        QCoreApplication::processEvents();
    };
    // The profile, the garden settings with their header and the stats, and
    // the sign-out row's icon and label.
    const auto parts = [](AccountHarness &a) {
        SettingsRow *signOut = a.screen->rows().last();
        // Only parts are compared, since the address row shows the port of each harness's own
        // server and would differ between the two pages. The last picture starts one pixel right
        // of the icon and is 20 px high around the row's middle: in a row 48 px high, from y 14.
        return QList<QImage>{
            a.window->grab(QRect(0, 0, a.window->width(), 680)).toImage(), signOut->icon()->grab().toImage(),
            signOut->grab(QRect(signOut->icon()->geometry().right() + 1, signOut->height() / 2 - 10, 100, 20))
                .toImage()};
    };
    AccountHarness switched;
    shown(switched);
    // Changed while the first page is on show; the second is built only after this. That order
    // makes one page switched and the other dark from the start.
    theme().setAppearance(Appearance::dark);
    theme().applyToApplication();
    QCoreApplication::processEvents();
    const QList<QImage> after = parts(switched);
    AccountHarness built;
    shown(built);
    const QList<QImage> dark = parts(built);
    for (int i = 0; i < after.size(); ++i) {
        // The pictures are saved only when they differ, and before the check, because a failing
        // QVERIFY2 leaves the function.
        if (after[i] != dark[i]) {
            after[i].save(pngDir() + u"/account_switched_to_dark_%1.png"_s.arg(i));
            dark[i].save(pngDir() + u"/account_built_dark_%1.png"_s.arg(i));
        }
        QVERIFY2(after[i] == dark[i], qPrintable(u"part %1"_s.arg(i)));
    }
}

// Five widths in two themes give ten rows, named like "360-dark".
void tst_Account::narrowWindowsShowEveryTextWhole_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("dark");
    for (const int width : {360, 400, 480, 600, 1280})
        for (const bool dark : {false, true})
            QTest::addRow("%d-%s", width, dark ? "dark" : "light") << width << dark;
}

// Nothing on the page is cut: no label loses words or lines (the statistics'
// "Words learned" on a phone), and the theme's choices read whole ("System",
// not "Syst…"), under "Theme" when the row has no room beside it.
void tst_Account::narrowWindowsShowEveryTextWhole()
{
    QFETCH(int, width);
    QFETCH(bool, dark);
    theme().setAppearance(dark ? Appearance::dark : Appearance::light);
    theme().applyToApplication();
    AccountHarness a;
    auto &c = a.start(a.h.signedInAs(employeeAccount()));
    a.show(c, width);
    QTRY_VERIFY(a.rowLabels().contains(u"Sign out"_s));
    QTRY_VERIFY(a.screen->gameStats()->isVisible());
    QTRY_VERIFY(!a.screen->secondLine().isEmpty());
    finishMotion();
    QCoreApplication::processEvents();
    savePng(*a.window, u"account-%1-%2"_s.arg(width).arg(dark ? u"dark"_s : u"light"_s));

    // Faults are gathered and reported together at the end, so one run names every text that is
    // cut and not just the first.
    QStringList faults = cutTexts(*a.window, a.screen);
    // Catches labels that wrap but are not given enough height. One pixel is allowed for rounding:
    // a label that needs 40 px passes at 39 and is reported at 38.
    for (VuvLabel *label : a.screen->findChildren<VuvLabel *>())
        if (label->isVisibleTo(a.window) && label->hasHeightForWidth() &&
            label->height() + 1 < label->heightForWidth(label->width()))
            faults << u"%1 shows %2 of %3 px"_s.arg(widgetName(label))
                          .arg(label->height())
                          .arg(label->heightForWidth(label->width()));
    auto *picker = a.screen->findChild<VuvSegmented *>();
    QVERIFY(picker);
    for (int i = 0; i < picker->options().size(); ++i) {
        // The text gets the segment's width less 16 px, so a segment of 80 px leaves 64.
        const qreal room = picker->segmentRect(i).width() - 16;
        const QString label = picker->options().at(i).label;
        // Measured at weight 700 and with a line far too long to wrap, so the result is the
        // label's full width on one line.
        if (TextBlock::measure(label, vuvText(12.5, {.weight = 700}), 1e6, false).width() > room)
            faults << u"the theme's \"%1\" is cut (%2 px of room)"_s.arg(label).arg(room);
    }
    // The picker stays at 210 px or less even in the widest window, so it does not stretch with
    // the row.
    QVERIFY2(picker->width() <= 210, qPrintable(QString::number(picker->width())));
    faults << pastTheEdge(*a.window, a.screen);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

// Checks the page as an employee with the garden on, with it off, and as staff, in both themes. It
// is one function without data rows, so cleanup() does not run between turns and the loop sets the
// theme itself.
void tst_Account::renderPages()
{
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        theme().setAppearance(appearance);
        theme().applyToApplication();
        for (const QString &which : {u"garden_on"_s, u"garden_off"_s, u"staff"_s}) {
            AccountHarness a;
            if (which == u"garden_off")
                a.garden->save(u"e1"_s, GardenPrefs{}.copyWith({.garden = false}));
            auto &c = a.start(a.h.signedInAs(which == u"staff" ? staffAccount() : employeeAccount()));
            a.show(c);
            QTRY_VERIFY(a.rowLabels().contains(u"Sign out"_s));
            if (which == u"garden_on")
                QTRY_VERIFY(a.screen->gameStats()->isVisible());
            if (which == u"garden_off") {
                // Waits for the switch first: until the stored preferences are in, hidden stats
                // would not prove that the garden is off.
                QTRY_VERIFY(!a.screen->gardenSettings()->gardenSwitch()->value());
                QVERIFY(!a.screen->gameStats()->isVisible());
            }
            QTRY_VERIFY(!a.screen->secondLine().isEmpty());
            // Animations are brought to their end so that the page is checked at rest.
            finishMotion();
            VUV_EXPECT_PAGE_FACTS(*a.window);
        }
    }
}

// The class with Q_OBJECT lives in this source file, so its generated code has to be included
// below it.
QTEST_MAIN(tst_Account)
#include "tst_account.moc"
