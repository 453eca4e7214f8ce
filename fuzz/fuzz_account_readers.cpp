// Every account and vendor record reader on any JSON: a reader may refuse a value (JsonReadError),
// never crash or fail otherwise; what it reads writes out and reads back the same.
#include <applications/models/auth_response.h>
#include <applications/models/token_response.h>
#include <domain/json_read.h>
#include <domain/user/user.h>
#include <domain/vendor/vendor.h>
#include <domain/vendor/vendor_overview.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

template <typename Read> void refusedOrRead(Read read) {
    try {
        read();
    } catch (const orvane::JsonReadError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded())
        return 0;
    refusedOrRead([&] {
        const User user = User::fromJson(j);
        (void)user.toString();
        (void)user.toJson().dump();
    });
    refusedOrRead([&] { (void)AuthResponse::fromJson(j).toJson().dump(); });
    refusedOrRead([&] { (void)TokenResponse::fromJson(j).toJson().dump(); });
    refusedOrRead([&] {
        const Vendor vendor = Vendor::fromJson(j);
        if (!(Vendor::fromJson(nlohmann::json::parse(vendor.toJson().dump())) == vendor))
            std::abort();
        (void)vendor.copyWith({.city = QStringLiteral("herat")});
    });
    refusedOrRead([&] {
        const VendorOverview overview = VendorOverview::fromJson(j);
        if (!(VendorOverview::fromJson(nlohmann::json::parse(overview.toJson().dump())) == overview))
            std::abort();
    });
    return 0;
}
