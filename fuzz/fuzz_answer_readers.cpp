// The record readers and repository answer readers that the other targets leave out, on any JSON:
// carriers and their counts, daily sales and top foods, discount foods, the user profile, and the
// carrier and menu answers. A reader may refuse a value (JsonReadError), never crash or fail
// otherwise; what it reads writes out, and describing any value stays short.
#include "refused_or_read.h"

#include <domain/employee/employee.h>
#include <domain/employee/employee_status.h>
#include <domain/employee/free_employee.h>
#include <domain/food/discount.h>
#include <domain/food/disount_food.h>
#include <domain/food/food.h>
#include <domain/food/food_category.h>
#include <domain/json_read.h>
#include <domain/user/user_profile.h>
#include <domain/vendor/daily_sale.h>
#include <domain/vendor/top_sale_food.h>
#include <infrastructure/repositories/employee_answers.h>
#include <infrastructure/repositories/menu_answers.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    using fuzzsupport::refusedOrRead;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded())
        return 0;
    if (jsonread::describe(j).size() > 128)
        std::abort();
    refusedOrRead([&] {
        const Employee carrier = Employee::fromJson(j);
        (void)(carrier == carrier);
    });
    refusedOrRead([&] { (void)FreeEmployee::fromJson(j); });
    refusedOrRead([&] { (void)(EmployeeStatus::fromJson(j) == EmployeeStatus{}); });
    refusedOrRead([&] { (void)employeeanswers::readFreeEmployees(j); });
    refusedOrRead([&] { (void)employeeanswers::readCarrier(j); });
    refusedOrRead([&] { (void)employeeanswers::readEmployees(j); });
    refusedOrRead([&] { (void)DailySale::fromJson(j).toJson().dump(); });
    refusedOrRead([&] { (void)TopSaleFood::fromJson(j).toJson().dump(); });
    refusedOrRead([&] {
        const DiscountFood food = DiscountFood::fromJson(j);
        if (!(DiscountFood::fromJson(nlohmann::json::parse(food.toJson().dump())) == food))
            std::abort();
    });
    refusedOrRead([&] { (void)UserProfile::fromJson(j).toJson().dump(); });
    refusedOrRead([&] { (void)menuanswers::readList<Food>(j, "foods"); });
    refusedOrRead([&] { (void)menuanswers::readList<Discount>(j, "discounts"); });
    refusedOrRead([&] {
        if (const nlohmann::json* list = menuanswers::categoryList(j))
            (void)menuanswers::readList<FoodCategory>(*list, "categories");
    });
    return 0;
}
