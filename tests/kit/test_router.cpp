/*
 * Tests the route table, the Router and the RouterView against a tree shaped like the app. A main
 * frame holds an orders frame (home and its children) and a restaurant frame, beside further
 * pages, and frameless pages stand outside it. Pages are labels named after their route and
 * showing their parameters, and frames count how often they are built. A test can therefore tell
 * which page is up and whether a frame was kept. The redirect rule reads a Facts object through a
 * pointer, so a test can change the facts and then navigate or refresh to apply them.
 */
#include <kit/core/router/route_table.h>
#include <kit/gui/router/router_view.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using kit::RouteSpec;

namespace {

// A page that shows its route name and parameters, so a test can tell which one is up.
kit::PageView page() {
    // The maker builds a QLabel: for /order/7 the label is named order-detail and reads id=7, and
    // with no parameters it reads nothing.
    return {[](const kit::RouteMatch& match, QWidget* parent) -> QWidget* {
        auto* label = new QLabel(parent);
        label->setObjectName(match.name());
        QStringList params;
        for (auto it = match.params.begin(); it != match.params.end(); ++it)
            params << it.key() + "=" + it.value();
        label->setText(params.join(","));
        return label;
    }};
}

// A frame that counts how often it is made, to tell a kept one from a new one.
kit::FrameView frame(const QString& name, int* made) {
    // The frame receives the navigator widget and places it in its own layout, counting each build
    // in *made.
    return {[name, made](QWidget* navigator, QWidget* parent) -> QWidget* {
        ++*made;
        auto* box = new QWidget(parent);
        box->setObjectName(name);
        auto* layout = new QVBoxLayout(box);
        layout->addWidget(navigator);
        return box;
    }};
}

struct Made {
    int main = 0;
    int orders = 0;
    int restaurant = 0;
};

// The app's shape: a main frame holding the orders frame ("/" and its children) and the
// restaurant frame, open and protected pages, and pages without a frame.
std::vector<RouteSpec> appShapedRoutes(Made* made) {
    std::vector<RouteSpec> routes;
    // Child paths without a leading slash are joined to their parent: order/:id under / gives
    // /order/:id, and form/:id under /food-menu gives /food-menu/form/:id.
    routes.push_back(RouteSpec::frame(
        "main", frame("mainFrame", &made->main),
        {RouteSpec::frame("orders", frame("ordersFrame", &made->orders),
                          {RouteSpec::page("/", "home", page(),
                                           {RouteSpec::page("dashboard", "dashboard", page()),
                                            RouteSpec::page("order/:id", "order-detail", page())})}),
         RouteSpec::frame("restaurant", frame("restaurantFrame", &made->restaurant),
                          {RouteSpec::page("/restaurant", "vendor-info", page()),
                           RouteSpec::page("/restaurant/revenue", "vendor-revenue", page())}),
         RouteSpec::page("/settings", "settings", page()),
         RouteSpec::page("/food-menu", "food-menu", page(),
                         {RouteSpec::page("form", "food-create", page()),
                          RouteSpec::page("form/:id", "food-edit", page())})}));
    // Top-level pages outside every frame; chain and the two loop pages exist only for the
    // redirect rule.
    routes.push_back(RouteSpec::page("/auth", "auth", page()));
    routes.push_back(RouteSpec::page("/otp", "otp", page()));
    routes.push_back(RouteSpec::page("/language-selection", "language", page()));
    routes.push_back(RouteSpec::page("/chain/:n", "chain", page()));
    routes.push_back(RouteSpec::page("/loop-a", "loop-a", page()));
    routes.push_back(RouteSpec::page("/loop-b", "loop-b", page()));
    return routes;
}

// Read through a pointer by the redirect rule, so a change takes effect at the next navigation or
// refresh.
struct Facts {
    bool language = true;
    bool signedIn = false;
};

// The test's own guard, in the app's manner, plus a countdown chain and a loop.
kit::RedirectRule rule(const Facts* facts) {
    // Checks run in order and the first answer wins. With no language every path but the choice
    // itself goes there, even when signed in. Signed-out users are sent from protected paths to
    // /auth, and signed-in users from /auth and /otp to home. nullopt keeps the location.
    return [facts](const kit::RouteMatch& match) -> std::optional<QString> {
        const QString path = match.location.path;
        if (!facts->language && path != "/language-selection")
            return QStringLiteral("/language-selection");
        // Open paths such as /food-menu and the restaurant pages are not listed, so signed-out
        // users reach them.
        const bool protectedPath =
            path == "/" || path == "/dashboard" || path == "/settings" || path.startsWith("/order/");
        if (!facts->signedIn && protectedPath)
            return QStringLiteral("/auth");
        if (facts->signedIn && (path == "/auth" || path == "/otp"))
            return QStringLiteral("/");
        // Each hop lowers n by one: /chain/5 is redirected five times and ends at /chain/0.
        if (match.name() == "chain" && match.param("n").toInt() > 0)
            return QStringLiteral("/chain/%1").arg(match.param("n").toInt() - 1);
        // The two pages redirect to each other without end, so the router has to stop with an
        // error.
        if (path == "/loop-a")
            return QStringLiteral("/loop-b");
        if (path == "/loop-b")
            return QStringLiteral("/loop-a");
        return std::nullopt;
    };
}

kit::RouterConfig config(Made* made, const Facts* facts, QString initial = "/") {
    kit::RouterConfig c;
    c.routes = appShapedRoutes(made);
    c.initialLocation = std::move(initial);
    c.redirect = rule(facts);
    return c;
}

} // namespace

