/*
 * Reads the lottery answers: a nullable list of lotteries, and a nullable object holding the foods
 * that can be raffled and a price limit. The shape and the element types are checked before any
 * record is built.
 */
#include "infrastructure/repositories/lottary_answers.h"

#include "domain/json_read.h"

#include <cmath>

namespace orvane::lottaryanswers {

namespace {

using nlohmann::json;

// A number truncated toward zero; one outside the 64-bit range fails the read.
qint64 priceLimit(const json& body) {
    const auto limit = jsonread::optionalReal(body, "price_limit");
    if (!limit)
        return 0;
    // For example, 149.9 gives 149 and -2.5 gives -2.
    const double truncated = std::trunc(*limit);
    // The negated comparison also fails a NaN, and the bound keeps the cast below the 64-bit
    // maximum of about 9.22e18.
    if (!(std::abs(truncated) < 9.2e18))
        throw JsonReadError("\"price_limit\": out of range");
    return static_cast<qint64>(truncated);
}

} // namespace

QList<Lottary> readLottaries(const json& body) {
    QList<Lottary> lottaries;
    if (body.is_null())
        return lottaries;
    if (!body.is_array())
        throw JsonReadError(std::string("lotteries: expected a list, got ") + body.type_name());
    jsonread::requireObjects(body, "lotteries");
    for (const auto& element : body)
        lottaries.append(Lottary::fromJson(element));
    return lottaries;
}

std::pair<QList<LottaryFood>, qint64> readLottaryFoods(const json& body) {
    QList<LottaryFood> foods;
    if (body.is_null())
        return {foods, 0};
    if (!body.is_object())
        throw JsonReadError(std::string("lottery foods: expected an object, got ") + body.type_name());
    // An absent "foods" leaves the list empty, but the price limit is still read.
    if (const json* list = jsonread::optionalList(body, "foods")) {
        jsonread::requireObjects(*list, "\"foods\"");
        for (const auto& element : *list)
            foods.append(LottaryFood::fromJson(element));
    }
    return {foods, priceLimit(body)};
}

} // namespace orvane::lottaryanswers
