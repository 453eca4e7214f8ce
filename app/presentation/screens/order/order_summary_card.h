#pragma once

#include "domain/order/order.h"

class QWidget;

namespace orvane::orderdetails {

// The card of the order's amounts: items, price, delivery, the total and the payment state.
QWidget* buildOrderSummary(const Order& order, QWidget* parent);

} // namespace orvane::orderdetails
