/*
 * Checks RouteManager against stored preferences and a sign-in flag: where the router starts,
 * where its guard redirects, which screen each route reaches and inside which frames, and which
 * pages survive a change of route. Prefs points the preferences service at a fresh temporary
 * directory and must exist before a RouteManager is built, because building one already navigates
 * to the initial location. ProvidedWindow supplies every cubit and repository the screens look up,
 * over fakes, and mount puts a RouterView for the manager's router into it. Cases are table
 * driven: each _data slot fills rows and the slot of the same name runs once per row.
 */
#include "support/await.h"
#include "support/fake_channels.h"
#include "support/fake_repo_auth.h"
#include "support/fake_repo_employee.h"
#include "support/fake_repo_food.h"
#include "support/fake_repo_lottary.h"
#include "support/fake_repo_map.h"
#include "support/fake_repo_order.h"
#include "support/fake_repo_vendor.h"
#include "support/test_env.h"

#include <presentation/controllers/cubit/auth/auth_cubit.h>
#include <presentation/controllers/cubit/auth/user_cubit.h>
#include <presentation/controllers/cubit/employee_cubit.h>
#include <presentation/controllers/cubit/food/food_cubit.h>
#include <presentation/controllers/cubit/map/map_cubit.h>
#include <presentation/controllers/cubit/order/order_cubit.h>
#include <presentation/controllers/cubit/payout/payout_cubit.h>
#include <presentation/controllers/cubit/vendor/vendor_cubit.h>
#include <presentation/router/route_manager.h>
#include <presentation/screens/food_menu/form/screen_food_menu_form.h>
#include <presentation/screens/home/screen_home.h>
#include <presentation/screens/lottery/screen_create_lottary.h>
#include <presentation/screens/lottery/screen_lottaries.h>
#include <presentation/screens/not_registered/screen_not_registered.h>
#include <presentation/screens/order/screen_order.h>
#include <presentation/screens/order_dashboard/screen_order_dashboard.h>
#include <presentation/screens/payout/screen_payout.h>
#include <presentation/screens/restaurant_revenue/screen_restaurant_revenue.h>
#include <presentation/screens/restaurant_settings/screen_restaurant_settings.h>

#include <kit/gui/lookup/lookup.h>
#include <kit/gui/router/router_view.h>

#include <QApplication>
#include <QPointer>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace orvane;

