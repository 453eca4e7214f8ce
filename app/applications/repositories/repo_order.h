#pragma once

#include "applications/models/paginated_response.h"
#include "domain/enums/order_status.h"
#include "domain/order/order.h"
#include "domain/order/order_calculation.h"
#include "domain/order/order_dashboard_stats.h"

#include <kit/core/http/request.h>

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

namespace orvane {

// The orders of the REST API. Every operation fails with an AppException holding the translated
// text to show.
class RepoOrder {
public:
    virtual ~RepoOrder() = default;

    // A request given up through its cancel token fails at once and frees its connection.
    using Cancel = std::shared_ptr<kit::http::CancelToken>;

    // One page of the orders with this status, within the range when given; with a next-page
    // address, that page instead (status and range are then not used).
    virtual QCoro::Task<PaginatedResponse<Order>>
    fetchOrders(OrderStatus status, std::optional<QDateTime> start, std::optional<QDateTime> end,
                std::optional<QString> nextPageUrl, Cancel cancel = {}) = 0;
    // Today's counters.
    virtual QCoro::Task<OrderDashboardStats> fetchOrderDailyReport(Cancel cancel = {}) = 0;
    virtual QCoro::Task<Order> fetchOrderDetails(qint64 orderId) = 0;
    // The service's estimate that goes with accepting or rejecting the order.
    virtual QCoro::Task<OrderCalculation> estimateOrderTime(qint64 orderId, bool accepted) = 0;
    // Hands a prepared order to a carrier.
    virtual QCoro::Task<> assignToCarrier(qint64 orderId, qint64 carrierId) = 0;
};

} // namespace orvane
