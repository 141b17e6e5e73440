/*
 * Drives the first-administrator form and the change-password page, required and voluntary,
 * against a scripted HTTP server. A page test starts an AuthHarness with an account and a
 * must-change flag, builds the page from the harness's container, types and presses, then reads
 * the page, the session, the requests the server got and the list of visits. Visits are recorded
 * and not carried out, except in the one test that runs a real router. Lost answers are played out
 * on the harness's clock and the layout tests on a manual animation driver, so time moves when the
 * test moves it. The helpers at the top measure what the scrolling form pane cuts off.
 */
#include "AuthFixture.h"
#include "DoubleClick.h"
#include "LateWrites.h"
#include "ManualAnimationDriver.h"
#include "Picture.h"

#include "features/auth/AuthParts.h"
#include "features/auth/AuthScaffold.h"
#include "features/auth/ChangePasswordScreen.h"
#include "features/auth/FirstAdminScreen.h"
#include "features/auth/PasswordParts.h"
#include "platform/router/Router.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"
#include "ui/OverlayHost.h"
#include "ui/PasswordField.h"
#include "ui/PasswordStrength.h"
#include "ui/Snack.h"
#include "ui/StrengthMeter.h"
#include "ui/VuvButton.h"
#include "ui/VuvField.h"
#include "ui/VuvIconButton.h"
#include "ui/VuvLabel.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>
#include <QVBoxLayout>

using namespace vuv;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

void type(VuvField *field, const QString &text)
{
    typeText(field->lineEdit(), text);
}

// Fourteen characters with both cases, digits and a symbol, so it passes the staff rules as well
// as the shorter employee minimum.
const QString kStrong = QStringLiteral("Garden-path-42");

// The controls and texts of the form that the form pane's edge cuts through
// as it shows now: a person sees them sliced (the top of "Sign out").
QStringList slicedByThePane(AuthScaffold *scaffold)
{
    QScrollArea *area = scaffold->formArea();
    // The viewport's rectangle in its own coordinates, starting at 0,0; the boxes below are mapped
    // into the same coordinates before they are compared.
    const QRect view = area->viewport()->rect();
    QStringList sliced;
    for (QWidget *w : area->widget()->findChildren<QWidget *>()) {
        // Only what a person reads or operates counts. Plain containers are left out, because a
        // form taller than the pane always has containers running across its edge.
        const bool part =
            (w->focusPolicy() & Qt::TabFocus) || qobject_cast<VuvLabel *>(w) || qobject_cast<VuvButton *>(w);
        // Parts the form keeps hidden still have a geometry, so they are passed over.
        if (!part || !w->isVisibleTo(scaffold))
            continue;
        const QRect box(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
        // Cut means partly in and partly out. In a view 500 high, a button 40 high at 490 covers
        // 490 to 529 and is reported; one at 510 lies wholly below and is not, as scrolling brings
        // it in.
        if (box.intersects(view) && !view.contains(box))
            sliced << QStringLiteral("%1 \"%2\" at %3..%4 of %5")
                          .arg(QString::fromLatin1(w->metaObject()->className()), w->accessibleName())
                          .arg(box.top())
                          .arg(box.bottom())
                          .arg(view.height());
    }
    return sliced;
}

// Shown whole in the form pane as it is scrolled now, and in the window.
bool shownWhole(AuthScaffold *scaffold, QWidget *w)
{
    // The pane check alone is not enough: a widget can lie whole in the viewport while the
    // viewport itself runs past the window's edge. The widget must be inside the form pane, since
    // mapTo needs an ancestor.
    QScrollArea *area = scaffold->formArea();
    const QRect inArea(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
    const QRect inWindow(w->mapTo(w->window(), QPoint(0, 0)), w->size());
    return w->isVisibleTo(scaffold) && area->viewport()->rect().contains(inArea) &&
           w->window()->rect().contains(inWindow);
}

// Where the scroll bar of the form pane stands off the card's rounded shape:
// empty when the bar lies wholly inside it.
QString barOffTheCard(AuthScaffold *scaffold)
{
    QScrollBar *bar = scaffold->formArea()->verticalScrollBar();
    // Floating-point rectangles have their right and bottom edges at x + width and y + height,
    // where QRect gives one less, so the true outer corners are tested.
    const QRectF box(bar->mapTo(scaffold, QPoint(0, 0)), QSizeF(bar->size()));
    QPainterPath card;
    // With a radius of 16 a point 4 in from both edges is outside, being 12 × √2, about 17, from
    // the arc's centre; a point 5 in is about 15.6 away and inside. A plain rectangle would accept
    // both.
    card.addRoundedRect(QRectF(scaffold->cardRect()), 16, 16);
    // A rounded rectangle is convex, so a bar whose four corners are inside lies inside
    // altogether.
    for (const QPointF corner : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()})
        if (!card.contains(corner))
            return QStringLiteral("the bar's corner (%1, %2) is outside the card").arg(corner.x()).arg(corner.y());
    return {};
}

// Shown whole once the form pane is scrolled to its end.
bool wholeAtTheEnd(AuthScaffold *scaffold, QWidget *w)
{
    // Leaves the pane scrolled to its end. Whatever is to be measured from the top has to be
    // measured before this call or after scrolling back.
    QScrollArea *area = scaffold->formArea();
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    // Lets pending layout and scrolling work run before positions are read.
    QCoreApplication::processEvents();
    const QRect inArea(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
    return w->isVisibleTo(scaffold) && area->viewport()->rect().contains(inArea);
}

} // namespace

// Qt Test calls a slot ending in _data first and then runs its namesake once for each row, so
// every row gets a harness and a page of its own.
class tst_AuthPassword : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerFonts();
        // The program's own style, as the program runs with it: its scroll bars.
        theme().applyToApplication();
    }

    void checklist_data();
    void checklist();
    void firstAdminValidity_data();
    void firstAdminValidity();
    void firstAdminCreates();
    void firstAdminShowsFailure();
    void changeValidity_data();
    void changeValidity();
    void forcedSubtitle_data();
    void forcedSubtitle();
    void forcedCannotBeLeft();
    void forcedSavesAndGoesHome();
    void forcedSignsOut();
    void voluntaryGoesBack();
    void tabGoesFieldToField_data();
    void tabGoesFieldToField();
    void enterSavesFromAnyField_data();
    void enterSavesFromAnyField();
    void saveFailureKeepsTexts();
    void lostAnswer_data();
    void lostAnswer();
    void leftDuringTheSave_data();
    void leftDuringTheSave();
    void doubleClickChangesOnce_data();
    void doubleClickChangesOnce();
    void stepIndicator();
    void forcedLooksAsBefore_data();
    void forcedLooksAsBefore();
    void actionsInViewAtDefaultSize_data();
    void actionsInViewAtDefaultSize();
    void forcedWayOutAndBarOnTheCard_data();
    void forcedWayOutAndBarOnTheCard();
};

