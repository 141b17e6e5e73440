#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace vuv {

class ShellNavigator;

// A location split into its path and its query. The path keeps no trailing
// slash (except the root itself); query values are decoded form-style, so a
// plus sign reads as a space.
struct Location
{
    QString path = QStringLiteral("/");
    QList<QPair<QString, QString>> query;

    static Location parse(const QString &location);
    // Percent-encodes what needs it and writes spaces in query values as '+'.
    QString toString() const;
    std::optional<QString> queryValue(const QString &name) const;
    bool operator==(const Location &) const = default;
};

// What the redirect sees: the location that is about to be shown.
struct RouteState
{
    QString location;
    QString path;
    QHash<QString, QString> query;

    std::optional<QString> queryValue(const QString &name) const;
};

// What a page is built from: its route's pattern and the values that filled it.
struct RouteMatch
{
    QString location; // the page's own location, with the query for the leaf page
    QString path;
    QString pattern; // e.g. "/hr/inbox/:id"
    QHash<QString, QString> params;
    QHash<QString, QString> query;

    QString param(const QString &name) const { return params.value(name); }
    std::optional<QString> queryValue(const QString &name) const;
    bool operator==(const RouteMatch &) const = default;
};

// Optional interface of a page widget. A page that stays alive while its
// route's arguments change is handed them here instead of being rebuilt.
class RoutePage
{
public:
    virtual ~RoutePage() = default;
    virtual void setRouteArgs(const RouteMatch &) {}
    // Called when the page is in front again after another branch of its shell
    // was shown; never on the page's first showing.
    virtual void shownAgain() {}
    // Asked before a back request (Alt+Left) closes the page. Return false to
    // keep the page open, e.g. to ask about unsaved edits first.
    virtual bool allowBack() { return true; }
};

using PageBuilder = std::function<QWidget *(const RouteMatch &)>;

struct Route
{
    // Absolute for a top-level route or a branch root ("/hr/inbox"), relative
    // for a child (":id").
    QString path;
    PageBuilder build;
    QList<Route> children;
};

struct ShellBranch
{
    QList<Route> routes;
    // Where the branch starts when first shown or reset; the first route's
    // path when empty.
    QString initialLocation;
};

// Builds the frame around a shell's branches. The frame must place the
// navigator somewhere inside itself; returning nullptr shows the navigator
// alone.
using ShellBuilder = std::function<QWidget *(ShellNavigator *navigator, int currentIndex)>;

struct ShellRoute
{
    ShellBuilder build;
    QList<ShellBranch> branches;
};

struct RouteError
{
    QString location;
    QString message;
};

using ErrorBuilder = std::function<QWidget *(const RouteError &)>;

// Top-level routes and shells, matched in this order.
struct RouteTable
{
    struct Entry
    {
        std::optional<Route> route;
        std::optional<ShellRoute> shell;
    };
    QList<Entry> entries;
    ErrorBuilder errorPage; // a plain message when empty

    RouteTable &add(Route route)
    {
        entries.append({std::move(route), std::nullopt});
        return *this;
    }
    RouteTable &add(ShellRoute shell)
    {
        entries.append({std::nullopt, std::move(shell)});
        return *this;
    }
};

// Matches one path pattern ("/reports/:date") against a path. Segments are
// compared whole; a parameter takes one non-empty segment, percent-decoded.
std::optional<QHash<QString, QString>> matchPattern(const QString &pattern, const QString &path);

// Where a location leads within a table: the chain of routes from the outer
// one to the page itself, with the shell and branch when it lies in a shell.
struct TableMatch
{
    int shell = -1; // index into RouteTable::entries, or -1 for a top-level route
    int branch = -1;
    QList<const Route *> routes;
    QList<RouteMatch> matches;
};

std::optional<TableMatch> matchTable(const RouteTable &table, const QString &location);

} // namespace vuv
