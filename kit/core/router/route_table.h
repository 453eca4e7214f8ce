#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <any>
#include <functional>
#include <optional>
#include <vector>

namespace kit {

// A location as the app names it: a path, its query and its fragment.
struct RouteLocation {
    QString path;                         // never empty; without a trailing "/" (but for "/" itself)
    QList<QPair<QString, QString>> query; // decoded, in the order given
    QString fragment;

    static RouteLocation parse(const QString& text);
    QString toString() const;
    // The first value of the query key, or none.
    std::optional<QString> queryValue(const QString& key) const;
    bool operator==(const RouteLocation&) const = default;
};

// One entry of the route table. A page shows a screen at its path; a frame (shell) has no path of
// its own and holds the pages beneath it in a navigator of its own. A path without a leading "/"
// continues its parent page's path; ":name" matches one segment and binds it as a parameter.
struct RouteSpec {
    enum class Kind { page, frame };
    Kind kind = Kind::page;
    QString path;
    QString name;
    // What the view side builds for it; the table never looks inside.
    std::any view;
    std::vector<RouteSpec> children;

    static RouteSpec page(QString path, QString name, std::any view, std::vector<RouteSpec> children = {});
    static RouteSpec frame(QString name, std::any view, std::vector<RouteSpec> children);
};

// What a location resolved to: the chain of routes from the outside in (frames and pages, the last
// one the page shown), the path parameters, or an error when no route takes it.
struct RouteMatch {
    RouteLocation location;
    QHash<QString, QString> params;
    std::vector<const RouteSpec*> chain;
    std::vector<QString> patterns; // the full path pattern of each entry of chain
    QString fullPattern;           // such as "/order/:id"
    QString error;                 // set when nothing is shown but the router's error page

    bool isError() const { return !error.isEmpty(); }
    const RouteSpec* page() const { return chain.empty() ? nullptr : chain.back(); }
    QString name() const { return page() ? page()->name : QString(); }
    QString param(const QString& key) const { return params.value(key); }
    std::vector<const RouteSpec*> frames() const;
    // The pages of the chain with the location each one has alone (a parent page under its child).
    std::vector<std::pair<const RouteSpec*, QString>> pages() const;
};

// The routes, matched in order, depth first; the first whole match wins.
class RouteTable {
public:
    explicit RouteTable(std::vector<RouteSpec> routes);
    RouteMatch match(const QString& location) const;
    const std::vector<RouteSpec>& routes() const { return routes_; }

private:
    std::vector<RouteSpec> routes_;
};

// Gives the location to go to instead, or none to stay.
using RedirectRule = std::function<std::optional<QString>(const RouteMatch&)>;

struct RouterConfig {
    std::vector<RouteSpec> routes;
    QString initialLocation = QStringLiteral("/");
    RedirectRule redirect;
    int redirectLimit = 5;
};

// The app's navigation state: a stack of resolved locations, the top one current. Every
// navigation runs the redirect rule first, again for each location it redirects to, at most
// redirectLimit times; a longer chain or a loop shows the error page.
class Router : public QObject {
    Q_OBJECT
public:
    explicit Router(RouterConfig config, QObject* parent = nullptr);

    const RouteMatch& current() const { return stack_.back(); }
    const std::vector<RouteMatch>& stack() const { return stack_; }
    const RouteTable& table() const { return table_; }
    // The current location with its query.
    QString location() const { return current().location.toString(); }

    // Replaces the stack with the location.
    void go(const QString& location);
    // Puts the location on top; pop returns. onClosed hears once how it closed: the value given to
    // pop, or an invalid QVariant when it was left by a plain pop or dropped by go or refresh. It runs
    // on the next loop turn, after the closing location is gone.
    using ClosedCallback = std::function<void(const QVariant& result)>;
    void push(const QString& location, ClosedCallback onClosed = {});
    // Whether pop has somewhere to go: a pushed location, or a parent page under the current one.
    bool canPop() const;
    void pop(const QVariant& result = {});
    // Runs the redirect rule again for the current location (after what it reads changed); a
    // redirect replaces the stack.
    void refresh();

    // The match for a location after the redirect rule, without navigating.
    RouteMatch resolve(const QString& location) const;

signals:
    void locationChanged();

private:
    RouteTable table_;
    RedirectRule redirect_;
    int redirectLimit_;
    // Drops every entry but the new one, telling their openers.
    void replaceStack(RouteMatch match);
    static void notifyClosed(ClosedCallback callback, const QVariant& result);

    std::vector<RouteMatch> stack_;
    std::vector<ClosedCallback> closers_; // one per entry of stack_
};

} // namespace kit