// The four values of "met" stand, in order, for length, both upper and lower case, a digit, and a
// symbol. Each row that fails with some text typed breaks just one of them.
void tst_AuthPassword::checklist_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QList<bool>>("met");
    QTest::addColumn<bool>("ok");

    QTest::newRow("empty") << QString() << QList<bool>{false, false, false, false} << false;
    // Exactly twelve characters, so this row also holds the lower bound of the length rule: twelve
    // is enough.
    QTest::newRow("no symbol") << QStringLiteral("GardenPath42") << QList<bool>{true, true, true, false} << false;
    QTest::newRow("all four") << kStrong << QList<bool>{true, true, true, true} << true;
    QTest::newRow("short but varied") << QStringLiteral("Aa1!") << QList<bool>{false, true, true, true} << false;
    // Thirteen characters, with neither punctuation nor an ASCII symbol; the space and the
    // accented letter have to satisfy the last rule.
    QTest::newRow("space and accent are symbols")
        << QStringLiteral("Jardín pass 7") << QList<bool>{true, true, true, true} << true;
    QTest::newRow("upper only") << QStringLiteral("GARDENPATH42!") << QList<bool>{true, false, true, true} << false;
}

// Three judgements of one password have to agree: the lines of the checklist, staffPasswordOk, and
// the strength, which may reach its top only when all four rules are met. A change to one of them
// needs the same change in the others.
void tst_AuthPassword::checklist()
{
    QFETCH(QString, password);
    QFETCH(QList<bool>, met);
    QFETCH(bool, ok);
    const auto shown = RuleChecklist::met(password);
    // Copied into a QList so that it has the same type as the column.
    QCOMPARE(QList<bool>(shown.begin(), shown.end()), met);
    QCOMPARE(staffPasswordOk(password), ok);
    QCOMPARE(passwordStrength(password) == kTopPasswordStrength, ok);
}

void tst_AuthPassword::firstAdminValidity_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<bool>("valid");

    QTest::newRow("complete") << "Dorin Vask"
                              << "dorin" << kStrong << kStrong << true;
    // Three characters are left once the spaces are trimmed, the smallest username accepted.
    QTest::newRow("username of three") << "Dorin Vask"
                                       << " dov " << kStrong << kStrong << true;
    // Five characters as typed but two after trimming, so the limit must be applied to the trimmed
    // text.
    QTest::newRow("username of two after trimming") << "Dorin Vask"
                                                    << " do  " << kStrong << kStrong << false;
    QTest::newRow("blank name") << "   "
                                << "dorin" << kStrong << kStrong << false;
    // The two passwords match and are long enough; only the symbol rule keeps the form invalid.
    QTest::newRow("no symbol") << "Dorin Vask"
                               << "dorin"
                               << "GardenPath42"
                               << "GardenPath42" << false;
    // One trailing space makes the confirmation differ: passwords are compared as typed, without
    // the trimming that usernames get.
    QTest::newRow("confirmation differs") << "Dorin Vask"
                                          << "dorin" << kStrong << kStrong + u' ' << false;
}

void tst_AuthPassword::firstAdminValidity()
{
    QFETCH(QString, name);
    QFETCH(QString, username);
    QFETCH(QString, password);
    QFETCH(QString, confirm);
    QFETCH(bool, valid);

    AuthHarness h;
    // Started without an account, as nobody can be signed in before the first administrator
    // exists.
    h.start();
    FirstAdminScreen screen(h.container.get());
    showAt(screen, 600, 900);
    type(screen.nameField(), name);
    type(screen.usernameField(), username);
    type(screen.passwordField(), password);
    type(screen.confirmField(), confirm);
    QCOMPARE(screen.isValid(), valid);
    QCOMPARE(screen.createButton()->isEnabled(), valid);
    // The match depends on the two password texts alone, so it shows even in rows where the form
    // is invalid, such as the blank name.
    QCOMPARE(screen.showsMatch(), confirm == password);
    // Only the match is shown here, never a mismatch line.
    QCOMPARE(screen.confirmField()->error(), std::nullopt);
    // Below twelve characters the length decides the verdict. From twelve on it comes from the
    // strength: GardenPath42, at exactly twelve, is judged by its strength.
    QCOMPARE(screen.strengthMeter()->verdict(),
             password.size() < 12 ? u"Too short"_s : StrengthMeter::verdictFor(passwordStrength(password)));

    // Enter in the confirmation creates only a valid account: the action
    // starts at once or not at all.
    QTest::keyClick(screen.confirmField()->lineEdit(), Qt::Key_Return);
    // Read straight after the key with no event loop between, so the action has to become busy
    // within the key press itself.
    QCOMPARE(screen.isBusy(), valid);
    QTRY_VERIFY(!screen.isBusy());
    // No reply is scripted for the setup route here; the row judges only whether a request was
    // sent.
    QCOMPARE(h.server.count(), valid ? 1 : 0);
}

void tst_AuthPassword::firstAdminCreates()
{
    AuthHarness h;
    h.start();
    // The reply carries a session, so creating the account also signs in, with no separate login.
    h.server.on("POST", "/api/setup", Reply::raw(200, "application/json", sessionBody(admin())));
    FirstAdminScreen screen(h.container.get());
    // From here the page's requests to navigate are collected in h.visited.
    h.record(screen);
    showAt(screen, 600, 900);
    // Typed with a space on each side; the name sent below has neither.
    type(screen.nameField(), QStringLiteral(" Dorin Vask "));
    type(screen.usernameField(), QStringLiteral("dorin.vask"));
    type(screen.passwordField(), kStrong);
    type(screen.confirmField(), kStrong);
    QTest::mouseClick(screen.createButton(), Qt::LeftButton);
    QTRY_VERIFY(h.session().signedIn());
    QTRY_VERIFY(!screen.isBusy());
    // The body of the last request the server received, read once the page is no longer busy.
    const QJsonObject sent = h.server.last().json().toObject();
    QCOMPARE(sent.value("name").toString(), QStringLiteral("Dorin Vask"));
    QCOMPARE(sent.value("password").toString(), kStrong);
    QVERIFY(h.visited.isEmpty()); // the router leads on
}

