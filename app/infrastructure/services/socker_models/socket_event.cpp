#include "infrastructure/services/socker_models/socket_event.h"

#include <algorithm>
#include <iterator>

namespace orvane::SocketEventEx {

namespace {

// The wire names by the events' order, as bytes: every message is matched against them.
constexpr std::string_view kWireNames[] = {"SUBSCRIBE_VENDOR", "NEW_ORDER",       "VENDOR_ACCEPTED",
                                           "VENDOR_REJECTED",  "SUBSCRIBE_ORDER", "ORDER_CANCELLED"};
static_assert(std::size(kWireNames) == std::size_t(SocketEvent::cancelOrder) + 1);

QLatin1StringView nameOf(std::size_t index) {
    return QLatin1StringView(kWireNames[index].data(), qsizetype(kWireNames[index].size()));
}

char upperAscii(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

} // namespace

QString wireName(SocketEvent event) {
    const auto index = std::size_t(event);
    return index < std::size(kWireNames) ? QString(nameOf(index)) : QString();
}

std::optional<SocketEvent> fromString(const QString& text) {
    const QString upper = text.toUpper();
    for (std::size_t i = 0; i < std::size(kWireNames); ++i) {
        if (upper == nameOf(i))
            return SocketEvent(i);
    }
    return std::nullopt;
}

std::optional<SocketEvent> fromString(std::string_view text) {
    // Beyond ASCII, upper-casing can turn other letters into the names' own ("\u017F" into "S").
    if (std::any_of(text.cbegin(), text.cend(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        return fromString(QString::fromUtf8(text.data(), qsizetype(text.size())));
    // ASCII letters match upper-cased exactly when they match ignoring case.
    for (std::size_t i = 0; i < std::size(kWireNames); ++i) {
        const std::string_view name = kWireNames[i];
        if (name.size() == text.size() && std::equal(text.cbegin(), text.cend(), name.cbegin(),
                                                     [](char a, char b) { return upperAscii(a) == b; }))
            return SocketEvent(i);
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
