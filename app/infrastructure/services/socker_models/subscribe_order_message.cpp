/*
 * Builds {"type":"SUBSCRIBE_ORDER","data":{"orderId":id}} through the shared envelope.
 */
#include "infrastructure/services/socker_models/subscribe_order_message.h"

namespace orvane {

nlohmann::ordered_json SubscribeOrderMessage::toJson() const {
    nlohmann::ordered_json data;
    data["orderId"] = orderId;
    return SocketEventEx::envelope(type, std::move(data));
}

} // namespace orvane