void tst_AuthPassword::firstAdminShowsFailure()
{
    AuthHarness h;
    h.start();
    h.server.on("POST", "/api/setup", Reply::json(409, QJsonObject{{"error", "Setup is already complete."}}));
    FirstAdminScreen screen(h.container.get());
    showAt(screen, 600, 900);
    type(screen.nameField(), QStringLiteral("Dorin Vask"));
    type(screen.usernameField(), QStringLiteral("dorin"));
    type(screen.passwordField(), kStrong);
    type(screen.confirmField(), kStrong);
    QTest::keyClick(screen.confirmField()->lineEdit(), Qt::Key_Return);
    // The server's own sentence is shown unchanged.
    QTRY_COMPARE(screen.errorText(), QStringLiteral("Setup is already complete."));
    QTRY_VERIFY(!screen.isBusy());
    // After a refusal the texts stay and the action is enabled again, so the person can correct
    // the form and retry without typing it anew.
    QCOMPARE(screen.nameField()->text(), QStringLiteral("Dorin Vask"));
    QVERIFY(screen.createButton()->isEnabled());
    // Facts about the page are taken only after its motion has ended, so they describe the settled
    // form and not a banner halfway in.
    finishMotion();
    VUV_EXPECT_AUTH_FACTS(screen);
}

// The rules depend on the kind of account: an employee needs eight characters of any kind, staff
// need everything on the checklist. Only a confirmation that differs brings an error line; the
// other invalid rows just keep Save disabled.
void tst_AuthPassword::changeValidity_data()
{
    QTest::addColumn<bool>("employeeAccount");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("confirmError");

    const QString mismatch = QStringLiteral("Doesn't match yet");
    QTest::newRow("employee, eight digits") << true << "temp"
                                            << "12345678"
                                            << "12345678" << true << QString();
    // One short of the employee minimum, with matching texts, so length alone decides.
    QTest::newRow("employee, seven") << true << "temp"
                                     << "1234567"
                                     << "1234567" << false << QString();
    // The same password that an employee may use, refused for staff.
    QTest::newRow("staff, eight digits") << false << "temp"
                                         << "12345678"
                                         << "12345678" << false << QString();
    QTest::newRow("staff, no symbol") << false << "temp"
                                      << "GardenPath42"
                                      << "GardenPath42" << false << QString();
    QTest::newRow("staff, strong") << false << "temp" << kStrong << kStrong << true << QString();
    // The new password is strong and confirmed, yet the form stays invalid until the current one
    // is given.
    QTest::newRow("no current password") << false << "" << kStrong << kStrong << false << QString();
    // Unlike the first-administrator form, this page names the mismatch under the confirmation.
    QTest::newRow("confirmation differs") << true << "temp"
                                          << "12345678"
                                          << "1234567" << false << mismatch;
}

void tst_AuthPassword::changeValidity()
{
    QFETCH(bool, employeeAccount);
    QFETCH(QString, current);
    QFETCH(QString, next);
    QFETCH(QString, confirm);
    QFETCH(bool, valid);
    QFETCH(QString, confirmError);

    AuthHarness h;
    h.start(employeeAccount ? test::employee() : admin());
    ChangePasswordScreen screen(false, h.container.get());
    showAt(screen, 600, 900);
    // The minimum follows the account and not the required or voluntary mode: this page is
    // voluntary in every row.
    QCOMPARE(screen.minimumLength(), employeeAccount ? 8 : 12);
    // Read before anything is typed, hence the count of 0.
    QCOMPARE(screen.strengthMeter()->counter(),
             QStringLiteral("0 characters · minimum %1").arg(employeeAccount ? 8 : 12));
    type(screen.currentField(), current);
    type(screen.newField(), next);
    type(screen.confirmField(), confirm);
    QCOMPARE(screen.isValid(), valid);
    QCOMPARE(screen.saveButton()->isEnabled(), valid);
    QCOMPARE(screen.confirmField()->error().value_or(QString()), confirmError);
    // The emptiness check is there because two empty fields are equal too, and an untouched form
    // must not claim a match.
    QCOMPARE(screen.showsMatch(), !confirm.isEmpty() && confirm == next);
}

// The greeting uses what stands before the first space: "Asha Rao" gives "Asha". With a leading
// space that part is empty, so the sentence ends without a name, as it does for an empty one.
void tst_AuthPassword::forcedSubtitle_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("subtitle");
    const QString sentence = QStringLiteral("HR gave you a temporary one. Choose a new password to continue");
    QTest::newRow("full name") << "Asha Rao" << sentence + QStringLiteral(", Asha.");
    QTest::newRow("one word") << "Asha" << sentence + QStringLiteral(", Asha.");
    QTest::newRow("no name") << "" << sentence + u'.';
    QTest::newRow("leading space") << " Asha Rao" << sentence + u'.';
}

void tst_AuthPassword::forcedSubtitle()
{
    QFETCH(QString, name);
    QFETCH(QString, subtitle);
    AuthHarness h;
    // The second argument starts the session with a change of password due.
    h.start(test::employee(name), true);
    ChangePasswordScreen screen(true, h.container.get());
    // The page is never shown here; its texts have to be right from construction.
    QCOMPARE(screen.title()->title(), QStringLiteral("Pick your own password"));
    QCOMPARE(screen.title()->subtitle(), subtitle);
    QCOMPARE(screen.currentField()->label(), QStringLiteral("Temporary password"));
}

// Uses a real router instead of recorded visits, because the refusal to leave has to hold against
// the router's own back() as well as against the keys.
void tst_AuthPassword::forcedCannotBeLeft()
{
    AuthHarness h;
    h.start(test::employee(), true);
    RouteTable table;
    // A page to go back to. Without it a back step would lead nowhere in any case and the test
    // would prove nothing.
    table.add(Route{QStringLiteral("/home"), [](const RouteMatch &) { return new QWidget; }, {}});
    table.add(Route{QStringLiteral("/password"),
                    [&h](const RouteMatch &) -> QWidget * { return new ChangePasswordScreen(true, h.container.get()); },
                    {}});
    // The table is moved into the router, so routes have to be added before this line.
    Router router(std::move(table));
    router.setReducedMotion(true);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(router.view());
    window.resize(700, 800);
    window.show();
    router.go(QStringLiteral("/home"));
    // go followed by push leaves /home underneath /password in the history.
    router.push(QStringLiteral("/password"));
    QTRY_COMPARE(router.location(), QStringLiteral("/password"));
    auto *screen = qobject_cast<ChangePasswordScreen *>(router.currentPage());
    QVERIFY(screen);
    // The back button must not show, and signing out has to be offered instead as the one way off
    // the page.
    QVERIFY(!screen->scaffold()->backButton()->isVisibleTo(screen));
    QVERIFY(screen->signOutButton());

    // Focus is in a field as it would be for a person typing, so the keys have to be refused from
    // there too.
    screen->currentField()->lineEdit()->setFocus();
    QTest::keyClick(screen->currentField()->lineEdit(), Qt::Key_Escape);
    QTest::keyClick(screen->currentField()->lineEdit(), Qt::Key_Left, Qt::AltModifier);
    router.back();
    // Lets a queued navigation happen before checking that there was none.
    deliverQueued();
    QCOMPARE(router.location(), QStringLiteral("/password"));
    // The same page object, not a fresh one at the same location, so the attempts cost no typed
    // text.
    QCOMPARE(router.currentPage(), screen);
}

