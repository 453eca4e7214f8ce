/*
 * Merges the food list just received into the known and visible lists in three passes: the current
 * names deduplicated in order, the visible names still current, then the names never known before.
 * Sets answer the lookups and lists keep the order.
 */
#include "presentation/utils/food_visibility.h"

#include <QSet>

namespace orvane {

FoodVisibilityUpdate mergeFoodVisibility(const QStringList& knownFoods, const QStringList& visibleFoods,
                                         const QStringList& currentFoods) {
    QStringList current;
    QSet<QString> currentSet;
    for (const QString& name : currentFoods) {
        if (!currentSet.contains(name)) {
            currentSet.insert(name);
            current.append(name);
        }
    }
    const QSet<QString> known(knownFoods.cbegin(), knownFoods.cend());

    QStringList kept;
    QSet<QString> keptSet;
    for (const QString& name : visibleFoods) {
        if (currentSet.contains(name) && !keptSet.contains(name)) {
            keptSet.insert(name);
            kept.append(name);
        }
    }

    FoodVisibilityUpdate update;
    update.knownFoods = current;
    // When no chosen food is still listed, all current foods are shown: visible {A} with current
    // {B, C} gives visible {B, C}. An empty current list falls through and empties both lists.
    if (kept.isEmpty() && !current.isEmpty()) {
        update.visibleFoods = current;
        return update;
    }
    update.visibleFoods = kept;
    for (const QString& name : current) {
        if (!known.contains(name) && !keptSet.contains(name))
            update.visibleFoods.append(name);
    }
    return update;
}

} // namespace orvane
