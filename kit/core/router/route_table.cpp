/*
 * Matches locations against a tree of route specs and keeps a stack of matches for navigation. A
 * page route binds its path segments, with ":name" segments captured as parameters; its path is
 * either absolute or follows its parent's path. A frame route adds no segments and only groups its
 * children. RouteTable checks the tree once, then match walks it depth first and takes the first
 * route chain that covers the whole path. Router sends every location through the optional
 * redirect hook and keeps one close callback per stack entry, and each change emits
 * locationChanged.
 */
#include "kit/core/router/route_table.h"

#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <stdexcept>

namespace kit {

namespace {

QStringList segmentsOf(const QString& path) {
    // Empty segments are dropped, so "/a//b/" gives a and b, and "/" gives none.
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

QString joinPattern(const QStringList& segments) {
    // With no segments this gives "/".
    return QLatin1Char('/') + segments.join(QLatin1Char('/'));
}

bool isParam(const QString& segment) {
    // A lone ":" counts as a literal segment, not a parameter.
    return segment.size() > 1 && segment.startsWith(QLatin1Char(':'));
}

// Binds pattern to the first segments of path; false (and params untouched) when it does not fit.
bool bindPrefix(const QStringList& pattern, const QStringList& path, QHash<QString, QString>& params) {
    // A shorter pattern binds only a prefix of the path, which lets child routes match the rest.
    if (pattern.size() > path.size())
        return false;
    QHash<QString, QString> bound = params;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        // Parameter values are percent-decoded: pattern ":id" against "a%20b" binds id to "a b".
        if (isParam(pattern[i]))
            bound.insert(pattern[i].mid(1), QUrl::fromPercentEncoding(path[i].toUtf8()));
        else if (pattern[i] != path[i])
            return false;
    }
    params = std::move(bound);
    return true;
}

// Walks the route tree over the path segments and records the chain, patterns and params it finds,
// undoing each on backtrack.
struct Walk {
    const QStringList& path;
    RouteMatch& match;

    bool into(const std::vector<RouteSpec>& routes, const QStringList& parent) {
        for (const RouteSpec& route : routes) {
            // A frame adds no segments: its children are tried against the same parent path, and
            // it is removed again if none of them fits.
            if (route.kind == RouteSpec::Kind::frame) {
                match.chain.push_back(&route);
                match.patterns.push_back(joinPattern(parent));
                if (into(route.children, parent))
                    return true;
                match.chain.pop_back();
                match.patterns.pop_back();
                continue;
            }
            // An absolute child path ignores its parent, while a relative one extends it: parent
            // shop and child "items/:id" give shop, items, :id.
            const QStringList full = route.path.startsWith(QLatin1Char('/'))
                                         ? segmentsOf(route.path)
                                         : parent + segmentsOf(route.path);
            // bindPrefix keeps its bindings once the route fits, so they are saved here to be
            // restored if no child covers the rest.
            const QHash<QString, QString> before = match.params;
            if (!bindPrefix(full, path, match.params))
                continue;
            match.chain.push_back(&route);
            match.patterns.push_back(joinPattern(full));
            // The route ends the match only when it uses every segment; otherwise one of its
            // children must use the rest. The first success in list order wins.
            if (full.size() == path.size() || into(route.children, full))
                return true;
            match.chain.pop_back();
            match.patterns.pop_back();
            match.params = before;
        }
        return false;
    }
};

// Throws invalid_argument on a frame with no children or a page with an empty path, and on a
// top-level page whose path is relative. A frame passes its own level on, so the children of a
// top-level frame must be absolute too.
void check(const std::vector<RouteSpec>& routes, bool topLevel) {
    for (const RouteSpec& route : routes) {
        if (route.kind == RouteSpec::Kind::frame) {
            if (route.children.empty())
                throw std::invalid_argument("a frame route needs routes beneath it");
            check(route.children, topLevel);
            continue;
        }
        if (route.path.isEmpty() || (topLevel && !route.path.startsWith(QLatin1Char('/'))))
            throw std::invalid_argument("a top-level route needs an absolute path: " +
                                        route.path.toStdString());
        check(route.children, false);
    }
}

} // namespace

RouteLocation RouteLocation::parse(const QString& text) {
    // A leading slash is added, so "cart?x=1" parses with the path "/cart".
    const QUrl url(text.startsWith(QLatin1Char('/')) ? text : QLatin1Char('/') + text);
    RouteLocation location;
    // The path stays percent-encoded; trailing slashes are cut, except for the root, so "/a/b//"
    // becomes "/a/b".
    QString path = url.path(QUrl::FullyEncoded);
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    location.path = path.isEmpty() ? QStringLiteral("/") : path;
    // Query items are decoded and keep their order and any duplicates.
    for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded))
        location.query.append({key, value});
    location.fragment = url.fragment(QUrl::FullyDecoded);
    return location;
}

