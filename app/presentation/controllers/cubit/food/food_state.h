#pragma once

#include "domain/food/discount.h"
#include "domain/food/food.h"
#include "domain/food/food_category.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane {

enum class FoodStatus { initial, loading, loaded, error };

// The menu, the food open in the form, the categories and the discounts.
struct FoodState {
    QList<Food> foods;
    QList<Discount> discounts;
    QList<FoodCategory> foodCategories;
    FoodStatus categoriesStatus = FoodStatus::initial;
    std::optional<Food> selectedFood;
    FoodStatus status = FoodStatus::initial; // every operation but loading the categories
    std::optional<QString> errorMessage;

    // A missing error text counts as the empty text.
    bool operator==(const FoodState& other) const;
};

} // namespace orvane
