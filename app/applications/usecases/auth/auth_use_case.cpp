/*
 * Runs the phone step through the repository and logs the answer's account type by its wire name,
 * then returns the answer unchanged.
 */
#include "applications/usecases/auth/auth_use_case.h"

#include "infrastructure/services/logger_service.h"

namespace orvane {

QCoro::Task<AuthResponse> AuthUseCase::call(QString phoneNumber) {
    AuthResponse response = co_await repo_.authenticate(std::move(phoneNumber));
    logger_.info(QStringLiteral("Phone step answered: ") + AuthTypeExtension::wireName(response.authType));
    co_return response;
}

} // namespace orvane
