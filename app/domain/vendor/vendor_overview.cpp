/*
 * Reads and writes the monthly revenue report and its two record lists. fromJson refuses a report
 * that is not an object and reads each amount through jsonread::amount. The lists are read by
 * objectsOf, which keeps only the object elements, and are written back by listJson as arrays.
 */
#include "domain/vendor/vendor_overview.h"

#include "domain/json_read.h"

namespace orvane {

namespace {

// An absent list gives an empty one. A present list such as [{...}, 3, null, {...}] gives two
// records.
template <typename Record> QList<Record> objectsOf(const nlohmann::json& json, std::string_view key) {
    QList<Record> out;
    if (const auto* list = jsonread::optionalList(json, key)) {
        for (const auto& element : *list) {
            if (element.is_object())
                out.append(Record::fromJson(element));
        }
    }
    return out;
}

template <typename Record> nlohmann::ordered_json listJson(const QList<Record>& records) {
    // Starting from an explicit array makes an empty list write [] instead of null.
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const Record& r : records)
        out.push_back(r.toJson());
    return out;
}

} // namespace

DailySale DailySale::fromJson(const nlohmann::json& json) {
    // Aggregate initialisation follows member order: day first, then totalSale.
    return DailySale{jsonread::amount(json, "day"), jsonread::amount(json, "total_sale")};
}

nlohmann::ordered_json DailySale::toJson() const {
    nlohmann::ordered_json out;
    out["day"] = day;
    out["total_sale"] = totalSale;
    return out;
}

TopSaleFood TopSaleFood::fromJson(const nlohmann::json& json) {
    return TopSaleFood{jsonread::anyAsText(json, "food"), jsonread::amount(json, "total_sale")};
}

nlohmann::ordered_json TopSaleFood::toJson() const {
    nlohmann::ordered_json out;
    out["food"] = food.toStdString();
    out["total_sale"] = totalSale;
    return out;
}

VendorOverview VendorOverview::fromJson(const nlohmann::json& json) {
    using namespace jsonread;
    if (!json.is_object())
        throw JsonReadError(std::string("overview: expected an object, got ") + json.type_name());
    VendorOverview o;
    o.monthlySaleAmount = amount(json, "monthly_sale_amount");
    o.todaySaleAmount = amount(json, "today_sale_amount");
    o.monthSalesPerDay = objectsOf<DailySale>(json, "month_sales_per_day");
    o.topSaleFoods = objectsOf<TopSaleFood>(json, "top_sale_foods");
    o.platformShare = amount(json, "platform_share");
    return o;
}

nlohmann::ordered_json VendorOverview::toJson() const {
    nlohmann::ordered_json out;
    out["monthly_sale_amount"] = monthlySaleAmount;
    out["today_sale_amount"] = todaySaleAmount;
    out["month_sales_per_day"] = listJson(monthSalesPerDay);
    out["top_sale_foods"] = listJson(topSaleFoods);
    out["platform_share"] = platformShare;
    return out;
}

} // namespace orvane
