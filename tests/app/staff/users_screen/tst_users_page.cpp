/*
 * Checks the page that lists staff accounts, turns them on and off and adds new ones: password
 * scoring, who may see the list, what is sent, what is shown while an answer is awaited or lost,
 * and the layout from phone to wide screen. Tests of the whole page build a Harness, register
 * replies on its server, then call open() and loaded(). Opening the route runs recorded(), which
 * leaves the newest page in g_page. Tests of lost answers advance the stage clock by hand to get
 * through the checking schedule. The theme is shared, so tests that change it end by restoring
 * light.
 */
#include "../NoMoreRequests.h"
#include "../ShownToasts.h"
#include "../StaffFixture.h"

#include "Contrast.h"
#include "DoubleClick.h"
#include "LateWrites.h"
#include "ManualAnimationDriver.h"
#include "PageFacts.h"
#include "Picture.h"
#include "QuietStage.h"
#include "features/staff/users_screen/UsersScreen.h"
#include "features/staff/widgets/AdminsOnly.h"
#include "features/staff/widgets/AsyncPane.h"
#include "features/staff/widgets/HrField.h"
#include "features/staff/widgets/HrPage.h"
#include "features/staff/widgets/HrSwitch.h"
#include "features/staff/widgets/HrTones.h"
#include "features/staff/widgets/Toast.h"
#include "state/CoreProviders.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"
#include "ui/InlineError.h"
#include "ui/VuvButton.h"
#include "ui/VuvLabel.h"

#include <QAccessible>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QTest>

using namespace vuv;
using namespace vuv::staff;
using namespace vuv::staff::users;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

// A QPointer turns null when the page is destroyed, for example when its route is left, so a test
// can ask whether a page exists without holding a dangling pointer.
QPointer<UsersScreen> g_page;

// Builder that the frame calls for the route. Coming back to the route gives a new page and moves
// g_page to it, so widgets fetched from an earlier page must be fetched again.
QWidget *recorded(const RouteMatch &)
{
    g_page = new UsersScreen;
    return g_page;
}

QJsonObject account(const QString &id, const QString &username, const QString &name, const QString &role,
                    bool active = true)
{
    return QJsonObject{{"id", id},     {"username", username}, {"name", name},
                       {"role", role}, {"active", active},     {"createdAt", "2025-03-04T20:30:00Z"}};
}

// The order matters: tests replace index 1 to change u2, and the keyboard test expects the
// switches in this order. The signed-in admin is a1, and u3 is both disabled and without a name,
// so messages about it fall back to the username.
QJsonArray accounts()
{
    return QJsonArray{account(u"a1"_s, u"meera"_s, u"Meera Iyer"_s, u"admin"_s),
                      account(u"u2"_s, u"kavya.hr"_s, u"Kavya Rao"_s, u"hr"_s),
                      account(u"u3"_s, u"old.hr"_s, QString(), u"hr"_s, false)};
}

// Members are destroyed in reverse order, so the frame with its page goes before the server and
// the stage that it works with.
struct Harness
{
    QuietStage stage;
    TestServer server;
    std::unique_ptr<StaffFrame> frame;

    // The default replies are registered before the frame is built. A test may register the same
    // path again later, and the newer reply then answers from that point on.
    explicit Harness(Role role = Role::admin, QList<Override> extra = {})
    {
        server.on("GET", "/api/me/notifications",
                  Reply::json(200, QJsonObject{{"unread", 0}, {"notifications", QJsonArray()}}));
        server.on("GET", "/api/staff", Reply::json(200, QJsonObject{{"staff", accounts()}}));
        frame = std::make_unique<StaffFrame>(server.url(), u"/hr/users"_s, &recorded, extra, role);
    }
    // Waits up to five seconds for the page to be built and then lets the frame settle. The
    // account list may still be on its way, so tests call loaded() before they touch the table.
    bool open(int width = 1280, int height = 800)
    {
        if (!frame->open(u"/hr/users"_s, width, height))
            return false;
        QDeadlineTimer deadline(5000);
        while (!(g_page && g_page->page()) && !deadline.hasExpired())
            QTest::qWait(5);
        frame->settle();
        return g_page;
    }
    // The table exists once the list has arrived, so waiting for it is waiting for the data.
    bool loaded()
    {
        return QTest::qWaitFor([] { return g_page && g_page->table(); }, 5000);
    }
    int requests(const QByteArray &method, const QString &path) const
    {
        int n = 0;
        // Each comparison adds 0 or 1. The path must match exactly, so a count for /api/staff
        // leaves out writes to /api/staff/u2.
        for (const RecordedRequest &r : server.requests())
            n += r.method == method && r.path == path;
        return n;
    }
    // An empty string stands for no toast on screen, which lets tests compare with QString() to
    // check that nothing was said.
    QString lastToast() const
    {
        const auto toasts = frame->window.findChildren<Toast *>();
        return toasts.isEmpty() ? QString() : toasts.last()->text();
    }
};

} // namespace

class tst_UsersPage : public QObject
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
    void score_data();
    void score();
    void meterFades_data();
    void meterFades();
    void scoreLineFollowsTheTheme_data();
    void scoreLineFollowsTheTheme();
    void validity_data();
    void validity();
    void notForOthers_data();
    void notForOthers();
    void ownSwitchRefused();
    void toggles();
    void switchesByKeyboard_data();
    void switchesByKeyboard();
    void create();
    void refusedCreate();
    void fitsEveryWidth_data();
    void fitsEveryWidth();
    void lateWrites_data();
    void lateWrites();
    void typingDuringCreateCheckIsKept();
    void doubleClicks_data();
    void doubleClicks();
    void followsLargeText();
    void render_data();
    void render();
};

