#pragma once

#include "applications/models/request_food.h"
#include "domain/food/discount.h"
#include "domain/food/food.h"
#include "domain/food/food_category.h"

#include <QCoro/QCoroTask>
#include <QList>

namespace orvane {

// The vendor's menu and discounts on the service. Every operation fails with an AppException
// holding its own translated text.
class RepoFood {
public:
    virtual ~RepoFood() = default;

    virtual QCoro::Task<QList<Discount>> getAllDiscounts() = 0;
    virtual QCoro::Task<> addDiscount(Discount discount) = 0;
    // The food id first, the discount id second.
    virtual QCoro::Task<> removeFoodFromDiscount(qint64 foodId, qint64 discountId) = 0;
    virtual QCoro::Task<> deleteDiscount(qint64 discountId) = 0;
    virtual QCoro::Task<> addFoodToDiscount(qint64 foodId, qint64 discountId) = 0;
    virtual QCoro::Task<> toggleFoodDiscount(qint64 discountId, bool enable) = 0;
    virtual QCoro::Task<QList<Food>> getAllFoods() = 0;
    virtual QCoro::Task<> deleteFood(qint64 foodId) = 0;
    virtual QCoro::Task<Food> getFoodById(qint64 foodId) = 0;
    virtual QCoro::Task<QList<FoodCategory>> getAllFoodCategories() = 0;
    virtual QCoro::Task<> addFood(RequestFood request) = 0;
    virtual QCoro::Task<> updateFood(RequestFood request) = 0;
};

} // namespace orvane
