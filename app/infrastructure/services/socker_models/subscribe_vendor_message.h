#pragma once

#include "infrastructure/services/socker_models/socket_event.h"

#include <QtGlobal>

#include <nlohmann/json.hpp>

namespace orvane {

// Outgoing: subscribes the channel to the vendor's events.
struct SubscribeVendorMessage {
    SocketEvent type = SocketEvent::subscribeVendor;
    qint64 vendorId = 0; // the vendor's account id

    nlohmann::ordered_json toJson() const;
    bool operator==(const SubscribeVendorMessage&) const = default;
};

} // namespace orvane
