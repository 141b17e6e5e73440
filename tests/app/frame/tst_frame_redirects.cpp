/*
 * Checks the rules that decide which page a session may see and how the navigation around it
 * looks. For redirects, a table row names a kind of user, sessionOf builds the matching session,
 * and redirectFor is asked where a location leads. The remaining tests cover the parts beside it:
 * section titles, report ids taken from a path, the layout for a width, badges and tags on staff
 * destinations, and the selected item of the phone bar. They pass plain values in and compare what
 * comes back, so their order does not matter.
 */
#include "features/shell/NavDestination.h"
#include "router/Redirects.h"

#include <QTest>

using namespace vuv;

namespace {

enum class Who { unknown, noServer, signedOut, tokenOnly, employee, admin, hr, employeeMustChange, staffMustChange };

// Builds the session up in stages, server, then token, then account, and returns as soon as the
// wanted stage is reached. The order of the checks therefore matters: tokenOnly has a server and a
// token but no account. No value at all means the session is not known yet, which differs from
// noServer, a known session with nothing in it.
std::optional<SessionState> sessionOf(Who who)
{
    if (who == Who::unknown)
        return std::nullopt;
    SessionState s;
    if (who == Who::noServer)
        return s;
    s.server = QUrl(QStringLiteral("https://hr.example.com"));
    if (who == Who::signedOut)
        return s;
    s.token = QStringLiteral("t0k3n");
    if (who == Who::tokenOnly)
        return s;
    Account account{QStringLiteral("a1"), QStringLiteral("asha"), QStringLiteral("Asha Rao"), Role::employee, {}};
    // The account starts as an employee; staffMustChange is tested with an admin.
    if (who == Who::admin || who == Who::staffMustChange)
        account.role = Role::admin;
    if (who == Who::hr)
        account.role = Role::hr;
    s.account = account;
    s.mustChangePassword = who == Who::employeeMustChange || who == Who::staffMustChange;
    return s;
}

} // namespace

// Lets the "who" column hold the enum. It has to follow the unnamed namespace, as the macro needs
// the type declared and must itself stand at global scope.
Q_DECLARE_METATYPE(Who)

class tst_FrameRedirects : public QObject
{
    Q_OBJECT

private slots:
    void redirectFor_data();
    void redirectFor();
    void sections();
    void reportIds_data();
    void reportIds();
    void layoutChoice_data();
    void layoutChoice();
    void staffIndicators();
    void bottomSelection();
};

