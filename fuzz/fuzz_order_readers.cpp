// Every order record reader on any JSON: a reader may refuse a value (JsonReadError), never crash
// or fail otherwise.
#include "refused_or_read.h"

#include <applications/models/paginated_response.h>
#include <domain/json_read.h>
#include <domain/order/order.h>
#include <domain/order/order_calculation.h>
#include <domain/order/order_dashboard_stats.h>

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    using fuzzsupport::refusedOrRead;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    jsonread::parseDateTime(text);
    jsonread::parseInt(text);
    jsonread::parseReal(text);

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
    if (j.is_object())
        refusedOrRead([&] { (void)OrderItem::fromJson(j).toJson().dump(); });
    return 0;
}
