#pragma once

#include "domain/order/order.h"

class QWidget;

namespace orvane::orderdetails {

// The card of the order's lines: picture, name and quantity, price and subtotal.
QWidget* buildOrderItems(const Order& order, QWidget* parent);

} // namespace orvane::orderdetails