void tst_AuthPassword::forcedSavesAndGoesHome()
{
    AuthHarness h;
    h.start(test::employee(), true);
    h.server.on("POST", "/api/me/password", Reply::json(200, QJsonObject{{"ok", true}}));
    // The page sits in a window of its own as a child, and the window's destructor deletes it.
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *screen = new ChangePasswordScreen(true, h.container.get());
    layout->addWidget(screen);
    h.record(*screen);
    window.resize(600, 900);
    window.show();
    type(screen->currentField(), QStringLiteral("temp-1"));
    type(screen->newField(), QStringLiteral("12345678"));
    type(screen->confirmField(), QStringLiteral("12345678"));
    QTest::keyClick(screen->confirmField()->lineEdit(), Qt::Key_Return);
    // A required change ends by going to "/", while a voluntary one goes back to where it was
    // opened.
    QTRY_COMPARE(h.visited, QStringList{QStringLiteral("go /")});
    // The reply says only "ok", so success itself has to clear the flag in the session. Were it to
    // stay set, the person would still count as owing a change.
    QCOMPARE(h.session().mustChangePassword, false);
    const QJsonObject sent = h.server.last().json().toObject();
    QCOMPARE(sent.value("newPassword").toString(), QStringLiteral("12345678"));
    // The snack is found through the overlay host and not through the page, so it does not depend
    // on the page staying open.
    SnackBar *snack = OverlayHost::of(screen)->snackBar();
    QVERIFY(snack);
    QCOMPARE(snack->message(), QStringLiteral("Password updated"));
    QCOMPARE(snack->kind(), SnackKind::success);
}

void tst_AuthPassword::forcedSignsOut()
{
    AuthHarness h;
    h.start(test::employee(), true);
    h.server.on("POST", "/api/auth/logout", Reply::json(200, QJsonObject{{"ok", true}}));
    ChangePasswordScreen screen(true, h.container.get());
    showAt(screen, 600, 900);
    QTest::mouseClick(screen.signOutButton(), Qt::LeftButton);
    QTRY_VERIFY(!h.session().signedIn());
    // Signing out drops the account but keeps the server, so the address need not be entered
    // again.
    QCOMPARE(h.session().server, std::optional<QUrl>(h.server.url()));
}

void tst_AuthPassword::tabGoesFieldToField_data()
{
    QTest::addColumn<QString>("form");
    QTest::newRow("forced change") << u"forced"_s;
    QTest::newRow("change password") << u"change"_s;
    QTest::newRow("first administrator") << u"first admin"_s;
}

// Tab goes from field to field, so that what is typed after a Tab goes into
// the next field, and reaches the show/hide buttons after the last.
void tst_AuthPassword::tabGoesFieldToField()
{
    QFETCH(QString, form);
    AuthHarness h;
    // Declared after the harness and so destroyed before it, while the container the page was
    // built from still exists.
    std::unique_ptr<QWidget> screen;
    QList<VuvField *> fields;
    QList<PasswordField *> passwords;
    if (form == u"first admin") {
        h.start();
        auto *admin = new FirstAdminScreen(h.container.get());
        screen.reset(admin);
        fields = {admin->nameField(), admin->usernameField(), admin->passwordField(), admin->confirmField()};
        // Only fields with a show/hide button are listed. The confirmation is left out in both
        // forms, so no stop is expected for it.
        passwords = {admin->passwordField()};
    } else {
        // The required form gets an employee with the flag set, the voluntary one a staff account
        // without it.
        h.start(form == u"forced" ? test::employee() : admin(), form == u"forced");
        auto *change = new ChangePasswordScreen(form == u"forced", h.container.get());
        screen.reset(change);
        fields = {change->currentField(), change->newField(), change->confirmField()};
        passwords = {change->currentField(), change->newField()};
    }
    showAt(*screen, 1280, 820);
    // Tab moves the focus only in an active window, and without one focusWidget() would give null.
    QApplication::setActiveWindow(screen.get());
    QVERIFY(QTest::qWaitForWindowActive(screen.get()));
    fields.first()->lineEdit()->setFocus(Qt::TabFocusReason);
    // Each field, then the eyes in the order of their fields.
    QList<QWidget *> expected;
    for (VuvField *f : fields)
        expected.append(f->lineEdit());
    for (PasswordField *p : passwords)
        expected.append(p->toggleButton());
    // The first field counts as visited before any key. Each form has five stops in all, three
    // fields and two eyes or four fields and one eye, so four Tabs follow.
    QList<QWidget *> visited{QApplication::focusWidget()};
    for (qsizetype i = 1; i < expected.size(); ++i) {
        // Sent to whichever widget has the focus now. Sent to a fixed field, it would not follow
        // the chain.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget());
    }
    // Used only for the failure message: the accessible name, or the class name where there is
    // none, or "none" where nothing had the focus.
    const auto names = [](const QList<QWidget *> &ws) {
        QStringList out;
        for (QWidget *w : ws)
            out.append(w ? (w->accessibleName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                          : w->accessibleName())
                         : u"none"_s);
        return out.join(u" → "_s);
    };
    QVERIFY2(visited == expected, qPrintable(names(visited) + u"\nexpected "_s + names(expected)));
}

void tst_AuthPassword::voluntaryGoesBack()
{
    AuthHarness h;
    h.start(admin());
    h.server.on("POST", "/api/me/password", Reply::json(200, QJsonObject{{"ok", true}}));
    ChangePasswordScreen screen(false, h.container.get());
    h.record(screen);
    showAt(screen, 600, 900);
    QCOMPARE(screen.title()->title(), QStringLiteral("Change password"));
    QCOMPARE(screen.title()->subtitle(), QStringLiteral("Other devices will be signed out."));
    QCOMPARE(screen.currentField()->label(), QStringLiteral("Current password"));
    QVERIFY(screen.allowBack());
    // Signing out is offered only on the required change; here the pointer is null.
    QVERIFY(!screen.signOutButton());

    QTest::mouseClick(screen.scaffold()->backButton(), Qt::LeftButton);
    // Compared with no wait, so the button has to ask for the step back during the click itself.
    QCOMPARE(h.visited, QStringList{QStringLiteral("back")});
    QTest::keyClick(screen.currentField()->lineEdit(), Qt::Key_Escape);
    // The recorded visit did not remove the page, so Escape can be tried on it next and adds a
    // second entry.
    QCOMPARE(h.visited, (QStringList{QStringLiteral("back"), QStringLiteral("back")}));

    // Emptied so that the "back" expected after saving cannot be one of the two above.
    h.visited.clear();
    type(screen.currentField(), QStringLiteral("old"));
    type(screen.newField(), kStrong);
    type(screen.confirmField(), kStrong);
    QTest::mouseClick(screen.saveButton(), Qt::LeftButton);
    QTRY_COMPARE(h.visited, QStringList{QStringLiteral("back")});
}

