/*
 * Reads the vendor's dashboard counters strictly. A null gives empty stats, absent counters give
 * 0, and an absent total_sale stays none rather than 0.
 */
#include "domain/order/order_dashboard_stats.h"

#include "domain/json_read.h"

namespace orvane {

OrderDashboardStats OrderDashboardStats::fromJson(const nlohmann::json& json) {
    using namespace jsonread;
    OrderDashboardStats s;
    if (!objectOrNull(json, "dashboard stats"))
        return s;
    s.name = text(json, "name");
    s.image = optionalText(json, "image");
    // A total_sale sent as text throws instead of being parsed.
    s.totalSale = optionalReal(json, "total_sale");
    s.pendingOrders = intOrZero(json, "pending_orders");
    s.preparingOrders = intOrZero(json, "preparing_orders");
    s.carryingOrders = intOrZero(json, "carryting_orders"); // the service's spelling
    s.deliveredOrders = intOrZero(json, "delivered_orders");
    return s;
}

} // namespace orvane
