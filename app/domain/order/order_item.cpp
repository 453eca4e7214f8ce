/*
 * Reads an order line from a parsed object by giving fromFields a lookup over that object, and
 * writes the line back under the same five keys it reads.
 */
#include "domain/order/order_item.h"

#include "domain/json_read.h"

namespace orvane {

OrderItem OrderItem::fromJson(const nlohmann::json& json) {
    return fromFields([&json](std::string_view key) { return jsonread::field(json, key); });
}

nlohmann::ordered_json OrderItem::toJson() const {
    nlohmann::ordered_json out;
    out["image"] = image.toStdString();
    out["food_name"] = foodName.toStdString();
    out["quantity"] = quantity;
    out["price"] = price;
    out["subtotal"] = subtotal;
    return out;
}

} // namespace orvane
