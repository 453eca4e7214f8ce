/*
 * Holds the fixed table of the five main destinations and the helpers both navigation bars share:
 * mapping a location to a destination index, reading the router's location, and navigating only
 * when the location differs.
 */
#include "presentation/templates/main_destinations.h"

#include "presentation/resources/app_string.h"

#include <kit/gui/router/navigator.h>
#include <kit/gui/router/router_view.h>

namespace orvane {

const std::array<MainDestination, 5>& mainDestinations() {
    // Built once on first call; each entry keeps its label as a function, so the text is read each
    // time a bar asks.
    static const std::array<MainDestination, 5> destinations{{
        {&AppStrings::navOrders, kit::Glyph::Bento, kit::Glyph::BentoFilled, QStringLiteral("/")},
        {&AppStrings::restaurant, kit::Glyph::Restaurant, kit::Glyph::RestaurantFilled,
         QStringLiteral("/restaurant")},
        {&AppStrings::foodMenuTitle, kit::Glyph::Grill, kit::Glyph::GrillFilled,
         QStringLiteral("/food-menu")},
        {&AppStrings::carriersTitle, kit::Glyph::DeliveryRider, kit::Glyph::DeliveryRiderFilled,
         QStringLiteral("/carriers")},
        {&AppStrings::settings, kit::Glyph::Gear, kit::Glyph::GearFilled, QStringLiteral("/settings")},
    }};
    return destinations;
}

int destinationOf(const QString& location) {
    const auto& destinations = mainDestinations();
    // Index 0 ("/") is skipped since every location starts with "/": "/carriers/7" gives 3, while
    // "/order/5" matches nothing and falls to 0.
    for (int i = 1; i < int(destinations.size()); ++i) {
        if (location.startsWith(destinations[i].path))
            return i;
    }
    return 0;
}

QString currentLocationOf(const QWidget* context) {
    const kit::Router* router = kit::routerOf(context);
    return router ? router->location() : QString();
}

void goUnlessThere(QWidget* context, const QString& path) {
    // The comparison is exact, so a tap on settings at "/settings/x" still navigates to
    // "/settings".
    if (currentLocationOf(context) == path)
        return;
    kit::Navigator::of(context).go(path);
}

} // namespace orvane