// The path is used as stored, already encoded; query keys, values and the fragment are encoded
// again, so the string parses back to the same items.
QString RouteLocation::toString() const {
    QString text = path;
    if (!query.isEmpty()) {
        QStringList items;
        for (const auto& [key, value] : query)
            items << QString::fromUtf8(QUrl::toPercentEncoding(key)) + QLatin1Char('=') +
                         QString::fromUtf8(QUrl::toPercentEncoding(value));
        text += QLatin1Char('?') + items.join(QLatin1Char('&'));
    }
    if (!fragment.isEmpty())
        text += QLatin1Char('#') + QString::fromUtf8(QUrl::toPercentEncoding(fragment));
    return text;
}

// Returns the first item whose key matches exactly, case included.
std::optional<QString> RouteLocation::queryValue(const QString& key) const {
    for (const auto& [k, value] : query) {
        if (k == key)
            return value;
    }
    return std::nullopt;
}

RouteSpec RouteSpec::page(QString path, QString name, std::any view, std::vector<RouteSpec> children) {
    return RouteSpec{Kind::page, std::move(path), std::move(name), std::move(view), std::move(children)};
}

RouteSpec RouteSpec::frame(QString name, std::any view, std::vector<RouteSpec> children) {
    return RouteSpec{Kind::frame, QString(), std::move(name), std::move(view), std::move(children)};
}

// Frames come in chain order, outermost first.
std::vector<const RouteSpec*> RouteMatch::frames() const {
    std::vector<const RouteSpec*> out;
    for (const RouteSpec* route : chain) {
        if (route->kind == RouteSpec::Kind::frame)
            out.push_back(route);
    }
    return out;
}

// For each page in the chain, its pattern with the parameters put back in encoded form, giving
// that level's location. Example: "/shop/:id" with id "a b" gives "/shop/a%20b".
std::vector<std::pair<const RouteSpec*, QString>> RouteMatch::pages() const {
    std::vector<std::pair<const RouteSpec*, QString>> out;
    for (size_t i = 0; i < chain.size(); ++i) {
        if (chain[i]->kind != RouteSpec::Kind::page)
            continue;
        QStringList filled;
        for (const QString& segment : segmentsOf(patterns[i]))
            filled << (isParam(segment)
                           ? QString::fromUtf8(QUrl::toPercentEncoding(params.value(segment.mid(1))))
                           : segment);
        out.emplace_back(chain[i], joinPattern(filled));
    }
    return out;
}

RouteTable::RouteTable(std::vector<RouteSpec> routes)
    : routes_(std::move(routes)) {
    // The tree is checked before anything is matched, so a bad tree fails at construction.
    check(routes_, true);
}

RouteMatch RouteTable::match(const QString& text) const {
    RouteMatch match;
    match.location = RouteLocation::parse(text);
    const QStringList path = segmentsOf(match.location.path);
    Walk walk{path, match};
    // On success, fullPattern is the pattern of the deepest route reached.
    if (walk.into(routes_, {}) && match.page()) {
        match.fullPattern = match.patterns.back();
        return match;
    }
    // On failure, an empty match is returned holding only the location and an error.
    RouteMatch none;
    none.location = match.location;
    none.error = QStringLiteral("no route for location: ") + match.location.toString();
    return none;
}

