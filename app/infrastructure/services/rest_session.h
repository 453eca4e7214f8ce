#pragma once

#include "infrastructure/services/secure_storage_service.h"

#include <kit/core/http/http_client.h>
#include <kit/core/support/single_flight.h>

#include <QCoro/QCoroTask>
#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace orvane {

// How a token renewal ended. Only a definite refusal by the service (400, 401, 403, a JSON answer
// without a token pair, or no refresh token stored) ends the session; when the service could not
// be reached, timed out, failed on its side, was busy or something else answered (a portal's
// page), the stored tokens stay.
enum class RefreshOutcome { renewed, refused, unavailable };

// The REST client of the app with its one interceptor: bearer token and device id on requests to
// the API's origin, renewal of the token pair on 401 with one repeat of the request, and the hooks
// for a session that cannot be renewed and for an account that is not a registered vendor. When
// the stored access token goes (a sign-out), the requests still running are given up.
class RestSession : public QObject {
    Q_OBJECT
public:
    using Hook = std::function<QCoro::Task<>()>;

    static inline const QString kRefreshPath = QStringLiteral("/accounts/refresh-token/");

    RestSession(kit::http::ClientOptions options, SecureStorageService& store, QObject* parent = nullptr);

    kit::http::HttpClient& client() { return client_; }
    // Removes every interceptor of the client and installs the session's own.
    void installInterceptors();
    // Run after the stored tokens were deleted because the session cannot be renewed.
    void setSignOutHook(Hook hook) { signOutHook_ = std::move(hook); }
    // Run on a 409 answer, before the request fails.
    void setNotRegisteredHook(Hook hook) { notRegisteredHook_ = std::move(hook); }

    // The device id: cached for the run, else the stored one, else a new UUID v4 that is stored.
    // Concurrent first calls share one read and at most one creation.
    QCoro::Task<QString> deviceId();
    // One renewal of the token pair with the stored refresh token. The new pair is stored only
    // while the stored session is still the one renewed: after a sign-out it is dropped.
    QCoro::Task<RefreshOutcome> refreshToken();
    // The renewal after the service refused `token` elsewhere (the channel's handshake answered
    // 401): the one renewal that requests answered 401 share, and a refusal ends the session as
    // it does for them. Renewed at once when the stored token is already another one.
    QCoro::Task<RefreshOutcome> renewRefusedToken(QString token);
    // Deletes the tokens, then runs the sign-out hook.
    QCoro::Task<> handleSignOut();
    QCoro::Task<> handleNotRegistered();

    // Whether an address belongs to the API (the origin of the base URL).
    bool isApiUrl(const QUrl& url) const;

private:
    class Interceptor;
    struct SessionWatch;
    // Renews after a 401 of a request sent with `sentAuthorization`; concurrent 401s share one
    // renewal, and a 401 to a token that was renewed meanwhile only repeats the request.
    QCoro::Task<RefreshOutcome> renewAfterUnauthorized(QByteArray sentAuthorization);
    QCoro::Task<RefreshOutcome> renewAndSignOutOnRefusal();
    // refreshToken(), telling which refresh token it sent (none when none was stored).
    QCoro::Task<RefreshOutcome> refreshToken(std::optional<QString>* sent);

    kit::http::HttpClient client_;
    SecureStorageService& store_;
    QUrl apiOrigin_;
    QString deviceId_;
    kit::SingleFlight<QString> deviceIdFlight_;
    kit::SingleFlight<RefreshOutcome> renewalFlight_;
    Hook signOutHook_;
    Hook notRegisteredHook_;
    std::shared_ptr<Interceptor> interceptor_;
};

} // namespace orvane