// Enter saves a complete form from whichever field has the focus. In an incomplete one it moves to
// the next field, and from the last field it stays where it is.
void tst_AuthPassword::enterSavesFromAnyField_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<int>("focusAfter"); // the field focused after Enter; -1 when saved

    QTest::newRow("current, complete") << 0 << true << -1;
    QTest::newRow("new, complete") << 1 << true << -1;
    QTest::newRow("confirm, complete") << 2 << true << -1;
    QTest::newRow("current, incomplete") << 0 << false << 1;
    QTest::newRow("new, incomplete") << 1 << false << 2;
    QTest::newRow("confirm, incomplete") << 2 << false << 2;
}

void tst_AuthPassword::enterSavesFromAnyField()
{
    QFETCH(int, field);
    QFETCH(bool, complete);
    QFETCH(int, focusAfter);

    AuthHarness h;
    h.start(admin());
    h.server.on("POST", "/api/me/password", Reply::json(200, QJsonObject{{"ok", true}}));
    ChangePasswordScreen screen(false, h.container.get());
    h.record(screen);
    showAt(screen, 600, 900);
    type(screen.currentField(), QStringLiteral("old"));
    type(screen.newField(), kStrong);
    // "Garden" does not match the new password, which is enough to make the form incomplete.
    type(screen.confirmField(), complete ? kStrong : QStringLiteral("Garden"));
    const QList<VuvField *> fields{screen.currentField(), screen.newField(), screen.confirmField()};
    fields[field]->lineEdit()->setFocus();
    QTest::keyClick(fields[field]->lineEdit(), Qt::Key_Return);
    if (complete) {
        QTRY_COMPARE(h.visited, QStringList{QStringLiteral("back")});
        // One press of Enter sends one request, also from the first two fields.
        QCOMPARE(h.server.count(), 1);
        QCOMPARE(h.server.last().json().toObject().value("currentPassword").toString(), QStringLiteral("old"));
    } else {
        // Queued work runs first, so a request or a change of focus still waiting would be seen.
        deliverQueued();
        QCOMPARE(h.server.count(), 0);
        // The -1 of the complete rows never gets here as an index, since those rows take the
        // branch above.
        QVERIFY(fields[focusAfter]->lineEdit()->hasFocus());
    }
}

void tst_AuthPassword::saveFailureKeepsTexts()
{
    AuthHarness h;
    h.start(admin());
    h.server.on("POST", "/api/me/password", Reply::json(400, QJsonObject{{"error", "Current password is wrong."}}));
    ChangePasswordScreen screen(false, h.container.get());
    h.record(screen);
    showAt(screen, 600, 900);
    type(screen.currentField(), QStringLiteral("old"));
    type(screen.newField(), kStrong);
    type(screen.confirmField(), kStrong);
    QTest::mouseClick(screen.saveButton(), Qt::LeftButton);
    QTRY_COMPARE(screen.errorText(), QStringLiteral("Current password is wrong."));
    QTRY_VERIFY(!screen.isBusy());
    // A refusal keeps the person on the page.
    QVERIFY(h.visited.isEmpty());
    QCOMPARE(screen.newField()->text(), kStrong);
    // Save works again at once, so the change can be retried with the texts still in place.
    QVERIFY(screen.saveButton()->isEnabled());
}

// Three ways the save can end after its page is gone. Only the plain refusal offers the page
// again; after a lost answer the new password may already be in force, so the message advises
// trying it first at the next sign-in.
void tst_AuthPassword::leftDuringTheSave_data()
{
    QTest::addColumn<QString>("server"); // "changes it", "refuses", "late": changes it after the client gave up
    QTest::addColumn<QString>("snack");
    QTest::addColumn<bool>("open"); // the snack offers the page again
    QTest::newRow("changed") << u"changes it"_s << u"Password updated"_s << false;
    QTest::newRow("refused") << u"refuses"_s << u"Password not changed. The current password is not right."_s << true;
    QTest::newRow("answer lost") << u"late"_s
                                 << ChangePasswordScreen::noAnswerTitle() + u". "_s +
                                        ChangePasswordScreen::mayBeInForceText() +
                                        u" Next time you sign in, try it first."_s
                                 << false;
}

// Save pressed, then the page left (Back) before the answer: nothing moves
// when it comes, and the window says how it ended where the person is.
void tst_AuthPassword::leftDuringTheSave()
{
    QFETCH(QString, server);
    QFETCH(QString, snack);
    QFETCH(bool, open);
    AuthHarness h;
    // A shorter limit on how long the client waits for an answer, set before start.
    h.clientLimit = kShortClientLimit;
    h.start(admin());
    // The "late" row gets a server that carries out the write late. The other two get an ordinary
    // reply, registered further down once its delay is set.
    if (server == u"late")
        h.server.onWrite("POST", "/api/me/password", lateWrite([] {}));
    Reply answer = server == u"refuses"_s
                       ? Reply::json(400, QJsonObject{{"error", u"The current password is not right."_s}})
                       : Reply::json(200, QJsonObject{{"ok", true}});
    // Keeps the answer away long enough for the page to be deleted while the request is under way.
    answer.delayMs = 300;
    if (server != u"late")
        h.server.on("POST", "/api/me/password", answer);
    // The window outlives the page, so there is still an overlay host to carry the message after
    // the page is deleted.
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *screen = new ChangePasswordScreen(false, h.container.get());
    h.record(*screen);
    layout->addWidget(screen);
    showAt(window, 600, 900);
    type(screen->currentField(), u"old"_s);
    type(screen->newField(), kStrong);
    type(screen->confirmField(), kStrong);
    QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
    // Makes sure the save has begun before the page goes; otherwise the test could delete a page
    // that never sent anything.
    QTRY_VERIFY(screen->isBusy());
    // Deleted outright, which also takes it out of the window. From here the pointer must not be
    // used, and the answer has to find its way without the page.
    delete screen;

    // The answer comes in its own time (and a lost one on the clock's).
    QPointer<SnackBar> bar;
    // Polls for up to 20 seconds of real time, and each pass without a message moves the harness's
    // clock on by 100. That lets a lost answer run into its limit without waiting for it in real
    // time.
    QVERIFY(QTest::qWaitFor(
        [&] {
            // Looked up on each pass, as the bar may not exist before the first message. The
            // QPointer turns null if the bar is deleted.
            bar = OverlayHost::of(&window)->snackBar();
            if (bar && !bar->message().isEmpty())
                return true;
            h.clock.advance(100);
            return false;
        },
        20000));
    QCOMPARE(bar->message(), snack);
    QCOMPARE(bar->hasAction(), open);
    // With the page gone, the answer must not send the person anywhere.
    QCOMPARE(h.visited, QStringList{});
    // The change was sent once; leaving the page did not repeat it.
    QCOMPARE(h.server.requestCount("POST", u"/api/me/password"_s), 1);
}

