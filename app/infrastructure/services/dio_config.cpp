/*
 * Forwards every static call to one RestSession, built on the first call from API_BASE_URL and the
 * secure storage instance. All callers therefore share its client, tokens and hooks. Refresh
 * results are reduced to a bool that is true only for a renewed outcome.
 */
#include "infrastructure/services/dio_config.h"

#include <kit/core/support/dotenv.h>

namespace orvane {

RestSession& DioConfig::session() {
    // Never released, like the process.
    static auto* shared =
        new RestSession(kit::http::ClientOptions{kit::DotEnv::get(QStringLiteral("API_BASE_URL"))},
                        SecureStorageService::instance());
    return *shared;
}

// Each call runs installInterceptors on the shared session before handing out its client.
kit::http::HttpClient& DioConfig::getInstance() {
    auto& shared = session();
    shared.installInterceptors();
    return shared.client();
}

QCoro::Task<QString> DioConfig::_getOrCreateDeviceId() {
    return session().deviceId();
}

QCoro::Task<bool> DioConfig::_refreshToken() {
    // Any outcome other than renewed answers false.
    co_return co_await session().refreshToken() == RefreshOutcome::renewed;
}

QCoro::Task<bool> DioConfig::_renewRefusedToken(QString token) {
    co_return co_await session().renewRefusedToken(std::move(token)) == RefreshOutcome::renewed;
}

QCoro::Task<> DioConfig::_handleSignOut() {
    return session().handleSignOut();
}

QCoro::Task<> DioConfig::_handleNotRegistered() {
    return session().handleNotRegistered();
}

void DioConfig::setSignOutHook(RestSession::Hook hook) {
    session().setSignOutHook(std::move(hook));
}

void DioConfig::setNotRegisteredHook(RestSession::Hook hook) {
    session().setNotRegisteredHook(std::move(hook));
}

} // namespace orvane