class TestRouter : public QObject {
    Q_OBJECT

private slots:
    void matchingAndGuard_data() {
        QTest::addColumn<bool>("language");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("shown"); // the location shown, or "error"
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("params");

        QTest::newRow("no language: home") << false << false << "/"
                                           << "/language-selection"
                                           << "language"
                                           << "";
        QTest::newRow("no language: auth too") << false << true << "/auth"
                                               << "/language-selection"
                                               << "language"
                                               << "";
        // The choice itself is exempt from the language check, so it does not redirect to itself.
        QTest::newRow("no language: the choice itself") << false << false << "/language-selection"
                                                        << "/language-selection"
                                                        << "language"
                                                        << "";
        QTest::newRow("signed out: home") << true << false << "/"
                                          << "/auth"
                                          << "auth"
                                          << "";
        QTest::newRow("signed out: order") << true << false << "/order/17"
                                           << "/auth"
                                           << "auth"
                                           << "";
        QTest::newRow("signed out: dashboard") << true << false << "/dashboard"
                                               << "/auth"
                                               << "auth"
                                               << "";
        QTest::newRow("signed out: open menu") << true << false << "/food-menu"
                                               << "/food-menu"
                                               << "food-menu"
                                               << "";
        QTest::newRow("signed out: open restaurant") << true << false << "/restaurant/revenue"
                                                     << "/restaurant/revenue"
                                                     << "vendor-revenue"
                                                     << "";
        QTest::newRow("signed in: auth") << true << true << "/auth"
                                         << "/"
                                         << "home"
                                         << "";
        QTest::newRow("signed in: otp") << true << true << "/otp"
                                        << "/"
                                        << "home"
                                        << "";
        QTest::newRow("signed in: language") << true << true << "/language-selection"
                                             << "/language-selection"
                                             << "language"
                                             << "";
        QTest::newRow("signed in: home") << true << true << "/"
                                         << "/"
                                         << "home"
                                         << "";
        QTest::newRow("order id as text") << true << true << "/order/abc"
                                          << "/order/abc"
                                          << "order-detail"
                                          << "id=abc";
        // The parameter is decoded, a%20b giving "a b", while the shown location keeps its
        // encoding.
        QTest::newRow("order id encoded") << true << true << "/order/a%20b"
                                          << "/order/a%20b"
                                          << "order-detail"
                                          << "id=a b";
        // order/:id needs a segment for id and / has no plain order child, so nothing matches.
        QTest::newRow("order without id") << true << true << "/order"
                                          << "error"
                                          << ""
                                          << "";
        // The trailing slash is dropped from the shown location and the path still matches
        // dashboard.
        QTest::newRow("trailing slash") << true << true << "/dashboard/"
                                        << "/dashboard"
                                        << "dashboard"
                                        << "";
        // The query is kept exactly as given, its escaped ampersand included.
        QTest::newRow("query kept") << true << true << "/settings?tab=2&x=a%26b"
                                    << "/settings?tab=2&x=a%26b"
                                    << "settings"
                                    << "";
        QTest::newRow("food form with id") << true << true << "/food-menu/form/12"
                                           << "/food-menu/form/12"
                                           << "food-edit"
                                           << "id=12";
        // form and form/:id are separate routes, so a missing id picks food-create rather than
        // failing.
        QTest::newRow("food form without id") << true << true << "/food-menu/form"
                                              << "/food-menu/form"
                                              << "food-create"
                                              << "";
        QTest::newRow("nowhere") << true << true << "/nowhere"
                                 << "error"
                                 << ""
                                 << "";
        // A known parent page does not cover an unknown child path beneath it.
        QTest::newRow("nowhere beneath a page") << true << true << "/food-menu/list"
                                                << "error"
                                                << ""
                                                << "";
        // Five redirects are followed to the end of the chain.
        QTest::newRow("five redirects") << true << true << "/chain/5"
                                        << "/chain/0"
                                        << "chain"
                                        << "n=0";
        // One hop more than the row above, and the location ends in an error.
        QTest::newRow("six redirects") << true << true << "/chain/6"
                                       << "error"
                                       << ""
                                       << "";
        // The loop never settles, so it also ends in an error.
        QTest::newRow("redirect loop") << true << true << "/loop-a"
                                       << "error"
                                       << ""
                                       << "";
    }