// Rows run from the least known session to the fullest, and the earlier condition outranks the
// later one: a missing server beats signing in, signing in beats a password change, and that beats
// the home page and the role rules.
void tst_FrameRedirects::redirectFor_data()
{
    QTest::addColumn<Who>("who");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("expected"); // empty: stays

    // Nothing moves until the session is known.
    QTest::newRow("unknown on /") << Who::unknown << "/"
                                  << "";
    QTest::newRow("unknown on staff path") << Who::unknown << "/hr/payroll"
                                           << "";

    // Without a server everything leads to the connect page.
    QTest::newRow("no server /") << Who::noServer << "/"
                                 << "/connect";
    QTest::newRow("no server sign-in") << Who::noServer << "/sign-in"
                                       << "/connect";
    QTest::newRow("no server setup") << Who::noServer << "/setup"
                                     << "/connect";
    QTest::newRow("no server today") << Who::noServer << "/today"
                                     << "/connect";
    QTest::newRow("no server connect") << Who::noServer << "/connect"
                                       << "";

    // A server but nobody signed in: only the three sign-in pages stay.
    QTest::newRow("signed out /") << Who::signedOut << "/"
                                  << "/sign-in";
    QTest::newRow("signed out sign-in") << Who::signedOut << "/sign-in"
                                        << "";
    QTest::newRow("signed out setup") << Who::signedOut << "/setup"
                                      << "";
    QTest::newRow("signed out connect") << Who::signedOut << "/connect"
                                        << "";
    QTest::newRow("signed out hr") << Who::signedOut << "/hr"
                                   << "/sign-in";
    // Changing a password needs an account, so this page is not among the three that stay.
    QTest::newRow("signed out password") << Who::signedOut << "/password"
                                         << "/sign-in";
    // A token alone does not count as signed in; without the account the user still goes to the
    // sign-in page.
    QTest::newRow("token without account") << Who::tokenOnly << "/today"
                                           << "/sign-in";
    QTest::newRow("token without account sign-in") << Who::tokenOnly << "/sign-in"
                                                   << "";

    // A required password change holds the user on /password.
    QTest::newRow("must change on /") << Who::employeeMustChange << "/"
                                      << "/password";
    QTest::newRow("must change on sign-in") << Who::employeeMustChange << "/sign-in"
                                            << "/password";
    QTest::newRow("must change on today") << Who::employeeMustChange << "/today"
                                          << "/password";
    // The required change applies to staff as well, even on a path their role may open.
    QTest::newRow("staff must change on hr") << Who::staffMustChange << "/hr/users"
                                             << "/password";
    // The target has to be exempt from its own rule, or the redirect would never settle.
    QTest::newRow("must change stays") << Who::employeeMustChange << "/password"
                                       << "";
    QTest::newRow("voluntary change") << Who::employee << "/password"
                                      << "";

    // Home for each role.
    for (const char *path : {"/", "/connect", "/sign-in", "/setup"}) {
        // addRow formats the name like printf, giving each path its own row name: four paths for
        // three roles make twelve rows.
        QTest::addRow("employee on %s", path) << Who::employee << path << "/today";
        QTest::addRow("admin on %s", path) << Who::admin << path << "/hr";
        QTest::addRow("hr on %s", path) << Who::hr << path << "/hr";
    }

    // Employees on staff paths land on the denied page, with the section
    // named when the path names one.
    QTest::newRow("employee hr") << Who::employee << "/hr"
                                 << "/denied";
    QTest::newRow("employee hr slash") << Who::employee << "/hr/"
                                       << "/denied";
    QTest::newRow("employee more") << Who::employee << "/hr/more"
                                   << "/denied";
    // "more" lies under /hr but is not a section, so the denied page gets no section name.
    QTest::newRow("employee more account") << Who::employee << "/hr/more/account"
                                           << "/denied";
    // The query carries the section's title, not its path segment, with the space written as a
    // plus.
    QTest::newRow("employee inbox") << Who::employee << "/hr/inbox"
                                    << "/denied?section=DPR+Reports";
    // Only the segment right after /hr picks the section; the 42 behind it changes nothing.
    QTest::newRow("employee inbox report") << Who::employee << "/hr/inbox/42"
                                           << "/denied?section=DPR+Reports";
    QTest::newRow("employee employees") << Who::employee << "/hr/employees/new"
                                        << "/denied?section=Employees";
    // The query has to be cut off before the lookup, otherwise the segment would be
    // "attendance?date=2025-01-31" and match no section.
    QTest::newRow("employee attendance query") << Who::employee << "/hr/attendance?date=2025-01-31"
                                               << "/denied?section=Attendance";
    QTest::newRow("employee payroll") << Who::employee << "/hr/payroll"
                                      << "/denied?section=Payroll";
    QTest::newRow("employee tools") << Who::employee << "/hr/tools"
                                    << "/denied?section=Tools";
    QTest::newRow("employee settings") << Who::employee << "/hr/settings"
                                       << "/denied?section=Settings";
    QTest::newRow("employee users") << Who::employee << "/hr/users"
                                    << "/denied?section=Users";
    QTest::newRow("employee unknown section") << Who::employee << "/hr/nothing"
                                              << "/denied";
    // Paths match by whole segments: "/hrx" begins with "/hr" but is not below it.
    QTest::newRow("employee hrx is no staff path") << Who::employee << "/hrx"
                                                   << "";
    QTest::newRow("employee own pages") << Who::employee << "/reports/2025-01-31"
                                        << "";
    // An employee must be able to stay here, since this is where the rows above send them.
    QTest::newRow("employee denied") << Who::employee << "/denied?section=Users"
                                     << "";

    // Staff on employee paths (and on the denied page) go to the dashboard.
    for (const char *path : {"/today", "/reports", "/reports/2025-01-31", "/attendance", "/payslips/2025-01", "/me",
                             "/dpr/2025-01-31", "/notifications", "/id-card", "/denied", "/denied?section=Users"}) {
        QTest::addRow("admin on %s", path) << Who::admin << path << "/hr";
        QTest::addRow("hr on %s", path) << Who::hr << path << "/hr";
    }
    // Whole segments again: "/reportsx" is not "/reports", and "/mex" below is not "/me".
    QTest::newRow("staff reportsx is no employee path") << Who::admin << "/reportsx"
                                                        << "";
    QTest::newRow("staff mex") << Who::hr << "/mex"
                               << "";
    QTest::newRow("staff own pages") << Who::hr << "/hr/users"
                                     << "";
    QTest::newRow("staff account") << Who::admin << "/hr/more/account"
                                   << "";
    // A usable id stays where it is, in contrast to the rows that follow.
    QTest::newRow("staff inbox report") << Who::hr << "/hr/inbox/42"
                                        << "";

    // A report link without a usable id opens the inbox.
    QTest::newRow("inbox id letters") << Who::hr << "/hr/inbox/abc"
                                      << "/hr/inbox";
    QTest::newRow("inbox id signed") << Who::hr << "/hr/inbox/-3"
                                     << "/hr/inbox";
    QTest::newRow("inbox id zero") << Who::admin << "/hr/inbox/0"
                                   << "/hr/inbox";
    // Twenty digits do not fit in a qint64, so this counts as no id rather than as a wrapped
    // number.
    QTest::newRow("inbox id too long") << Who::admin << "/hr/inbox/99999999999999999999"
                                       << "/hr/inbox";
    // Decodes to "..", which holds no digits, so it too falls back to the inbox.
    QTest::newRow("inbox id encoded dots") << Who::admin << "/hr/inbox/%2E%2E"
                                           << "/hr/inbox";
}

