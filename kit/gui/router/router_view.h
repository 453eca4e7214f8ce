#pragma once

#include "kit/core/router/route_table.h"
#include "kit/gui/router/navigator.h"

#include <QPointer>
#include <QStackedWidget>
#include <QWidget>

#include <functional>
#include <vector>

namespace kit {

// What a page route builds: its screen for the resolved match.
struct PageView {
    std::function<QWidget*(const RouteMatch& match, QWidget* parent)> make;
    // Shows match in a page this route made for another of its locations, standing at the same
    // place: true when that page took it, false (or none given) to make a new page.
    std::function<bool(QWidget* page, const RouteMatch& match)> reuse;
};

// What a frame route builds: the frame around its own navigator, which it places in its layout.
struct FrameView {
    std::function<QWidget*(QWidget* navigator, QWidget* parent)> make;
};

// The root navigator's place in the widget tree, reachable from outside it (a network hook). The
// router view attaches itself while it lives.
class NavigatorKey {
public:
    // The root navigator's widget, or null when no router view is up.
    QWidget* currentContext() const { return context_; }

private:
    friend class RouterView;
    QPointer<QWidget> context_;
};

// One navigator: a stack of pages, the top one shown, or the one frame that holds the next
// navigator.
class NavigatorStack : public QStackedWidget {
    Q_OBJECT
public:
    explicit NavigatorStack(QWidget* parent = nullptr);

    // Keeps the entries that stand at the same place with the same key, or with the same kind when
    // reuse takes the page there, drops the rest (later, as one of them may be running the
    // navigation) and makes the missing ones; shows the last.
    struct Entry {
        QString key;
        std::function<QWidget*()> make;
        const void* kind = nullptr;               // the route; none: never reused
        std::function<bool(QWidget*)> reuse = {}; // shows this entry in another's page of its kind
    };
    void setEntries(const std::vector<Entry>& entries);
    QWidget* top() const;
    QList<QWidget*> entries() const;

private:
    struct Shown {
        QString key;
        const void* kind;
        QPointer<QWidget> page;
    };
    std::vector<Shown> shown_;
};

// Shows the router's current location: its frames from the outside in, each kept while the
// location stays inside it and made anew when left and entered again, and the pages of the
// innermost navigator as a stack. Serves kit::Navigator to every widget beneath it.
class RouterView : public QWidget {
    Q_OBJECT
public:
    explicit RouterView(Router& router, NavigatorKey* key = nullptr, QWidget* parent = nullptr);
    ~RouterView() override;

    Router& router() const { return router_; }
    NavigatorStack* rootNavigator() const { return root_; }
    // The frame widgets shown, from the outside in.
    QList<QWidget*> frames() const;
    // The page on top of the innermost navigator (the error page included).
    QWidget* currentPage() const;

private:
    void rebuild();

    struct Level {
        const RouteSpec* frame;
        QPointer<QWidget> widget;
        QPointer<NavigatorStack> inner;
    };
    Router& router_;
    NavigatorKey* key_;
    NavigatorStack* root_;
    std::vector<Level> levels_;
    quint64 framesMade_ = 0; // a frame entered again is a new one
};

// The router shown by the nearest router view above context (frames and pages read the current
// location and follow its changes through it), or null outside any.
Router* routerOf(const QWidget* context);

// The router's own page for a location no route takes (or a redirect chain that never ends).
class RouterErrorPage : public QWidget {
    Q_OBJECT
public:
    explicit RouterErrorPage(const RouteMatch& match, QWidget* parent = nullptr);
};

} // namespace kit
