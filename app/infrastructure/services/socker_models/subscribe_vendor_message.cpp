/*
 * Builds {"type":"SUBSCRIBE_VENDOR","data":{"vendorId":id}} through the shared envelope.
 */
#include "infrastructure/services/socker_models/subscribe_vendor_message.h"

namespace orvane {

nlohmann::ordered_json SubscribeVendorMessage::toJson() const {
    nlohmann::ordered_json data;
    data["vendorId"] = vendorId;
    return SocketEventEx::envelope(type, std::move(data));
}

} // namespace orvane
