/*
 * Lottery endpoints of the vendor REST API, each sent through the shared HTTP client. Any failure,
 * whether from the request or from reading its answer, is caught and passed to fail. fail logs it
 * as "RepoLottaryImpl.<operation>: <error>" and throws an AppException with the operation's own
 * text. Answers are read by the lottaryanswers readers.
 */
#include "infrastructure/repositories/repo_lottary_impl.h"

#include "domain/app_exception.h"
#include "infrastructure/repositories/lottary_answers.h"
#include "infrastructure/services/logger_service.h"
#include "presentation/resources/app_string.h"

#include <kit/core/support/error_text.h>

namespace orvane {

namespace {

using nlohmann::json;

const QString kManage = QStringLiteral("/api/vendor/manage-dirid/");

} // namespace

void RepoLottaryImpl::fail(const char* operation, const QString& text, std::exception_ptr error) const {
    logger_.error(QStringLiteral("RepoLottaryImpl.") + QLatin1String(operation) + QStringLiteral(": ") +
                  kit::errorText(error));
    throw AppException(text);
}

QCoro::Task<QList<Lottary>> RepoLottaryImpl::fetchLottaries() {
    try {
        const auto response = co_await client_.get(kManage);
        co_return lottaryanswers::readLottaries(response.data);
    } catch (...) {
        fail("fetchLottaries", AppStrings::errorLottaryFetchFailed(), std::current_exception());
    }
}

QCoro::Task<> RepoLottaryImpl::createLottary(Lottary lottary) {
    try {
        // The lottery is dumped to text and parsed back into the JSON body that is sent.
        co_await client_.post(kManage, json::parse(lottary.toJson().dump()));
    } catch (...) {
        fail("createLottary", AppStrings::errorLottaryCreateFailed(), std::current_exception());
    }
}

QCoro::Task<> RepoLottaryImpl::deleteLottary(qint64 id) {
    try {
        // For example, id 4 deletes /api/vendor/manage-dirid/4/.
        co_await client_.deleteResource(kManage + QString::number(id) + QLatin1Char('/'));
    } catch (...) {
        fail("deleteLottary", AppStrings::errorLottaryDeleteFailed(), std::current_exception());
    }
}

QCoro::Task<std::pair<QList<LottaryFood>, qint64>> RepoLottaryImpl::fetchLottaryFoods() {
    try {
        const auto response = co_await client_.get(QStringLiteral("/api/vendor/get-dirid-foods/"));
        // Both parts of the pair are read from this one answer.
        co_return lottaryanswers::readLottaryFoods(response.data);
    } catch (...) {
        fail("fetchLottaryFoods", AppStrings::errorLottaryFoodsFailed(), std::current_exception());
    }
}

} // namespace orvane
