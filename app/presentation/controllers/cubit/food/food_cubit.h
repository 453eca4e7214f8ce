#pragma once

#include "applications/models/request_food.h"
#include "presentation/controllers/cubit/account_scope.h"
#include "presentation/controllers/cubit/food/food_state.h"

#include <kit/core/state/cubit.h>

#include <QCoro/QCoroTask>

#include <functional>

namespace orvane {

class RepoFood;

// The vendor's menu and discounts. Every operation but fetchCategories shares one status; none
// gives a result: the screens react to the published states.
class FoodCubit : public kit::Cubit<FoodState>, public AccountScope {
public:
    explicit FoodCubit(RepoFood& repository, QObject* parent = nullptr);

    QCoro::Task<> loadAllFoods();
    QCoro::Task<> fetchFood(qint64 foodId);
    QCoro::Task<> fetchCategories();
    QCoro::Task<> addFood(RequestFood request);
    QCoro::Task<> updateFood(RequestFood request);
    QCoro::Task<> deleteFood(qint64 foodId);
    QCoro::Task<> getAllDiscounts();
    QCoro::Task<> addDiscount(Discount discount);
    QCoro::Task<> deleteDiscount(qint64 discountId);
    QCoro::Task<> addFoodToDiscount(qint64 foodId, qint64 discountId);
    QCoro::Task<> removeFoodFromDiscount(qint64 foodId, qint64 discountId);
    QCoro::Task<> toggleFoodDiscount(qint64 discountId, bool enabled);
    // Forgets the signed-in account: answers still on their way are dropped, the initial state
    // is published.
    void clearAccount();

private:
    using Change = std::function<void(FoodState&)>;
    // Named, never a temporary inside co_await: g++ 12 destroys such a closure twice.
    using Step = std::function<QCoro::Task<Change>()>;
    // Publishes loading, awaits the step, then publishes loaded with the step's change applied to
    // the state current then; a failure publishes error with its text. True when the step succeeded
    // and the holder still lives.
    QCoro::Task<bool> run(Step step);
    // The discounts with the one of that id changed.
    static QList<Discount> withDiscount(QList<Discount> discounts, qint64 id,
                                        const std::function<Discount(const Discount&)>& change);

    RepoFood& repository_;
};

} // namespace orvane
