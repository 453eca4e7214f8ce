#pragma once

#include "domain/order/order.h"
#include "infrastructure/services/socker_models/socket_event.h"

#include <nlohmann/json.hpp>

namespace orvane {

// Incoming: a new order for the vendor.
struct NewOrderMessage {
    SocketEvent type = SocketEvent::newOrder;
    Order data;

    // Reads only "data". When it is no object: JsonReadError "Invalid data format in
    // NewOrderMessage: " and the data; a field the order reader rejects fails the same way.
    static NewOrderMessage fromJson(const nlohmann::json& message);
    bool operator==(const NewOrderMessage&) const = default;
};

} // namespace orvane
