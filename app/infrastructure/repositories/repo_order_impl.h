#pragma once

#include "applications/repositories/repo_order.h"
#include "infrastructure/repositories/failure_translator.h"

namespace kit::http {
class HttpClient;
}

namespace orvane {

class LoggerService;

// The orders of the REST API through the shared client. Holds nothing between calls.
class RepoOrderImpl : public RepoOrder {
public:
    RepoOrderImpl(kit::http::HttpClient& client, const LoggerService& logger);

    QCoro::Task<PaginatedResponse<Order>> fetchOrders(OrderStatus status, std::optional<QDateTime> start,
                                                      std::optional<QDateTime> end,
                                                      std::optional<QString> nextPageUrl,
                                                      Cancel cancel = {}) override;
    QCoro::Task<OrderDashboardStats> fetchOrderDailyReport(Cancel cancel = {}) override;
    QCoro::Task<Order> fetchOrderDetails(qint64 orderId) override;
    QCoro::Task<OrderCalculation> estimateOrderTime(qint64 orderId, bool accepted) override;
    QCoro::Task<> assignToCarrier(qint64 orderId, qint64 carrierId) override;

    // The list request's target for the first page of a status and range.
    static QString ordersTarget(OrderStatus status, const std::optional<QDateTime>& start,
                                const std::optional<QDateTime>& end);
    // YYYY-MM-DDTHH:MM:SS.mmm, with "Z" for a UTC time; any other time as local time.
    static QString wireTime(const QDateTime& time);

private:
    kit::http::HttpClient& client_;
    FailureTranslator failures_;
    const LoggerService& logger_;
};

} // namespace orvane
