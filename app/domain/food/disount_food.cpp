/*
 * Reads a discount's food with both "id" and "name" required, and writes the same two keys back
 * for a discount's body.
 */
#include "domain/food/disount_food.h"

#include "domain/json_read.h"

namespace orvane {

DiscountFood DiscountFood::fromJson(const nlohmann::json& json) {
    return DiscountFood{jsonread::requiredInt(json, "id"), jsonread::requiredText(json, "name")};
}

nlohmann::ordered_json DiscountFood::toJson() const {
    nlohmann::ordered_json out;
    out["id"] = id;
    out["name"] = name.toStdString();
    return out;
}

} // namespace orvane