void tst_UsersPage::score_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("score");
    QTest::addColumn<QString>("line");
    QTest::newRow("empty") << QString() << 0 << u"Type a password"_s;
    // Eleven characters fall one short of twelve, so the score stays at 1 although upper case,
    // lower case, a digit and a symbol are all there.
    QTest::newRow("11") << u"Abcdefgh1!x"_s << 1 << u"Too short · 1 more characters"_s;
    QTest::newRow("12 mixed") << u"Abcdefgh1!xy"_s << 3 << u"Strong"_s;
    QTest::newRow("16 mixed") << u"Abcdefgh1!xyzuvw"_s << 4 << u"Very strong"_s;
    // Length does not make up for a missing kind of character: twenty characters without a symbol
    // score 2, while twelve with all four kinds score 3.
    QTest::newRow("20 no symbol") << u"Abcdefghij1234567890"_s << 2 << u"Fair · add a symbol"_s;
    QTest::newRow("20 lower") << u"abcdefghijklmnopqrst"_s << 2
                              << u"Fair · add upper and lower case letters, a number, a symbol"_s;
    // The advice asks for letters and a number but not for a symbol, so a blank counts as one.
    QTest::newRow("12 blanks") << u"            "_s << 2 << u"Fair · add upper and lower case letters, a number"_s;
    // An emoji is two code units: 13 in all, so long enough.
    QTest::newRow("11 and an emoji") << u"Abcdefgh1!x\U0001F600"_s << 3 << u"Strong"_s;
}

void tst_UsersPage::score()
{
    QFETCH(QString, password);
    QFETCH(int, score);
    QFETCH(QString, line);
    const PasswordScore got = scorePassword(password);
    QCOMPARE(got.score, score);
    QCOMPARE(got.line, line);

    // The card's meter follows the typed password.
    QuietStage stage;
    AddUserCard card(nullptr);
    // The text is set on the inner line edit, as typing would, so this also covers the link from
    // the field to the meter.
    card.passwordField()->lineEdit()->setText(password);
    QCOMPARE(card.meterBars(), score);
    // The field shows an error just for score 1, a password that is too short. An empty field (0)
    // and a fair password (2) are not marked, though formValid() refuses a fair one.
    QCOMPARE(card.passwordField()->error().has_value(), score == 1);
}

void tst_UsersPage::meterFades_data()
{
    QTest::addColumn<bool>("reduced");
    QTest::newRow("motion") << false;
    QTest::newRow("reduced motion") << true;
}

// The meter's bars change colour over 200 ms, at once under reduced motion.
void tst_UsersPage::meterFades()
{
    QFETCH(bool, reduced);
    QuietStage stage;
    stage.a11y.setReducedMotionSetting(reduced);
    // Animations move only when the test calls advance(). The driver is created before the card,
    // so that the fade started by the typed text runs on it and not on real time.
    ManualAnimationDriver driver;
    AddUserCard card(nullptr);
    card.resize(420, 640);
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    const QColor neutral = card.meterBarColor(0);
    QCOMPARE(card.meterBarColor(3), neutral);
    // Sixteen mixed characters score 4, so all the bars change, the last one (index 3) included.
    card.passwordField()->lineEdit()->setText(u"Abcdefgh1!xyzuvw"_s);
    QCOMPARE(card.meterBars(), 4);
    // Right after typing, the last bar still has its neutral colour. At 100 ms it is halfway
    // through, and at 100 + 120 = 220 ms it is past the 200 ms fade, so the midway colour must
    // differ from both ends.
    if (!reduced) {
        QCOMPARE(card.meterBarColor(3), neutral);
        driver.advance(100);
        const QColor midway = card.meterBarColor(3);
        driver.advance(120);
        QVERIFY(midway != neutral && midway != card.meterBarColor(3));
    }
    // Under reduced motion the test gets here without any time advanced, so the lit colour has to
    // be there already.
    const QColor lit = card.meterBarColor(3);
    QVERIFY(lit != neutral);
    QCOMPARE(card.meterBarColor(0), lit);
}

void tst_UsersPage::scoreLineFollowsTheTheme_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("line");
    QTest::newRow("none typed") << QString() << u"Type a password"_s;
    QTest::newRow("strong") << u"Abcdefgh1!xyzuvw"_s << QString();
}

// The score line under the password takes its colour from the theme in
// effect: after a switch it reads as it does on a card built in that theme,
// legibly on the card.
void tst_UsersPage::scoreLineFollowsTheTheme()
{
    QFETCH(QString, password);
    QFETCH(QString, line);
    QuietStage stage;
    // Finds the score line by its traits: a label that sits directly on the card and has a colour
    // of its own. Adding another such label to the card could make this pick the wrong one.
    const auto scoreLine = [](AddUserCard &card) {
        for (VuvLabel *label : card.findChildren<VuvLabel *>())
            if (label->parentWidget() == &card && label->textStyle().color.has_value())
                return label;
        // The cast gives both return statements the same type; a plain nullptr would stop the
        // lambda's return type from being deduced.
        return static_cast<VuvLabel *>(nullptr);
    };
    // Runs the switch in both directions. With toDark set, the first card is built in light and
    // sees the change to dark, while the second is built in dark and gives the colour to expect.
    for (bool toDark : {true, false}) {
        theme().setAppearance(toDark ? Appearance::light : Appearance::dark);
        AddUserCard card(nullptr);
        card.passwordField()->lineEdit()->setText(password);
        theme().setAppearance(toDark ? Appearance::dark : Appearance::light);
        AddUserCard fresh(nullptr);
        fresh.passwordField()->lineEdit()->setText(password);
        VuvLabel *shown = scoreLine(card);
        QVERIFY(shown && scoreLine(fresh));
        // An empty line in the test data means that the text is not checked, just its colour and
        // contrast.
        if (!line.isEmpty())
            QCOMPARE(shown->text(), line);
        QCOMPARE(shown->effectiveColor(), scoreLine(fresh)->effectiveColor());
        const double ratio = contrastRatio(shown->effectiveColor(), HrTonesX::hr().card);
        QVERIFY2(
            ratio >= 4.5,
            qPrintable(u"%1 on %2: %3"_s.arg(shown->effectiveColor().name(), HrTonesX::hr().card.name()).arg(ratio)));
    }
    theme().setAppearance(Appearance::light);
}

