#pragma once

#include "domain/enums/order_status.h"
#include "infrastructure/services/socker_models/socket_event.h"

#include <QtGlobal>

#include <nlohmann/json.hpp>

namespace orvane {

// Incoming: an order changed its status; a cancellation when the status is `cancelled`.
struct OrderCancelledMessage {
    SocketEvent type = SocketEvent::cancelOrder;
    qint64 orderId = 0;
    OrderStatus orderStatus = OrderStatus::cancelled;

    // Reads "data": "orderId" a JSON integer or its decimal text, "orderStatus" a status wire
    // name. Anything else fails with a JsonReadError that names the member and never holds more
    // than a short prefix of what the service sent.
    static OrderCancelledMessage fromJson(const nlohmann::json& message);
    bool operator==(const OrderCancelledMessage&) const = default;
};

} // namespace orvane
