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
// for a session that cannot be renewed and for an account that is not a registered vendor.
//
// Every request belongs to the account that was current when it was made (the store's account
// epoch). When that account ends, the requests still running are given up at once, one not yet
// sent never goes out, no renewal starts for it and none that runs stores its pair.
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
    // while the account it was asked for is current: after a sign-out it is dropped, and the
    // renewal does not count as renewed.
    QCoro::Task<RefreshOutcome> refreshToken();
    // The renewal after the service refused `token` elsewhere (the channel's handshake answered
    // 401): the one renewal that requests answered 401 share, and a refusal ends the session as
    // it does for them. Renewed at once when the stored token is already another one.
    QCoro::Task<RefreshOutcome> renewRefusedToken(QString token);
    // Ends the account at once; then, as one clean-up that a new sign-in waits for, deletes the
    // tokens and runs the sign-out hook.
    QCoro::Task<> handleSignOut();
    QCoro::Task<> handleNotRegistered();

    // Whether an address belongs to the API (the origin of the base URL).
    bool isApiUrl(const QUrl& url) const;

private:
    class Interceptor;
    using Renewal = kit::SingleFlight<RefreshOutcome>;
    // Renews after a 401 of a request of the account `epoch` sent with `sentAuthorization`;
    // concurrent 401s of one account share one renewal, and a 401 to a token that was renewed
    // meanwhile only repeats the request.
    QCoro::Task<RefreshOutcome> renewAfterUnauthorized(QByteArray sentAuthorization, quint64 epoch);
    QCoro::Task<RefreshOutcome> renewAndSignOutOnRefusal(quint64 epoch);
    // refreshToken() for the account `epoch`, telling which refresh token it sent (none when
    // none was stored).
    QCoro::Task<RefreshOutcome> refreshToken(quint64 epoch, std::optional<QString>* sent);
    void onAccountEnded();

    kit::http::HttpClient client_;
    SecureStorageService& store_;
    QUrl apiOrigin_;
    QString deviceId_;
    kit::SingleFlight<QString> deviceIdFlight_;
    // The current account's renewal; an ended account's runs on for its own callers alone.
    std::shared_ptr<Renewal> renewalFlight_ = std::make_shared<Renewal>();
    Hook signOutHook_;
    Hook notRegisteredHook_;
    std::shared_ptr<Interceptor> interceptor_;
};

} // namespace orvane
