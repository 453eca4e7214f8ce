#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace orvane {

// Today's counters of the vendor, with the vendor's name and picture.
struct OrderDashboardStats {
    QString name;
    std::optional<QString> image;
    std::optional<double> totalSale;
    qint64 pendingOrders = 0;
    qint64 preparingOrders = 0;
    qint64 carryingOrders = 0;
    qint64 deliveredOrders = 0;

    // A JSON null gives the empty stats. Throws JsonReadError when a field has the wrong type.
    static OrderDashboardStats fromJson(const nlohmann::json& json);
    bool operator==(const OrderDashboardStats&) const = default;
};

} // namespace orvane
