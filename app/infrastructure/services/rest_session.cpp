#include "infrastructure/services/rest_session.h"

#include <QPointer>
#include <QScopeGuard>
#include <QUuid>

namespace orvane {

namespace {

using kit::http::HttpError;
using kit::http::Request;
using kit::http::Response;
using kit::http::Step;

const QByteArray kAuthorization = "Authorization";
const QByteArray kDeviceIdHeader = "X-Device-ID";
const QString kRefreshRequest = QStringLiteral("tokenRefresh");
const QString kRepeatedRequest = QStringLiteral("repeatedAfterRefresh");

QCoro::Task<> logSignOut() {
    qInfo("Session could not be renewed: the vendor is signed out");
    co_return;
}

QCoro::Task<> logNotRegistered() {
    qInfo("The account is not a registered vendor");
    co_return;
}

// Only these answers to a refresh say that the session is over. A 409 has its own road (the
// not-registered hook); a 429, a failure on the service's side or no answer keep the session.
bool isRefusal(int status) {
    return status == 400 || status == 401 || status == 403;
}

QByteArray bearer(const QString& token) {
    return "Bearer " + token.toUtf8();
}

struct TokenPair {
    QString access;
    QString refresh;
};

std::optional<TokenPair> tokenPair(const nlohmann::json& data) {
    if (!data.is_object())
        return std::nullopt;
    const auto access = data.find("access");
    const auto refresh = data.find("refresh");
    if (access == data.end() || refresh == data.end() || !access->is_string() || !refresh->is_string())
        return std::nullopt;
    return TokenPair{QString::fromStdString(access->get<std::string>()),
                     QString::fromStdString(refresh->get<std::string>())};
}

// Whether the answer is the service's own JSON, not a page that a portal or a proxy put in its
// place (a text body reads as a JSON text, so the raw body decides).
bool isJsonAnswer(const Response& answer) {
    const QByteArray type = answer.headers.value("Content-Type").value_or(QByteArray()).toLower();
    return type.contains("json") && !answer.raw.contains('\0') &&
           nlohmann::json::accept(answer.raw.cbegin(), answer.raw.cend());
}

// Removes the keys that still hold this pair's values.
QCoro::Task<> forgetPair(SecureStorageService& store, TokenPair pair) {
    const std::optional<QString> access = co_await store.read(SecureStorageService::kAuthToken);
    if (access == pair.access)
        co_await store.remove(SecureStorageService::kAuthToken);
    const std::optional<QString> refresh = co_await store.read(SecureStorageService::kRefreshToken);
    if (refresh == pair.refresh)
        co_await store.remove(SecureStorageService::kRefreshToken);
}

bool isSessionKey(const QString& key) {
    return key == SecureStorageService::kAuthToken || key == SecureStorageService::kRefreshToken ||
           key == SecureStorageService::kAllKeys;
}

} // namespace

// Tells whether another hand changed the stored session (a sign-out, a sign-in) while a renewal
// ran: the renewal's own writes are known by their values.
struct RestSession::SessionWatch {
    std::optional<TokenPair> own;
    bool changedElsewhere = false;

    void see(const StoreChange& change) {
        if (!isSessionKey(change.key))
            return;
        const bool ours =
            own && change.value &&
            *change.value == (change.key == SecureStorageService::kAuthToken ? own->access : own->refresh);
        if (!ours)
            changedElsewhere = true;
    }
};

class RestSession::Interceptor : public kit::http::Interceptor {
public:
    explicit Interceptor(RestSession* session)
        : session_(session) {}

    QCoro::Task<Step<Request>> onRequest(Request request) override {
        QPointer<RestSession> session = session_;
        if (!session || !session->isApiUrl(session->client_.urlFor(request))) {
            // Another origin (a full address from an answer) gets neither the token nor the id.
            request.headers.remove(kAuthorization);
            request.headers.remove(kDeviceIdHeader);
            co_return Step<Request>::next(std::move(request));
        }
        const auto token = co_await session->store_.read(SecureStorageService::kAuthToken);
        if (token)
            request.headers.set(kAuthorization, bearer(*token));
        else
            request.headers.remove(kAuthorization);
        if (!session)
            co_return Step<Request>::next(std::move(request));
        const QString id = co_await session->deviceId();
        request.headers.set(kDeviceIdHeader, id.toUtf8());
        co_return Step<Request>::next(std::move(request));
    }

