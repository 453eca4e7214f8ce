/*
 * Plugs two coroutine hooks into DioConfig. The sign-out hook awaits the sign-out from the root
 * and then schedules "/auth". The not-registered hook schedules "/not-registered" straight away.
 */
#include "presentation/router/session_expiry.h"

#include "infrastructure/services/dio_config.h"
#include "presentation/router/navigator_key.h"

namespace orvane {

namespace {

QCoro::Task<> signOutAndGoToAuth() {
    // The sign-out is awaited first, so the move to "/auth" is scheduled only after it completes.
    co_await invokeSignOutFromRoot();
    goAfterNextFrame(QStringLiteral("/auth"),
                     QStringLiteral("Failed to navigate to auth after unauthorized: "));
}

QCoro::Task<> goToNotRegistered() {
    goAfterNextFrame(QStringLiteral("/not-registered"),
                     QStringLiteral("Failed to navigate to not registered: "));
    // With no co_await of its own, the co_return is what makes this function a coroutine that
    // returns the hook's task type.
    co_return;
}

} // namespace

void installSessionExpiryHooks() {
    DioConfig::setSignOutHook(signOutAndGoToAuth);
    DioConfig::setNotRegisteredHook(goToNotRegistered);
}

} // namespace orvane
