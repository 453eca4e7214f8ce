#pragma once

#include "domain/enums/order_status.h"
#include "domain/enums/order_type.h"
#include "domain/json_read.h"
#include "domain/order/order_item.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <string_view>

namespace orvane {

// One customer order as the REST API and the realtime channel deliver it.
struct Order {
    qint64 id = 0;
    QString customerName;
    OrderType orderType = OrderType::idle;
    QString userPhone;
    QList<double> destination; // [latitude, longitude] when the service sends both
    qint64 totalItems = 0;
    double totalPrice = 0;
    QString deliveryCost; // as the service wrote it: "50" and "50.0" differ
    OrderStatus status = OrderStatus::preparing;
    bool paid = false;
    std::optional<QDateTime> createdAt;
    qint64 user = 0; // the customer's account id
    QList<OrderItem> items;

    // A JSON null gives the empty order. Throws JsonReadError when a field cannot be read.
    static Order fromJson(const nlohmann::json& json);
    // The keys the readers take of an order: readScalarFields's, then its two lists, "destination"
    // and "items", last. Any other key is passed over.
    static constexpr std::array<std::string_view, 13> kReadKeys{
        "id",          "customer_name", "payment_type", "user_phone", "total_items",
        "total_price", "delivery_cost", "status",       "paid",       "created_at",
        "user",        "destination",   "items"};
    // The same order read in one pass over the object's members, with the same field readers, in
    // place of a search of the object per field. None for anything fromJson would refuse: the
    // caller reads it with fromJson, whose refusal stays its own.
    static std::optional<Order> readPlain(const nlohmann::json& object);
    // Reads every field but the two lists ("destination", "items") from get(key), the key's value
    // or null when absent: fromJson and the page reader that holds no whole object share it.
    template <typename Get> static void readScalarFields(Order& order, Get&& get) {
        using namespace jsonread;
        order.id = lenientIntOf(get("id"));
        order.customerName = textOf(get("customer_name"), "customer_name");
        order.orderType = OrderTypeEx::fromUtf8(textBytesOf(get("payment_type"), "payment_type", "idle"));
        order.userPhone = anyAsTextOf(get("user_phone"), "user_phone");
        order.totalItems = lenientIntOf(get("total_items"));
        order.totalPrice = lenientRealOf(get("total_price"));
        order.deliveryCost = anyAsTextOf(get("delivery_cost"), "delivery_cost");
        order.status = OrderStatusEx::fromUtf8(textBytesOf(get("status"), "status", "preparing"));
        order.paid = flagOrFalseOf(get("paid"), "paid");
        if (const nlohmann::json* createdAt = get("created_at")) {
            if (!createdAt->is_string())
                throw JsonReadError(std::string("\"created_at\": expected text, got ") +
                                    createdAt->type_name());
            order.createdAt = parseDateTime(createdAt->template get_ref<const std::string&>());
        }
        order.user = lenientIntOf(get("user"));
    }
    // The same order with another status.
    Order copyWith(OrderStatus newStatus) const;

    // The payment type takes no part.
    bool operator==(const Order& other) const;
};

} // namespace orvane
