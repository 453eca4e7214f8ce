#pragma once

#include <nlohmann/json.hpp>

#include <QtGlobal>

namespace orvane {

// One day of the month in the revenue report.
struct DailySale {
    qint64 day = 0; // the day of the month
    qint64 totalSale = 0;

    // Both read as amounts (json_read.h): never fails on an object.
    static DailySale fromJson(const nlohmann::json& json);
    nlohmann::ordered_json toJson() const;
    bool operator==(const DailySale&) const = default;
};

} // namespace orvane