namespace {

// Preferences of their own, with the language stored as asked ("-" stores nothing).
struct Prefs {
    // Lives as long as the Prefs object, so whatever the preferences service writes during one
    // case lands here and goes away with it.
    QTemporaryDir dir;
    // Any string other than "-" is stored as given, the empty one included: the row "empty
    // language: start" shows a stored empty code sends the user to language selection just as a
    // missing one does.
    explicit Prefs(const QString& language) {
        testsupport::usePreferencesIn(dir);
        // The service is started only after it has been pointed at the temporary directory, so it
        // begins over this case's directory rather than an earlier one.
        PrefsService::instance().init();
        if (language != QLatin1String("-"))
            PrefsService::instance().setString(PrefsService::kLanguageCode, language);
    }
};

// A window providing the holders and repositories the screens of the table look up, over fakes, as the
// app's root does.
struct ProvidedWindow {
    // Members are destroyed in reverse order, so these fakes, declared before window, outlive the
    // window and the cubits built from them through it.
    testsupport::FakeChannels channels; // the location holder's start finds no platform
    testsupport::FakeRepoOrder orderRepo;
    testsupport::FakeRepoEmployee carrierRepo;
    testsupport::FakeRepoFood foodRepo;
    testsupport::FakeRepoVendor vendorRepo;
    testsupport::FakeRepoPayout payoutRepo;
    testsupport::FakeRepoAuth authRepo;
    testsupport::FakeRepoMap mapRepo;
    QWidget window;
    ProvidedWindow() {
        kit::provide<AuthCubit>(&window, [this](QWidget*) { return std::make_unique<AuthCubit>(authRepo); });
        kit::provide<MapCubit>(&window, [this](QWidget*) { return std::make_unique<MapCubit>(mapRepo); });
        kit::provide<UserCubit>(&window, [this](QWidget*) { return std::make_unique<UserCubit>(authRepo); });
        // Unlike the other repositories, the lottery repository is a fake made fresh by its
        // factory, not a member of this struct.
        kit::provide<RepoLottary>(&window,
                                  [](QWidget*) { return std::make_unique<testsupport::FakeRepoLottary>(); });
        kit::provide<PayoutCubit>(&window,
                                  [this](QWidget*) { return std::make_unique<PayoutCubit>(payoutRepo); });
        kit::provide<VendorCubit>(&window,
                                  [this](QWidget*) { return std::make_unique<VendorCubit>(vendorRepo); });
        kit::provide<MapCubit>(&window, [this](QWidget*) { return std::make_unique<MapCubit>(mapRepo); });
        // Each order cubit this factory builds gets a channel of its own.
        kit::provide<OrderCubit>(&window, [this](QWidget*) {
            return std::make_unique<OrderCubit>(orderRepo, std::make_unique<testsupport::FakeOrderChannel>());
        });
        kit::provide<EmployeeCubit>(
            &window, [this](QWidget*) { return std::make_unique<EmployeeCubit>(carrierRepo); });
        kit::provide<FoodCubit>(&window, [this](QWidget*) { return std::make_unique<FoodCubit>(foodRepo); });
    }
    // The RouterView is a child of window and fills it through a new layout; each case mounts once
    // per window.
    kit::RouterView* mount(kit::Router& router) {
        auto* view = new kit::RouterView(router, nullptr, &window);
        (new QVBoxLayout(&window))->addWidget(view);
        return view;
    }
};

// Object names of the view's frames, outermost first, as the tables expect ("TemplateMain" before
// "TemplateHome"); a route shown without frames gives an empty list.
QStringList frameNames(const kit::RouterView& view) {
    QStringList names;
    for (QWidget* frame : view.frames())
        names << frame->objectName();
    return names;
}

} // namespace

