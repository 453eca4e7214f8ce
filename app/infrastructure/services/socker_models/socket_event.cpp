/*
 * Maps each SocketEvent to its upper-case wire name and back, and wraps outgoing data in a
 * "type"/"data" envelope. Both fromString overloads search the same fixed list and compare against
 * wireName, so each name is written only in the switch.
 */
#include "infrastructure/services/socker_models/socket_event.h"

#include <algorithm>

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
        // The wire name of cancelOrder is "ORDER_CANCELLED", which differs from the enumerator's
        // own name.
        return QStringLiteral("ORDER_CANCELLED");
    }
    // Reached only for a value outside the six enumerators. kEvents holds only those six, so this
    // empty name is never matched.
    return {};
}

namespace {

constexpr SocketEvent kEvents[] = {SocketEvent::subscribeVendor, SocketEvent::newOrder,
                                   SocketEvent::vendorAccepted,  SocketEvent::vendorRejected,
                                   SocketEvent::subscribeOrder,  SocketEvent::cancelOrder};

} // namespace

std::optional<SocketEvent> fromString(const QString& text) {
    const QString upper = text.toUpper();
    for (SocketEvent event : kEvents) {
        if (wireName(event) == upper)
            return event;
    }
    return std::nullopt;
}

// For "new_order", every byte is ASCII, and the case-insensitive compare with "NEW_ORDER" gives
// newOrder without building a QString. Any byte of 0x80 or more sends the whole text through the
// QString overload instead.
std::optional<SocketEvent> fromString(std::string_view text) {
    // Beyond ASCII, upper-casing can turn other letters into the names' own ("\u017F" into "S").
    if (std::any_of(text.cbegin(), text.cend(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        return fromString(QString::fromUtf8(text.data(), qsizetype(text.size())));
    // ASCII letters match upper-cased exactly when they match ignoring case.
    const QLatin1StringView latin(text.data(), qsizetype(text.size()));
    for (SocketEvent event : kEvents) {
        if (latin.compare(wireName(event), Qt::CaseInsensitive) == 0)
            return event;
    }
    return std::nullopt;
}

// ordered_json keeps insertion order, so "type" always comes before "data" in the dump.
nlohmann::ordered_json envelope(SocketEvent type, nlohmann::ordered_json data) {
    nlohmann::ordered_json out;
    out["type"] = wireName(type).toStdString();
    out["data"] = std::move(data);
    return out;
}

} // namespace orvane::SocketEventEx