void tst_UsersPage::validity_data()
{
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("valid");
    QTest::newRow("ab") << u"ab"_s << u"Abcdefgh1!xy"_s << false;
    QTest::newRow("abc") << u"abc"_s << u"Abcdefgh1!xy"_s << true;
    // The username is trimmed before it is measured: " ab " is four characters long but counts as
    // two, below the minimum of three.
    QTest::newRow(" ab ") << u" ab "_s << u"Abcdefgh1!xy"_s << false;
    // Sixteen lower case letters are long enough, but with one kind of character the password is
    // just fair, and that is not accepted.
    QTest::newRow("fair password") << u"abc"_s << u"abcdefghijklmnop"_s << false;
}

void tst_UsersPage::validity()
{
    QFETCH(QString, username);
    QFETCH(QString, password);
    QFETCH(bool, valid);
    QCOMPARE(formValid(username, password), valid);
}

void tst_UsersPage::notForOthers_data()
{
    QTest::addColumn<int>("roleValue");
    // The role travels as an int and is cast back in the test, so Role needs no metatype for the
    // test data.
    QTest::newRow("hr") << int(Role::hr);
    QTest::newRow("employee") << int(Role::employee);
}

void tst_UsersPage::notForOthers()
{
    QFETCH(int, roleValue);
    const Role role = Role(roleValue);
    // The frame is opened directly, not through Harness::open(), which would wait out its deadline
    // for a page that an employee does not get.
    Harness h(role);
    // An employee is sent away from the staff console altogether.
    h.frame->open(u"/hr/users"_s, 1280);
    h.frame->settle();
    if (role == Role::hr) {
        QTRY_VERIFY(g_page && g_page->page());
        QVERIFY(g_page->page()->findChild<AdminsOnly *>());
        // An HR user gets the page with the notice for admins and no pane for the list. Hiding the
        // list would not be enough: the count below shows that the accounts were not even asked
        // for.
        QVERIFY(!g_page->pane());
    }
    QCOMPARE(h.requests("GET", u"/api/staff"_s), 0);
}

void tst_UsersPage::ownSwitchRefused()
{
    Harness h;
    QVERIFY(h.open());
    QVERIFY(h.loaded());
    UsersTable *table = g_page->table();
    QCOMPARE(table->captionFor(u"a1"_s), u"That's you"_s);
    QCOMPARE(table->captionFor(u"u3"_s), u"Disabled"_s);
    // The switch for one's own account can be pressed but is answered by a toast: no PATCH goes
    // out and the switch stays on.
    table->switchFor(u"a1"_s)->click();
    QTRY_COMPARE(h.lastToast(), u"You can't disable your own account"_s);
    QCOMPARE(h.requests("PATCH", u"/api/staff/a1"_s), 0);
    QVERIFY(g_page->table()->switchFor(u"a1"_s)->value());
}

void tst_UsersPage::toggles()
{
    Harness h;
    Reply two =
        Reply::json(200, QJsonObject{{"staff", account(u"u2"_s, u"kavya.hr"_s, u"Kavya Rao"_s, u"hr"_s, false)}});
    // Both answers are held back for 300 ms, so the two writes overlap and the test can see both
    // accounts busy at once.
    two.delayMs = 300;
    Reply three = Reply::json(200, QJsonObject{{"staff", account(u"u3"_s, u"old.hr"_s, QString(), u"hr"_s, true)}});
    three.delayMs = 300;
    h.server.on("PATCH", "/api/staff/u2", two);
    h.server.on("PATCH", "/api/staff/u3", three);
    QVERIFY(h.open());
    QVERIFY(h.loaded());
    // Records toasts as they appear. The second replaces the first on screen, so looking at the
    // window at the end would miss one.
    ShownToasts shown;
    g_page->table()->switchFor(u"u2"_s)->click();
    g_page->table()->switchFor(u"u3"_s)->click();
    QVERIFY(g_page->table()->isBusy(u"u2"_s));
    QVERIFY(g_page->table()->isBusy(u"u3"_s));
    // Busy switches take no press.
    g_page->table()->switchFor(u"u2"_s)->click();
    // Calls toggle() directly, past the switch, to show that the table itself refuses a second
    // write for a busy account.
    g_page->table()->toggle(StaffUser{u"u2"_s, u"kavya.hr"_s, {}, Role::hr, true, {}});
    QTRY_VERIFY(!g_page->table()->isBusy(u"u2"_s) && !g_page->table()->isBusy(u"u3"_s));
    QCOMPARE(h.requests("PATCH", u"/api/staff/u2"_s), 1);
    QCOMPARE(h.requests("PATCH", u"/api/staff/u3"_s), 1);
    // Each answer told, by the username and the flag the server returned;
    // whichever came second replaced the first on screen.
    QTRY_COMPARE(shown.texts.size(), 2);
    // The two answers may arrive in either order, so the texts are compared as a set.
    QCOMPARE(QSet<QString>(shown.texts.begin(), shown.texts.end()),
             (QSet<QString>{u"kavya.hr disabled"_s, u"old.hr enabled"_s}));
    QCOMPARE(h.lastToast(), shown.lastText());
    // The body holds just the wanted state, the opposite of the listed one: false for u2, which
    // was on, and true for u3, which was off.
    for (const RecordedRequest &r : h.server.requests()) {
        if (r.path == u"/api/staff/u2"_s)
            QCOMPARE(QJsonDocument::fromJson(r.body).object(), (QJsonObject{{"active", false}}));
        if (r.path == u"/api/staff/u3"_s)
            QCOMPARE(QJsonDocument::fromJson(r.body).object(), (QJsonObject{{"active", true}}));
    }
}

