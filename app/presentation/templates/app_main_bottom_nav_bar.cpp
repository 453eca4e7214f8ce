/*
 * Builds one checkable tool button per main destination in a row. A tap navigates through onTap
 * and then re-reads the router's location, and each location change from the router above the
 * parent does the same. showActive alone sets the checked state and swaps every icon between
 * outlined and filled, so the active mark always comes from the location, never from the click.
 */
#include "presentation/templates/app_main_bottom_nav_bar.h"

#include "presentation/templates/main_destinations.h"
#include "presentation/themes/app_theme.h"

#include <kit/gui/router/router_view.h>

#include <QHBoxLayout>
#include <QToolButton>

namespace orvane {

AppMainBottomNavBar::AppMainBottomNavBar(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("AppMainBottomNavBar"));
    setProperty(kStyleProperty, QStringLiteral("bottom-nav"));
    setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(0);
    for (int i = 0; i < int(mainDestinations().size()); ++i) {
        auto* item = new QToolButton(this);
        item->setObjectName(QStringLiteral("bottomNavItem%1").arg(i));
        item->setText(mainDestinations()[i].label());
        item->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        item->setCheckable(true);
        item->setAutoExclusive(false); // the location decides, not the click
        item->setIconSize(QSize(24, 24));
        item->setCursor(Qt::PointingHandCursor);
        item->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        connect(item, &QToolButton::clicked, this, [this, i] {
            onTap(i);
            followLocation(); // a tap that went nowhere leaves the active item as it was
        });
        row->addWidget(item);
        items_ << item;
    }
    // The router is looked up once, from parent, at construction; with none above it, the active
    // item changes only through the calls made here and after taps.
    if (kit::Router* router = kit::routerOf(parent))
        connect(router, &kit::Router::locationChanged, this, &AppMainBottomNavBar::followLocation);
    // Outside a router the location is empty, destinationOf("") matches no path and returns 0, so
    // the orders item starts active.
    followLocation();
}

void AppMainBottomNavBar::onTap(int index) {
    const auto& destinations = mainDestinations();
    const bool known = index >= 0 && index < int(destinations.size());
    goUnlessThere(this, known ? destinations[index].path : QStringLiteral("/"));
}

void AppMainBottomNavBar::followLocation() {
    showActive(destinationOf(currentLocationOf(this)));
}

void AppMainBottomNavBar::showActive(int index) {
    active_ = index;
    // The theme's bottom-navigation colours are copied once per call, before the loop recolours
    // every item.
    const BottomNavigationTheme nav = getLightTheme().bottomNavigation;
    for (int i = 0; i < items_.size(); ++i) {
        // Every item is set in the same pass, so the previously active one loses its check and its
        // filled icon as the new one gains them.
        const bool active = i == index;
        const MainDestination& destination = mainDestinations()[i];
        items_[i]->setChecked(active);
        items_[i]->setIcon(kit::glyphIcon(active ? destination.filledIcon : destination.icon,
                                          active ? nav.selected : nav.unselected));
    }
}

} // namespace orvane
