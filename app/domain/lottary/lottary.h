#pragma once

#include "domain/enums/lottery_status.h"
#include "domain/lottary/lottary_food.h"

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

namespace orvane {

// A food lottery. No value equality.
struct Lottary {
    qint64 id = 0;
    LottaryFood foodData;
    QString title;
    QDateTime start;
    QDateTime end;
    qint64 joinersLimit = 0; // how many may join
    double priceValue = 0;
    qint64 joinersCount = 0; // how many have joined
    LotteryStatus status = LotteryStatus::scheduled;

    // Dates: a non-empty text is ISO 8601 (one that does not parse fails), a JSON integer counts
    // milliseconds since the epoch, anything else is the epoch; all as local times. Throws
    // JsonReadError for a field it cannot accept, an unknown status included.
    static Lottary fromJson(const nlohmann::json& json);
    // The body that creates a lottery: the food's id, title, dates, joiner limit and price.
    nlohmann::ordered_json toJson() const;
};

} // namespace orvane
