#pragma once

#include "presentation/components/dashboard/dashboard_order_status_card.h"

#include "domain/order/order_dashboard_stats.h"

#include <QList>

#include <optional>

namespace orvane {

class OrderCubit;

// Today's four counters (pending, preparing, carrying, delivered); each switches the order list
// to its status. The pending card carries pendingBadge.
QList<DashboardOrderStatusCard*> makeCounterCards(OrderCubit& cubit, const OrderDashboardStats& stats,
                                                  std::optional<qint64> pendingBadge, QWidget* parent);
// Puts new figures on cards makeCounterCards made, in their order.
void updateCounterCards(const QList<DashboardOrderStatusCard*>& cards, const OrderDashboardStats& stats,
                        std::optional<qint64> pendingBadge);

} // namespace orvane
