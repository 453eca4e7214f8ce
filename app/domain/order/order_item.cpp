#include "domain/order/order_item.h"

#include "domain/json_read.h"

namespace orvane {

OrderItem OrderItem::fromJson(const nlohmann::json& json) {
    using namespace jsonread;
    OrderItem item;
    item.image = text(json, "image");
    item.foodName = text(json, "food_name");
    item.quantity = lenientInt(json, "quantity");
    item.price = lenientReal(json, "price");
    item.subtotal = lenientReal(json, "subtotal");
    return item;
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