// By keyboard alone: Tab reaches every account's switch, in the order of the
// rows, each named for whose account it is; Space on one turns that account
// off and the focus stays on it in the rebuilt list.
void tst_UsersPage::switchesByKeyboard_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("table") << 1280;
    QTest::newRow("cards") << 360;
}

void tst_UsersPage::switchesByKeyboard()
{
    QFETCH(int, width);
    Harness h;
    Reply off =
        Reply::json(200, QJsonObject{{"staff", account(u"u2"_s, u"kavya.hr"_s, u"Kavya Rao"_s, u"hr"_s, false)}});
    h.server.on("PATCH", "/api/staff/u2", off);
    QVERIFY(h.open(width));
    QVERIFY(h.loaded());
    // Keyboard focus needs an active window; without one QApplication::focusWidget() may be null
    // and the loop below would stop at once.
    h.frame->window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&h.frame->window));
    const QHash<QString, QString> usernames{{u"a1"_s, u"meera"_s}, {u"u2"_s, u"kavya.hr"_s}, {u"u3"_s, u"old.hr"_s}};
    QStringList reached;
    QWidget *first = nullptr;
    // Tabs through the page until the focus comes back to the first widget reached, or is lost.
    // The limit of 200 keeps a broken tab chain from looping without end.
    for (int i = 0; i < 200; ++i) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &h.frame->window, Qt::Key_Tab);
        QWidget *at = QApplication::focusWidget();
        if (!at || at == first)
            break;
        if (!first)
            first = at;
        // Other controls on the way are passed over. Just switches inside the table are noted,
        // with their account id and the name that a screen reader would announce.
        if (auto *flip = qobject_cast<HrSwitch *>(at); flip && g_page->table()->isAncestorOf(flip)) {
            const QString id = flip->property("accountId").toString();
            reached.append(id);
            QCOMPARE(QAccessible::queryAccessibleInterface(flip)->text(QAccessible::Name),
                     u"Active · "_s + usernames.value(id));
        }
    }
    QCOMPARE(reached, (QStringList{u"a1"_s, u"u2"_s, u"u3"_s}));

    // From the write on, the server lists the account as off.
    QJsonArray after = accounts();
    after[1] = account(u"u2"_s, u"kavya.hr"_s, u"Kavya Rao"_s, u"hr"_s, false);
    // Registered before Space is pressed, because the list is read again after the write; the old
    // reply would show the account as on again.
    h.server.on("GET", "/api/staff", Reply::json(200, QJsonObject{{"staff", after}}));
    HrSwitch *kavya = g_page->table()->switchFor(u"u2"_s);
    kavya->setFocus(Qt::TabFocusReason);
    QTest::keyClick(kavya, Qt::Key_Space);
    QTRY_COMPARE(h.requests("PATCH", u"/api/staff/u2"_s), 1);
    QTRY_VERIFY(!g_page->table()->isBusy(u"u2"_s));
    // The switch is looked up again, since the list is rebuilt after the write and the pointer
    // from before may belong to a removed row.
    QCOMPARE(QApplication::focusWidget(), g_page->table()->switchFor(u"u2"_s));
    QTRY_VERIFY(!g_page->table()->switchFor(u"u2"_s)->value());
}

void tst_UsersPage::create()
{
    Harness h;
    h.server.on("POST", "/api/staff",
                Reply::json(201, QJsonObject{{"staff", account(u"u9"_s, u"ravi.adm"_s, u"ravi.adm"_s, u"admin"_s)}}));
    QVERIFY(h.open());
    QVERIFY(h.loaded());
    AddUserCard *card = g_page->addCard();
    QVERIFY(!card->createButton()->isEnabled());
    card->setRole(Role::admin);
    // The three fields are treated differently. The username is trimmed to "ravi.adm", the blank
    // name is replaced by the username, and the password is sent with its outer spaces, since they
    // are part of it.
    card->usernameField()->lineEdit()->setText(u"  ravi.adm "_s);
    card->nameField()->lineEdit()->setText(u"   "_s);
    card->passwordField()->lineEdit()->setText(u" Abcdefgh1!xy "_s);
    QCOMPARE(card->createButton()->label(), u"Create Admin account"_s);
    QVERIFY(card->createButton()->isEnabled());
    card->createButton()->click();
    QTRY_COMPARE(h.lastToast(), u"Admin account created"_s);
    QCOMPARE(h.requests("POST", u"/api/staff"_s), 1);
    QJsonObject sent;
    for (const RecordedRequest &r : h.server.requests())
        if (r.method == "POST")
            sent = QJsonDocument::fromJson(r.body).object();
    QCOMPARE(sent.value("username").toString(), u"ravi.adm"_s);
    QCOMPARE(sent.value("name").toString(), u"ravi.adm"_s);
    QCOMPARE(sent.value("password").toString(), u" Abcdefgh1!xy "_s);
    QCOMPARE(sent.value("role").toString(), u"admin"_s);
    QVERIFY(card->usernameField()->text().isEmpty());
    QVERIFY(card->passwordField()->text().isEmpty());
    // After success the text fields are emptied but the chosen role stays, which suits adding
    // several accounts of one kind.
    QCOMPARE(card->role(), Role::admin);
    QVERIFY(!card->isBusy());
    // The list is asked again.
    QTRY_VERIFY(h.requests("GET", u"/api/staff"_s) >= 2);
}

