#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace orvane {

// The realtime message types.
enum class SocketEvent {
    subscribeVendor,
    newOrder,
    vendorAccepted,
    vendorRejected,
    subscribeOrder,
    cancelOrder
};

namespace SocketEventEx {

// "SUBSCRIBE_VENDOR", "NEW_ORDER", ...
QString wireName(SocketEvent event);
// The event whose wire name equals the upper-cased text, or none.
std::optional<SocketEvent> fromString(const QString& text);
// An outgoing message: exactly "type" (the wire name) and "data".
nlohmann::ordered_json envelope(SocketEvent type, nlohmann::ordered_json data);

} // namespace SocketEventEx
} // namespace orvane
