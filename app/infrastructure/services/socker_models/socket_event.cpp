#include "infrastructure/services/socker_models/socket_event.h"

namespace orvane::SocketEventEx {

QString wireName(SocketEvent event) {
    switch (event) {
    case SocketEvent::subscribeVendor:
        return QStringLiteral("SUBSCRIBE_VENDOR");
    case SocketEvent::newOrder:
        return QStringLiteral("NEW_ORDER");
    case SocketEvent::vendorAccepted:
        return QStringLiteral("VENDOR_ACCEPTED");
    case SocketEvent::vendorRejected:
        return QStringLiteral("VENDOR_REJECTED");
    case SocketEvent::subscribeOrder:
        return QStringLiteral("SUBSCRIBE_ORDER");
    case SocketEvent::cancelOrder:
        return QStringLiteral("ORDER_CANCELLED");
    }
    return {};
}

std::optional<SocketEvent> fromString(const QString& text) {
    const QString upper = text.toUpper();
    for (SocketEvent event :
         {SocketEvent::subscribeVendor, SocketEvent::newOrder, SocketEvent::vendorAccepted,
          SocketEvent::vendorRejected, SocketEvent::subscribeOrder, SocketEvent::cancelOrder}) {
        if (wireName(event) == upper)
            return event;
    }
    return std::nullopt;
}

nlohmann::ordered_json envelope(SocketEvent type, nlohmann::ordered_json data) {
    nlohmann::ordered_json out;
    out["type"] = wireName(type).toStdString();
    out["data"] = std::move(data);
    return out;
}

} // namespace orvane::SocketEventEx
