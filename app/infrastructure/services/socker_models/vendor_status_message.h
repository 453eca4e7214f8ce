#pragma once

#include "domain/order/order_calculation.h"
#include "infrastructure/services/socker_models/socket_event.h"

#include <nlohmann/json.hpp>

namespace orvane {

// Outgoing: the vendor's answer to an order (vendorAccepted or vendorRejected) with the estimate.
struct VendorStatusMessage {
    SocketEvent type = SocketEvent::vendorAccepted;
    OrderCalculation data;

    // The type's wire name goes out as is, whichever of the six it is.
    nlohmann::ordered_json toJson() const;
    bool operator==(const VendorStatusMessage&) const = default;
};

} // namespace orvane