void tst_FrameRedirects::redirectFor()
{
    QFETCH(Who, who);
    QFETCH(QString, location);
    QFETCH(QString, expected);
    // The qualifier is needed: inside this class a bare redirectFor means the test slot, which
    // hides the function. No result means stay, which the table writes as an empty string.
    const std::optional<QString> target = vuv::redirectFor(sessionOf(who), location);
    QCOMPARE(target.value_or(QString()), expected);
    // Whatever a rule chose is final for the same session: one redirect suffices.
    if (target)
        QCOMPARE(vuv::redirectFor(sessionOf(who), *target), std::nullopt);
}

void tst_FrameRedirects::sections()
{
    const QStringList titles{"DPR Reports", "Employees", "Attendance", "Payroll", "Tools", "Settings", "Users"};
    const QStringList segments{"inbox", "employees", "attendance", "payroll", "tools", "settings", "users"};
    // Checked before the loop, as QCOMPARE leaves the test on failure and so keeps a shorter list
    // from being read past its end.
    QCOMPARE(staffSections().size(), 7);
    for (int i = 0; i < 7; ++i) {
        // Compared by position, so reordering the sections fails here as well as renaming one.
        QCOMPARE(staffSections()[i].segment, segments[i]);
        QCOMPARE(sectionTitle(segments[i]), std::optional<QString>(titles[i]));
    }
    QCOMPARE(sectionTitle(QStringLiteral("more")), std::nullopt);
}

// Accepted ids are plain ASCII digits with a value above zero. Leading zeros are fine, so "007" is
// 7.
void tst_FrameRedirects::reportIds_data()
{
    QTest::addColumn<QString>("segment");
    QTest::addColumn<qint64>("id"); // 0: none
    QTest::newRow("plain") << "42" << qint64(42);
    QTest::newRow("leading zeros") << "007" << qint64(7);
    // Eighteen nines still fit: the qint64 maximum has nineteen digits.
    QTest::newRow("largest accepted") << "999999999999999999" << qint64(999999999999999999);
    QTest::newRow("empty") << "" << qint64(0);
    QTest::newRow("zero") << "0" << qint64(0);
    // QString's own number parsing would take a leading plus or space, so conversion alone is not
    // enough to refuse this row and the next.
    QTest::newRow("plus") << "+5" << qint64(0);
    QTest::newRow("space") << " 5" << qint64(0);
    QTest::newRow("decimal") << "5.0" << qint64(0);
    // Unicode classes these as digits too, so a check for any digit character would let them
    // through.
    QTest::newRow("arabic-indic digits") << QString::fromUtf8("٤٢") << qint64(0);
    // One more than the qint64 maximum.
    QTest::newRow("overflow") << "9223372036854775808" << qint64(0);
}

