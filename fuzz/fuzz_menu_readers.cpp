// Every menu record reader on any JSON: a reader may refuse a value (JsonReadError), never crash
// or fail otherwise.
#include "refused_or_read.h"

#include <domain/food/discount.h>
#include <domain/food/food.h>
#include <domain/food/food_category.h>
#include <domain/json_read.h>

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    using fuzzsupport::refusedOrRead;
    // The raw bytes reach parsePrice before any JSON check, so price parsing is also exercised on
    // inputs the parser would discard.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)parsePrice(QString::fromUtf8(text.data(), qsizetype(text.size())));

    // With exceptions off, invalid JSON yields a discarded value instead of a throw, and such
    // inputs end here.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded())
        return 0;
    refusedOrRead([&] {
        // Copying with the food's own name and prices exercises copyWith and equality; only a
        // crash counts, the comparison's result is ignored.
        const Food food = Food::fromJson(j);
        (void)food.toJson().dump();
        (void)(food == food.copyWith({.name = food.name, .prices = food.prices}));
    });
    refusedOrRead([&] {
        const Discount discount = Discount::fromJson(j);
        (void)discount.toJson().dump();
    });
    refusedOrRead([&] { (void)FoodCategory::fromJson(j).toJson().dump(); });
    return 0;
}
