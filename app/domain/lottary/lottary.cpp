/*
 * Reads a lottery record from the service's JSON and writes the body that creates one. fromJson
 * reads each field with the shared jsonread readers and readDate. created_at and the winner are
 * checked and then dropped, so a bad value in either still refuses the whole record.
 */
#include "domain/lottary/lottary.h"

#include "domain/json_read.h"

namespace orvane {

namespace {

using nlohmann::json;

// A non-empty text must parse or it throws. A JSON integer counts milliseconds as a local time. An
// empty text, a real such as 1.5, any other type, or absence gives the epoch rather than an error.
QDateTime readDate(const json& object, std::string_view key) {
    const json* value = jsonread::field(object, key);
    if (value && value->is_string() && !value->get_ref<const std::string&>().empty()) {
        const auto parsed = jsonread::parseDateTime(value->get_ref<const std::string&>());
        if (!parsed)
            throw JsonReadError("\"" + std::string(key) + "\": not a date: " + jsonread::describe(*value));
        return *parsed;
    }
    if (value && value->is_number_integer()) {
        // The value is already known to be an integer, so intOrZero throws here only for an
        // unsigned value above the 64-bit signed range.
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(jsonread::intOrZero(object, key), Qt::LocalTime);
        if (!at.isValid())
            throw JsonReadError("\"" + std::string(key) + "\": instant out of range");
        return at;
    }
    return QDateTime::fromMSecsSinceEpoch(0, Qt::LocalTime);
}

} // namespace

Lottary Lottary::fromJson(const json& json) {
    using namespace jsonread;
    if (!json.is_object())
        throw JsonReadError(std::string("lottery: expected an object, got ") + json.type_name());
    Lottary l;
    l.id = intOrZero(json, "id");
    // An absent key becomes a JSON null, which LottaryFood::fromJson reads as the empty food; a
    // present non-object still throws there.
    l.foodData = LottaryFood::fromJson(json.value("food_data", nlohmann::json()));
    l.title = text(json, "title");
    l.start = readDate(json, "start");
    l.end = readDate(json, "end");
    readDate(json, "created_at"); // checked, not kept
    if (const auto* winner = field(json, "winner")) {
        // Checked, not kept.
        if (!winner->is_object())
            throw JsonReadError(std::string("\"winner\": expected an object, got ") + winner->type_name());
        intOrZero(*winner, "id");
        text(*winner, "name");
        optionalText(*winner, "image");
    }
    l.joinersLimit = intOrZero(json, "joiners_limit");
    // food_price wins whenever it is present and not null, so {"food_price":3,"price_value":5}
    // gives 3.
    l.priceValue =
        field(json, "food_price") ? realOrZero(json, "food_price") : realOrZero(json, "price_value");
    l.joinersCount = intOrZero(json, "joiners_count");
    l.status = LotteryStatusEx::fromString(text(json, "status", QStringLiteral("scheduled")));
    return l;
}

nlohmann::ordered_json Lottary::toJson() const {
    nlohmann::ordered_json out;
    // The food goes out by its id alone, and the id, counts and status are not written.
    out["food"] = foodData.id;
    out["title"] = title.toStdString();
    out["start"] = jsonread::isoText(start);
    out["end"] = jsonread::isoText(end);
    out["joiners_limit"] = joinersLimit;
    out["price_value"] = priceValue;
    return out;
}

} // namespace orvane
