#pragma once

#include "domain/json_read.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <array>
#include <string_view>

namespace orvane {

// One line of an order.
struct OrderItem {
    QString image; // address of the food's picture
    QString foodName;
    qint64 quantity = 0;
    double price = 0; // unit price
    double subtotal = 0;

    // Throws JsonReadError when a text field holds something else.
    static OrderItem fromJson(const nlohmann::json& json);
    // The keys fromFields reads; any other key is passed over.
    static constexpr std::array<std::string_view, 5> kReadKeys{"image", "food_name", "quantity", "price",
                                                               "subtotal"};
    // The same from get(key), the key's value or null when absent: for a reader that holds no
    // whole object.
    template <typename Get> static OrderItem fromFields(Get&& get) {
        using namespace jsonread;
        OrderItem item;
        item.image = textOf(get("image"), "image");
        item.foodName = textOf(get("food_name"), "food_name");
        item.quantity = lenientIntOf(get("quantity"));
        item.price = lenientRealOf(get("price"));
        item.subtotal = lenientRealOf(get("subtotal"));
        return item;
    }
    nlohmann::ordered_json toJson() const;
    bool operator==(const OrderItem&) const = default;
};

} // namespace orvane