// Drives RouteManager through its router, its static rule functions and a mounted RouterView, with
// no real repository behind any screen.
class TestRouteManager : public QObject {
    Q_OBJECT

private slots:
    void initialLocationAndGuard_data() {
        QTest::addColumn<QString>("language"); // "-": none stored
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("location"); // empty: the initial location
        QTest::addColumn<QString>("shown");    // "error": the router's error page
        QTest::addColumn<QString>("name");

        // With no language stored, every location, sign-in page or protected page alike, ends on
        // language selection.
        QTest::newRow("no language: start") << "-" << false << ""
                                            << "/language-selection"
                                            << "language_selection";
        QTest::newRow("empty language: start") << "" << true << ""
                                               << "/language-selection"
                                               << "language_selection";
        QTest::newRow("no language: auth") << "-" << false << "/auth"
                                           << "/language-selection"
                                           << "language_selection";
        // The language check wins over sign-in: a signed-in user with no language still cannot
        // reach /carriers.
        QTest::newRow("no language, signed in: carriers") << "-" << true << "/carriers"
                                                          << "/language-selection"
                                                          << "language_selection";
        QTest::newRow("signed out: start") << "fa" << false << ""
                                           << "/auth"
                                           << "auth";
        // Protected paths, "/" among them, send a signed-out user to /auth.
        for (const char* path : {"/", "/create_lottary", "/settings", "/order/17", "/profile/update",
                                 "/dashboard", "/register-restaurant", "/add-carrier", "/discounts"})
            QTest::addRow("signed out: %s", path) << "fa" << false << path << "/auth"
                                                  << "auth";
        // Paths open to a signed-out user; for these the location stays as asked and the route's
        // name is checked. /restaurant and its tabs are open although /dashboard and /order/17 are
        // not.
        const QList<QPair<const char*, const char*>> open{{"/language-selection", "language_selection"},
                                                          {"/set_location", "set_location"},
                                                          {"/not-registered", "notRegistred"},
                                                          {"/payout", "payout"},
                                                          {"/food-menu", "food_menu"},
                                                          {"/food-menu/form", "food_menu_create"},
                                                          {"/food-menu/form/12", "food_menu_edit"},
                                                          {"/carriers", "carriers"},
                                                          {"/restaurant", "vendor-info"},
                                                          {"/restaurant/revenue", "vendor-revenue"},
                                                          {"/restaurant/settings", "vendor-settings"},
                                                          {"/restaurant/lottery", "vendor-lottery"},
                                                          {"/auth", "auth"},
                                                          {"/otp", "otp"}};
        for (const auto& [path, name] : open)
            QTest::addRow("signed out, open: %s", path) << "en" << false << path << path << name;
        // Signed in, the initial location resolves to the home route at "/".
        QTest::newRow("signed in: start") << "ps" << true << ""
                                          << "/"
                                          << "home";
        // The sign-in pages turn a signed-in user back to "/"; the row after next shows a query
        // string does not change that.
        QTest::newRow("signed in: auth") << "fa" << true << "/auth"
                                         << "/"
                                         << "home";
        QTest::newRow("signed in: otp") << "fa" << true << "/otp"
                                        << "/"
                                        << "home";
        QTest::newRow("signed in: otp with a query") << "fa" << true << "/otp?phone=1"
                                                     << "/"
                                                     << "home";
        // Location setting and language selection stay reachable after sign-in.
        QTest::newRow("signed in: set location") << "fa" << true << "/set_location"
                                                 << "/set_location"
                                                 << "set_location";
        QTest::newRow("signed in: language") << "fa" << true << "/language-selection"
                                             << "/language-selection"
                                             << "language_selection";
        QTest::newRow("signed in: dashboard") << "fa" << true << "/dashboard"
                                              << "/dashboard"
                                              << "order-dashboard";
        // A non-numeric id still matches the order details route; the id is not checked by the
        // route itself.
        QTest::newRow("signed in: order abc") << "fa" << true << "/order/abc"
                                              << "/order/abc"
                                              << "order-detail";
        QTest::newRow("signed in: food form abc") << "fa" << true << "/food-menu/form/abc"
                                                  << "/food-menu/form/abc"
                                                  << "food_menu_edit";
        QTest::newRow("signed in: settings") << "fa" << true << "/settings"
                                             << "/settings"
                                             << "settings";
        QTest::newRow("signed in: profile") << "fa" << true << "/profile/update"
                                            << "/profile/update"
                                            << "profile_update";
        QTest::newRow("signed in: register") << "fa" << true << "/register-restaurant"
                                             << "/register-restaurant"
                                             << "register_restaurant";
        QTest::newRow("signed in: add carrier") << "fa" << true << "/add-carrier"
                                                << "/add-carrier"
                                                << "add_carrier";
        QTest::newRow("signed in: discounts") << "fa" << true << "/discounts"
                                              << "/discounts"
                                              << "discounts";
        QTest::newRow("signed in: lottery") << "fa" << true << "/create_lottary"
                                            << "/create_lottary"
                                            << "createLottary";
        // An unknown path shows the router's error page; the name column is unused for error rows.
        QTest::newRow("nowhere") << "fa" << true << "/nowhere"
                                 << "error"
                                 << "";
        // "/order/" with an empty id matches no route.
        QTest::newRow("order without id") << "fa" << true << "/order/"
                                          << "error"
                                          << "";
        // The language redirect is decided before route matching, so even an unknown path goes to
        // language selection rather than the error page.
        QTest::newRow("no language beats no route") << "-" << true << "/nowhere"
                                                    << "/language-selection"
                                                    << "language_selection";
    }

