#pragma once

#include "domain/order/order_dashboard_stats.h"

#include <QString>

namespace orvane {

// The share of today's orders already delivered, with one decimal and "%" ("0%" without orders).
QString completionRateText(const OrderDashboardStats& stats);
// Today's sales over today's orders (pending included) as whole Afghani; 0 without sales or orders.
QString averageOrderValueText(const OrderDashboardStats& stats);

} // namespace orvane
