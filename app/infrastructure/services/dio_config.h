#pragma once

#include "infrastructure/services/rest_session.h"

#include <kit/core/http/http_client.h>

#include <QCoro/QCoroTask>

namespace orvane {

// The process-wide REST client for `API_BASE_URL`, with its interceptor (see RestSession).
// Never instantiated.
class DioConfig {
public:
    DioConfig() = delete;

    // The shared client, created on the first call with the base URL read then. Every call
    // reinstalls the one interceptor.
    static kit::http::HttpClient& getInstance();

    static QCoro::Task<QString> _getOrCreateDeviceId();
    // True when a new token pair was stored.
    static QCoro::Task<bool> _refreshToken();
    // The renewal after the realtime channel refused this access token; true when renewed.
    static QCoro::Task<bool> _renewRefusedToken(QString token);
    static QCoro::Task<> _handleSignOut();
    static QCoro::Task<> _handleNotRegistered();

    // The hooks the session-expiry handling plugs in; until then they log.
    static void setSignOutHook(RestSession::Hook hook);
    static void setNotRegisteredHook(RestSession::Hook hook);

private:
    static RestSession& session();
};

} // namespace orvane
