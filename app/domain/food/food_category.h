#pragma once

#include <QString>

#include <nlohmann/json.hpp>

namespace orvane {

// A category the marketplace offers for a food.
struct FoodCategory {
    qint64 id = 0;
    QString name;

    // Both fields are required. Throws JsonReadError otherwise.
    static FoodCategory fromJson(const nlohmann::json& json);
    nlohmann::ordered_json toJson() const;

    bool operator==(const FoodCategory&) const = default;
};

} // namespace orvane
