/*
 * Imitates the vendor's order endpoints over the orders array in the Service store. It offers a
 * summary of counts by status, a time and cost estimate for deciding on a waiting order, and
 * handing a prepared order to a carrier. It also registers two control handlers: one moves an
 * order to any status with no channel message, and one sets the page size of the order list.
 * OrdersApi keeps no state of its own; each call re-reads the orders and, when it changes one,
 * writes the whole array back.
 */
#include "orders_api.h"

#include "service.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <optional>

namespace fake {

namespace {

const QString kOrders = QStringLiteral("orders");
const QString kStatus = QStringLiteral("status");
// The fixed minutes quoted for an accepted order: 20 to prepare plus 15 on the road, 35 in all.
constexpr int kPreparationMinutes = 20;
constexpr int kRideMinutes = 15;

// A positive decimal integer, as a query value or a JSON integer.
std::optional<qint64> positiveId(const QString& text) {
    // Text that is not a whole number, or is zero or negative, gives none; "7" gives 7, while "0"
    // and "7a" give none.
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    return ok && id > 0 ? std::optional<qint64>(id) : std::nullopt;
}

std::optional<qint64> positiveId(const QJsonValue& value) {
    // Only a JSON number counts, and only a whole one from 1 up to 9e15, which stays below where
    // doubles stop holding every integer exactly; 3.0 passes, while 3.5, 0 and the string "3" do
    // not.
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number != std::floor(number) || number < 1 || number > 9e15)
        return std::nullopt;
    return qint64(number);
}

// The index of the first order with this id, or -1 when there is none.
qsizetype indexOfOrder(const QJsonArray& orders, qint64 id) {
    for (qsizetype i = 0; i < orders.size(); ++i) {
        if (orders[i].toObject().value(QStringLiteral("id")).toInteger() == id)
            return i;
    }
    return -1;
}

// A number the service may have written as text ("50") or as a number.
double amount(const QJsonValue& value) {
    // A string that does not parse as a number gives 0.
    return value.isString() ? value.toString().toDouble() : value.toDouble();
}

class OrdersApi {
public:
    explicit OrdersApi(Service& service)
        : service_(service) {}

    // Counts orders per status text. A status with no orders reports 0, and so does total_sale
    // when the store has no sales figure; an empty or missing logo is sent as null.
    Reply abstract() const {
        const QJsonArray orders = service_.store().value(kOrders).toArray();
        QHash<QString, int> counts;
        for (const auto& value : orders)
            ++counts[value.toObject().value(kStatus).toString()];
        // Today's sale is the store's one figure of it, the same the sales overview reports.
        const QJsonValue sale = service_.store()
                                    .value(QStringLiteral("vendor_sales"))
                                    .toObject()
                                    .value(QStringLiteral("today_sale_amount"));
        const QJsonObject vendor = service_.store().value(QStringLiteral("vendor")).toObject();
        const QString logo = vendor.value(QStringLiteral("logo")).toString();
        return Reply::json(QJsonObject{
            {QStringLiteral("name"), vendor.value(QStringLiteral("vendor_name")).toString()},
            {QStringLiteral("image"), logo.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(logo)},
            {QStringLiteral("total_sale"), sale.isUndefined() ? QJsonValue(0) : sale},
            {QStringLiteral("pending_orders"), counts.value(QStringLiteral("waiting"))},
            {QStringLiteral("preparing_orders"), counts.value(QStringLiteral("preparing"))},
            // The service's own spelling.
            {QStringLiteral("carryting_orders"), counts.value(QStringLiteral("carrying"))},
            {QStringLiteral("delivered_orders"), counts.value(QStringLiteral("delivered"))}});
    }

    // The estimate for accepting or rejecting a waiting order. It decides nothing: the decision
    // is the realtime channel's message that follows (realtime.cpp), so that one lost on the way
    // leaves the order waiting. Asking again once it is decided the same way gives the same
    // estimate.
    Reply estimate(const Call& call) {
        // Needs a positive order_id and is_accepted spelled exactly true or false; anything else
        // gets 400.
        const QUrlQuery& query = call.request.query;
        const auto id = positiveId(query.queryItemValue(QStringLiteral("order_id")));
        const QString flag = query.queryItemValue(QStringLiteral("is_accepted"));
        if (!id || (flag != QLatin1String("true") && flag != QLatin1String("false")))
            return Reply::detail(QStringLiteral("order_id and is_accepted (true or false) are required."),
                                 400);
        const bool accepted = flag == QLatin1String("true");
        QJsonArray orders = service_.store().value(kOrders).toArray();
        const qsizetype index = indexOfOrder(orders, *id);
        if (index < 0)
            return Reply::detail(QStringLiteral("Not found."), 404);
        QJsonObject order = orders[index].toObject();
        const QString decided = accepted ? QStringLiteral("preparing") : QStringLiteral("cancelled");
        const QString status = order.value(kStatus).toString();
        // A waiting order gets an estimate, and so does one already in the status this answer
        // leads to. So is_accepted=true on a preparing order is answered, while on a cancelled
        // order it is refused.
        if (status != QLatin1String("waiting") && status != decided)
            return Reply::detail(QStringLiteral("The order is not waiting."), 400);

        // The store is only read here. Costs are rounded to whole units: a total_price of "123.6"
        // and a delivery_cost of 15.5 give an order_cost of 124 and a total_cost of 124 + 16 =
        // 140, while delivery_cost itself is sent unrounded. A rejection quotes every time as 0.
        const qint64 orderCost = qRound64(amount(order.value(QStringLiteral("total_price"))));
        const double deliveryCost = amount(order.value(QStringLiteral("delivery_cost")));
        const int preparation = accepted ? kPreparationMinutes : 0;
        const int total = accepted ? kPreparationMinutes + kRideMinutes : 0;
        return Reply::json(QJsonObject{{QStringLiteral("estimation"), total},
                                       {QStringLiteral("delivery_cost"), deliveryCost},
                                       {QStringLiteral("preparation_time"), preparation},
                                       {QStringLiteral("order_cost"), orderCost},
                                       {QStringLiteral("total_cost"), orderCost + qRound64(deliveryCost)},
                                       {QStringLiteral("order_id"), *id},
                                       {QStringLiteral("total_time"), total}});
    }

