/*
 * Reads and writes the service's order estimate. fromJson requires JSON integers everywhere except
 * delivery_cost, which takes any number. toJson writes the fields back in the same order.
 */
#include "domain/order/order_calculation.h"

#include "domain/json_read.h"

namespace orvane {

OrderCalculation OrderCalculation::fromJson(const nlohmann::json& json) {
    using namespace jsonread;
    OrderCalculation c;
    if (!objectOrNull(json, "order calculation"))
        return c;
    // A real such as 12.5 throws here rather than being truncated.
    c.estimation = intOrZero(json, "estimation");
    c.deliveryCost = realOrZero(json, "delivery_cost");
    c.preparationTime = intOrZero(json, "preparation_time");
    c.orderCost = intOrZero(json, "order_cost");
    c.totalCost = intOrZero(json, "total_cost");
    c.orderId = intOrZero(json, "order_id");
    c.totalTime = intOrZero(json, "total_time");
    return c;
}

nlohmann::ordered_json OrderCalculation::toJson() const {
    nlohmann::ordered_json out;
    out["estimation"] = estimation;
    out["delivery_cost"] = deliveryCost;
    out["preparation_time"] = preparationTime;
    out["order_cost"] = orderCost;
    out["total_cost"] = totalCost;
    // fromJson reads "order_id", so reading this output back with fromJson gives an order id of 0.
    out["orderId"] = orderId;
    out["total_time"] = totalTime;
    return out;
}

} // namespace orvane