void tst_UsersPage::refusedCreate()
{
    Harness h;
    h.server.on("POST", "/api/staff", Reply::json(409, QJsonObject{{"error", "Username already taken"}}));
    QVERIFY(h.open());
    QVERIFY(h.loaded());
    AddUserCard *card = g_page->addCard();
    card->usernameField()->lineEdit()->setText(u"kavya.hr"_s);
    card->passwordField()->lineEdit()->setText(u"Abcdefgh1!xy"_s);
    // A refusal is told under the form, not in a toast, and the typed username and password stay
    // so that the person can correct them.
    card->createButton()->click();
    QTRY_VERIFY(card->error()->isVisible());
    QCOMPARE(card->error()->message(), u"Username already taken"_s);
    QCOMPARE(card->usernameField()->text(), u"kavya.hr"_s);
    QCOMPARE(card->passwordField()->text(), u"Abcdefgh1!xy"_s);
    QVERIFY(h.lastToast().isEmpty());
    // Typing again clears the message.
    card->nameField()->lineEdit()->setText(u"K"_s);
    QVERIFY(!card->error()->isVisible());
}

void tst_UsersPage::fitsEveryWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("dark");
    // Eight widths in two themes give sixteen rows, named like "360-light".
    for (bool dark : {false, true})
        for (int width : {360, 400, 600, 800, 1056, 1280, 1440, 1920})
            QTest::addRow("%d-%s", width, dark ? "dark" : "light") << width << dark;
}

// From a phone to a wide screen, in both themes: nothing past the window's
// edge, nothing cut without its "…", every text legible on its ground.
void tst_UsersPage::fitsEveryWidth()
{
    QFETCH(int, width);
    QFETCH(bool, dark);
    theme().setAppearance(dark ? Appearance::dark : Appearance::light);
    Harness h;
    QVERIFY(h.open(width, dark ? 820 : 700));
    QVERIFY(h.loaded());
    // Animations are brought to their end before the page is judged, since a colour halfway
    // through a fade could fail the legibility check.
    finishMotion();
    h.frame->settle();
    VUV_EXPECT_PAGE_FACTS(h.frame->window, g_page);
    theme().setAppearance(Appearance::light);
}

void tst_UsersPage::lateWrites_data()
{
    // Three delays matter here. kLateBy falls within the time the page keeps checking, 95000 comes
    // after it has given up but before a retry, and 400000 is so late that the write is still
    // pending when the checking ends.
    QTest::addColumn<QString>("write");
    QTest::addColumn<int>("lateMs");     // after the client gave up, the server does it; -1 at once
    QTest::addColumn<bool>("repeat409"); // a repeat once done is refused as taken, as the server does
    QTest::addColumn<bool>("retry");     // the person presses again once the page gave up checking
    QTest::addColumn<QStringList>("toasts");
    QTest::addColumn<QString>("error"); // under the form at the end; "" none
    QTest::addColumn<bool>("done");     // the page ends showing the write done
    // The body equals the server's state before the write: an account of this
    // username and role is listed already (another admin's), so finding one
    // proves nothing.
    QTest::addColumn<bool>("alreadyListed");
    // The page is left during the check and built again (it finds the write
    // still checked, and pressing again sends nothing).
    QTest::addColumn<bool>("builtAgain");
    const QString checking = writeCheckingText();
    QTest::newRow("create, done late") << u"create"_s << kLateBy << true << false << QStringList{} << QString() << true
                                       << false << false;
    // The page has given up by the time the server does the write. The retry reads the list first,
    // finds the account and reports success without a second POST.
    QTest::newRow("create, done after the bound, retry reads first")
        << u"create"_s << 95000 << false << true << QStringList{} << QString() << true << false << false;
    // Here the retry's read finds nothing, so a second POST goes out and is answered with "taken".
    // That must be reported as the person's own account created, not as an error.
    QTest::newRow("create, retry while still pending: the taken username is mine")
        << u"create"_s << 400000 << true << true << QStringList{} << QString() << true << false << false;
    QTest::newRow("create, never done") << u"create"_s << 400000 << false << false << QStringList{}
                                        << writeUnconfirmedText() << false << false << false;
    QTest::newRow("switch, done late") << u"switch"_s << kLateBy << false << false
                                       << QStringList{checking, u"kavya.hr disabled"_s} << QString() << true << false
                                       << false;
    QTest::newRow("switch, never done") << u"switch"_s << 400000 << false << false
                                        << QStringList{checking, writeUnconfirmedText()} << QString() << false << false
                                        << false;
    // The checking text is expected twice, because the rebuilt page tells again that the write is
    // still being checked.
    QTest::newRow("switch, done late, the page built again during the check")
        << u"switch"_s << kLateBy << false << false << QStringList{checking, checking, u"kavya.hr disabled"_s}
        << QString() << true << false << true;
    QTest::newRow("create, the username listed already (body equals the server's), never done")
        << u"create"_s << 400000 << false << false << QStringList{} << writeUnconfirmedText() << false << true << false;
}

