/*
 * Scripts the food, category and discount repository for tests. Each call records a line in calls
 * and takes its answer from the Script of that operation. Reads use discounts, foods, food or
 * categories. Every change shares steps, so answers queued there are spent in the order the
 * changes run. Adds and updates also keep the submitted food in saved, so a test can inspect the
 * whole record and not only the logged name or id.
 */
#pragma once

#include "support/fake_repo_order.h"

#include <applications/repositories/repo_food.h>

#include <QStringList>

namespace testsupport {

// A RepoFood that answers from scripts and records every call by name.
class FakeRepoFood : public orvane::RepoFood {
public:
    QCoro::Task<QList<orvane::Discount>> getAllDiscounts() override {
        calls << QStringLiteral("getAllDiscounts");
        return discounts.next();
    }
    QCoro::Task<> addDiscount(orvane::Discount discount) override {
        // Only the discount's amount is logged, not the rest of it.
        calls << QStringLiteral("addDiscount ") + QString::number(discount.amount);
        co_await steps.next();
    }
    QCoro::Task<> removeFoodFromDiscount(qint64 foodId, qint64 discountId) override {
        // Food id first, then discount id: removeFoodFromDiscount(3, 7) logs
        // "removeFoodFromDiscount 3 7".
        calls << QStringLiteral("removeFoodFromDiscount %1 %2").arg(foodId).arg(discountId);
        co_await steps.next();
    }
    QCoro::Task<> deleteDiscount(qint64 discountId) override {
        calls << QStringLiteral("deleteDiscount %1").arg(discountId);
        co_await steps.next();
    }
    QCoro::Task<> addFoodToDiscount(qint64 foodId, qint64 discountId) override {
        calls << QStringLiteral("addFoodToDiscount %1 %2").arg(foodId).arg(discountId);
        co_await steps.next();
    }
    QCoro::Task<> toggleFoodDiscount(qint64 discountId, bool enable) override {
        calls << QStringLiteral("toggleFoodDiscount %1 %2").arg(discountId).arg(enable);
        co_await steps.next();
    }
    QCoro::Task<QList<orvane::Food>> getAllFoods() override {
        calls << QStringLiteral("getAllFoods");
        return foods.next();
    }
    QCoro::Task<> deleteFood(qint64 foodId) override {
        calls << QStringLiteral("deleteFood %1").arg(foodId);
        co_await steps.next();
    }
    QCoro::Task<orvane::Food> getFoodById(qint64 foodId) override {
        calls << QStringLiteral("getFoodById %1").arg(foodId);
        return food.next();
    }
    QCoro::Task<QList<orvane::FoodCategory>> getAllFoodCategories() override {
        calls << QStringLiteral("getAllFoodCategories");
        return categories.next();
    }
    QCoro::Task<> addFood(orvane::RequestFood request) override {
        calls << QStringLiteral("addFood ") + request.food.name;
        // Kept before the step is awaited, so the food is recorded even when the scripted step
        // fails.
        saved << request.food;
        co_await steps.next();
    }
    QCoro::Task<> updateFood(orvane::RequestFood request) override {
        // Logged by id rather than by name, unlike addFood.
        calls << QStringLiteral("updateFood %1").arg(request.food.id);
        saved << request.food;
        co_await steps.next();
    }

    Script<QList<orvane::Discount>> discounts;
    Script<QList<orvane::Food>> foods;
    // The single food answered by getFoodById, apart from the list in foods.
    Script<orvane::Food> food;
    Script<QList<orvane::FoodCategory>> categories;
    Script<bool> steps; // every change; the value is not used
    QStringList calls;
    QList<orvane::Food> saved; // the food of every add and update, in order
};

} // namespace testsupport
