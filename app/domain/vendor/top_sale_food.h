#pragma once

#include <QString>

#include <nlohmann/json.hpp>

namespace orvane {

// One best-selling food in the revenue report.
struct TopSaleFood {
    QString food; // any value the service sends, as its text
    qint64 totalSale = 0;

    static TopSaleFood fromJson(const nlohmann::json& json);
    nlohmann::ordered_json toJson() const;
    bool operator==(const TopSaleFood&) const = default;
};

} // namespace orvane
