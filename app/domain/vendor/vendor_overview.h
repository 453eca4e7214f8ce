#pragma once

#include "domain/vendor/daily_sale.h"
#include "domain/vendor/top_sale_food.h"

#include <QList>

#include <nlohmann/json.hpp>

namespace orvane {

// The monthly revenue report, amounts in Afghani.
struct VendorOverview {
    qint64 monthlySaleAmount = 0;
    qint64 todaySaleAmount = 0;
    QList<DailySale> monthSalesPerDay;
    QList<TopSaleFood> topSaleFoods;
    qint64 platformShare = 0; // the service's share

    // A list present must be a list (JsonReadError otherwise); its elements that are no objects
    // are skipped.
    static VendorOverview fromJson(const nlohmann::json& json);
    nlohmann::ordered_json toJson() const;
    bool operator==(const VendorOverview&) const = default;
};

} // namespace orvane
