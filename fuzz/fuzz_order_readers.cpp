// Every order record reader on any JSON: a reader may refuse a value (JsonReadError), never crash
// or fail otherwise. The quick page reader, on any bytes, either gives up or reads exactly the
// page the whole-document road reads; the one-pass read of a NEW_ORDER's order gives up exactly
// where the field search refuses, and reads the same order everywhere else.
#include "refused_or_read.h"

#include <infrastructure/repositories/order_page_reader.h>

#include <applications/models/paginated_response.h>
#include <domain/json_read.h>
#include <domain/order/order.h>
#include <domain/order/order_calculation.h>
#include <domain/order/order_dashboard_stats.h>
#include <infrastructure/services/socker_models/new_order_message.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using orvane::Order;

bool sameReal(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool sameOrder(const Order& a, const Order& b) {
    if (a.destination.size() != b.destination.size())
        return false;
    for (qsizetype i = 0; i < a.destination.size(); ++i) {
        if (!sameReal(a.destination[i], b.destination[i]))
            return false;
    }
    Order left = a, right = b;
    left.destination = right.destination = {};
    left.totalPrice = right.totalPrice = 0;
    return left == right && a.orderType == b.orderType && sameReal(a.totalPrice, b.totalPrice);
}

// The quick reader's page, when it gives one, must be the long road's: same fields, same orders.
void quickPageIsTheLongOne(std::string_view text) {
    using namespace orvane;
    const auto quick = readPlainOrderPage(text);
    if (!quick)
        return;
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded())
        std::abort(); // read by the quick reader, refused by the parser
    PaginatedResponse<Order> long_;
    try {
        long_ = PaginatedResponse<Order>::fromJson(j, Order::fromJson);
    } catch (const JsonReadError&) {
        std::abort(); // read by the quick reader, refused by the page reader
    }
    if (quick->count != long_.count || quick->next != long_.next || quick->previous != long_.previous ||
        quick->results.size() != long_.results.size())
        std::abort();
    for (qsizetype i = 0; i < quick->results.size(); ++i) {
        if (!sameOrder(quick->results[i], long_.results[i]))
            std::abort();
    }
}

// Of an object, the one-pass read and the field search agree; so does the NEW_ORDER carrying it.
void plainOrderIsTheSearchedOne(const nlohmann::json& object) {
    using namespace orvane;
    const std::optional<Order> plain = Order::readPlain(object);
    std::optional<Order> searched;
    try {
        searched = Order::fromJson(object);
    } catch (const JsonReadError&) {
    }
    if (plain.has_value() != searched.has_value() || (plain && !sameOrder(*plain, *searched)))
        std::abort();
    const nlohmann::json message = {{"type", "NEW_ORDER"}, {"data", object}};
    try {
        const Order carried = NewOrderMessage::fromJson(message).data;
        if (!searched || !sameOrder(carried, *searched))
            std::abort();
    } catch (const JsonReadError&) {
        if (searched)
            std::abort(); // the message refused an order the reader reads
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    using fuzzsupport::refusedOrRead;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    jsonread::parseDateTime(text);
    jsonread::parseInt(text);
    jsonread::parseReal(text);
    quickPageIsTheLongOne(text);

    const nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded())
        return 0;
    refusedOrRead([&] {
        const Order order = Order::fromJson(j);
        (void)(order == order.copyWith(OrderStatus::carrying));
    });
    refusedOrRead([&] { (void)OrderCalculation::fromJson(j).toJson().dump(); });
    refusedOrRead([&] { OrderDashboardStats::fromJson(j); });
    refusedOrRead([&] { PaginatedResponse<Order>::fromJson(j, Order::fromJson); });
    if (j.is_object()) {
        refusedOrRead([&] { (void)OrderItem::fromJson(j).toJson().dump(); });
        plainOrderIsTheSearchedOne(j);
    }
    return 0;
}
