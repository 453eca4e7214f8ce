#pragma once

#include <QStringList>

namespace orvane {

// Which foods the revenue chart shows. Each list is a set of food names kept in insertion order.
// A plain value without comparison of its own: its user compares the sets by content.
struct FoodVisibilityUpdate {
    QStringList visibleFoods;
    QStringList knownFoods;
};

} // namespace orvane
