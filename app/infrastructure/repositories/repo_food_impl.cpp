/*
 * Menu, food category and discount endpoints of the vendor REST API. Each method sends its request
 * through the shared HTTP client inside a try block. Any exception, whether from the request or
 * from reading the answer, goes to fail, which logs it under the operation's name and throws an
 * AppException with that operation's own text. Lists are read by the menuanswers readers and a
 * single food by Food::fromJson, while new or changed foods go out as form data built by
 * RequestFood. Nothing is kept between calls.
 */
#include "infrastructure/repositories/repo_food_impl.h"

#include "domain/app_exception.h"
#include "domain/json_read.h"
#include "infrastructure/repositories/menu_answers.h"
#include "infrastructure/services/image_utils.h"
#include "infrastructure/services/logger_service.h"
#include "presentation/resources/app_string.h"

#include <kit/core/support/error_text.h>

namespace orvane {

namespace {

using nlohmann::json;

const QString kDiscounts = QStringLiteral("/api/vendor/manage-discount/");
const QString kFoods = QStringLiteral("/api/vendor/manage-foods/");
const QString kCategories = QStringLiteral("/api/marketplace/get-category-names/");

// Ids are integers by type, so a path built from one holds only digits.
QString idPath(const QString& base, qint64 id, const char* action = "") {
    // For example, idPath(kDiscounts, 12, "add-food/") gives
    // /api/vendor/manage-discount/12/add-food/, and an empty action ends the path at "12/".
    return base + QString::number(id) + QLatin1Char('/') + QLatin1String(action);
}

QString bodyText(const json& value) {
    return QString::fromStdString(jsonread::describe(value));
}

// This is the body that names one food for the add-food and remove-food discount calls, shaped as
// {"food_id": <id>}.
json foodIdBody(qint64 foodId) {
    return json{{"food_id", foodId}};
}

} // namespace

// Logs "RepoFoodImpl.<operation>: <error text>" at error level, then throws the given text.
// Because it never returns, the catch blocks of coroutines that return a value need no co_return
// after it.
void RepoFoodImpl::fail(const char* operation, const QString& text, std::exception_ptr error) const {
    logger_.error(QStringLiteral("RepoFoodImpl.") + QLatin1String(operation) + QStringLiteral(": ") +
                  kit::errorText(error));
    throw AppException(text);
}

QCoro::Task<QList<Discount>> RepoFoodImpl::getAllDiscounts() {
    try {
        const auto response = co_await client_.get(kDiscounts);
        // A list that cannot be read throws inside the try block. It is reported like a failed
        // request, with the same get-all text.
        co_return menuanswers::readList<Discount>(response.data, "discounts");
    } catch (...) {
        fail("getAllDiscounts", AppStrings::errorDiscountGetAllFailed(), std::current_exception());
    }
}

QCoro::Task<> RepoFoodImpl::addDiscount(Discount discount) {
    try {
        logger_.info(QStringLiteral("message: Adding discount with ID ") + QString::number(discount.id));
        // The discount is turned into text once, both for the log and to be parsed back into the
        // body that is sent.
        const std::string text = discount.toJson().dump();
        logger_.info(QStringLiteral("message: data us  ") + QString::fromStdString(text));
        co_await client_.post(kDiscounts, json::parse(text));
    } catch (...) {
        fail("addDiscount", AppStrings::errorDiscountAddFailed(), std::current_exception());
    }
}

QCoro::Task<> RepoFoodImpl::removeFoodFromDiscount(qint64 foodId, qint64 discountId) {
    try {
        // The food goes in the body and the discount's id goes in the path. For example, food 5
        // and discount 12 post {"food_id":5} to /api/vendor/manage-discount/12/remove-food/.
        co_await client_.post(idPath(kDiscounts, discountId, "remove-food/"), foodIdBody(foodId));
    } catch (...) {
        fail("removeFoodFromDiscount", AppStrings::errorDiscountRemoveFoodFailed(), std::current_exception());
    }
}

QCoro::Task<> RepoFoodImpl::deleteDiscount(qint64 discountId) {
    try {
        co_await client_.deleteResource(idPath(kDiscounts, discountId));
    } catch (...) {
        fail("deleteDiscount", AppStrings::errorDiscountDeleteFailed(), std::current_exception());
    }
}

QCoro::Task<> RepoFoodImpl::addFoodToDiscount(qint64 foodId, qint64 discountId) {
    try {
        co_await client_.post(idPath(kDiscounts, discountId, "add-food/"), foodIdBody(foodId));
    } catch (...) {
        fail("addFoodToDiscount", AppStrings::errorFoodAddToDiscountFailed(), std::current_exception());
    }
}

QCoro::Task<> RepoFoodImpl::toggleFoodDiscount(qint64 discountId, bool enable) {
    try {
        // Unlike the carrier toggles, this call sends the wanted state itself, for example
        // {"enable": false}.
        json body{{"enable", enable}};
        co_await client_.post(idPath(kDiscounts, discountId, "enable-disable/"), std::move(body));
    } catch (...) {
        fail("toggleFoodDiscount", AppStrings::errorDiscountToggleFailed(), std::current_exception());
    }
}

QCoro::Task<QList<Food>> RepoFoodImpl::getAllFoods() {
    try {
        const auto response = co_await client_.get(kFoods);
        co_return menuanswers::readList<Food>(response.data, "foods");
    } catch (...) {
        fail("getAllFoods", AppStrings::errorFoodGetAllFailed(), std::current_exception());
    }
}

QCoro::Task<> RepoFoodImpl::deleteFood(qint64 foodId) {
    try {
        co_await client_.deleteResource(idPath(kFoods, foodId));
    } catch (...) {
        fail("deleteFood", AppStrings::errorFoodDeleteFailed(), std::current_exception());
    }
}

QCoro::Task<Food> RepoFoodImpl::getFoodById(qint64 foodId) {
    try {
        const auto response = co_await client_.get(idPath(kFoods, foodId));
        // A null body becomes a read error here, so it reaches fail with the food-get text instead
        // of being passed to Food::fromJson.
        if (response.data.is_null())
            throw JsonReadError("food: the answer has no body");
        co_return Food::fromJson(response.data);
    } catch (...) {
        fail("getFoodById", AppStrings::errorFoodGetFailed(), std::current_exception());
    }
}

QCoro::Task<QList<FoodCategory>> RepoFoodImpl::getAllFoodCategories() {
    try {
        const auto response = co_await client_.get(kCategories);
        // Looked at in place, never copied: a copy recurses once per level of the answer.
        const json* body = &response.data;
        // An answer with no body gives an empty list, not a failure.
        if (body->is_null())
            co_return QList<FoodCategory>{};
        // The whole answer is turned into text only when the logger is enabled.
        if (logger_.enabled()) {
            logger_.debug(QStringLiteral("Categories response type: ") + QLatin1String(body->type_name()));
            logger_.debug(QStringLiteral("Categories response data: ") + bodyText(*body));
        }
        // A null result means the answer has a shape categoryList does not know. That case is
        // logged and yields an empty list rather than an error.
        const json* list = menuanswers::categoryList(*body);
        if (!list) {
            logger_.error(QStringLiteral("RepoFoodImpl.getAllFoodCategories: Unexpected response format: ") +
                          QLatin1String(body->type_name()));
            co_return QList<FoodCategory>{};
        }
        // From here body points at the list inside the answer. The answer stays alive in response
        // until the co_return.
        body = list;
        if (logger_.enabled())
            logger_.debug(QStringLiteral("Parsed categories: ") + bodyText(*body));
        co_return menuanswers::readList<FoodCategory>(*body, "categories");
    } catch (...) {
        fail("getAllFoodCategories", AppStrings::errorFoodCategoriesFailed(), std::current_exception());
    }
}

QCoro::Task<> RepoFoodImpl::addFood(RequestFood request) {
    try {
        auto form = co_await request.toFormData(platformFormFiles());
        QStringList fields;
        // Only text fields are logged; file parts are skipped, so their bytes never reach the log.
        for (const auto& part : form.parts()) {
            if (!part.isFile)
                fields << part.name + QStringLiteral(": ") + QString::fromUtf8(part.value);
        }
        logger_.info(QStringLiteral("Form Data : ") + fields.join(QStringLiteral(", ")) + QLatin1Char('}'));
        co_await client_.post(kFoods, std::move(form));
    } catch (...) {
        fail("addFood", AppStrings::errorFoodAddFailed(), std::current_exception());
    }
}

QCoro::Task<> RepoFoodImpl::updateFood(RequestFood request) {
    try {
        logger_.info(QStringLiteral("message: Updating food with ID ") + QString::number(request.food.id));
        // The food's own id picks the path, so the changes go by PATCH to
        // /api/vendor/manage-foods/<id>/ as form data.
        auto form = co_await request.toFormData(platformFormFiles());
        co_await client_.patch(idPath(kFoods, request.food.id), std::move(form));
    } catch (...) {
        fail("updateFood", AppStrings::errorFoodUpdateFailed(), std::current_exception());
    }
}

} // namespace orvane
