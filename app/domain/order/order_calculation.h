#pragma once

#include <QtGlobal>

#include <nlohmann/json.hpp>

namespace orvane {

// The service's estimate for accepting or rejecting an order; sent back on the realtime channel.
struct OrderCalculation {
    qint64 estimation = 0;
    double deliveryCost = 0;
    qint64 preparationTime = 0;
    qint64 orderCost = 0;
    qint64 totalCost = 0;
    qint64 orderId = 0;
    qint64 totalTime = 0;

    // A JSON null gives all zeros. The integers must be JSON integers, the delivery cost a number;
    // anything else throws JsonReadError.
    static OrderCalculation fromJson(const nlohmann::json& json);
    // The order id goes out as "orderId".
    nlohmann::ordered_json toJson() const;
    bool operator==(const OrderCalculation&) const = default;
};

} // namespace orvane
