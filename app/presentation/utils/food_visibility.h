#pragma once

#include "domain/food/food_visibility_update.h"

namespace orvane {

// Keeps the chart's chosen foods in step with the food list just received: a food listed for the
// first time is shown, a food the vendor hid stays hidden while it is still listed, and when no
// shown food is left every current food is shown again.
FoodVisibilityUpdate mergeFoodVisibility(const QStringList& knownFoods, const QStringList& visibleFoods,
                                         const QStringList& currentFoods);

} // namespace orvane