    void matchingAndGuard() {
        QFETCH(bool, language);
        QFETCH(bool, signedIn);
        QFETCH(QString, location);
        QFETCH(QString, shown);
        QFETCH(QString, name);
        QFETCH(QString, params);
        Made made;
        Facts facts{language, signedIn};
        // The router resolves the initial location, redirects included, while it is constructed,
        // so current() is ready at once.
        kit::Router router(config(&made, &facts, location));
        const kit::RouteMatch& match = router.current();
        if (shown == "error") {
            QVERIFY2(match.isError(), qPrintable(router.location()));
            // An error match carries no route chain.
            QVERIFY(match.chain.empty());
            return;
        }
        QVERIFY2(!match.isError(), qPrintable(match.error));
        QCOMPARE(router.location(), shown);
        QCOMPARE(match.name(), name);
        QStringList bound;
        for (auto it = match.params.begin(); it != match.params.end(); ++it)
            bound << it.key() + "=" + it.value();
        // Parameters are compared as key=value pairs joined by commas, empty when there are none.
        QCOMPARE(bound.join(","), params);
    }

    void queryAndFullPattern() {
        Made made;
        Facts facts{true, true};
        // ?from=list and #top are split off the path before matching.
        kit::Router router(config(&made, &facts, "/order/9?from=list#top"));
        // fullPattern joins the parent's / with the child's order/:id.
        QCOMPARE(router.current().fullPattern, QStringLiteral("/order/:id"));
        QCOMPARE(router.current().location.queryValue("from"), std::optional<QString>("list"));
        QCOMPARE(router.current().location.queryValue("none"), std::nullopt);
        QCOMPARE(router.current().location.fragment, QStringLiteral("top"));
        const auto frames = router.current().frames();
        // frames() lists frames from the outermost in: main, then orders.
        QCOMPARE(frames.size(), size_t(2));
        QCOMPARE(frames[0]->name, QStringLiteral("main"));
        QCOMPARE(frames[1]->name, QStringLiteral("orders"));
    }

