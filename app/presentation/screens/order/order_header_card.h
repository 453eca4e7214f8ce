#pragma once

#include "domain/order/order.h"

#include <functional>

class QWidget;

namespace orvane::orderdetails {

// The first card of the order details: the title with the status chip, the date line and the
// buttons. The pack-and-assign button shows only for a preparing order.
QWidget* buildOrderHeader(const Order& order, std::function<void()> onViewOnMap,
                          std::function<void()> onPackAndAssign, QWidget* parent);

} // namespace orvane::orderdetails
