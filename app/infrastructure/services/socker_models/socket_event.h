#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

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
// The same for the UTF-8 text of a message, without making a QString of it when it is ASCII.
std::optional<SocketEvent> fromString(std::string_view text);
// An outgoing message: exactly "type" (the wire name) and "data".
nlohmann::ordered_json envelope(SocketEvent type, nlohmann::ordered_json data);

} // namespace SocketEventEx
} // namespace orvane