    void goPushPopAndRefresh() {
        Made made;
        Facts facts{true, true};
        kit::Router router(config(&made, &facts));
        // Counts the changes below: two pushes and two pops make four; the third pop has nowhere
        // to go and adds none.
        QSignalSpy changed(&router, &kit::Router::locationChanged);
        QVERIFY(!router.canPop());
        router.push("/settings");
        QCOMPARE(router.location(), QStringLiteral("/settings"));
        QVERIFY(router.canPop());
        router.push("/auth"); // redirected, and the redirect is what is pushed
        QCOMPARE(router.location(), QStringLiteral("/"));
        // Three entries: /, /settings and the redirected /.
        QCOMPARE(router.stack().size(), size_t(3));
        router.pop();
        router.pop();
        QCOMPARE(router.location(), QStringLiteral("/"));
        QVERIFY(!router.canPop());
        router.pop(); // nowhere to go: nothing happens
        QCOMPARE(changed.size(), 4);

        // A child page pops to its parent page.
        router.go("/order/5");
        // go replaces the whole stack with one entry, yet canPop is true because /order/5 is a
        // child of the home page and pop leads there.
        QCOMPARE(router.stack().size(), size_t(1));
        QVERIFY(router.canPop());
        router.pop();
        QCOMPARE(router.location(), QStringLiteral("/"));

        // The guard reads something new: refresh applies it; nothing changes without a redirect.
        changed.clear();
        router.refresh();
        // With unchanged facts refresh finds no redirect and signals nothing.
        QCOMPARE(changed.size(), 0);
        facts.signedIn = false;
        router.push("/food-menu");
        router.refresh();
        QCOMPARE(router.location(), QStringLiteral("/food-menu")); // open: stays, stack kept
        // The stack still holds / and /food-menu, untouched by the refresh.
        QCOMPARE(router.stack().size(), size_t(2));
        router.go("/order/5");
        // Signed out, a protected location is redirected straight away.
        QCOMPARE(router.location(), QStringLiteral("/auth"));
        facts.signedIn = true;
        router.refresh();
        QCOMPARE(router.location(), QStringLiteral("/"));
        // The redirect from /auth to / leaves a single entry on the stack.
        QCOMPARE(router.stack().size(), size_t(1));
    }

    void framesKeptWhileOnlyTheChildChanges() {
        Made made;
        Facts facts{true, true};
        kit::Router router(config(&made, &facts));
        kit::NavigatorKey key;
        // The view builds the frames and page for / at once: main and orders once each.
        auto view = std::make_unique<kit::RouterView>(router, &key);
        QCOMPARE(made.main, 1);
        QCOMPARE(made.orders, 1);
        QCOMPARE(view->currentPage()->objectName(), QStringLiteral("home"));
        // frames() gives the live frame widgets from the outermost in; a QPointer turns null once
        // its widget is deleted.
        QPointer<QWidget> mainFrame = view->frames().value(0);
        QPointer<QWidget> ordersFrame = view->frames().value(1);
        QCOMPARE(mainFrame->objectName(), QStringLiteral("mainFrame"));
        QVERIFY(mainFrame->isAncestorOf(view->currentPage()));

        router.go("/dashboard");
        router.go("/order/7");
        QCOMPARE(view->currentPage()->objectName(), QStringLiteral("order-detail"));
        QCOMPARE(qobject_cast<QLabel*>(view->currentPage())->text(), QStringLiteral("id=7"));
        // Moving between children of the orders frame keeps the same frame widget and builds
        // nothing new.
        QCOMPARE(view->frames().value(1), ordersFrame.data());
        QCOMPARE(made.orders, 1);

        // Into the sibling frame: the main frame stays, the restaurant frame is new, and moving
        // between its own pages keeps it.
        router.go("/restaurant");
        router.go("/restaurant/revenue");
        QCOMPARE(view->frames().value(0), mainFrame.data());
        QCOMPARE(view->frames().value(1)->objectName(), QStringLiteral("restaurantFrame"));
        QCOMPARE(made.restaurant, 1);
        QCOMPARE(made.main, 1);
        // The check waits with QTRY because the left frame may go away on a later event-loop turn.
        QTRY_VERIFY(!ordersFrame); // left: gone

        // A page without a frame, then back: every frame is made anew.
        router.go("/language-selection");
        // A frameless page leaves no frames, and the main frame is deleted too.
        QVERIFY(view->frames().isEmpty());
        QCOMPARE(view->currentPage()->objectName(), QStringLiteral("language"));
        QTRY_VERIFY(!mainFrame);
        router.go("/restaurant");
        // Coming back builds the main frame again with the restaurant frame; going home afterwards
        // builds only orders and keeps main.
        QCOMPARE(made.main, 2);
        QCOMPARE(made.restaurant, 2);
        router.go("/");
        QCOMPARE(made.orders, 2);
        QCOMPARE(made.main, 2);
    }

