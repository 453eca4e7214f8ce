#pragma once

#include "domain/enums/order_status.h"
#include "domain/enums/order_type.h"
#include "domain/order/order_item.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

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
    // The same order with another status.
    Order copyWith(OrderStatus newStatus) const;

    // The payment type takes no part.
    bool operator==(const Order& other) const;
};

} // namespace orvane
