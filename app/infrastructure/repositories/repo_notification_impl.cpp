#include "infrastructure/repositories/repo_notification_impl.h"

#include "domain/app_exception.h"
#include "infrastructure/services/logger_service.h"
#include "presentation/resources/app_string.h"

#include <kit/core/support/error_text.h>

namespace orvane {

QCoro::Task<> RepoNotificationImpl::sendToken(QString token) {
    try {
        nlohmann::json body{{"token", token.toStdString()}};
        co_await client_.post(kPath, std::move(body));
        co_return;
    } catch (...) {
        // The error text names the address and the status only, never the token.
        logger_.error(QStringLiteral("Device token send failed"), kit::errorText(std::current_exception()));
    }
    throw AppException(AppStrings::errorNotificationTokenSendFailed());
}

} // namespace orvane
