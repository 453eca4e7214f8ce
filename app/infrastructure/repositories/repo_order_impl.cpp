#include "infrastructure/repositories/repo_order_impl.h"

#include "domain/app_exception.h"
#include "infrastructure/services/logger_service.h"
#include "presentation/resources/app_string.h"

#include <kit/http/http_client.h>
#include <kit/http/http_error.h>

#include <QLocale>

namespace orvane {

namespace {

const QString kOrdersPath = QStringLiteral("/api/vendor/vendor-orders/");

} // namespace

RepoOrderImpl::RepoOrderImpl(kit::http::HttpClient& client, const LoggerService& logger)
    : client_(client)
    , logger_(logger) {}

QString RepoOrderImpl::wireTime(const QDateTime& time) {
    static const QString format = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz");
    if (time.timeSpec() == Qt::UTC)
        return QLocale::c().toString(time, format) + QLatin1Char('Z');
    return QLocale::c().toString(time.toLocalTime(), format);
}

QString RepoOrderImpl::ordersTarget(OrderStatus status, const std::optional<QDateTime>& start,
                                    const std::optional<QDateTime>& end) {
    QString target = kOrdersPath + QStringLiteral("?status=") + OrderStatusEx::wireName(status);
    if (start)
        target += QStringLiteral("&start=") + wireTime(*start);
    if (end)
        target += QStringLiteral("&end=") + wireTime(*end);
    return target;
}

void RepoOrderImpl::fail(const QString& operation, const QString& requestFailedText,
                         bool logForbidden) const {
    try {
        throw;
    } catch (const kit::http::HttpError& e) {
        const bool forbidden = e.status() == 403;
        if (!forbidden || logForbidden)
            logger_.error(QStringLiteral("Error in ") + operation, e.message());
        throw AppException(forbidden ? AppStrings::inValidUserType() : requestFailedText);
    } catch (const std::exception& e) {
        logger_.error(QStringLiteral("Error in ") + operation, QString::fromUtf8(e.what()));
    } catch (...) {
        logger_.error(QStringLiteral("Error in ") + operation, QStringLiteral("unknown failure"));
    }
    throw AppException(AppStrings::errorGenericPleaseTryAgain());
}

QCoro::Task<PaginatedResponse<Order>> RepoOrderImpl::fetchOrders(OrderStatus status,
                                                                 std::optional<QDateTime> start,
                                                                 std::optional<QDateTime> end,
                                                                 std::optional<QString> nextPageUrl) {
    // The next page is the full address the service gave, used as it stands.
    const QString target = nextPageUrl ? *nextPageUrl : ordersTarget(status, start, end);
    logger_.info(QStringLiteral("Fetching orders from URL: ") + target);
    try {
        const kit::http::Response response = co_await client_.get(target);
        co_return PaginatedResponse<Order>::fromJson(response.data, &Order::fromJson);
    } catch (...) {
        fail(QStringLiteral("fetchCurrentOrders"), AppStrings::errorOrderFetchFailed(), false);
    }
}

QCoro::Task<OrderDashboardStats> RepoOrderImpl::fetchOrderDailyReport() {
    try {
        const kit::http::Response response =
            co_await client_.get(QStringLiteral("/api/vendor/vendor-orders/abstract/"));
        co_return OrderDashboardStats::fromJson(response.data);
    } catch (...) {
        fail(QStringLiteral("fetchOrderDailyReport"), AppStrings::errorGenericPleaseTryAgain(), true);
    }
}

QCoro::Task<Order> RepoOrderImpl::fetchOrderDetails(qint64 orderId) {
    try {
        const kit::http::Response response =
            co_await client_.get(kOrdersPath + QString::number(orderId) + QLatin1Char('/'));
        co_return Order::fromJson(response.data);
    } catch (...) {
        fail(QStringLiteral("fetchOrderDetails"), AppStrings::errorGenericPleaseTryAgain(), true);
    }
}

QCoro::Task<OrderCalculation> RepoOrderImpl::estimateOrderTime(qint64 orderId, bool accepted) {
    try {
        kit::http::Request request =
            kit::http::Request::make("GET", QStringLiteral("/api/vendor/estimate-order-time/"));
        request.query = {
            {QStringLiteral("order_id"), QString::number(orderId)},
            {QStringLiteral("is_accepted"), accepted ? QStringLiteral("true") : QStringLiteral("false")}};
        const kit::http::Response response = co_await client_.send(std::move(request));
        co_return OrderCalculation::fromJson(response.data);
    } catch (...) {
        fail(QStringLiteral("estimateOrderTime"), AppStrings::errorGenericPleaseTryAgain(), true);
    }
}

QCoro::Task<> RepoOrderImpl::assignToCarrier(qint64 orderId, qint64 carrierId) {
    try {
        nlohmann::json body = {{"order_id", orderId}, {"carrier_id", carrierId}};
        co_await client_.post(QStringLiteral("/api/vendor/set-order-state-carrying/"), std::move(body));
    } catch (...) {
        fail(QStringLiteral("assignToCarrier"), AppStrings::errorGenericPleaseTryAgain(), true);
    }
}

} // namespace orvane
