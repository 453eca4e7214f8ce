/*
 * Reads a food category with both "id" and "name" required, and writes the same two keys back in
 * that order.
 */
#include "domain/food/food_category.h"

#include "domain/json_read.h"

namespace orvane {

FoodCategory FoodCategory::fromJson(const nlohmann::json& json) {
    return FoodCategory{jsonread::requiredInt(json, "id"), jsonread::requiredText(json, "name")};
}

nlohmann::ordered_json FoodCategory::toJson() const {
    nlohmann::ordered_json out;
    out["id"] = id;
    out["name"] = name.toStdString();
    return out;
}

} // namespace orvane