void tst_FrameRedirects::reportIds()
{
    QFETCH(QString, segment);
    QFETCH(qint64, id);
    // Zero can stand for "none" because it is itself refused as an id.
    QCOMPARE(reportIdOf(segment).value_or(0), id);
}

// The widths sit on both sides of each step: 599 is still the bar and 600 the rail, 1279 the rail
// and 1280 the sidebar. Only staff get the sidebar; an employee at 1280 keeps the rail.
void tst_FrameRedirects::layoutChoice_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("staff");
    QTest::addColumn<NavLayout>("layout");
    QTest::newRow("phone employee") << 599 << false << NavLayout::bar;
    QTest::newRow("phone staff") << 599 << true << NavLayout::bar;
    QTest::newRow("600 employee") << 600 << false << NavLayout::rail;
    QTest::newRow("600 staff") << 600 << true << NavLayout::rail;
    QTest::newRow("1279 staff") << 1279 << true << NavLayout::rail;
    QTest::newRow("1280 staff") << 1280 << true << NavLayout::sidebar;
    QTest::newRow("1280 employee") << 1280 << false << NavLayout::rail;
}

void tst_FrameRedirects::layoutChoice()
{
    QFETCH(int, width);
    QFETCH(bool, staff);
    QFETCH(NavLayout, layout);
    QCOMPARE(navLayoutFor(width, staff), layout);
}

void tst_FrameRedirects::staffIndicators()
{
    const QList<NavDestination> plain = staffDestinations();
    // Fixes the length first, since the checks below go by index up to 7.
    QCOMPARE(plain.size(), 8);
    QCOMPARE(plain[7].tag, std::optional<QString>(QStringLiteral("Admin")));
    QVERIFY(plain[6].dividerBefore);

    // The pair is the draft flag and the count. The count lands as a badge on destination 1 and
    // the flag as a tag on destination 4, so moving either destination in the list breaks this
    // test.
    const QList<NavDestination> draft = withStaffIndicators(plain, {true, 12});
    QCOMPARE(draft[1].badge, std::optional<qint64>(12));
    QVERIFY(draft[1].showsBadge());
    QCOMPARE(draft[4].tag, std::optional<QString>(QStringLiteral("Draft")));

    // A count of 0 shows no badge and a false flag leaves no tag.
    const QList<NavDestination> settled = withStaffIndicators(plain, {false, 0});
    QVERIFY(!settled[1].showsBadge());
    QCOMPARE(settled[4].tag, std::nullopt);

    // Too few destinations to carry them: unchanged.
    QCOMPARE(withStaffIndicators(employeeDestinations().mid(0, 4), {true, 3}), employeeDestinations().mid(0, 4));
    // The phone bar never carries them.
    for (const BottomItem &item : staffBottomItems()) {
        QVERIFY(!item.second.badge);
        QVERIFY(!item.second.tag);
    }
}

void tst_FrameRedirects::bottomSelection()
{
    const QList<BottomItem> staff = staffBottomItems();
    // Maps a destination's index to a position in the phone bar; 0 and 3 are the same in both.
    QCOMPARE(selectedBottomItem(staff, 0), 0);
    QCOMPARE(selectedBottomItem(staff, 3), 3);
    // Destinations run from 0 to 7, so 8 is past the end; it still selects position 4.
    QCOMPARE(selectedBottomItem(staff, 8), 4);
    // Payroll has no phone item: "More" is selected.
    QCOMPARE(selectedBottomItem(staff, 4), 4);
    QCOMPARE(staff.last().second.label, QStringLiteral("More"));
}

// Unlike the guiless variant, this starts a GUI application when the Qt Gui or Widgets module is
// linked.
QTEST_MAIN(tst_FrameRedirects)
#include "tst_frame_redirects.moc"