    // A prepared order goes to a carrier and becomes carrying.
    Reply assign(const Call& call) {
        // Both ids must be positive whole JSON numbers. Only a preparing order can be assigned,
        // and it becomes carrying with the carrier's id stored on it.
        const QJsonDocument doc = QJsonDocument::fromJson(call.request.body);
        const QJsonObject body = doc.object();
        const auto orderId = positiveId(body.value(QStringLiteral("order_id")));
        const auto carrierId = positiveId(body.value(QStringLiteral("carrier_id")));
        if (!doc.isObject() || !orderId || !carrierId)
            return Reply::detail(QStringLiteral("order_id and carrier_id (integers) are required."), 400);
        QJsonArray orders = service_.store().value(kOrders).toArray();
        const qsizetype index = indexOfOrder(orders, *orderId);
        if (index < 0)
            return Reply::detail(QStringLiteral("Not found."), 404);
        QJsonObject order = orders[index].toObject();
        if (order.value(kStatus).toString() != QLatin1String("preparing"))
            return Reply::detail(QStringLiteral("The order is not being prepared."), 400);
        order.insert(kStatus, QStringLiteral("carrying"));
        order.insert(QStringLiteral("carrier"), *carrierId);
        orders[index] = order;
        service_.store().insert(kOrders, orders);
        return Reply::json(
            QJsonObject{{QStringLiteral("detail"), QStringLiteral("The order is on its way.")}});
    }

    // {"order_id", "status"}: the order moves to that status with no message on the channel, as
    // one decided on another device or delivered does.
    QJsonObject leaveSilently(const QJsonObject& body) {
        // Any of these statuses may be set from any other, including back to waiting.
        static const QStringList kStatuses{QStringLiteral("waiting"), QStringLiteral("preparing"),
                                           QStringLiteral("carrying"), QStringLiteral("delivered"),
                                           QStringLiteral("cancelled")};
        const QJsonValue given = body.value(QStringLiteral("order_id"));
        // order_id may come as text, such as "7", or as a JSON number.
        const auto id = given.isString() ? positiveId(given.toString()) : positiveId(given);
        const QString status = body.value(QStringLiteral("status")).toString();
        if (!id || !kStatuses.contains(status))
            return failure(QStringLiteral("order_id (a positive integer) and status (%1) are required")
                               .arg(kStatuses.join(QStringLiteral(", "))));
        QJsonArray orders = service_.store().value(kOrders).toArray();
        const qsizetype index = indexOfOrder(orders, *id);
        if (index < 0)
            return failure(QStringLiteral("no order %1 in the store").arg(*id));
        QJsonObject order = orders[index].toObject();
        const QString was = order.value(kStatus).toString();
        // Setting the status the order already has is reported as a failure, not treated as a
        // no-op.
        if (was == status)
            return failure(QStringLiteral("the order is %1 already").arg(status));
        order.insert(kStatus, status);
        orders[index] = order;
        service_.store().insert(kOrders, orders);
        // On success the reply names the previous status.
        return {{QStringLiteral("ok"), true}, {QStringLiteral("was"), was}};
    }

private:
    // The shape the control handlers here answer with when refusing: ok false and a reason.
    static QJsonObject failure(const QString& error) {
        return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), error}};
    }

    Service& service_;
};

} // namespace

void addOrderRoutes(Service& service) {
    // One OrdersApi, kept alive by every lambda that captures it.
    auto api = std::make_shared<OrdersApi>(service);
    Router& router = service.router();
    router.add("GET", QStringLiteral("/api/vendor/vendor-orders/abstract/"),
               [api](const Call&) { return api->abstract(); });
    router.add("GET", QStringLiteral("/api/vendor/estimate-order-time/"),
               [api](const Call& c) { return api->estimate(c); });
    router.add("POST", QStringLiteral("/api/vendor/set-order-state-carrying/"),
               [api](const Call& c) { return api->assign(c); });
    service.addControlHandler(QStringLiteral("order_leaves_silently"),
                              [api](const QJsonObject& body) { return api->leaveSilently(body); });
    // The orders per page of the list, as --page-size sets it at the start.
    service.addControlHandler(QStringLiteral("page-size"), [&service](const QJsonObject& body) {
        // The handler holds a reference to service, so service must outlive it. A missing,
        // non-integer or below-1 size answers ok false and leaves the page size unchanged.
        const int size = body.value(QStringLiteral("size")).toInt(0);
        if (size < 1)
            return QJsonObject{{QStringLiteral("ok"), false}};
        service.setPageSize(size);
        return QJsonObject{{QStringLiteral("ok"), true}};
    });
}

} // namespace fake