// "sent" counts requests, not changes: in the row where the retry is refused two requests arrive,
// but the password changes once. An empty banner means that the page counted the change as done
// and went on.
void tst_AuthPassword::lostAnswer_data()
{
    QTest::addColumn<bool>("forced");
    QTest::addColumn<QString>("server");     // when it changes the password: "late", "after the bound", "never sent"
    QTest::addColumn<bool>("again");         // Save is pressed once more, after the server changed it
    QTest::addColumn<QStringList>("banner"); // title, message, action; empty when the page went on
    QTest::addColumn<int>("sent");           // requests that reached the server's route

    // Both texts begin alike. The required change asks for a sign-in right away, as the page
    // cannot be passed otherwise; the voluntary one only gives advice for next time.
    const QString forcedLost = ChangePasswordScreen::mayBeInForceText() + u" Sign in with it to go on."_s;
    const QString voluntaryLost = ChangePasswordScreen::mayBeInForceText() + u" Next time you sign in, try it first."_s;
    const QString afterLost = ChangePasswordScreen::retryRefusedText();
    const QString noAnswer = ChangePasswordScreen::noAnswerTitle();
    const QString signIn = ChangePasswordScreen::signInWithNewText();
    // clang-format off
    // The required change shows in what the server says of the session: the
    // page checks, and goes on as if the answer had come.
    QTest::newRow("forced, done late") << true << u"late"_s << false << QStringList{} << 1;
    QTest::newRow("forced, done after the bound")
        << true << u"after the bound"_s << false << QStringList{noAnswer, forcedLost, signIn} << 1;
    // Save again reads first: done by then, so nothing is sent twice.
    QTest::newRow("forced, done after the bound, saved again")
        << true << u"after the bound"_s << true << QStringList{} << 1;
    // A voluntary change cannot be read back: the page says what may be.
    QTest::newRow("voluntary, lost") << false << u"late"_s << false
                                     << QStringList{noAnswer, voluntaryLost, QString()} << 1;
    // The server's "not right" is the person's own new password in force:
    // the headline says that, not the refusal.
    QTest::newRow("voluntary, lost, the retry is refused")
        << false << u"late"_s << true << QStringList{ChangePasswordScreen::mayBeInForceText(), afterLost, signIn} << 2;
    // Nothing listens at the address, so the change certainly did not happen. The page shows a
    // plain connection error, with no hint that the password may be in force and no action.
    QTest::newRow("voluntary, never sent")
        << false << u"never sent"_s << false
        << QStringList{u"Can't reach the server. Check your connection."_s, QString(), QString()} << 0;
    // clang-format on
}

// A change whose answer never came may be in force: the page never calls the
// person's own earlier change a wrong password, and a new employee is never
// left on "Pick your own password" with a temporary one that no longer works.
void tst_AuthPassword::lostAnswer()
{
    QFETCH(bool, forced);
    QFETCH(QString, server);
    QFETCH(bool, again);
    QFETCH(QStringList, banner);
    QFETCH(int, sent);

    AuthHarness h;
    h.clientLimit = kShortClientLimit;
    const Account account = forced ? test::employee() : admin();
    // The session is put together by hand so that one row can point it at another address.
    SessionState initial{h.server.url(), u"tok-0"_s, account, forced};
    // A port with no listener: the connection fails and no request reaches the test server, hence
    // a count of 0.
    if (server == u"never sent")
        initial.server = QUrl(u"http://127.0.0.1:%1"_s.arg(TestServer::unusedPort()));
    h.startWith(initial);
    // Scripts what the server says of the session. Calling it again changes the answer, which is
    // how the late write makes the required change appear done. The account is captured by copy,
    // the harness by reference.
    const auto serverAsks = [&h, account](bool mustChange) {
        h.server.on("GET", "/api/me",
                    Reply::json(200, QJsonObject{{"account", account.toJson()}, {"mustChangePassword", mustChange}}));
    };
    // Until the write is carried out, the server repeats the flag the session started with.
    serverAsks(forced);
    // Needed for the last step of the test, where the banner's action signs out.
    h.server.on("POST", "/api/auth/logout", Reply::json(200, QJsonObject{{"ok", true}}));
    // Once changed, the old password is no longer the current one.
    h.server.onWrite("POST", "/api/me/password",
                     lateWrite([&] { serverAsks(false); }, server == u"after the bound" ? 120000 : kLateBy,
                               Reply::json(400, QJsonObject{{"error", u"The current password is not right."_s}})));

    ChangePasswordScreen screen(forced, h.container.get());
    h.record(screen);
    showAt(screen, 600, 900);
    type(screen.currentField(), u"temp-1"_s);
    type(screen.newField(), kStrong);
    type(screen.confirmField(), kStrong);
    QTest::mouseClick(screen.saveButton(), Qt::LeftButton);
    // Where nothing was sent there is no lost answer to wait for, and no check follows.
    if (server != u"never sent") {
        QVERIFY(waitForLoss(h.server, "POST", "/api/me/password"));
        // Only the required change can be read back from the server, so only there does the page
        // say that it is checking.
        if (forced)
            QTRY_COMPARE(screen.errorText(), writeCheckingText());
    }
    // The message already read before a second press. It is empty at first, so any final message
    // settles the first attempt.
    QString said;
    // An attempt has settled when the page is idle and has either navigated or shown a final
    // message. The checking text does not count, nor does the message left from the attempt
    // before; without that last condition the second wait could end on the old banner.
    const auto settled = [&] {
        return !screen.isBusy() &&
               (!h.visited.isEmpty() || (!screen.errorText().isEmpty() && screen.errorText() != writeCheckingText() &&
                                         screen.errorText() != said));
    };
    // The limit of 130000 lies beyond the 120000 after which the slowest row's server changes the
    // password.
    QVERIFY(checkUntil(h.clock, settled, 130000));
    if (again) {
        // Later, the server has changed it; a deliberate second press.
        h.clock.advance(130000);
        QVERIFY(waitForChecks());
        // The change has to be in force before Save is pressed again; otherwise the retry would
        // meet the old password and test something else.
        QTRY_COMPARE(h.server.applied("POST", "/api/me/password"), 1);
        // Remembered so that the wait after the second press asks for a new message or a visit.
        said = screen.errorText();
        QTest::mouseClick(screen.saveButton(), Qt::LeftButton);
        QVERIFY(checkUntil(h.clock, settled));
    }

    // An empty banner stands for the page having gone on as if the answer had come, with the same
    // visit and the same snack.
    if (banner.isEmpty()) {
        QCOMPARE(h.visited, QStringList{forced ? u"go /"_s : u"back"_s});
        QCOMPARE(OverlayHost::of(&screen)->snackBar()->message(), u"Password updated"_s);
        QCOMPARE(h.session().mustChangePassword, false);
    } else {
        QCOMPARE(h.visited, QStringList{});
        // Title, message and action are compared as one list. An empty QString in the row means
        // that the banner has no such part.
        QCOMPARE(QStringList({screen.errorText(), screen.noticeMessage(), screen.noticeAction()}), banner);
        // Showing the banner does not sign anyone out; that takes the press on its action further
        // down.
        QVERIFY(h.session().signedIn());
    }
    // The server changed it once, whatever the page did.
    h.clock.advance(130000);
    QVERIFY(waitForChecks());
    // At most one change however many requests were sent: with two sent, the second was refused
    // because the first had already replaced the password.
    QCOMPARE(h.server.applied("POST", "/api/me/password"), sent > 0 ? 1 : 0);
    // Counts what arrived at the route, refused requests included, and so differs from the number
    // of changes.
    QCOMPARE(h.server.requestCount("POST", u"/api/me/password"_s), sent);

    // The way on: signed out, to sign in with the new password.
    if (!banner.isEmpty() && !banner.last().isEmpty()) {
        // Only for rows whose third text is not empty, as the others have no button to press.
        QTest::mouseClick(screen.banner()->actionButton(), Qt::LeftButton);
        QTRY_VERIFY(!h.session().signedIn());
    }
}

