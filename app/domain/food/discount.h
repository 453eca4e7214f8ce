#pragma once

#include "domain/food/disount_food.h"

#include <QDateTime>
#include <QList>

#include <nlohmann/json.hpp>

#include <optional>

namespace orvane {

// A percentage discount with the foods it covers.
struct Discount {
    qint64 id = 0;
    qint64 amount = 0; // the percent
    std::optional<QDateTime> deadline;
    QList<DiscountFood> foods;
    bool isActive = false;

    // The active flag is read from "is_active", else from "isActive". Throws JsonReadError for a
    // field it cannot accept.
    static Discount fromJson(const nlohmann::json& json);
    // The body of a new discount.
    nlohmann::ordered_json toJson() const;
    // None keeps the old value; the id, amount and deadline are always kept.
    Discount copyWith(std::optional<QList<DiscountFood>> newFoods, std::optional<bool> active) const;

    bool operator==(const Discount&) const = default;
};

} // namespace orvane
