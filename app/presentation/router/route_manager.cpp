/*
 * Defines the app's route table and the guard that redirects each navigation. redirectFor decides
 * from two facts, whether a language is chosen and whether the user is signed in; RouteManager
 * reads the first from the preferences on every check and keeps the second as given to its
 * constructor. router() builds the router on its first call from routes(), the initial location
 * and the guard, and returns the same one afterwards. Pages come from small factory helpers, and
 * the order-details route also reuses an open order page.
 */
#include "presentation/router/route_manager.h"

#include "presentation/screens/auth/screen_auth.h"
#include "presentation/screens/carriers/screen_add_carrier.h"
#include "presentation/screens/carriers/screen_carriers.h"
#include "presentation/screens/discount/screen_discount.h"
#include "presentation/screens/food_menu/form/screen_food_menu_form.h"
#include "presentation/screens/food_menu/screen_food_menu.h"
#include "presentation/screens/home/screen_home.h"
#include "presentation/screens/language_selection/screen_language_selection.h"
#include "presentation/screens/lottery/screen_create_lottary.h"
#include "presentation/screens/lottery/screen_lottaries.h"
#include "presentation/screens/not_registered/screen_not_registered.h"
#include "presentation/screens/order/screen_order.h"
#include "presentation/screens/order_dashboard/screen_order_dashboard.h"
#include "presentation/screens/otp/screen_otp.h"
#include "presentation/screens/payout/screen_payout.h"
#include "presentation/screens/profile/screen_profile_update.h"
#include "presentation/screens/register_restaurant/screen_register_restaurant.h"
#include "presentation/screens/restaurant/screen_restaurant_info.h"
#include "presentation/screens/restaurant_revenue/screen_restaurant_revenue.h"
#include "presentation/screens/restaurant_settings/screen_restaurant_settings.h"
#include "presentation/screens/set_location/screen_set_location.h"
#include "presentation/screens/settings/screen_settings.h"
#include "presentation/templates/template_home.h"
#include "presentation/templates/template_main.h"
#include "presentation/templates/template_vendore.h"

#include <kit/gui/router/router_view.h>

#include <QDebug>
#include <QRegularExpression>