// A write whose answer was lost: the page says it checks, sends nothing
// more, and reads on its schedule until the server shows the write done (the
// success message) or the bound passes (it says it could not confirm). A
// retry reads first; a "taken" that follows the person's own lost create is
// that create, done. The server does each write once.
void tst_UsersPage::lateWrites()
{
    QFETCH(QString, write);
    QFETCH(int, lateMs);
    QFETCH(bool, repeat409);
    QFETCH(bool, retry);
    QFETCH(QStringList, toasts);
    QFETCH(QString, error);
    QFETCH(bool, done);
    QFETCH(bool, alreadyListed);
    QFETCH(bool, builtAgain);
    // The short response limit makes the client give up on the write quickly, so the test does not
    // have to wait out the normal limit.
    Harness h(Role::admin, {responseLimitProvider.overrideWithValue(kShortClientLimit)});
    const bool create = write == u"create"_s;
    const QByteArray method = create ? "POST" : "PATCH";
    const QByteArray path = create ? "/api/staff" : "/api/staff/u2";
    // Stands for the server's stored accounts. The write changes it and registers the list reply
    // anew, so a read shows the write only after the server has done it.
    QJsonArray held = accounts();
    const QJsonObject made = account(u"u9"_s, u"ravi.hr"_s, u"ravi.hr"_s, u"hr"_s);
    // An account with the same username but another id is there from the start. Taking it for the
    // new one would report a success that did not happen.
    if (alreadyListed) {
        held.append(account(u"u8"_s, u"ravi.hr"_s, u"Ravi Old"_s, u"hr"_s));
        h.server.on("GET", "/api/staff", Reply::json(200, QJsonObject{{"staff", held}}));
    }
    h.server.onWrite(method, path,
                     lateWrite(
                         [&] {
                             if (create)
                                 held.append(made);
                             else
                                 held[1] = account(u"u2"_s, u"kavya.hr"_s, u"Kavya Rao"_s, u"hr"_s, false);
                             h.server.on("GET", "/api/staff", Reply::json(200, QJsonObject{{"staff", held}}));
                         },
                         lateMs,
                         repeat409 ? std::optional(alreadyDone(u"The username ravi.hr is taken."_s)) : std::nullopt));
    QVERIFY(h.open());
    QVERIFY(h.loaded());
    // Created after loading, so it records just the toasts that the write brings.
    ShownToasts shown;
    AddUserCard *card = g_page->addCard();
    if (create) {
        card->usernameField()->lineEdit()->setText(u"ravi.hr"_s);
        card->passwordField()->lineEdit()->setText(u"Abcdefgh1!xy"_s);
        card->createButton()->click();
    } else {
        g_page->table()->switchFor(u"u2"_s)->click();
    }
    QVERIFY(waitForLoss(h.server, method, path));
    if (!create) {
        // The switch shows the check under way, and so does a pending note
        // (not a result's tick) past the time a result's toast stays.
        h.stage.clock.advance(3000);
        QVERIFY(waitForChecks());
        // The server has not done the write yet, so what the page shows comes from the check and
        // not from a finished change.
        QVERIFY(h.server.applied(method, path) == 0);
        QVERIFY(g_page->table()->switchFor(u"u2"_s)->isBusy());
        // Busy, it takes no click (it keeps the keyboard's focus, not disabled).
        const int sent = int(h.server.requests().size());
        QTest::mouseClick(g_page->table()->switchFor(u"u2"_s), Qt::LeftButton);
        QCOMPARE(int(h.server.requests().size()), sent);
        QVERIFY(g_page->table()->switchFor(u"u2"_s)->isBusy());
        QCOMPARE(g_page->table()->captionFor(u"u2"_s), u"Checking…"_s);
        QCOMPARE(pendingToasts(&h.frame->window), 1);
        QCOMPARE(shown.tones, QStringList{u"pending"_s});
    }
    if (builtAgain) {
        // Destroys the page in the middle of the check. Its pending toast must go with it, and
        // g_page turns null by itself.
        delete g_page.data();
        settleEvents();
        QCOMPARE(pendingToasts(&h.frame->window), 0);
        // Leaving the route and returning makes the frame build a new page through recorded().
        h.frame->go(u"/hr"_s);
        h.frame->go(u"/hr/users"_s);
        QVERIFY(h.loaded());
        h.frame->settle();
        // The old card was destroyed with its page. The pointer is replaced here because later
        // checks use it for switch rows too.
        card = g_page->addCard();
        // The new page knows at once that u2 is being checked, so this state has to outlive the
        // page that started the write.
        QVERIFY(g_page->table()->isBusy(u"u2"_s));
        QVERIFY(g_page->table()->switchFor(u"u2"_s)->isBusy());
        QCOMPARE(g_page->table()->captionFor(u"u2"_s), u"Checking…"_s);
        QCOMPARE(pendingToasts(&h.frame->window), 1);
        QCOMPARE(h.lastToast(), writeCheckingText());
        // A press meanwhile sends nothing.
        g_page->table()->switchFor(u"u2"_s)->click();
        g_page->table()->toggle(StaffUser{u"u2"_s, u"kavya.hr"_s, {}, Role::hr, true, {}});
        settleEvents();
        QCOMPARE(h.server.requestCount(method, QString::fromLatin1(path)), 1);
    }
    if (create) {
        QVERIFY(card->isChecking());
        QVERIFY(card->checkingNote()->isVisible());
        QCOMPARE(card->checkingNote()->text(), writeCheckingText());
        // A press meanwhile sends nothing.
        card->createButton()->click();
    }
    // Looks up the table through g_page at each call, so it also works after the page or its list
    // has been built again.
    const auto finished = [&] { return create ? !card->isBusy() : !g_page->table()->isBusy(u"u2"_s); };
    QVERIFY(checkUntil(h.stage.clock, finished));
    // However long the checking took, it was done by reading: the write itself went out once.
    QCOMPARE(h.server.requestCount(method, QString::fromLatin1(path)), 1);
    if (retry) {
        // The checking time has run out with the write still not done, so the form says that it
        // could not confirm the outcome.
        QVERIFY(!done || h.server.applied(method, path) == 0);
        QCOMPARE(card->error()->message(), writeUnconfirmedText());
        // The server finishes it meanwhile, unseen, or still holds it.
        if (lateMs < 100000)
            QVERIFY(checkUntil(h.stage.clock, [&] { return h.server.applied(method, path) == 1; }));
        h.stage.clock.advance(1000);
        card->createButton()->click();
        QVERIFY(checkUntil(h.stage.clock, finished));
    }
    QCOMPARE(h.server.applied(method, path), done ? 1 : 0);
    // Two writes are expected just for the retry with 400000, where the read found nothing. With
    // 95000 the read settles it, and the other rows do not press again. In either case the server
    // applies at most one.
    QCOMPARE(h.server.requestCount(method, QString::fromLatin1(path)), retry && lateMs > 100000 ? 2 : 1);
    QVERIFY(!card->isChecking());
    if (create) {
        QCOMPARE(card->error()->isVisible(), !error.isEmpty());
        QCOMPARE(card->error()->message(), error);
        // The form is emptied once the create is confirmed, and keeps the username when it is not,
        // so that the person can try again.
        QCOMPARE(card->usernameField()->text(), done ? QString() : u"ravi.hr"_s);
        if (done)
            QCOMPARE(shown.lastText(), u"HR account created"_s);
        else
            QVERIFY(!shown.texts.contains(u"HR account created"_s));
        // An id that is not listed has an empty caption. Asking for u9 also tells the new account
        // apart from u8, which has the same username.
        QTRY_COMPARE(g_page->table()->captionFor(u"u9"_s), done ? u"Active"_s : QString());
        QVERIFY(!shown.texts.contains(u"The username ravi.hr is taken."_s));
        // What follows concerns the switch rows.
        return;
    }
    QCOMPARE(shown.texts, toasts);
    // The outcome's own toast took the pending one's place.
    QCOMPARE(shown.tones, builtAgain ? (QStringList{u"pending"_s, u"pending"_s, u"done"_s})
                                     : (QStringList{u"pending"_s, done ? u"done"_s : u"error"_s}));
    QCOMPARE(pendingToasts(&h.frame->window), 0);
    QTRY_COMPARE(g_page->table()->captionFor(u"u2"_s), done ? u"Disabled"_s : u"Active"_s);
    // An unconfirmed switch goes back to what the server lists: on, since the write was not done.
    QCOMPARE(g_page->table()->switchFor(u"u2"_s)->value(), !done);
    QVERIFY(!g_page->table()->switchFor(u"u2"_s)->isBusy());
    QVERIFY(g_page->table()->switchFor(u"u2"_s)->isEnabled());
}