Router::Router(RouterConfig config, QObject* parent)
    : QObject(parent)
    , table_(std::move(config.routes))
    , redirect_(std::move(config.redirect))
    , redirectLimit_(config.redirectLimit) {
    // The base entry gets an empty callback, so stack_ and closers_ always have the same length.
    stack_.push_back(resolve(config.initialLocation));
    closers_.emplace_back();
}

// Follows the redirect hook, which also sees failed matches, until it returns nothing or the same
// location. Example with a limit of 1: "/a" goes to "/b", then "/b" points to "/c"; on the second
// hop redirects is 1, so it fails with "too many redirects: /a => /b => /c". Going "/a" to "/b"
// and back to "/a" fails as a loop.
RouteMatch Router::resolve(const QString& location) const {
    QStringList visited;
    QString target = location;
    for (int redirects = 0;; ++redirects) {
        RouteMatch match = table_.match(target);
        const std::optional<QString> next = redirect_ ? redirect_(match) : std::nullopt;
        // The two locations are compared after parsing, not as raw text.
        if (!next || RouteLocation::parse(*next) == match.location)
            return match;
        visited << match.location.toString();
        RouteMatch failed;
        failed.location = match.location;
        if (redirects >= redirectLimit_) {
            failed.error = QStringLiteral("too many redirects: ") + visited.join(QStringLiteral(" => ")) +
                           QStringLiteral(" => ") + *next;
            return failed;
        }
        if (visited.contains(RouteLocation::parse(*next).toString())) {
            failed.error = QStringLiteral("redirect loop: ") + visited.join(QStringLiteral(" => ")) +
                           QStringLiteral(" => ") + *next;
            return failed;
        }
        target = *next;
    }
}

void Router::notifyClosed(ClosedCallback callback, const QVariant& result) {
    // An empty callback is dropped; any other runs later from the event loop, never inside go,
    // push or pop.
    if (callback)
        QTimer::singleShot(0, [callback = std::move(callback), result] { callback(result); });
}

void Router::replaceStack(RouteMatch match) {
    // The callbacks are taken out first; they are called with an empty value only after the new
    // stack is in place and has been announced.
    std::vector<ClosedCallback> dropped = std::move(closers_);
    stack_.clear();
    stack_.push_back(std::move(match));
    closers_.clear();
    closers_.emplace_back();
    emit locationChanged();
    for (ClosedCallback& callback : dropped)
        notifyClosed(std::move(callback), QVariant());
}

void Router::go(const QString& location) {
    replaceStack(resolve(location));
}

void Router::push(const QString& location, ClosedCallback onClosed) {
    stack_.push_back(resolve(location));
    // The callback is added together with its entry, keeping both lists the same length.
    closers_.push_back(std::move(onClosed));
    emit locationChanged();
}

bool Router::canPop() const {
    // A pop is possible with more than one entry, or when the current match has a page level above
    // its last one.
    return stack_.size() > 1 || current().pages().size() > 1;
}

void Router::pop(const QVariant& result) {
    // The callback gets the result only after locationChanged has been emitted.
    if (stack_.size() > 1) {
        ClosedCallback callback = std::move(closers_.back());
        stack_.pop_back();
        closers_.pop_back();
        emit locationChanged();
        notifyClosed(std::move(callback), result);
        return;
    }
    // With one entry, the match is replaced by the parent page's location, such as "/shop/a%20b"
    // from a deeper page. This goes through the table only, not the redirect hook, and drops the
    // query and fragment.
    const auto pages = current().pages();
    if (pages.size() < 2)
        return;
    stack_.back() = table_.match(pages[pages.size() - 2].second);
    emit locationChanged();
}

void Router::refresh() {
    // Replaces the stack only when the location or the error has changed; this drops every pushed
    // entry and calls each of their callbacks with an empty value.
    RouteMatch again = resolve(location());
    if (again.location == current().location && again.error == current().error)
        return;
    replaceStack(std::move(again));
}

} // namespace kit
