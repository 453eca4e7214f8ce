#pragma once

#include <QString>

#include <array>
#include <string_view>

namespace orvane {

// The state of an order. The order of the values is the order of the status chips.
enum class OrderStatus { wait, preparing, delivered, carrying, cancelled };

namespace OrderStatusEx {

inline constexpr std::array kAll{OrderStatus::wait, OrderStatus::preparing, OrderStatus::delivered,
                                 OrderStatus::carrying, OrderStatus::cancelled};

// "waiting", "preparing", ...: the name the service uses, also the order list's filter value.
QString wireName(OrderStatus status);
// Exact, case-sensitive match of a wire name; any other text throws JsonReadError
// ("Unknown Order Status: " and the text).
OrderStatus fromString(const QString& text);
// The same on the UTF-8 bytes of the wire, with no text made on the way.
OrderStatus fromUtf8(std::string_view text);
// The translated label ("order_status." and the wire name).
QString toLongString(OrderStatus status);

} // namespace OrderStatusEx
} // namespace orvane
