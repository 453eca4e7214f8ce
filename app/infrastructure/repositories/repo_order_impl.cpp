#include "infrastructure/repositories/repo_order_impl.h"

#include "domain/app_exception.h"
#include "infrastructure/repositories/failure_translator.h"
#include "infrastructure/repositories/order_page_reader.h"
#include "infrastructure/services/freed_memory.h"
#include "infrastructure/services/logger_service.h"
#include "presentation/resources/app_string.h"

#include <kit/core/http/http_client.h>

#include <QLocale>

namespace orvane {

namespace {

const QString kOrdersPath = QStringLiteral("/api/vendor/vendor-orders/");

// The service refuses an account that is not a registered vendor with 403.
FailureRule notAVendor(bool logged = true) {
    return {403, &AppStrings::inValidUserType, AppErrorKind::invalidUserType, logged};
}

// Awaits a list request sent with its body left undecoded and reads the page from the bytes; as
// readAnswer, a free coroutine holding all it needs by value.
QCoro::Task<PaginatedResponse<Order>> readPageAnswer(QCoro::Task<kit::http::Response> request,
                                                     FailureTranslator failures, FailurePolicy policy) {
    try {
        std::optional<kit::http::Response> response(co_await std::move(request));
        const qsizetype bytes = response->raw.size();
        PaginatedResponse<Order> page =
            readOrderPage(response->raw, response->headers.value("Content-Type").value_or(QByteArray()));
        response.reset();
        FreedMemory::answerRead(bytes);
        co_return page;
    } catch (...) {
        failures.rethrow(policy);
    }
}

} // namespace

RepoOrderImpl::RepoOrderImpl(kit::http::HttpClient& client, const LoggerService& logger)
    : client_(client)
    , failures_(logger)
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

QCoro::Task<PaginatedResponse<Order>>
RepoOrderImpl::fetchOrders(OrderStatus status, std::optional<QDateTime> start, std::optional<QDateTime> end,
                           std::optional<QString> nextPageUrl, Cancel cancel) {
    // The next page is the link the service gave, followed on the API's own origin.
    const QString target =
        nextPageUrl ? client_.onBaseOrigin(*nextPageUrl) : ordersTarget(status, start, end);
    logger_.info(QStringLiteral("Fetching orders from URL: ") + target);
    // A page of many orders is read from its bytes, with no parse tree of the whole page.
    kit::http::Request request = kit::http::Request::make("GET", target);
    request.decodeSuccess = false;
    request.cancelToken = std::move(cancel);
    // A page past the end is told apart: the holder asks again from where the pages now start.
    return readPageAnswer(
        client_.send(std::move(request)), failures_,
        {QStringLiteral("fetchCurrentOrders"),
         {notAVendor(false), {404, &AppStrings::errorOrderFetchFailed, AppErrorKind::notFound}},
         &AppStrings::errorOrderFetchFailed});
}

QCoro::Task<OrderDashboardStats> RepoOrderImpl::fetchOrderDailyReport(Cancel cancel) {
    kit::http::Request request =
        kit::http::Request::make("GET", QStringLiteral("/api/vendor/vendor-orders/abstract/"));
    request.cancelToken = std::move(cancel);
    return readAnswer(client_.send(std::move(request)), &OrderDashboardStats::fromJson, failures_,
                      {QStringLiteral("fetchOrderDailyReport"), {notAVendor()}});
}

QCoro::Task<Order> RepoOrderImpl::fetchOrderDetails(qint64 orderId) {
    return readAnswer(client_.get(kOrdersPath + QString::number(orderId) + QLatin1Char('/')),
                      &Order::fromJson, failures_, {QStringLiteral("fetchOrderDetails"), {notAVendor()}});
}

QCoro::Task<OrderCalculation> RepoOrderImpl::estimateOrderTime(qint64 orderId, bool accepted) {
    kit::http::Request request =
        kit::http::Request::make("GET", QStringLiteral("/api/vendor/estimate-order-time/"));
    request.query = {
        {QStringLiteral("order_id"), QString::number(orderId)},
        {QStringLiteral("is_accepted"), accepted ? QStringLiteral("true") : QStringLiteral("false")}};
    return readAnswer(client_.send(std::move(request)), &OrderCalculation::fromJson, failures_,
                      {QStringLiteral("estimateOrderTime"), {notAVendor()}});
}

QCoro::Task<> RepoOrderImpl::assignToCarrier(qint64 orderId, qint64 carrierId) {
    nlohmann::ordered_json body = {{"order_id", orderId}, {"carrier_id", carrierId}};
    return readAnswer(client_.post(QStringLiteral("/api/vendor/set-order-state-carrying/"), std::move(body)),
                      ignoreBody, failures_, {QStringLiteral("assignToCarrier"), {notAVendor()}});
}

} // namespace orvane
