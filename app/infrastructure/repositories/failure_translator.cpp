/*
 * Maps a caught failure to the AppException that state holders read, logging it first whenever the
 * logger is enabled.
 */
#include "infrastructure/repositories/failure_translator.h"

#include "infrastructure/services/logger_service.h"
#include "presentation/resources/app_string.h"

#include <kit/core/http/http_error.h>
#include <kit/core/support/error_text.h>

#include <exception>

namespace orvane {

void FailureTranslator::rethrow(const FailurePolicy& policy) const {
    // The exception is captured before the rethrow so that the log lambda can describe it from
    // whichever handler runs.
    const std::exception_ptr error = std::current_exception();
    const auto log = [&] {
        if (logger_->enabled())
            logger_->error(QStringLiteral("Error in ") + policy.operation, kit::errorText(error));
    };
    try {
        std::rethrow_exception(error);
    } catch (const AppException&) {
        // It is passed on unlogged, so a failure translated deeper is neither logged twice nor
        // reworded.
        throw; // already translated by a step below
    } catch (const kit::http::HttpError& e) {
        for (const FailureRule& rule : policy.rules) {
            // The first rule whose status matches wins; for example, a 404 with rules for 404 and
            // 409 throws the 404 rule's text and kind.
            if (rule.status != e.status())
                continue;
            if (rule.logged)
                log();
            throw AppException(rule.text(), rule.kind);
        }
        log();
        throw AppException(policy.requestFailed ? policy.requestFailed()
                                                : AppStrings::errorGenericPleaseTryAgain());
    } catch (...) {
        // Any other failure leaves this handler and gets the generic text below.
        log();
    }
    throw AppException(AppStrings::errorGenericPleaseTryAgain());
}

} // namespace orvane