    void navigatorIsAStackOfPages() {
        Made made;
        Facts facts{true, true};
        kit::Router router(config(&made, &facts));
        kit::RouterView view(router);
        QPointer<QWidget> home = view.currentPage();
        router.push("/dashboard");
        // The page's parent widget is the NavigatorStack, whose entries are the pages stacked in
        // it.
        auto* navigator = qobject_cast<kit::NavigatorStack*>(view.currentPage()->parentWidget());
        QVERIFY(navigator);
        // The pushed child stands on the home page itself, not on a second copy of its parent.
        QCOMPARE(navigator->entries().size(), 2);
        QCOMPARE(navigator->entries().first(), home.data());
        QCOMPARE(view.currentPage()->objectName(), QStringLiteral("dashboard"));
        router.pop();
        QCOMPARE(view.currentPage(), home.data()); // the same instance comes back
        // Popping removes the dashboard entry and leaves home alone on the stack.
        QCOMPARE(navigator->entries().size(), 1);

        // A location in other frames shows alone; pop brings the one beneath back, anew.
        router.push("/settings");
        QCOMPARE(view.currentPage()->objectName(), QStringLiteral("settings"));
        // /settings lies outside the orders frame, so it replaces the stack's view alone. Home and
        // its frame are rebuilt only on pop, which raises made.orders to 2.
        QCOMPARE(made.orders, 1);
        router.pop();
        QCOMPARE(view.currentPage()->objectName(), QStringLiteral("home"));
        QCOMPARE(made.orders, 2);
    }

    // The opener of a pushed location hears how it closed, once, after it is gone.
    void pushedLocationReportsHowItClosed() {
        Made made;
        Facts facts{true, true};
        kit::Router router(config(&made, &facts, "/food-menu"));
        kit::RouterView view(router);
        QPointer<QWidget> menu = view.currentPage();
        QVariantList heard;
        // Records each result heard, with an invalid QVariant written as none, so pops without a
        // value can be told apart.
        const auto listen = [&heard](const QVariant& result) {
            heard << (result.isValid() ? result : "none");
        };

        router.push("/food-menu/form", listen);
        QCOMPARE(view.currentPage()->objectName(), QStringLiteral("food-create"));
        // pop(true) returns to the same menu widget and passes true as the form's result.
        router.pop(true);
        QCOMPARE(view.currentPage(), menu.data());
        QVERIFY(heard.isEmpty()); // on the next loop turn
        QTRY_COMPARE(heard, QVariantList{true});

        router.push("/food-menu/form/7", listen);
        router.pop(); // a back step
        QTRY_COMPARE(heard.size(), 2);
        // A back step delivers an invalid result, recorded as none.
        QCOMPARE(heard.last(), QVariant("none"));

        router.push("/food-menu/form", listen);
        router.push("/settings", listen);
        router.go("/settings"); // drops both
        QTRY_COMPARE(heard.size(), 4);
        // Each dropped entry's callback hears once, with no result.
        QCOMPARE(heard.mid(2), (QVariantList{"none", "none"}));
        // One more event-loop turn shows that no callback runs twice.
        QTest::qWait(0);
        QCOMPARE(heard.size(), 4);
    }

    void errorPageForNoRoute() {
        Made made;
        Facts facts{true, true};
        kit::Router router(config(&made, &facts));
        kit::RouterView view(router);
        // No route matches: the view shows its error page without frames, and the router still
        // reports the unmatched location with its query.
        router.go("/nowhere?x=1");
        QVERIFY(view.frames().isEmpty());
        QCOMPARE(view.currentPage()->objectName(), QStringLiteral("routerErrorPage"));
        // The error page names the failing location in this child label.
        auto* detail = view.currentPage()->findChild<QLabel*>("routerErrorDetail");
        QVERIFY(detail);
        QVERIFY2(detail->text().contains("/nowhere?x=1"), qPrintable(detail->text()));
        QCOMPARE(router.location(), QStringLiteral("/nowhere?x=1"));
    }

