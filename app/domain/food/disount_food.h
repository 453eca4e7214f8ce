#pragma once

#include <QString>

#include <nlohmann/json.hpp>

namespace orvane {

// A food covered by a discount.
struct DiscountFood {
    qint64 id = 0;
    QString name;

    // Both fields are required. Throws JsonReadError otherwise.
    static DiscountFood fromJson(const nlohmann::json& json);
    nlohmann::ordered_json toJson() const;

    bool operator==(const DiscountFood&) const = default;
};

} // namespace orvane