    QCoro::Task<Step<HttpError>> onError(HttpError error) override {
        QPointer<RestSession> session = session_;
        if (!session || !session->isApiUrl(session->client_.urlFor(error.request())))
            co_return Step<HttpError>::next(std::move(error));
        if (error.status() == 409) {
            co_await session->handleNotRegistered();
            co_return Step<HttpError>::next(std::move(error));
        }
        const bool refreshable = error.status() == 401 && !error.request().extra.contains(kRefreshRequest) &&
                                 !error.request().extra.contains(kRepeatedRequest);
        if (!refreshable)
            co_return Step<HttpError>::next(std::move(error));

        const QByteArray sent = error.request().headers.value(kAuthorization).value_or(QByteArray());
        const RefreshOutcome outcome = co_await session->renewAfterUnauthorized(sent);
        if (outcome != RefreshOutcome::renewed || !session)
            co_return Step<HttpError>::next(std::move(error));

        // The same request once more; the request step puts the new token on it.
        Request repeat = error.request();
        repeat.extra.insert(kRepeatedRequest, true);
        try {
            Response answer = co_await session->client_.send(std::move(repeat));
            co_return Step<HttpError>::resolve(std::move(answer));
        } catch (HttpError& repeatError) {
            co_return Step<HttpError>::reject(std::move(repeatError));
        }
    }

private:
    QPointer<RestSession> session_;
};

RestSession::RestSession(kit::http::ClientOptions options, SecureStorageService& store, QObject* parent)
    : QObject(parent)
    , client_(std::move(options))
    , store_(store)
    , signOutHook_(logSignOut)
    , notRegisteredHook_(logNotRegistered)
    , interceptor_(std::make_shared<Interceptor>(this)) {
    const QUrl base(client_.options().baseUrl);
    apiOrigin_ =
        base.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
    // A sign-out gives up what the ended session still has running, so that no stalled request
    // keeps one of the few connections the next session needs.
    connect(&store_, &SecureStorageService::changed, this, [this](const StoreChange& change) {
        if (change.key == SecureStorageService::kAllKeys ||
            (change.key == SecureStorageService::kAuthToken && !change.value))
            client_.cancelRunning();
    });
}

void RestSession::installInterceptors() {
    client_.clearInterceptors();
    client_.addInterceptor(interceptor_);
}

bool RestSession::isApiUrl(const QUrl& url) const {
    return kit::http::sameOrigin(url, apiOrigin_);
}

QCoro::Task<QString> RestSession::deviceId() {
    if (!deviceId_.isEmpty())
        co_return QString(deviceId_); // a copy: QCoro moves from a returned lvalue
    co_return co_await deviceIdFlight_.run([this]() -> QCoro::Task<QString> {
        QPointer<RestSession> self(this);
        const auto stored = co_await store_.read(SecureStorageService::kDeviceId);
        QString id = stored.value_or(QString());
        if (id.isEmpty()) {
            id = QUuid::createUuid().toString(QUuid::WithoutBraces);
            co_await store_.write(SecureStorageService::kDeviceId, id);
        }
        if (self)
            deviceId_ = id;
        co_return id;
    });
}

QCoro::Task<RefreshOutcome> RestSession::refreshToken() {
    std::optional<QString> sent;
    co_return co_await refreshToken(&sent);
}

QCoro::Task<RefreshOutcome> RestSession::refreshToken(std::optional<QString>* sent) {
    QPointer<RestSession> self(this);
    auto watch = std::make_shared<SessionWatch>();
    const QMetaObject::Connection watching =
        connect(&store_, &SecureStorageService::changed, this,
                [watch](const StoreChange& change) { watch->see(change); });
    const auto unwatch = qScopeGuard([watching] { QObject::disconnect(watching); });
    try {
        const auto refresh = co_await store_.read(SecureStorageService::kRefreshToken);
        *sent = refresh;
        if (!refresh)
            co_return RefreshOutcome::refused;
        if (!self)
            co_return RefreshOutcome::unavailable;
        nlohmann::json body = {{"refresh", refresh->toStdString()}};
        Request request = Request::make("POST", kRefreshPath, std::move(body));
        request.extra.insert(kRefreshRequest, true);
        const Response answer = co_await client_.send(std::move(request));
        const std::optional<TokenPair> pair = tokenPair(answer.data);
        if (!pair) {
            if (isJsonAnswer(answer)) {
                // The service itself answered, and gave no session back.
                qWarning("Token refresh refused: the answer holds no token pair");
                co_return RefreshOutcome::refused;
            }
            // A portal's page, a proxy's answer: the session may still be good.
            qWarning("Token refresh failed: the answer is no JSON");
            co_return RefreshOutcome::unavailable;
        }
        // The pair belongs to the session that asked for it. After a sign-out (or another
        // sign-in) meanwhile, writing it would bring the ended session back.
        const std::optional<QString> storedNow = co_await store_.read(SecureStorageService::kRefreshToken);
        if (storedNow != *sent || watch->changedElsewhere) {
            qInfo("Token refresh: the session changed meanwhile; the new pair is dropped");
            co_return RefreshOutcome::unavailable;
        }
        watch->own = pair;
        // The service rotates the refresh token: the new one is stored first, so that a stop
        // between the two writes leaves a pair that still renews.
        co_await store_.write(SecureStorageService::kRefreshToken, pair->refresh);
        if (!watch->changedElsewhere)
            co_await store_.write(SecureStorageService::kAuthToken, pair->access);
        if (watch->changedElsewhere) {
            // A sign-out landed between the writes: what this renewal wrote must not outlive it.
            qInfo("Token refresh: the session changed while the new pair was stored; it is dropped");
            co_await forgetPair(store_, *pair);
            co_return RefreshOutcome::unavailable;
        }
        co_return RefreshOutcome::renewed;
    } catch (const HttpError& error) {
        qWarning("Token refresh failed: %s", error.what());
        co_return isRefusal(error.status()) ? RefreshOutcome::refused : RefreshOutcome::unavailable;
    } catch (const std::exception& error) {
        // The secure store failed: nothing tells that the session is over.
        qWarning("Token refresh failed: %s", error.what());
        co_return RefreshOutcome::unavailable;
    }
}

QCoro::Task<RefreshOutcome> RestSession::renewRefusedToken(QString token) {
    // A session that already ended (its sign-out went while the refusal came) has nothing left
    // to renew or to end.
    if (!renewalFlight_.inFlight()) {
        const std::optional<QString> stored = co_await store_.read(SecureStorageService::kAuthToken);
        if (!stored)
            co_return RefreshOutcome::refused;
    }
    co_return co_await renewAfterUnauthorized(bearer(token));
}

QCoro::Task<RefreshOutcome> RestSession::renewAfterUnauthorized(QByteArray sentAuthorization) {
    if (!renewalFlight_.inFlight()) {
        // A renewal that ended after this request went out already holds a newer token.
        const auto current = co_await store_.read(SecureStorageService::kAuthToken);
        if (current && bearer(*current) != sentAuthorization && !renewalFlight_.inFlight())
            co_return RefreshOutcome::renewed;
    }
    co_return co_await renewalFlight_.run([this]() { return renewAndSignOutOnRefusal(); });
}

QCoro::Task<RefreshOutcome> RestSession::renewAndSignOutOnRefusal() {
    QPointer<RestSession> self(this);
    std::optional<QString> sent;
    const RefreshOutcome outcome = co_await refreshToken(&sent);
    if (outcome != RefreshOutcome::refused || !self)
        co_return outcome;
    // The refusal ends the session whose refresh token it refused. A sign-in that stored another
    // pair while the answer was on its way is a session of its own: it stays, and this request
    // fails as it is.
    try {
        if (co_await store_.read(SecureStorageService::kRefreshToken) != sent)
            co_return RefreshOutcome::unavailable;
    } catch (const std::exception&) {
        co_return RefreshOutcome::unavailable; // nothing tells which session is over
    }
    if (self)
        co_await handleSignOut();
    co_return outcome;
}

QCoro::Task<> RestSession::handleSignOut() {
    QPointer<RestSession> self(this);
    try {
        co_await store_.remove(SecureStorageService::kAuthToken);
        co_await store_.remove(SecureStorageService::kRefreshToken);
    } catch (const std::exception& error) {
        // The request still fails with its own error.
        qWarning("Sign-out could not delete the tokens: %s", error.what());
        co_return;
    }
    if (!self || !signOutHook_)
        co_return;
    try {
        co_await signOutHook_();
    } catch (const std::exception& error) {
        qWarning("Sign-out failed: %s", error.what());
    }
}

QCoro::Task<> RestSession::handleNotRegistered() {
    if (!notRegisteredHook_)
        co_return;
    try {
        co_await notRegisteredHook_();
    } catch (const std::exception& error) {
        qWarning("Not-registered handling failed: %s", error.what());
    }
}

} // namespace orvane
