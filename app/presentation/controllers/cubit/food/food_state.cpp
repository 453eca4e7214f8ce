/*
 * Compares every field of two food states; the error texts compare through value_or, so a missing
 * text and an empty text match.
 */
#include "presentation/controllers/cubit/food/food_state.h"

namespace orvane {

bool FoodState::operator==(const FoodState& o) const {
    return foods == o.foods && discounts == o.discounts && foodCategories == o.foodCategories &&
           categoriesStatus == o.categoriesStatus && selectedFood == o.selectedFood && status == o.status &&
           errorMessage.value_or(QString()) == o.errorMessage.value_or(QString());
}

} // namespace orvane