    void initialLocationAndGuard() {
        QFETCH(QString, language);
        QFETCH(bool, signedIn);
        QFETCH(QString, location);
        QFETCH(QString, shown);
        QFETCH(QString, name);
        // Prefs comes first so that the manager's initial navigation already sees the stored
        // language.
        Prefs prefs(language);
        RouteManager manager(signedIn);
        kit::Router& router = manager.router();
        // An empty location leaves the router where the manager put it when it was built.
        if (!location.isEmpty())
            router.go(location);
        // For error rows only the error state is checked; the location is printed if it fails.
        if (shown == "error") {
            QVERIFY2(router.current().isError(), qPrintable(router.location()));
            return;
        }
        QVERIFY2(!router.current().isError(), qPrintable(router.current().error));
        QCOMPARE(router.location(), shown);
        QCOMPARE(router.current().name(), name);
    }

    // The rule as plain functions. From these cases the second fact marks signed in: with it
    // false, "/order/17" goes to /auth, and with both true, "/auth" goes to "/". With the first
    // fact false, the language page itself gets no redirect.
    void ruleOnPlainFacts() {
        QCOMPARE(redirectFor({false, true}, "/language-selection"), std::nullopt);
        QCOMPARE(redirectFor({true, false}, "/order/17"), std::optional<QString>("/auth"));
        // Without an id, "/order" is not taken for an order's details, so nothing redirects it.
        QCOMPARE(redirectFor({true, false}, "/order"), std::nullopt); // no id: not an order's details
        QCOMPARE(redirectFor({true, true}, "/auth"), std::optional<QString>("/"));
        // "/restaurant" is not protected, matching its place among the open rows of the table.
        QVERIFY(!isProtectedPath("/restaurant"));
        QVERIFY(isProtectedPath("/order/abc"));
    }

    // The rule reads the stored language at each navigation, so refresh applies a choice made
    // since.
    void languageChosenLaterAndRefresh() {
        // With no language stored, the manager starts on language selection.
        Prefs prefs("-");
        RouteManager manager(false);
        QCOMPARE(manager.router().location(), QStringLiteral("/language-selection"));
        // The choice is stored after the manager was built; the next navigation is judged with it,
        // and /carriers is open even signed out.
        PrefsService::instance().setString(PrefsService::kLanguageCode, "fa");
        manager.router().go("/carriers");
        QCOMPARE(manager.router().location(), QStringLiteral("/carriers"));
        // router() hands back the same router on every call.
        QCOMPARE(&manager.router(), &manager.router()); // made once
        // "/" here although the manager is signed out: the redirect to /auth comes from the guard
        // at navigation, not from this value.
        QCOMPARE(manager._getInitialLocation(), QStringLiteral("/"));
    }

    // The restaurant frame stays while its tabs change and is made anew on the next visit; the
    // main frame around it stays throughout.
    void framesKeptBetweenChildRoutes() {
        Prefs prefs("en");
        RouteManager manager(true);
        // The route is set before mounting, so the view first shows /restaurant with both frames.
        manager.router().go("/restaurant");
        ProvidedWindow window;
        kit::RouterView& view = *window.mount(manager.router());
        // Frame 0 is the main frame and frame 1 the restaurant frame; QPointer turns null once its
        // widget is deleted, which the last check relies on.
        QPointer<QWidget> mainFrame = view.frames().value(0);
        QPointer<QWidget> restaurant = view.frames().value(1);
        QCOMPARE(restaurant->objectName(), QStringLiteral("TemplateVendore"));
        // The loop ends on /restaurant itself, so returning to the frame's own route keeps it as
        // well.
        for (const char* tab :
             {"/restaurant/revenue", "/restaurant/settings", "/restaurant/lottery", "/restaurant"}) {
            manager.router().go(tab);
            QCOMPARE(view.frames().value(1), restaurant.data());
        }
        // /payout lies only under the main frame, so the restaurant frame is dropped.
        manager.router().go("/payout");
        QCOMPARE(frameNames(view), QStringList{"TemplateMain"});
        manager.router().go("/restaurant");
        QVERIFY(view.frames().value(1) != restaurant.data());
        QCOMPARE(view.frames().value(0), mainFrame.data());
        // Polls while events run, as the dropped frame may be deleted only once the event loop
        // gets to it.
        QTRY_VERIFY(!restaurant);
    }