    // Views reach the router through the lookup tree; a page that navigates away from itself
    // survives its own click handler.
    void navigatorServedToViews() {
        Made made;
        Facts facts{true, true};
        kit::RouterConfig c = config(&made, &facts);
        // Adds a page whose button navigates through Navigator::of(button), replacing the very
        // page that holds it.
        c.routes.push_back(RouteSpec::page(
            "/button", "button", kit::PageView{[](const kit::RouteMatch&, QWidget* parent) -> QWidget* {
                auto* button = new QPushButton("go", parent);
                button->setObjectName("goButton");
                QObject::connect(button, &QPushButton::clicked, button,
                                 [button] { kit::Navigator::of(button).go("/settings"); });
                return button;
            }}));
        kit::Router router(std::move(c));
        kit::NavigatorKey key;
        // No context exists before a view uses the key; while the view lives the context lies
        // inside it, and after it is destroyed there is none again.
        QVERIFY(!key.currentContext());
        {
            kit::RouterView view(router, &key);
            view.resize(300, 200);
            view.show();
            QVERIFY(key.currentContext());
            QVERIFY(view.isAncestorOf(key.currentContext()));
            // The context widget reaches the router through the lookup tree, so pushing from it
            // moves the router.
            kit::Navigator::of(key.currentContext()).push("/button");
            QVERIFY(kit::Navigator::of(view.currentPage()).canPop());
            QPointer<QWidget> button = view.currentPage();
            // The handler finishes without its button being deleted under it; the button goes
            // later, which QTRY waits for.
            QTest::mouseClick(qobject_cast<QPushButton*>(button.data()), Qt::LeftButton);
            QCOMPARE(router.location(), QStringLiteral("/settings"));
            QCOMPARE(view.currentPage()->objectName(), QStringLiteral("settings"));
            QTRY_VERIFY(!button);
        }
        QVERIFY(!key.currentContext());
    }

    // A route that can reuse its page shows another of its locations in the page standing there,
    // told the new match; when it refuses, and for a route that cannot, a new page is made.
    void pageReusedForAnotherLocation() {
        Made made;
        Facts facts{true, true};
        bool accept = true;
        QStringList told;
        kit::RouterConfig c = config(&made, &facts);
        // The second PageView member receives the page standing there and the new match. Returning
        // true keeps that page, and false makes a new one.
        c.routes.push_back(RouteSpec::page(
            "/item/:id", "item",
            kit::PageView{page().make, [&accept, &told](QWidget* shown, const kit::RouteMatch& match) {
                              if (!accept)
                                  return false;
                              told << match.param("id");
                              qobject_cast<QLabel*>(shown)->setText("id=" + match.param("id"));
                              return true;
                          }}));
        kit::Router router(std::move(c));
        kit::RouterView view(router);
        router.go("/item/1");
        QPointer<QWidget> first = view.currentPage();
        QCOMPARE(qobject_cast<QLabel*>(first.data())->text(), QStringLiteral("id=1"));
        router.go("/item/2");
        QCOMPARE(view.currentPage(), first.data());
        QCOMPARE(told, QStringList{"2"});
        QCOMPARE(qobject_cast<QLabel*>(first.data())->text(), QStringLiteral("id=2"));
        router.go("/item/2"); // the same location asks nothing
        QCOMPARE(told, QStringList{"2"});

        accept = false;
        // Refused: a new page is built and the old one is deleted, which is awaited below.
        router.go("/item/3");
        QVERIFY(view.currentPage() != first.data());
        QCOMPARE(qobject_cast<QLabel*>(view.currentPage())->text(), QStringLiteral("id=3"));
        QTRY_VERIFY(!first);

        // food-edit has no reuse callback, so /food-menu/form/2 builds a new form page, yet the
        // menu page beneath it in the stack is kept.
        router.go("/food-menu/form/1");
        QPointer<QWidget> form = view.currentPage();
        QPointer<QWidget> menu = qobject_cast<kit::NavigatorStack*>(form->parentWidget())->entries().first();
        router.go("/food-menu/form/2");
        QVERIFY(view.currentPage() != form.data());
        QCOMPARE(qobject_cast<kit::NavigatorStack*>(view.currentPage()->parentWidget())->entries().first(),
                 menu.data());
    }

    void tableRefusesARelativeTopLevelPath() {
        std::vector<RouteSpec> routes;
        routes.push_back(RouteSpec::page("relative", "r", page()));
        // A top-level path must start with a slash; RouteTable's constructor throws otherwise.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, kit::RouteTable{std::move(routes)});
    }
};

// QTEST_MAIN here provides a QApplication, which the widgets need.
QTEST_MAIN(TestRouter)
#include "test_router.moc"
