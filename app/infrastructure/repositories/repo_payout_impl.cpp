/*
 * Calls the HesabPay account endpoints through the shared HTTP client and turns failures into an
 * AppException with the generic retry text, after logging each one through log(). Adding and
 * fetching use the same endpoint path, and removing uses its own. A fetch that the server answers
 * with 404 is the only failure that is not thrown: it reads as no linked account.
 */
#include "infrastructure/repositories/repo_payout_impl.h"

#include "domain/app_exception.h"
#include "domain/json_read.h"
#include "infrastructure/repositories/payout_answers.h"
#include "infrastructure/services/logger_service.h"
#include "presentation/resources/app_string.h"

#include <kit/core/support/error_text.h>

namespace orvane {

namespace {

using kit::http::HttpError;
using nlohmann::json;

const QString kAccount = QStringLiteral("/api/vendor/add-hesabpay-account/");

} // namespace

// Rethrows the stored exception to tell a failed request apart from anything else. Only the
// failed-request branch checks enabled() before it describes the answer's body, so a release build
// skips that work. Other failures are logged under the class name with the exception's text.
void RepoPayoutImpl::log(const char* label, std::exception_ptr error) const {
    try {
        std::rethrow_exception(error);
    } catch (const HttpError& e) {
        if (!logger_.enabled())
            return;
        const QString body =
            e.response() ? QString::fromStdString(jsonread::describe(e.response()->data)) : QString();
        logger_.error(QLatin1String(label) + body, e.message());
    } catch (...) {
        logger_.error(QStringLiteral("RepoPayoutImpl: ") + QLatin1String(label), kit::errorText(error));
    }
}

QCoro::Task<> RepoPayoutImpl::removeHesabPayAccount() {
    try {
        co_await client_.deleteResource(QStringLiteral("/api/vendor/delete-hesabpay-account/"));
    } catch (...) {
        log("Remove HesabPay Account Error: ", std::current_exception());
        throw AppException(AppStrings::errorGenericPleaseTryAgain());
    }
}

QCoro::Task<> RepoPayoutImpl::addHesabPayAccount(QString account) {
    try {
        // The account goes out as the "hesabpay_account" field of a JSON object.
        json body{{"hesabpay_account", account.toStdString()}};
        co_await client_.post(kAccount, std::move(body));
    } catch (...) {
        log("Add HesabPay Account Error: ", std::current_exception());
        throw AppException(AppStrings::errorGenericPleaseTryAgain());
    }
}

QCoro::Task<std::optional<QString>> RepoPayoutImpl::fetchHesabPayAccount() {
    try {
        const auto response = co_await client_.get(kAccount);
        // A successful answer is handed whole to readHesabPayAccount, which decides what the body
        // yields.
        co_return payoutanswers::readHesabPayAccount(response.data);
    } catch (const HttpError& e) {
        log("Fetch HesabPay Account Error: ", std::current_exception());
        if (e.status() == 404)
            co_return std::nullopt; // no account linked
    } catch (...) {
        log("Fetch HesabPay Account Error: ", std::current_exception());
    }
    // Both catch branches fall through to here unless the status was 404. For example, a 500
    // answer is logged and then thrown with the generic text.
    throw AppException(AppStrings::errorGenericPleaseTryAgain());
}

} // namespace orvane