    // Another order opened while one is shown reuses its page: only the order loads again, the
    // free carriers stay as they were loaded.
    void anotherOrderReusesTheDetailsPage() {
        Prefs prefs("en");
        RouteManager manager(true);
        ProvidedWindow window;
        kit::RouterView* view = window.mount(manager.router());
        manager.router().go("/order/7");
        // The order details page for id 7; held in a QPointer so a reused page and a new one can
        // be told apart.
        QPointer<ScreenOrder> page = qobject_cast<ScreenOrder*>(view->currentPage());
        QVERIFY(page);
        // The same page now shows order 8.
        manager.router().go("/order/8");
        QCOMPARE(view->currentPage(), page.data());
        QCOMPARE(page->id(), QStringLiteral("8"));
        // Each order's details are fetched once: 7 on arrival, 8 on the switch.
        QCOMPARE(window.orderRepo.detailCalls, (QList<qint64>{7, 8}));
        // Free carriers were fetched once, by the first page; the switch did not fetch them again.
        QCOMPARE(window.carrierRepo.calls.filter("fetchFreeEmployees").size(), 1);
        // Back on the list and into an order again, the page is a new one.
        manager.router().go("/");
        manager.router().go("/order/9");
        QVERIFY(qobject_cast<ScreenOrder*>(view->currentPage()) != page.data());
        QCOMPARE(window.carrierRepo.calls.filter("fetchFreeEmployees").size(), 2);
    }