// The first click may have succeeded, failed or still be waiting when the second one lands. The
// two quick answers are waited for between the clicks, because that is when the page is no longer
// busy and could take the second click for a new save.
void tst_AuthPassword::doubleClickChangesOnce_data()
{
    QTest::addColumn<Reply>("answer");
    QTest::addColumn<bool>("waitForIt"); // the first answer comes between the two clicks
    Reply slow = Reply::json(200, QJsonObject{{"ok", true}});
    // Slow enough for the second click to come while the first request is still open.
    slow.delayMs = 300;
    QTest::newRow("first one changed it") << Reply::json(200, QJsonObject{{"ok", true}}) << true;
    QTest::newRow("first one refused at once")
        << Reply::json(400, QJsonObject{{"error", "Current password is wrong."}}) << true;
    QTest::newRow("first one still on its way") << slow << false;
}

// A double click on "Save and continue" sends the change once, whatever
// became of the first click's request.
void tst_AuthPassword::doubleClickChangesOnce()
{
    QFETCH(Reply, answer);
    QFETCH(bool, waitForIt);
    AuthHarness h;
    h.start(admin());
    h.server.on("POST", "/api/me/password", answer);
    ChangePasswordScreen screen(false, h.container.get());
    h.record(screen);
    showAt(screen, 600, 900);
    type(screen.currentField(), u"old"_s);
    type(screen.newField(), kStrong);
    type(screen.confirmField(), kStrong);
    // Half the system's interval, so the second click falls well inside a double click: an
    // interval of 400 gives a gap of 200.
    const int gap = QGuiApplication::styleHints()->mouseDoubleClickInterval() / 2;
    doubleClickOn(screen.saveButton(), screen.saveButton()->rect().center(), gap, h.clock, [&] {
        // Runs between the two clicks. In the slow row it does nothing, and the second click meets
        // a busy page.
        if (waitForIt)
            QTRY_VERIFY(!screen.isBusy());
    });
    QTRY_VERIFY(!screen.isBusy());
    // A request that should not exist cannot be waited for, so a second one gets a little real
    // time to arrive before the count.
    QTest::qWait(100);
    QCOMPARE(h.server.requestCount("POST", u"/api/me/password"_s), 1);
}

void tst_AuthPassword::stepIndicator()
{
    // Steps are counted from 1 but segments from 0, so step 1 is segment 0.
    StepIndicator steps(1, 2);
    QCOMPARE(steps.accessibleName(), QStringLiteral("Step 1 of 2"));
    QCOMPARE(steps.segmentWidth(0), 28);
    QCOMPARE(steps.segmentWidth(1), 12);
    // The wide segment of the current step, a gap of 6 and a narrow segment: 46 wide and 6 high.
    QCOMPARE(steps.sizeHint(), QSize(28 + 6 + 12, 6));
    steps.setStep(2);
    QCOMPARE(steps.accessibleName(), QStringLiteral("Step 2 of 2"));
    // Moving on narrows the segment of the finished step and gives it the colour of completed
    // tasks; the current one takes the primary colour.
    QCOMPARE(steps.segmentWidth(0), 12);
    QCOMPARE(steps.segmentColor(0), theme().vuv().status(TaskStatus::completed).strong);
    QCOMPARE(steps.segmentColor(1), theme().colors().primary);
}

void tst_AuthPassword::forcedLooksAsBefore_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("dark");
    // The row's name becomes part of the picture's name, here forced-1280-light, so renaming a row
    // means renaming its reference picture too.
    QTest::newRow("1280-light") << 1280 << false;
    QTest::newRow("1280-dark") << 1280 << true;
    QTest::newRow("400-light") << 400 << false;
}

// The page an employee meets on a first sign-in, half filled in so that the
// checklist shows both a met and an unmet rule; kept as a reference.
void tst_AuthPassword::forcedLooksAsBefore()
{
    QFETCH(int, width);
    QFETCH(bool, dark);
    // The theme is shared by all tests of the program, so the appearance is set before the page is
    // built and put back to light at the end.
    theme().setAppearance(dark ? Appearance::dark : Appearance::light);
    AuthHarness h;
    h.start(test::employee(), true);
    // Created before the page, so that the page's animations advance with the driver and each
    // picture is taken at the same moment of them.
    ManualAnimationDriver driver;
    ChangePasswordScreen screen(true, h.container.get());
    showAt(screen, width, 820);
    type(screen.currentField(), QStringLiteral("temp-1"));
    type(screen.newField(), QStringLiteral("Garden-9"));
    // One character short of the new password, so the form stays incomplete and Save disabled in
    // the picture.
    type(screen.confirmField(), QStringLiteral("Garden-"));
    // Out of every field: no caret in the picture.
    screen.setFocus();
    // Far enough for the motion begun by showing, typing and leaving the field to have ended.
    driver.advance(3000);
    VUV_EXPECT_AUTH_FACTS(screen);
    const QStringList sliced = slicedByThePane(screen.scaffold());
    QVERIFY2(sliced.isEmpty(), qPrintable(sliced.join(u'\n')));
    // The brand half is the same as on the sign-in page, whose pictures keep it.
    QImage picture = screen.grab().toImage();
    // On a wide page only the right half is kept: at 1280 that is 640 wide, starting at 640. Below
    // the limit the whole page is compared.
    if (width >= AuthScaffold::wideFrom)
        picture = cropped(picture, QRect(width / 2, 0, width / 2, 820));
    VUV_EXPECT_PICTURE(u"forced-"_s + QString::fromLatin1(QTest::currentDataTag()), picture);
    theme().setAppearance(Appearance::light);
}

