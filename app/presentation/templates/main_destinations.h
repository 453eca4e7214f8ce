#pragma once

#include <kit/gui/widgets/glyph.h>

#include <QString>

#include <array>

class QWidget;

namespace orvane {

// One of the five places both navigation bars lead to.
struct MainDestination {
    QString (*label)();
    kit::Glyph icon;       // outlined
    kit::Glyph filledIcon; // the active one in the bottom bar
    QString path;
};

// Orders, restaurant, food menu, carriers, settings, in this order.
const std::array<MainDestination, 5>& mainDestinations();

// The destination a full location belongs to: the restaurant, food-menu, carriers and settings
// paths have their own, every other location is the orders one (index 0).
int destinationOf(const QString& location);

// The current full location of the router above context, empty outside one.
QString currentLocationOf(const QWidget* context);

// Goes to path unless the current full location already equals it.
void goUnlessThere(QWidget* context, const QString& path);

} // namespace orvane