    // Only a decimal that fits a qint64 gives an id; twenty nines exceed its largest value, about
    // 9.22e18, so that row gives none, as do letters and a missing segment.
    void foodFormId_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QVariant>("id");
        QTest::newRow("decimal") << "/food-menu/form/12" << QVariant(qint64(12));
        QTest::newRow("not a number") << "/food-menu/form/abc" << QVariant();
        QTest::newRow("too large") << "/food-menu/form/99999999999999999999" << QVariant();
        QTest::newRow("none") << "/food-menu/form" << QVariant();
    }
    void foodFormId() {
        QFETCH(QString, location);
        QFETCH(QVariant, id);
        Prefs prefs("en");
        RouteManager manager(true);
        manager.router().go(location);
        // foodIdOf reads the id from the current match without a window or page.
        const std::optional<qint64> parsed = RouteManager::foodIdOf(manager.router().current());
        // A missing id becomes an invalid QVariant, so one comparison covers both cases.
        QCOMPARE(parsed ? QVariant(*parsed) : QVariant(), id);
        // Mounted after navigating, the form page must report the same id the router's match
        // gives.
        ProvidedWindow window;
        auto* page = qobject_cast<ScreenFoodMenuForm*>(window.mount(manager.router())->currentPage());
        QVERIFY(page);
        const std::optional<qint64> shown = page->foodId();
        QCOMPARE(shown ? QVariant(*shown) : QVariant(), id);
    }

    // Every route reaches its screen, or the placeholder named after its path, in its frames.
    void everyRouteReachesItsScreen_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("screen"); // a class name, or the placeholder's path
        QTest::addColumn<QStringList>("frames");
        // Frame lists run outermost first, as frameNames gives them.
        const QStringList orders{"TemplateMain", "TemplateHome"};
        const QStringList restaurant{"TemplateMain", "TemplateVendore"};
        const QStringList main{"TemplateMain"};
        // the orders frame's own list stands for the route's page
        QTest::newRow("/") << "/"
                           << "orvane::OrderListSlot" << orders;
        QTest::newRow("/dashboard") << "/dashboard"
                                    << "orvane::ScreenOrderDashboard" << orders;
        QTest::newRow("/order/abc") << "/order/abc"
                                    << "orvane::ScreenOrder" << orders;
        QTest::newRow("/restaurant") << "/restaurant"
                                     << "orvane::ScreenRestaurantInfo" << restaurant;
        QTest::newRow("/restaurant/revenue") << "/restaurant/revenue"
                                             << "orvane::ScreenRestaurantRevenue" << restaurant;
        QTest::newRow("/restaurant/settings") << "/restaurant/settings"
                                              << "orvane::ScreenRestaurantSettings" << restaurant;
        QTest::newRow("/restaurant/lottery") << "/restaurant/lottery"
                                             << "orvane::ScreenLottaries" << restaurant;
        QTest::newRow("/create_lottary") << "/create_lottary"
                                         << "orvane::ScreenCreateLottary" << main;
        QTest::newRow("/payout") << "/payout"
                                 << "orvane::ScreenPayout" << main;
        QTest::newRow("/settings") << "/settings"
                                   << "orvane::ScreenSettings" << main;
        QTest::newRow("/carriers") << "/carriers"
                                   << "orvane::ScreenCarriers" << main;
        QTest::newRow("/add-carrier") << "/add-carrier"
                                      << "orvane::ScreenAddCarrier" << main;
        QTest::newRow("/not-registered") << "/not-registered"
                                         << "orvane::ScreenNotRegistered" << main;
        QTest::newRow("/discounts") << "/discounts"
                                    << "orvane::ScreenDiscount" << main;
        QTest::newRow("/food-menu") << "/food-menu"
                                    << "orvane::ScreenFoodMenu" << main;
        // With and without an id the form route reaches the same screen class.
        QTest::newRow("/food-menu/form") << "/food-menu/form"
                                         << "orvane::ScreenFoodMenuForm" << main;
        QTest::newRow("/food-menu/form/3") << "/food-menu/form/3"
                                           << "orvane::ScreenFoodMenuForm" << main;
        // These routes are shown bare in the view, with no frame around them.
        QTest::newRow("/language-selection") << "/language-selection"
                                             << "orvane::ScreenLanguageSelection" << QStringList();
        QTest::newRow("/set_location") << "/set_location"
                                       << "orvane::ScreenSetLocation" << QStringList();
        QTest::newRow("/register-restaurant") << "/register-restaurant"
                                              << "orvane::ScreenRegisterRestaurant" << QStringList();
        QTest::newRow("/profile/update") << "/profile/update"
                                         << "orvane::ScreenProfileUpdate" << QStringList();
    }
    void everyRouteReachesItsScreen() {
        QFETCH(QString, location);
        QFETCH(QString, screen);
        QFETCH(QStringList, frames);
        Prefs prefs("en");
        ProvidedWindow window;
        RouteManager manager(true);
        kit::RouterView* view = window.mount(manager.router());
        manager.router().go(location);
        // Signed in with a language stored, none of these locations is redirected.
        QCOMPARE(manager.router().location(), location);
        QWidget* page = view->currentPage();
        QVERIFY(page);
        // The class name includes its namespace, as the table's "orvane::" prefix expects.
        QCOMPARE(QString::fromLatin1(page->metaObject()->className()), screen);
        QCOMPARE(frameNames(*view), frames);
    }

    // Signed out, the sign-in road's own routes reach their screens.
    void signInRoutesReachTheirScreens_data() {
        // Only routes a signed-out user may reach; "/set_location" is open both signed in and out.
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("screen");
        QTest::newRow("/auth") << "/auth"
                               << "orvane::ScreenAuth";
        QTest::newRow("/otp") << "/otp"
                              << "orvane::ScreenOtp";
        QTest::newRow("/set_location") << "/set_location"
                                       << "orvane::ScreenSetLocation";
    }
    void signInRoutesReachTheirScreens() {
        QFETCH(QString, location);
        QFETCH(QString, screen);
        Prefs prefs("en");
        ProvidedWindow window;
        // Signed out, so the guard lets only the open routes through.
        RouteManager manager(false);
        kit::RouterView* view = window.mount(manager.router());
        manager.router().go(location);
        QCOMPARE(manager.router().location(), location);
        QVERIFY(view->currentPage());
        QCOMPARE(QString::fromLatin1(view->currentPage()->metaObject()->className()), screen);
    }
};

// QTEST_MAIN creates the application object and runs each private slot; the .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestRouteManager)
#include "test_route_manager.moc"
