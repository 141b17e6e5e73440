/*
 * Decides where a location must lead for the given session. redirectFor drops the query and tests
 * in a fixed order: server, sign-in, forced password change, then role, so an earlier unmet
 * condition hides the later ones. Signed-in users who pass these end in employeeRedirect or
 * staffRedirect, which keep each role out of the other's pages. A target has to be a location that
 * the same rules leave alone, or the redirect would not settle.
 */
#include "router/Redirects.h"

#include "platform/router/RouteTypes.h"
#include "platform/router/Router.h"

#include <QStringList>

#include <array>

namespace vuv {

namespace {

const QString kConnect = QStringLiteral("/connect");
const QString kSignIn = QStringLiteral("/sign-in");
const QString kSetup = QStringLiteral("/setup");
const QString kPassword = QStringLiteral("/password");
const QString kDenied = QStringLiteral("/denied");
const QString kStaffHome = QStringLiteral("/hr");
const QString kEmployeeHome = QStringLiteral("/today");
const QString kInbox = QStringLiteral("/hr/inbox");

// The added slash keeps /hrx from counting as part of /hr.
bool within(const QString &path, const QString &prefix)
{
    return path == prefix || path.startsWith(prefix + QLatin1Char('/'));
}

std::optional<QString> employeeRedirect(const QString &path)
{
    if (!within(path, kStaffHome))
        return std::nullopt;
    // /hr/payroll/5 splits into "", "hr", "payroll" and "5", so index 2 is the section and the
    // denied page gets section=Payroll. /hr has only two parts and /hr/more has no title, so both
    // lead to the plain denied page.
    const QStringList parts = path.split(QLatin1Char('/'));
    if (parts.size() > 2) {
        if (const auto title = sectionTitle(parts.at(2)))
            return Router::locationOf(kDenied, {{QStringLiteral("section"), *title}});
    }
    return kDenied;
}

std::optional<QString> staffRedirect(const QString &path)
{
    if (path == kDenied || isEmployeePath(path))
        return kStaffHome;
    // The program only builds inbox links from real report ids; a hand-made or
    // stale link with anything else opens the inbox itself.
    const QStringList parts = path.split(QLatin1Char('/'));
    // /hr/inbox/abc has four parts, counting the empty one before the first slash; /hr/inbox
    // itself has three and stays.
    if (parts.size() == 4 && within(path, kInbox) && !reportIdOf(parts.at(3)))
        return kInbox;
    return std::nullopt;
}

} // namespace

const QList<StaffSection> &staffSections()
{
    static const QList<StaffSection> sections{
        {QStringLiteral("inbox"), QStringLiteral("DPR Reports")},
        {QStringLiteral("employees"), QStringLiteral("Employees")},
        {QStringLiteral("attendance"), QStringLiteral("Attendance")},
        {QStringLiteral("payroll"), QStringLiteral("Payroll")},
        {QStringLiteral("tools"), QStringLiteral("Tools")},
        {QStringLiteral("settings"), QStringLiteral("Settings")},
        {QStringLiteral("users"), QStringLiteral("Users")},
    };
    return sections;
}

std::optional<QString> sectionTitle(const QString &segment)
{
    for (const StaffSection &s : staffSections())
        if (s.segment == segment)
            return s.title;
    return std::nullopt;
}

bool isEmployeePath(const QString &path)
{
    static const std::array<QString, 8> prefixes{
        QStringLiteral("/today"),         QStringLiteral("/reports"), QStringLiteral("/attendance"),
        QStringLiteral("/payslips"),      QStringLiteral("/me"),      QStringLiteral("/dpr"),
        QStringLiteral("/notifications"), QStringLiteral("/id-card"),
    };
    for (const QString &prefix : prefixes)
        if (within(path, prefix))
            return true;
    return false;
}

std::optional<qint64> reportIdOf(const QString &segment)
{
    // Eighteen digits stay below the qint64 limit of 9223372036854775807, which has nineteen, so
    // the conversion below cannot overflow.
    if (segment.isEmpty() || segment.size() > 18)
        return std::nullopt;
    // Only ASCII digits pass, so a sign, a space or a digit of another script is refused.
    for (const QChar c : segment)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    const qint64 id = segment.toLongLong();
    if (id <= 0)
        return std::nullopt;
    return id;
}

std::optional<QString> redirectFor(const std::optional<SessionState> &session, const QString &location)
{
    if (!session)
        return std::nullopt;
    const QString path = Location::parse(location).path;
    if (!session->hasServer())
        return path == kConnect ? std::nullopt : std::optional<QString>(kConnect);
    if (session->signedIn()) {
        // Tested before the role, so every path but /password leads back there until the flag is
        // cleared.
        if (session->mustChangePassword)
            return path == kPassword ? std::nullopt : std::optional<QString>(kPassword);
        const bool staff = isStaff(session->account->role);
        // /password is not listed, so a signed-in user can also open it without being forced to.
        if (path == kConnect || path == kSignIn || path == kSetup || path == QLatin1String("/"))
            return staff ? kStaffHome : kEmployeeHome;
        return staff ? staffRedirect(path) : employeeRedirect(path);
    }
    if (path == kSignIn || path == kSetup || path == kConnect)
        return std::nullopt;
    return kSignIn;
}

} // namespace vuv
