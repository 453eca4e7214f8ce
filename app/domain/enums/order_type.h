#pragma once

#include <QString>

namespace orvane {

// How an order is paid: `diridPayment` marks an order that comes from a lottery.
enum class OrderType { diridPayment, idle };

namespace OrderTypeEx {

// Exactly "dirid_payment" gives diridPayment; every other text gives idle.
OrderType fromString(const QString& text);

} // namespace OrderTypeEx
} // namespace orvane
