#pragma once

#include "applications/repositories/repo_food.h"

#include <kit/core/http/http_client.h>

#include <exception>

namespace orvane {

class LoggerService;

// The menu and discount endpoints of the REST API. Holds nothing between calls.
class RepoFoodImpl : public RepoFood {
public:
    RepoFoodImpl(kit::http::HttpClient& client, const LoggerService& logger)
        : client_(client)
        , logger_(logger) {}

    QCoro::Task<QList<Discount>> getAllDiscounts() override;
    QCoro::Task<> addDiscount(Discount discount) override;
    QCoro::Task<> removeFoodFromDiscount(qint64 foodId, qint64 discountId) override;
    QCoro::Task<> deleteDiscount(qint64 discountId) override;
    QCoro::Task<> addFoodToDiscount(qint64 foodId, qint64 discountId) override;
    QCoro::Task<> toggleFoodDiscount(qint64 discountId, bool enable) override;
    QCoro::Task<QList<Food>> getAllFoods() override;
    QCoro::Task<> deleteFood(qint64 foodId) override;
    QCoro::Task<Food> getFoodById(qint64 foodId) override;
    QCoro::Task<QList<FoodCategory>> getAllFoodCategories() override;
    QCoro::Task<> addFood(RequestFood request) override;
    QCoro::Task<> updateFood(RequestFood request) override;

private:
    // Logs the failure under the operation's name and throws the operation's text.
    [[noreturn]] void fail(const char* operation, const QString& text, std::exception_ptr error) const;

    kit::http::HttpClient& client_;
    const LoggerService& logger_;
};

} // namespace orvane