void tst_AuthPassword::actionsInViewAtDefaultSize_data()
{
    QTest::addColumn<bool>("firstAdmin"); // else the forced password change
    QTest::newRow("forced change") << false;
    QTest::newRow("first administrator") << true;
}

// At the default window size the card keeps its cap of 640 whatever the
// form shows, the error banner and every checklist line included: the form
// pane scrolls, and at its end the main action shows whole, the pane ending
// 24 below it.
void tst_AuthPassword::actionsInViewAtDefaultSize()
{
    QFETCH(bool, firstAdmin);
    AuthHarness h;
    // The first-administrator form starts with nobody signed in and no change due, the other with
    // an employee who has to change the password.
    h.start(firstAdmin ? std::nullopt : std::optional<Account>(test::employee()), !firstAdmin);
    h.server.on("POST", "/api/setup", Reply::json(409, QJsonObject{{"error", "Setup is already complete."}}));
    h.server.on("POST", "/api/me/password", Reply::json(400, QJsonObject{{"error", "Current password is wrong."}}));
    ManualAnimationDriver driver;
    // Held through the common base class, so that the checks after the click serve both forms.
    std::unique_ptr<AuthScreen> screen;
    VuvButton *action = nullptr;
    // Stays null for the first-administrator form, which has no such button, and its check is then
    // passed over.
    VuvButton *signOut = nullptr;
    if (firstAdmin) {
        auto *admin = new FirstAdminScreen(h.container.get());
        screen.reset(admin);
        showAt(*admin, 1280, 820);
        type(admin->nameField(), QStringLiteral("Dorin Vask"));
        type(admin->usernameField(), QStringLiteral("dorin"));
        // The form has to be valid, as a click on a disabled button would send nothing and no
        // error banner would appear.
        type(admin->passwordField(), kStrong);
        type(admin->confirmField(), kStrong);
        action = admin->createButton();
    } else {
        auto *change = new ChangePasswordScreen(true, h.container.get());
        screen.reset(change);
        showAt(*change, 1280, 820);
        type(change->currentField(), QStringLiteral("temp-1"));
        type(change->newField(), kStrong);
        type(change->confirmField(), kStrong);
        action = change->saveButton();
        signOut = change->signOutButton();
        QVERIFY(signOut);
    }
    driver.advance(300);
    // Both routes are scripted to refuse, so this click is what brings up the banner and makes the
    // form as tall as the test wants it.
    QTest::mouseClick(action, Qt::LeftButton);
    QTRY_VERIFY(!screen->isBusy());
    // Moves the banner's motion on before anything is measured; the next line lets the resulting
    // layout work run.
    driver.advance(400);
    QCoreApplication::processEvents();
    AuthScaffold *scaffold = screen->scaffold();
    QVERIFY(scaffold->isWide());
    QCOMPARE(scaffold->cardRect().height(), 640);
    // The form as it shows from its top, the error banner in it.
    scaffold->formArea()->verticalScrollBar()->setValue(0);
    // The checks from the top come first, because the later check of the main action leaves the
    // pane scrolled to its end.
    const QStringList sliced = slicedByThePane(scaffold);
    QVERIFY2(sliced.isEmpty(), qPrintable(sliced.join(u'\n')));
    // "Sign out" heads the form: whole at first sight, the banner shown.
    if (signOut)
        QVERIFY2(shownWhole(scaffold, signOut), "Sign out");
    QVERIFY2(wholeAtTheEnd(scaffold, action), "main action");
    QWidget *column = scaffold->formArea()->widget();
    // The distance from the button's bottom edge to the end of the scrolled column. In a column
    // 900 high, a button at 828 with a height of 48 ends at 876, which leaves 24.
    QCOMPARE(column->height() - (action->mapTo(column, QPoint(0, action->height())).y()), 24);
    VUV_EXPECT_AUTH_FACTS(*screen);
}

void tst_AuthPassword::forcedWayOutAndBarOnTheCard_data()
{
    QTest::addColumn<bool>("refused");
    QTest::newRow("as it opens") << false;
    QTest::newRow("after a refusal, the banner shown") << true;
}

// At 1280 × 820, the required change shows its way out without a scroll, and
// a form long enough to scroll keeps its bar inside the card's round corners.
void tst_AuthPassword::forcedWayOutAndBarOnTheCard()
{
    QFETCH(bool, refused);
    AuthHarness h;
    h.start(test::employee(), true);
    // Used only in the refused row; the other one never presses Save.
    h.server.on("POST", "/api/me/password", Reply::json(400, QJsonObject{{"error", "Current password is wrong."}}));
    ManualAnimationDriver driver;
    ChangePasswordScreen screen(true, h.container.get());
    showAt(screen, 1280, 820);
    type(screen.currentField(), QStringLiteral("temp-1"));
    // Filled in both rows, so the two forms differ by the banner alone.
    type(screen.newField(), kStrong);
    type(screen.confirmField(), kStrong);
    if (refused) {
        QTest::mouseClick(screen.saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!screen.isBusy());
    }
    driver.advance(400);
    QCoreApplication::processEvents();
    AuthScaffold *scaffold = screen.scaffold();
    QVERIFY(scaffold->isWide());
    // Set to the top, because "Sign out" has to be visible there and not only after scrolling.
    scaffold->formArea()->verticalScrollBar()->setValue(0);
    QVERIFY2(shownWhole(scaffold, screen.signOutButton()), "Sign out");
    QScrollBar *bar = scaffold->formArea()->verticalScrollBar();
    // The banner makes the form taller than the card: it scrolls.
    QCOMPARE(bar->isVisible(), refused);
    if (bar->isVisible()) {
        // Empty when the bar lies inside the card; otherwise it names the first corner found
        // outside and serves as the failure message.
        const QString off = barOffTheCard(scaffold);
        QVERIFY2(off.isEmpty(), qPrintable(off));
    }
}

QTEST_MAIN(tst_AuthPassword)
#include "tst_auth_password.moc"