// The add form stays open while a lost create is checked. What was typed
// meanwhile (the next account) stays when the check finds the first made.
void tst_UsersPage::typingDuringCreateCheckIsKept()
{
    Harness h(Role::admin, {responseLimitProvider.overrideWithValue(kShortClientLimit)});
    QJsonArray held = accounts();
    h.server.onWrite("POST", "/api/staff", lateWrite([&] {
                         held.append(account(u"u9"_s, u"ravi.hr"_s, u"ravi.hr"_s, u"hr"_s));
                         h.server.on("GET", "/api/staff", Reply::json(200, QJsonObject{{"staff", held}}));
                     }));
    QVERIFY(h.open());
    QVERIFY(h.loaded());
    ShownToasts shown;
    AddUserCard *card = g_page->addCard();
    card->usernameField()->lineEdit()->setText(u"ravi.hr"_s);
    card->passwordField()->lineEdit()->setText(u"Abcdefgh1!xy"_s);
    card->createButton()->click();
    QVERIFY(waitForLoss(h.server, "POST", "/api/staff"));
    QVERIFY(card->isChecking());
    // Just the username is changed. The check must go on looking for ravi.hr, the name that was
    // sent, and not for what the field holds now.
    card->usernameField()->lineEdit()->setText(u"sita.hr"_s);
    QVERIFY(checkUntil(h.stage.clock, [&] { return !card->isBusy(); }));
    QCOMPARE(h.server.applied("POST", "/api/staff"), 1);
    QString sent;
    for (const RecordedRequest &r : h.server.requests())
        if (r.method == "POST")
            sent = r.json().toObject().value("username").toString();
    QCOMPARE(sent, u"ravi.hr"_s);
    QCOMPARE(shown.lastText(), u"HR account created"_s);
    // Clearing the form here would throw away the next entry, so both fields stay, the password
    // too, although it was not typed again.
    QCOMPARE(card->usernameField()->text(), u"sita.hr"_s);
    QCOMPARE(card->passwordField()->text(), u"Abcdefgh1!xy"_s);
    QTRY_COMPARE(g_page->table()->captionFor(u"u9"_s), u"Active"_s);
}

