#pragma once

#include "applications/models/paginated_response.h"
#include "domain/enums/order_status.h"
#include "domain/order/order.h"
#include "domain/order/order_dashboard_stats.h"

#include <kit/core/state/shared_list.h>

#include <QDateTime>
#include <QSet>
#include <QString>

#include <optional>

namespace orvane {

// Progress of one kind of order request.
enum class OrderStatusRequest {
    initial,
    loading,
    loaded,
    error,
    loadingMore,
    noMoreData,
    errorLoadMore,
    updateInProgress,
    updateSuccess,
    updateError
};

// The listed orders of a state. Every change of the list makes a new state, so the list shares
// what did not change with the previous one instead of copying each order.
using ListedOrders = PaginatedResponse<Order, kit::SharedList<Order>>;

// Everything the order screens show: the list of the selected tab, the opened order, today's
// counters and the progress of each request. Replaced whole on every change.
struct OrderState {
    // The selected tab's first page and every page appended since.
    ListedOrders orders;
    // The order loaded for the details view.
    std::optional<Order> selectedOrder;
    // The list requests, and the failures of accept and reject.
    OrderStatusRequest status = OrderStatusRequest::initial;
    // The details request.
    OrderStatusRequest orderReqStatus = OrderStatusRequest::initial;
    // A carrier assignment.
    OrderStatusRequest carrierStatus = OrderStatusRequest::initial;
    // The counters request.
    OrderStatusRequest dashboardReqStatus = OrderStatusRequest::initial;
    OrderDashboardStats dashboardStats;
    // The selected tab.
    OrderStatus orderStatus = OrderStatus::wait;
    std::optional<QDateTime> from;
    std::optional<QDateTime> to;
    // The text of the last failure; never cleared.
    QString errorMessage;
    // The service refused the list because the account is not a registered vendor.
    bool needToRegister = false;
    // Orders that arrived live since the waiting tab was last loaded or a decision was made.
    qint64 newOrderCount = 0;
    // Orders whose accept or reject is running; a card shows a spinner and takes no second one.
    QSet<qint64> decisionsInFlight;

    bool isDeciding(qint64 orderId) const { return decisionsInFlight.contains(orderId); }
    bool isListed(qint64 orderId) const;

    // The same state without a date range.
    OrderState clearDateFilter() const;

    bool operator==(const OrderState&) const = default;
};

} // namespace orvane
