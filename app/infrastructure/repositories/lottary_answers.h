#pragma once

#include "domain/lottary/lottary.h"
#include "domain/lottary/lottary_food.h"

#include <QList>

#include <nlohmann/json.hpp>

#include <utility>

namespace orvane::lottaryanswers {

// The readers of the lottery answers, apart from the requests so that they can be tried on any
// input. Each throws JsonReadError for an answer it cannot accept.

// The lotteries list: null gives none, otherwise a list of lottery objects.
QList<Lottary> readLottaries(const nlohmann::json& body);
// The foods that may be raffled and the price limit (truncated toward zero): null gives none and
// 0, otherwise an object whose "foods" is absent or a list of food objects.
std::pair<QList<LottaryFood>, qint64> readLottaryFoods(const nlohmann::json& body);

} // namespace orvane::lottaryanswers