void tst_UsersPage::doubleClicks_data()
{
    QTest::addColumn<QString>("control"); // "create", "switch"
    QTest::addColumn<QString>("first");   // the first click's answer: "done", "refused", "slow"
    // Two controls and three kinds of first answer give six rows.
    for (const char *control : {"create", "switch"})
        for (const char *first : {"done", "refused", "slow"})
            QTest::addRow("%s, %s", control, first) << QString::fromLatin1(control) << QString::fromLatin1(first);
}

// A person's double click on a write control: one request, whether the first
// click's answer came (done or refused) before the second click or not.
void tst_UsersPage::doubleClicks()
{
    QFETCH(QString, control);
    QFETCH(QString, first);
    Harness h;
    const bool create = control == u"create"_s;
    const QByteArray method = create ? "POST" : "PATCH";
    const QByteArray path = create ? "/api/staff" : "/api/staff/u2";
    Reply answer =
        first == u"refused"_s
            ? Reply::json(422, QJsonObject{{"error", "Not now"}})
            : Reply::json(200, QJsonObject{{"staff",
                                            create ? account(u"u9"_s, u"ravi.hr"_s, u"Ravi"_s, u"hr"_s)
                                                   : account(u"u2"_s, u"kavya.hr"_s, u"Kavya Rao"_s, u"hr"_s, false)}});
    // In the slow rows the answer is held back for 600 ms, so the control is still busy when the
    // second click comes.
    if (first == u"slow"_s)
        answer.delayMs = 600;
    h.server.on(method, path, answer);
    QVERIFY(h.open());
    QVERIFY(h.loaded());
    AddUserCard *card = g_page->addCard();
    QWidget *target = g_page->table()->switchFor(u"u2"_s);
    if (create) {
        card->usernameField()->lineEdit()->setText(u"ravi.hr"_s);
        card->passwordField()->lineEdit()->setText(u"Abcdefgh1!xy"_s);
        target = card->createButton();
    }
    const auto busy = [&] { return create ? card->isBusy() : g_page->table()->isBusy(u"u2"_s); };
    // The callback waits until the first click's request has reached the server and, except in the
    // slow rows, until its answer has been handled. That puts the second click on a control that
    // is free again, where being busy no longer blocks it.
    doubleClickOn(target, target->rect().center(), 250, h.stage.clock, [&] {
        QTRY_COMPARE(h.requests(method, QString::fromLatin1(path)), 1);
        if (first != u"slow"_s)
            QTRY_VERIFY(!busy());
        h.frame->settle();
    });
    QTRY_VERIFY(!busy());
    // Checks that the count stays at one, since a second request could still follow after the
    // control is free.
    QVERIFY(noMoreRequests(h.server, method, QString::fromLatin1(path), 1));
}

void tst_UsersPage::followsLargeText()
{
    Harness h;
    SettableAccessibility &access = h.stage.a11y;
    QVERIFY(h.open(1400, 1000));
    QVERIFY(h.loaded());
    h.frame->settle();
    QVERIFY(!g_page->table()->isCompact());
    // The window keeps its width, so the change to the compact layout comes from the text size
    // alone. Setting the scale back must bring the full table back without opening the page again.
    access.setSystemTextScale(1.5);
    h.frame->settle();
    QVERIFY(g_page->table()->isCompact());
    access.setSystemTextScale(1.0);
    h.frame->settle();
    QVERIFY(!g_page->table()->isCompact());
}

void tst_UsersPage::render_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("side");
    QTest::addColumn<bool>("compact");
    QTest::addColumn<bool>("picture");
    // At 1280 the form stands beside the table and leaves it less room, so the table is compact.
    // At 860 the two are stacked and the table gets the full width, so it is not, although the
    // window is narrower.
    QTest::newRow("1280-light") << 1280 << false << true << true << true;
    QTest::newRow("1280-dark") << 1280 << true << true << true << true;
    QTest::newRow("400-light") << 400 << false << false << true << true;
    QTest::newRow("side-1400-dark") << 1400 << true << true << false << false;
    QTest::newRow("stacked-860-light") << 860 << false << false << false << false;
    QTest::newRow("compact-520-dark") << 520 << true << false << true << false;
}

void tst_UsersPage::render()
{
    QFETCH(int, width);
    QFETCH(bool, dark);
    QFETCH(bool, side);
    QFETCH(bool, compact);
    QFETCH(bool, picture);
    theme().setAppearance(dark ? Appearance::dark : Appearance::light);
    Harness h;
    QVERIFY(h.open(width, 820));
    QVERIFY(h.loaded());
    h.frame->settle();
    finishMotion();
    h.frame->settle();
    // Both layout choices are checked before the picture, so a wrong one is reported by name and
    // not just as a difference in the image.
    QCOMPARE(g_page->sideBySide(), side);
    QCOMPARE(g_page->table()->isCompact(), compact);
    if (picture)
        VUV_EXPECT_PICTURE(QString::fromLatin1(QTest::currentDataTag()), *g_page);
    VUV_VERIFY_NOTHING_SPILLS(g_page);
    theme().setAppearance(Appearance::light);
}

QTEST_MAIN(tst_UsersPage)
#include "tst_users_page.moc"
