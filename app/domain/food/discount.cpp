/*
 * Reads a discount from the service, writes it back as a body with fixed keys in a fixed order,
 * and copies it with new foods or a new active flag.
 */
#include "domain/food/discount.h"

#include "domain/json_read.h"

namespace orvane {

Discount Discount::fromJson(const nlohmann::json& json) {
    using namespace jsonread;
    if (!json.is_object())
        throw JsonReadError(std::string("discount: expected an object, got ") + json.type_name());
    Discount d;
    d.id = requiredInt(json, "id");
    d.amount = requiredInt(json, "amount");
    d.deadline = optionalDateTime(json, "deadline");
    const auto& foods = requiredList(json, "foods");
    // Each food must be an object before DiscountFood::fromJson sees it; otherwise the error names
    // "foods".
    requireObjects(foods, "\"foods\"");
    for (const auto& food : foods)
        d.foods.append(DiscountFood::fromJson(food));
    // "is_active" wins when it is present and not null; a null "is_active" falls back to
    // "isActive", and when neither key is there the flag is false.
    d.isActive = flagOrFalse(json, field(json, "is_active") ? "is_active" : "isActive");
    return d;
}

nlohmann::ordered_json Discount::toJson() const {
    nlohmann::ordered_json out;
    out["id"] = id;
    out["amount"] = amount;
    // A missing deadline is written as JSON null rather than left out.
    out["deadline"] =
        deadline ? nlohmann::ordered_json(jsonread::isoText(*deadline)) : nlohmann::ordered_json();
    out["foods"] = nlohmann::ordered_json::array();
    for (const auto& food : foods)
        out["foods"].push_back(food.toJson());
    out["is_active"] = isActive;
    return out;
}

Discount Discount::copyWith(std::optional<QList<DiscountFood>> newFoods, std::optional<bool> active) const {
    Discount copy = *this;
    if (newFoods)
        copy.foods = std::move(*newFoods);
    if (active)
        copy.isActive = *active;
    return copy;
}

} // namespace orvane