namespace orvane {

namespace {

using kit::RouteSpec;

// Page factory for screens built from the parent alone; the route match, with any path parameters,
// is ignored.
template <typename Screen> kit::PageView screen() {
    return {[](const kit::RouteMatch&, QWidget* parent) -> QWidget* { return new Screen(parent); }};
}

// Frame counterpart of screen(): the frame is built from the navigator widget handed in and the
// parent.
template <typename Frame> kit::FrameView frame() {
    return {[](QWidget* navigator, QWidget* parent) -> QWidget* { return new Frame(navigator, parent); }};
}

// Serves both the create and edit routes: with no parsable id the form gets none; for "form/12" it
// gets 12.
kit::PageView foodForm() {
    return {[](const kit::RouteMatch& match, QWidget* parent) -> QWidget* {
        return new ScreenFoodMenuForm(RouteManager::foodIdOf(match), parent);
    }};
}

bool isOrderDetailsPath(const QString& path) {
    // Static, so the pattern compiles once. "/order/42" matches; "/order/" and "/order/42/items"
    // do not, since the id must be one non-empty segment without a slash.
    static const QRegularExpression orderDetails(QStringLiteral("^/order/[^/]+$"));
    return orderDetails.match(path).hasMatch();
}

} // namespace

bool isProtectedPath(const QString& path) {
    // Matched whole and case-sensitively: "/settings" is protected, but subpaths are not matched
    // by this list.
    static const QStringList exact{QStringLiteral("/"),
                                   QStringLiteral("/create_lottary"),
                                   QStringLiteral("/settings"),
                                   QStringLiteral("/profile/update"),
                                   QStringLiteral("/dashboard"),
                                   QStringLiteral("/register-restaurant"),
                                   QStringLiteral("/add-carrier"),
                                   QStringLiteral("/discounts")};
    return exact.contains(path) || isOrderDetailsPath(path);
}

std::optional<QString> redirectFor(const RouteGuardFacts& facts, const QString& path) {
    // The checks run in order, so language comes first: with no language chosen even "/auth" goes
    // to "/language-selection", and that page itself is let through to avoid a loop.
    if (!facts.languageChosen && path != QLatin1String("/language-selection"))
        return QStringLiteral("/language-selection");
    // Example: signed out with a language chosen, "/order/7" goes to "/auth"; "/food-menu" is not
    // in the protected set and passes.
    if (!facts.signedIn && isProtectedPath(path))
        return QStringLiteral("/auth");
    // A signed-in user is sent home from the sign-in pages; other paths, including
    // "/language-selection", pass.
    if (facts.signedIn && (path == QLatin1String("/auth") || path == QLatin1String("/otp")))
        return QStringLiteral("/");
    return std::nullopt;
}

RouteManager::RouteManager(bool signedIn, PrefsService& prefs)
    : signedIn_(signedIn)
    , prefs_(prefs) {}

kit::Router& RouteManager::router() {
    // Built once; later calls return the same router, so the routes and the initial location are
    // read only on the first call.
    if (!router_) {
        kit::RouterConfig config;
        config.routes = routes();
        config.initialLocation = _getInitialLocation();
        // Captures this; the router is owned by router_, so it cannot outlive the manager the
        // guard calls into.
        config.redirect = [this](const kit::RouteMatch& state) { return _redirectManager(state); };
        config.redirectLimit = kRedirectLimit;
        router_ = std::make_unique<kit::Router>(std::move(config));
    }
    return *router_;
}

QString RouteManager::_getInitialLocation() const {
    return _hasSelectedLanguage() ? QStringLiteral("/") : QStringLiteral("/language-selection");
}

bool RouteManager::_hasSelectedLanguage() const {
    try {
        // An empty stored code counts as no choice, the same as a missing one.
        const std::optional<QString> code = prefs_.getString(PrefsService::kLanguageCode);
        return code && !code->isEmpty();
    } catch (const std::exception& e) {
        // A failing read is printed and treated as no choice, which sends the user to language
        // selection rather than stopping navigation.
        qInfo().noquote() << QStringLiteral("Reading the chosen language failed: ") +
                                 QString::fromUtf8(e.what());
        return false;
    }
}

RouteGuardFacts RouteManager::facts() const {
    // The language is read afresh at each call, so choosing one takes effect on the next
    // navigation; signedIn_ is the value the constructor received.
    return {_hasSelectedLanguage(), signedIn_};
}

std::optional<QString> RouteManager::_redirectManager(const kit::RouteMatch& state) const {
    return redirectFor(facts(), state.location.path);
}

std::optional<qint64> RouteManager::foodIdOf(const kit::RouteMatch& match) {
    bool ok = false;
    // Parsed in base 10 with success checked, so "12" gives 12 while "abc", "" or a number beyond
    // qint64 gives none.
    const qint64 id = match.param(QStringLiteral("id")).toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

std::vector<RouteSpec> RouteManager::routes() {
    kit::PageView orderDetails;
    // The id is passed on as text, unparsed, unlike the food form's.
    orderDetails.make = [](const kit::RouteMatch& match, QWidget* parent) -> QWidget* {
        return new ScreenOrder(match.param(QStringLiteral("id")), parent);
    };
    // Another order opened over the one shown reuses its page: only the order loads again.
    orderDetails.reuse = [](QWidget* page, const kit::RouteMatch& match) {
        // A true result means the page was updated in place; false for any page that is not a
        // ScreenOrder.
        auto* order = qobject_cast<ScreenOrder*>(page);
        if (order)
            order->setId(match.param(QStringLiteral("id")));
        return order != nullptr;
    };
    std::vector<RouteSpec> mainRoutes;
    // The home page nests the dashboard and order details as relative children, giving
    // "/dashboard" and "/order/:id" under "/".
    mainRoutes.push_back(RouteSpec::frame(
        QStringLiteral("orders"), frame<TemplateHome>(),
        {RouteSpec::page(
            QStringLiteral("/"), QStringLiteral("home"), screen<OrderListSlot>(),
            {RouteSpec::page(QStringLiteral("dashboard"), QStringLiteral("order-dashboard"),
                             screen<ScreenOrderDashboard>()),
             RouteSpec::page(QStringLiteral("order/:id"), QStringLiteral("order-detail"), orderDetails)})}));
    // Built inline rather than with frame<>, but with the same constructor arguments.
    const kit::FrameView restaurantFrame{[](QWidget* navigator, QWidget* parent) -> QWidget* {
        return new TemplateVendore(navigator, parent);
    }};
    mainRoutes.push_back(RouteSpec::frame(
        QStringLiteral("restaurant"), restaurantFrame,
        {RouteSpec::page(QStringLiteral("/restaurant"), QStringLiteral("vendor-info"),
                         screen<ScreenRestaurantInfo>()),
         RouteSpec::page(QStringLiteral("/restaurant/revenue"), QStringLiteral("vendor-revenue"),
                         screen<ScreenRestaurantRevenue>()),
         RouteSpec::page(QStringLiteral("/restaurant/settings"), QStringLiteral("vendor-settings"),
                         screen<ScreenRestaurantSettings>()),
         RouteSpec::page(QStringLiteral("/restaurant/lottery"), QStringLiteral("vendor-lottery"),
                         screen<ScreenLottaries>())}));
    mainRoutes.push_back(
        RouteSpec::page(QStringLiteral("/settings"), QStringLiteral("settings"), screen<ScreenSettings>()));
    mainRoutes.push_back(
        RouteSpec::page(QStringLiteral("/payout"), QStringLiteral("payout"), screen<ScreenPayout>()));
    mainRoutes.push_back(RouteSpec::page(QStringLiteral("/create_lottary"), QStringLiteral("createLottary"),
                                         screen<ScreenCreateLottary>()));
    mainRoutes.push_back(RouteSpec::page(QStringLiteral("/not-registered"), QStringLiteral("notRegistred"),
                                         screen<ScreenNotRegistered>()));
    // The food form is reachable as "/food-menu/form" without an id and as "/food-menu/form/:id"
    // with one; both use foodForm.
    mainRoutes.push_back(RouteSpec::page(
        QStringLiteral("/food-menu"), QStringLiteral("food_menu"), screen<ScreenFoodMenu>(),
        {RouteSpec::page(QStringLiteral("form"), QStringLiteral("food_menu_create"), foodForm()),
         RouteSpec::page(QStringLiteral("form/:id"), QStringLiteral("food_menu_edit"), foodForm())}));
    mainRoutes.push_back(
        RouteSpec::page(QStringLiteral("/carriers"), QStringLiteral("carriers"), screen<ScreenCarriers>()));
    mainRoutes.push_back(RouteSpec::page(QStringLiteral("/add-carrier"), QStringLiteral("add_carrier"),
                                         screen<ScreenAddCarrier>()));
    mainRoutes.push_back(
        RouteSpec::page(QStringLiteral("/discounts"), QStringLiteral("discounts"), screen<ScreenDiscount>()));

    std::vector<RouteSpec> table;
    // Every route above sits inside the main frame; the pages added next, such as sign-in, OTP and
    // language selection, stand outside it.
    table.push_back(RouteSpec::frame(QStringLiteral("main"), frame<TemplateMain>(), std::move(mainRoutes)));
    table.push_back(RouteSpec::page(QStringLiteral("/auth"), QStringLiteral("auth"), screen<ScreenAuth>()));
    table.push_back(RouteSpec::page(QStringLiteral("/language-selection"),
                                    QStringLiteral("language_selection"), screen<ScreenLanguageSelection>()));
    table.push_back(RouteSpec::page(QStringLiteral("/set_location"), QStringLiteral("set_location"),
                                    screen<ScreenSetLocation>()));
    table.push_back(RouteSpec::page(QStringLiteral("/otp"), QStringLiteral("otp"), screen<ScreenOtp>()));
    table.push_back(RouteSpec::page(QStringLiteral("/profile/update"), QStringLiteral("profile_update"),
                                    screen<ScreenProfileUpdate>()));
    table.push_back(RouteSpec::page(QStringLiteral("/register-restaurant"),
                                    QStringLiteral("register_restaurant"),
                                    screen<ScreenRegisterRestaurant>()));
    return table;
}

} // namespace orvane
