/*
 * Runs the menu and discount operations through one pipeline: run publishes loading, awaits a step
 * that calls the repository and returns a Change, applies that Change to the state current when
 * the answer arrives, and publishes loaded. A failure publishes error with kit::errorText. run
 * yields true only when the Change was applied, which lets addFoodToDiscount decide on a reload.
 * Categories keep their own status, so fetching them leaves the main one alone, though both share
 * errorMessage.
 */
#include "presentation/controllers/cubit/food/food_cubit.h"

#include "applications/repositories/repo_food.h"

#include <kit/core/support/error_text.h>

#include <algorithm>

namespace orvane {

FoodCubit::FoodCubit(RepoFood& repository, QObject* parent)
    : kit::Cubit<FoodState>(FoodState{}, parent)
    , repository_(repository) {}

// Returns false both on failure and when the account ended during the wait; only the failure
// publishes.
QCoro::Task<bool> FoodCubit::run(Step step) {
    const SameAccount self(this);
    FoodState loading = state();
    loading.status = FoodStatus::loading;
    publish(std::move(loading));
    try {
        const Change change = co_await step();
        if (!self)
            co_return false;
        // The state is read again after the wait, so publications made meanwhile by other
        // operations are kept and only the Change's fields are overwritten.
        FoodState next = state();
        change(next);
        next.status = FoodStatus::loaded;
        publish(std::move(next));
        co_return true;
    } catch (...) {
        if (self) {
            FoodState next = state();
            next.status = FoodStatus::error;
            next.errorMessage = kit::errorText(std::current_exception());
            publish(std::move(next));
        }
    }
    co_return false;
}

// Takes the list by value and replaces every discount with the given id; with no match the copy
// comes back unchanged.
QList<Discount> FoodCubit::withDiscount(QList<Discount> discounts, qint64 id,
                                        const std::function<Discount(const Discount&)>& change) {
    for (auto& discount : discounts) {
        if (discount.id == id)
            discount = change(discount);
    }
    return discounts;
}

// The steps hold the repository, which outlives the holder, never the holder itself.

QCoro::Task<> FoodCubit::loadAllFoods() {
    Step step = [repo = &repository_]() -> QCoro::Task<Change> {
        auto foods = co_await repo->getAllFoods();
        // The Change copies the list it received and assigns it whole, replacing the held foods.
        co_return [foods](FoodState& s) { s.foods = foods; };
    };
    co_await run(std::move(step));
}

QCoro::Task<> FoodCubit::fetchFood(qint64 foodId) {
    Step step = [repo = &repository_, foodId]() -> QCoro::Task<Change> {
        auto food = co_await repo->getFoodById(foodId);
        // selectedFood is replaced only on success; a failed fetch leaves the previous one in
        // place.
        co_return [food](FoodState& s) { s.selectedFood = food; };
    };
    co_await run(std::move(step));
}

QCoro::Task<> FoodCubit::fetchCategories() {
    const SameAccount self(this);
    FoodState loading = state();
    // Only categoriesStatus moves to loading; status and the other lists stay as they are.
    loading.categoriesStatus = FoodStatus::loading;
    publish(std::move(loading));
    try {
        auto categories = co_await repository_.getAllFoodCategories();
        if (!self)
            co_return;
        FoodState next = state();
        next.foodCategories = std::move(categories);
        next.categoriesStatus = FoodStatus::loaded;
        publish(std::move(next));
    } catch (...) {
        if (!self)
            co_return;
        FoodState next = state();
        next.categoriesStatus = FoodStatus::error;
        next.errorMessage = kit::errorText(std::current_exception());
        publish(std::move(next));
    }
}

QCoro::Task<> FoodCubit::addFood(RequestFood request) {
    Step step = [repo = &repository_, request]() -> QCoro::Task<Change> {
        co_await repo->addFood(request);
        // Nothing changes locally after adding; the foods list is refreshed only by a later
        // loadAllFoods.
        co_return [](FoodState&) {};
    };
    co_await run(std::move(step));
}

QCoro::Task<> FoodCubit::updateFood(RequestFood request) {
    Step step = [repo = &repository_, request]() -> QCoro::Task<Change> {
        co_await repo->updateFood(request);
        co_return [](FoodState&) {};
    };
    co_await run(std::move(step));
}

QCoro::Task<> FoodCubit::deleteFood(qint64 foodId) {
    Step step = [repo = &repository_, foodId]() -> QCoro::Task<Change> {
        co_await repo->deleteFood(foodId);
        // The deleted food stays in foods until loadAllFoods runs again.
        co_return [](FoodState&) {};
    };
    co_await run(std::move(step));
}

QCoro::Task<> FoodCubit::getAllDiscounts() {
    Step step = [repo = &repository_]() -> QCoro::Task<Change> {
        auto discounts = co_await repo->getAllDiscounts();
        co_return [discounts](FoodState& s) { s.discounts = discounts; };
    };
    co_await run(std::move(step));
}

QCoro::Task<> FoodCubit::addDiscount(Discount discount) {
    Step step = [repo = &repository_, discount,
                 epoch = SecureStorageService::instance().accountEpoch()]() -> QCoro::Task<Change> {
        co_await repo->addDiscount(discount);
        // A sign-out while the first request ran: the list is not asked for the next account.
        if (!SecureStorageService::instance().isCurrent(epoch))
            co_return [](FoodState&) {};
        auto discounts = co_await repo->getAllDiscounts();
        co_return [discounts](FoodState& s) { s.discounts = discounts; };
    };
    co_await run(std::move(step));
}

QCoro::Task<> FoodCubit::deleteDiscount(qint64 discountId) {
    Step step = [repo = &repository_, discountId]() -> QCoro::Task<Change> {
        co_await repo->deleteDiscount(discountId);
        co_return [discountId](FoodState& s) {
            // Removes every discount with that id; if none is held the list is unchanged.
            s.discounts.removeIf([&](const Discount& d) { return d.id == discountId; });
        };
    };
    co_await run(std::move(step));
}

QCoro::Task<> FoodCubit::addFoodToDiscount(qint64 foodId, qint64 discountId) {
    Step step = [repo = &repository_, foodId, discountId]() -> QCoro::Task<Change> {
        co_await repo->addFoodToDiscount(foodId, discountId);
        co_return [foodId, discountId](FoodState& s) {
            // The name comes from the menu; without the food there the reload brings it.
            const auto food =
                std::find_if(s.foods.cbegin(), s.foods.cend(), [&](const Food& f) { return f.id == foodId; });
            // run still reports success here, which is what starts the reload below.
            if (food == s.foods.cend())
                return;
            s.discounts = withDiscount(s.discounts, discountId, [&](const Discount& d) {
                auto foods = d.foods;
                foods.append(DiscountFood{foodId, food->name});
                return d.copyWith(foods, std::nullopt);
            });
        };
    };
    const bool added = co_await run(std::move(step));
    // A failure or an ended account skips the reload.
    if (!added)
        co_return;
    // Not awaited: the service's list replaces the local change; the task handles its own failure.
    [[maybe_unused]] auto reload = getAllDiscounts();
}

QCoro::Task<> FoodCubit::removeFoodFromDiscount(qint64 foodId, qint64 discountId) {
    Step step = [repo = &repository_, foodId, discountId]() -> QCoro::Task<Change> {
        co_await repo->removeFoodFromDiscount(foodId, discountId);
        co_return [foodId, discountId](FoodState& s) {
            s.discounts = withDiscount(s.discounts, discountId, [&](const Discount& d) {
                auto foods = d.foods;
                // Removes every entry of that food in the discount; a food not listed leaves the
                // list as it was.
                foods.removeIf([&](const DiscountFood& f) { return f.id == foodId; });
                return d.copyWith(foods, std::nullopt);
            });
        };
    };
    co_await run(std::move(step));
}

QCoro::Task<> FoodCubit::toggleFoodDiscount(qint64 discountId, bool enabled) {
    Step step = [repo = &repository_, discountId, enabled]() -> QCoro::Task<Change> {
        co_await repo->toggleFoodDiscount(discountId, enabled);
        // Only the local copy changes; no reload follows, so the list does not check what the
        // service holds.
        co_return [discountId, enabled](FoodState& s) {
            s.discounts = withDiscount(s.discounts, discountId,
                                       [&](const Discount& d) { return d.copyWith(std::nullopt, enabled); });
        };
    };
    co_await run(std::move(step));
}

void FoodCubit::clearAccount() {
    // The account ends before the empty state is published, so a step still waiting cannot restore
    // the previous account's lists.
    endAccount();
    publish(FoodState{});
}

} // namespace orvane
