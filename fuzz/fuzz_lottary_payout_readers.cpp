// The lottery and payout answer readers on any JSON: a reader may refuse a value (JsonReadError),
// never crash or fail otherwise; what it reads writes out.
#include "refused_or_read.h"

#include <infrastructure/repositories/lottary_answers.h>
#include <infrastructure/repositories/payout_answers.h>

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    using fuzzsupport::refusedOrRead;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded())
        return 0;
    refusedOrRead([&] {
        for (const Lottary& lottary : lottaryanswers::readLottaries(j))
            (void)lottary.toJson().dump();
    });
    refusedOrRead([&] {
        const auto [foods, limit] = lottaryanswers::readLottaryFoods(j);
        for (const LottaryFood& food : foods)
            (void)food.toJson().dump();
        (void)limit;
    });
    refusedOrRead([&] { (void)Lottary::fromJson(j).toJson().dump(); });
    refusedOrRead([&] { (void)LottaryFood::fromJson(j).toJson().dump(); });
    refusedOrRead([&] { (void)payoutanswers::readHesabPayAccount(j); });
    return 0;
}
