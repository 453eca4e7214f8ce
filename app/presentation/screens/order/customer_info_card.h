#pragma once

#include "domain/order/order.h"

class QWidget;

namespace orvane::orderdetails {

// The card of the customer: the name and, when the order has a phone number, its pill.
QWidget* buildCustomerInfo(const Order& order, QWidget* parent);

} // namespace orvane::orderdetails
