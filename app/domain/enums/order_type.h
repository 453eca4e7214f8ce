#pragma once

#include <QString>

#include <string_view>

namespace orvane {

// How an order is paid: `diridPayment` marks an order that comes from a lottery.
enum class OrderType { diridPayment, idle };

namespace OrderTypeEx {

// Exactly "dirid_payment" gives diridPayment; every other text gives idle.
OrderType fromString(const QString& text);
// The same on the UTF-8 bytes of the wire.
OrderType fromUtf8(std::string_view text);

} // namespace OrderTypeEx
} // namespace orvane
