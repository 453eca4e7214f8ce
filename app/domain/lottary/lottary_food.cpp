/*
 * Reads and writes a food that may be raffled. fromJson takes a null as the empty food. toJson
 * writes null for a missing image and always writes a prices list, empty when there are none.
 */
#include "domain/lottary/lottary_food.h"

#include "domain/json_read.h"

namespace orvane {

LottaryFood LottaryFood::fromJson(const nlohmann::json& json) {
    using namespace jsonread;
    LottaryFood food;
    if (!objectOrNull(json, "lottery food"))
        return food;
    food.id = intOrZero(json, "id");
    food.name = text(json, "name");
    food.image = optionalText(json, "image");
    // An absent or null list leaves prices empty. A single element that is not a number, text "5"
    // included, refuses the whole food.
    if (const auto* prices = optionalList(json, "prices")) {
        for (const auto& price : *prices) {
            if (!price.is_number())
                throw JsonReadError(std::string("\"prices\": expected numbers, got ") + price.type_name());
            food.prices.append(price.get<double>());
        }
    }
    return food;
}

nlohmann::ordered_json LottaryFood::toJson() const {
    nlohmann::ordered_json out;
    out["id"] = id;
    out["name"] = name.toStdString();
    out["image"] = image ? nlohmann::ordered_json(image->toStdString()) : nlohmann::ordered_json();
    out["prices"] = nlohmann::ordered_json::array();
    for (double price : prices)
        out["prices"].push_back(price);
    return out;
}

} // namespace orvane
