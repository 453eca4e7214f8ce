#pragma once

#include <QString>

#include <nlohmann/json.hpp>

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
    nlohmann::ordered_json toJson() const;
    bool operator==(const OrderItem&) const = default;
};

} // namespace orvane
