/*
 * Splits a location into path and query, writes it back, and finds the routes a path leads to.
 * matchTable() tries the entries in table order, matchTree() walks each route tree depth first
 * while collecting the chain from root to hit, and buildMatch() makes one match per level of it.
 * The first hit wins, so the order of routes matters. Query pairs are decoded at parsing, but the
 * path stays encoded until matchPattern() extracts its parameters.
 */
#include "platform/router/RouteTypes.h"

#include <QStringList>
#include <QUrl>

namespace vuv {

namespace {

QString decodeFormValue(QString text)
{
    // Plus signs go first; the other way round an encoded plus would end as a space. "a+b%2Bc"
    // gives "a b+c".
    text.replace(QLatin1Char('+'), QLatin1Char(' '));
    return QUrl::fromPercentEncoding(text.toUtf8());
}

QString encodeFormValue(const QString &text)
{
    QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(text));
    // A literal plus is already %2B here, so each plus written now stands for a space.
    encoded.replace(QLatin1String("%20"), QLatin1String("+"));
    return encoded;
}

QStringList segmentsOf(const QString &path)
{
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

QString joinPattern(const QString &parent, const QString &child)
{
    // A child with a leading slash ignores its parent. Otherwise "/a" and "b" give "/a/b", and the
    // root parent is handled apart to avoid "//b".
    if (child.startsWith(QLatin1Char('/')) || parent.isEmpty())
        return child;
    if (parent == QLatin1String("/"))
        return QLatin1Char('/') + child;
    return parent + QLatin1Char('/') + child;
}

QHash<QString, QString> queryHash(const QList<QPair<QString, QString>> &query)
{
    QHash<QString, QString> hash;
    // insert() overwrites, so the last of several equal keys wins, as in Location::queryValue().
    for (const auto &[key, value] : query)
        hash.insert(key, value);
    return hash;
}

bool matchTree(const Route &route, const QString &parentPattern, const Location &location, QList<const Route *> &chain,
               QList<QString> &patterns)
{
    const QString pattern = joinPattern(parentPattern, route.path);
    chain.append(&route);
    patterns.append(pattern);
    // The whole path must match, so a parent of a longer path fails here and its children get
    // their turn.
    if (matchPattern(pattern, location.path))
        return true;
    for (const Route &child : route.children) {
        if (matchTree(child, pattern, location, chain, patterns))
            return true;
    }
    // A failed subtree leaves both lists as it found them; matchTable() relies on that when it
    // tries the next route with the same lists.
    chain.removeLast();
    patterns.removeLast();
    return false;
}

TableMatch buildMatch(const QList<const Route *> &chain, const QList<QString> &patterns, const Location &location)
{
    TableMatch result;
    result.routes = chain;
    const QStringList segments = segmentsOf(location.path);
    const QHash<QString, QString> query = queryHash(location.query);
    for (int i = 0; i < chain.size(); ++i) {
        const bool leaf = i == chain.size() - 1;
        const int depth = int(segmentsOf(patterns[i]).size());
        RouteMatch match;
        match.pattern = patterns[i];
        // For "/users/7/edit" under "/users/:id", the ancestor has depth 2 and gets "/users/7",
        // while the leaf keeps the whole path.
        match.path = leaf ? location.path : QLatin1Char('/') + segments.mid(0, depth).join(QLatin1Char('/'));
        // An ancestor of a child with an absolute pattern need not match the shortened path; it
        // then gets no parameters.
        match.params = matchPattern(match.pattern, match.path).value_or(QHash<QString, QString>{});
        if (leaf) {
            match.location = location.toString();
            match.query = query;
        } else {
            match.location = match.path;
        }
        result.matches.append(match);
    }
    return result;
}

} // namespace

Location Location::parse(const QString &location)
{
    Location result;
    QString text = location;
    // The fragment is cut first, so a question mark inside it does not start a query: "/a#b?c" is
    // just "/a".
    if (const qsizetype hash = text.indexOf(QLatin1Char('#')); hash >= 0)
        text.truncate(hash);
    const qsizetype mark = text.indexOf(QLatin1Char('?'));
    QString path = mark >= 0 ? text.left(mark) : text;
    // The size check keeps the root's single slash, while "/a//" becomes "/a".
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    result.path = path.isEmpty() ? QStringLiteral("/") : path;
    if (mark >= 0) {
        const QStringList pairs = text.mid(mark + 1).split(QLatin1Char('&'), Qt::SkipEmptyParts);
        for (const QString &pair : pairs) {
            const qsizetype eq = pair.indexOf(QLatin1Char('='));
            const QString key = decodeFormValue(eq >= 0 ? pair.left(eq) : pair);
            // Only the first equals sign splits, so "a=b=c" gives "b=c" for "a"; a key without one
            // gets an empty value.
            const QString value = eq >= 0 ? decodeFormValue(pair.mid(eq + 1)) : QString();
            result.query.append({key, value});
        }
    }
    return result;
}

QString Location::toString() const
{
    if (query.isEmpty())
        return path;
    QStringList pairs;
    for (const auto &[key, value] : query)
        pairs.append(encodeFormValue(key) + QLatin1Char('=') + encodeFormValue(value));
    return path + QLatin1Char('?') + pairs.join(QLatin1Char('&'));
}

std::optional<QString> Location::queryValue(const QString &name) const
{
    for (auto it = query.crbegin(); it != query.crend(); ++it) {
        if (it->first == name)
            return it->second;
    }
    return std::nullopt;
}

std::optional<QString> RouteState::queryValue(const QString &name) const
{
    if (auto it = query.constFind(name); it != query.cend())
        return *it;
    return std::nullopt;
}

std::optional<QString> RouteMatch::queryValue(const QString &name) const
{
    if (auto it = query.constFind(name); it != query.cend())
        return *it;
    return std::nullopt;
}

std::optional<QHash<QString, QString>> matchPattern(const QString &pattern, const QString &path)
{
    const QStringList want = segmentsOf(pattern);
    const QStringList have = segmentsOf(path);
    if (want.size() != have.size())
        return std::nullopt;
    QHash<QString, QString> params;
    for (qsizetype i = 0; i < want.size(); ++i) {
        if (want[i].startsWith(QLatin1Char(':'))) {
            // Decoded after splitting, so an encoded slash stays inside its value. Literal
            // segments are compared without decoding.
            const QString value = QUrl::fromPercentEncoding(have[i].toUtf8());
            if (value.isEmpty())
                return std::nullopt;
            params.insert(want[i].mid(1), value);
        } else if (want[i] != have[i]) {
            return std::nullopt;
        }
    }
    return params;
}

std::optional<TableMatch> matchTable(const RouteTable &table, const QString &text)
{
    const Location location = Location::parse(text);
    // Splitting ignores the leading slash, so without this check "a/b" would match like "/a/b".
    if (!location.path.startsWith(QLatin1Char('/')))
        return std::nullopt;
    QList<const Route *> chain;
    QList<QString> patterns;
    for (int e = 0; e < table.entries.size(); ++e) {
        const RouteTable::Entry &entry = table.entries[e];
        if (entry.route) {
            if (matchTree(*entry.route, QString(), location, chain, patterns))
                return buildMatch(chain, patterns, location);
            continue;
        }
        if (!entry.shell)
            continue;
        for (int b = 0; b < entry.shell->branches.size(); ++b) {
            for (const Route &route : entry.shell->branches[b].routes) {
                if (matchTree(route, QString(), location, chain, patterns)) {
                    TableMatch match = buildMatch(chain, patterns, location);
                    // Both are indexes, into the table's entries and the shell's branches; a match
                    // on a plain route leaves them at their defaults.
                    match.shell = e;
                    match.branch = b;
                    return match;
                }
            }
        }
    }
    return std::nullopt;
}

} // namespace vuv
