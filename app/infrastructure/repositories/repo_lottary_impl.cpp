#include "infrastructure/repositories/repo_lottary_impl.h"

#include "domain/app_exception.h"
#include "domain/json_read.h"
#include "infrastructure/services/logger_service.h"
#include "presentation/resources/app_string.h"

#include <kit/support/error_text.h>

#include <cmath>

namespace orvane {

namespace {

using nlohmann::json;

const QString kManage = QStringLiteral("/api/vendor/manage-dirid/");

// A number truncated toward zero; one outside the 64-bit range fails the read.
qint64 priceLimit(const json& body) {
    const auto limit = jsonread::optionalReal(body, "price_limit");
    if (!limit)
        return 0;
    const double truncated = std::trunc(*limit);
    if (!(std::abs(truncated) < 9.2e18))
        throw JsonReadError("\"price_limit\": out of range");
    return static_cast<qint64>(truncated);
}

} // namespace

void RepoLottaryImpl::fail(const char* operation, const QString& text, std::exception_ptr error) const {
    logger_.error(QStringLiteral("RepoLottaryImpl.") + QLatin1String(operation) + QStringLiteral(": ") +
                  kit::errorText(error));
    throw AppException(text);
}

QCoro::Task<QList<Lottary>> RepoLottaryImpl::fetchLottaries() {
    try {
        const auto response = co_await client_.get(kManage);
        QList<Lottary> lottaries;
        if (response.data.is_null())
            co_return lottaries;
        if (!response.data.is_array())
            throw JsonReadError(std::string("lotteries: expected a list, got ") + response.data.type_name());
        jsonread::requireObjects(response.data, "lotteries");
        for (const auto& element : response.data)
            lottaries.append(Lottary::fromJson(element));
        co_return lottaries;
    } catch (...) {
        fail("fetchLottaries", AppStrings::errorLottaryFetchFailed(), std::current_exception());
    }
}

QCoro::Task<> RepoLottaryImpl::createLottary(Lottary lottary) {
    try {
        co_await client_.post(kManage, json::parse(lottary.toJson().dump()));
    } catch (...) {
        fail("createLottary", AppStrings::errorLottaryCreateFailed(), std::current_exception());
    }
}

QCoro::Task<> RepoLottaryImpl::deleteLottary(qint64 id) {
    try {
        co_await client_.deleteResource(kManage + QString::number(id) + QLatin1Char('/'));
    } catch (...) {
        fail("deleteLottary", AppStrings::errorLottaryDeleteFailed(), std::current_exception());
    }
}

QCoro::Task<std::pair<QList<LottaryFood>, qint64>> RepoLottaryImpl::fetchLottaryFoods() {
    try {
        const auto response = co_await client_.get(QStringLiteral("/api/vendor/get-dirid-foods/"));
        const json& body = response.data;
        QList<LottaryFood> foods;
        if (body.is_null())
            co_return std::pair{foods, qint64(0)};
        if (!body.is_object())
            throw JsonReadError(std::string("lottery foods: expected an object, got ") + body.type_name());
        if (const json* list = jsonread::optionalList(body, "foods")) {
            jsonread::requireObjects(*list, "\"foods\"");
            for (const auto& element : *list)
                foods.append(LottaryFood::fromJson(element));
        }
        co_return std::pair{foods, priceLimit(body)};
    } catch (...) {
        fail("fetchLottaryFoods", AppStrings::errorLottaryFoodsFailed(), std::current_exception());
    }
}

} // namespace orvane
