#pragma once

#include "infrastructure/services/socker_models/socket_event.h"

#include <QtGlobal>

#include <nlohmann/json.hpp>

namespace orvane {

// Outgoing: subscribes the channel to one order's events.
struct SubscribeOrderMessage {
    SocketEvent type = SocketEvent::subscribeOrder;
    qint64 orderId = 0;

    nlohmann::ordered_json toJson() const;
    bool operator==(const SubscribeOrderMessage&) const = default;
};

} // namespace orvane
