#include "infrastructure/services/rest_session.h"

#include <QPointer>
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
const QString kAccountEpoch = QStringLiteral("accountEpoch");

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

// The account a request was made for, kept on it across its repeat.
quint64 accountOf(const Request& request) {
    return request.extra.value(kAccountEpoch).toULongLong();
}

HttpError endedAccount(Request request) {
    return HttpError(std::move(request), std::nullopt, kit::http::HttpErrorKind::cancelled,
                     QStringLiteral("the account of the request has ended"));
}

} // namespace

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
        SecureStorageService& store = session->store_; // process-wide
        if (!request.extra.contains(kAccountEpoch))
            request.extra.insert(kAccountEpoch, store.accountEpoch());
        const quint64 epoch = accountOf(request);
        if (!store.isCurrent(epoch))
            co_return Step<Request>::reject(endedAccount(std::move(request)));
        std::optional<QString> token;
        QString id;
        try {
            token = co_await store.read(SecureStorageService::kAuthToken);
            if (!session || !store.isCurrent(epoch))
                co_return Step<Request>::reject(endedAccount(std::move(request)));
            id = co_await session->deviceId();
        } catch (const kit::SecureStoreError&) {
            // The request fails with it; the log tells a dead keyring from an ended session.
            qWarning("REST session: the request's headers could not be read: %s",
                     qPrintable(SecureStorageService::failureText(std::current_exception())));
            throw;
        }
        if (token)
            request.headers.set(kAuthorization, bearer(*token));
        else
            request.headers.remove(kAuthorization);
        // The request goes out in this same turn: a sign-out begun meanwhile keeps it back.
        if (!store.isCurrent(epoch))
            co_return Step<Request>::reject(endedAccount(std::move(request)));
        request.headers.set(kDeviceIdHeader, id.toUtf8());
        co_return Step<Request>::next(std::move(request));
    }

    QCoro::Task<Step<HttpError>> onError(HttpError error) override {
        QPointer<RestSession> session = session_;
        if (!session || !session->isApiUrl(session->client_.urlFor(error.request())))
            co_return Step<HttpError>::next(std::move(error));
        if (error.status() == 409) {
            // An account that ended while its request ran is not the one the page would name.
            const bool current = session->store_.isCurrent(accountOf(error.request()));
            if (current) {
                co_await session->handleNotRegistered();
            }
            co_return Step<HttpError>::next(std::move(error));
        }
        const bool refreshable = error.status() == 401 && !error.request().extra.contains(kRefreshRequest) &&
                                 !error.request().extra.contains(kRepeatedRequest);
        if (!refreshable)
            co_return Step<HttpError>::next(std::move(error));

        const QByteArray sent = error.request().headers.value(kAuthorization).value_or(QByteArray());
        const quint64 epoch = accountOf(error.request());
        const RefreshOutcome outcome = co_await session->renewAfterUnauthorized(sent, epoch);
        if (outcome != RefreshOutcome::renewed || !session || !session->store_.isCurrent(epoch))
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
    // Direct: the account ends inside the sign-out's first turn, before anything waits.
    connect(&store_, &SecureStorageService::accountEnded, this, &RestSession::onAccountEnded,
            Qt::DirectConnection);
}

void RestSession::onAccountEnded() {
    // What the ended account still has running is given up, so that no stalled request keeps one
    // of the few connections the next account needs, and its renewal is no longer joined.
    client_.cancelRunning();
    renewalFlight_ = std::make_shared<Renewal>();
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
    co_return co_await refreshToken(store_.accountEpoch(), &sent);
}

QCoro::Task<RefreshOutcome> RestSession::refreshToken(quint64 epoch, std::optional<QString>* sent) {
    QPointer<RestSession> self(this);
    SecureStorageService& store = store_; // process-wide: still there when this session is not
    // Each wait may end after a sign-out: what this renewal would do then belongs to no account.
    const auto ended = [&] { return !self || !store.isCurrent(epoch); };
    if (ended())
        co_return RefreshOutcome::unavailable;
    try {
        // From the keyring itself: another copy of the app may have signed out (the token is gone,
        // the session ended there too) or renewed (its token is the one that still counts).
        const auto refresh = co_await store.readStored(SecureStorageService::kRefreshToken);
        if (ended())
            co_return RefreshOutcome::unavailable;
        *sent = refresh;
        if (!refresh)
            co_return RefreshOutcome::refused;
        nlohmann::json body = {{"refresh", refresh->toStdString()}};
        Request request = Request::make("POST", kRefreshPath, std::move(body));
        request.extra.insert(kRefreshRequest, true);
        request.extra.insert(kAccountEpoch, epoch);
        const Response answer = co_await client_.send(std::move(request));
        if (ended())
            co_return RefreshOutcome::unavailable;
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
        // The service rotates the refresh token: the new one is stored first, so that a stop
        // between the two writes leaves a pair that still renews. Each write lands only while the
        // account is current and the keyring still holds the refresh token this renewal sent (then
        // the new one): a sign-out, a sign-in or a renewal, in this copy of the app or another,
        // that changed it meanwhile made another session, which this pair must not replace.
        bool stored = co_await store.writeForAccountWhileStored(epoch, SecureStorageService::kRefreshToken,
                                                                pair->refresh,
                                                                SecureStorageService::kRefreshToken, **sent);
        if (stored)
            stored = co_await store.writeForAccountWhileStored(
                epoch, SecureStorageService::kAuthToken, pair->access, SecureStorageService::kRefreshToken,
                pair->refresh);
        if (!stored || ended()) {
            qInfo("Token refresh: the session changed meanwhile; the new pair is dropped");
            co_return RefreshOutcome::unavailable;
        }
        co_return RefreshOutcome::renewed;
    } catch (const HttpError& error) {
        qWarning("Token refresh failed: %s", error.what());
        if (ended())
            co_return RefreshOutcome::unavailable;
        co_return isRefusal(error.status()) ? RefreshOutcome::refused : RefreshOutcome::unavailable;
    } catch (const std::exception&) {
        // The secure store failed: nothing tells that the session is over.
        qWarning("Token refresh failed: %s",
                 qPrintable(SecureStorageService::failureText(std::current_exception())));
        co_return RefreshOutcome::unavailable;
    }
}

QCoro::Task<RefreshOutcome> RestSession::renewRefusedToken(QString token) {
    QPointer<RestSession> self(this);
    const quint64 epoch = store_.accountEpoch();
    // A session that already ended (its sign-out went while the refusal came) has nothing left
    // to renew or to end.
    if (!renewalFlight_->inFlight()) {
        SecureStorageService& store = store_;
        const std::optional<QString> stored = co_await store.read(SecureStorageService::kAuthToken);
        if (!stored || !self)
            co_return RefreshOutcome::refused;
    }
    co_return co_await renewAfterUnauthorized(bearer(token), epoch);
}

QCoro::Task<RefreshOutcome> RestSession::renewAfterUnauthorized(QByteArray sentAuthorization, quint64 epoch) {
    QPointer<RestSession> self(this);
    SecureStorageService& store = store_;
    // No renewal starts for an account that has ended.
    if (!store.isCurrent(epoch))
        co_return RefreshOutcome::unavailable;
    if (!renewalFlight_->inFlight()) {
        // A renewal of this copy that ended after this request went out already holds a newer
        // token. (Another copy's may not be good any more: this one renews with the keyring's
        // refresh token then.)
        const auto current = co_await store.read(SecureStorageService::kAuthToken);
        if (!self || !store.isCurrent(epoch))
            co_return RefreshOutcome::unavailable;
        if (current && bearer(*current) != sentAuthorization && !renewalFlight_->inFlight())
            co_return RefreshOutcome::renewed;
    }
    // The flight stays alive for its callers even when a sign-out gives the next account its own.
    const std::shared_ptr<Renewal> flight = renewalFlight_;
    co_return co_await flight->run([this, epoch]() { return renewAndSignOutOnRefusal(epoch); });
}

QCoro::Task<RefreshOutcome> RestSession::renewAndSignOutOnRefusal(quint64 epoch) {
    QPointer<RestSession> self(this);
    SecureStorageService& store = store_;
    std::optional<QString> sent;
    const RefreshOutcome outcome = co_await refreshToken(epoch, &sent);
    if (outcome != RefreshOutcome::refused || !self)
        co_return outcome;
    // An account that ended meanwhile was signed out already: no second sign-out follows.
    if (!store.isCurrent(epoch))
        co_return RefreshOutcome::unavailable;
    // The refusal ends the session whose refresh token it refused. A sign-in that stored another
    // pair while the answer was on its way is a session of its own: it stays, and this request
    // fails as it is.
    try {
        const std::optional<QString> storedNow =
            co_await store.readStored(SecureStorageService::kRefreshToken);
        if (storedNow != sent)
            co_return RefreshOutcome::unavailable;
    } catch (const std::exception&) {
        co_return RefreshOutcome::unavailable; // nothing tells which session is over
    }
    if (self && store.isCurrent(epoch))
        co_await handleSignOut();
    co_return outcome;
}

QCoro::Task<> RestSession::handleSignOut() {
    QPointer<RestSession> self(this);
    SecureStorageService& store = store_;
    // In this turn, before anything waits: nothing of the ended account goes on from here.
    store.endAccount();
    // The hook's sign-out runs inside this clean-up, so that a new sign-in waits for both.
    const SecureStorageService::CleanUp cleaning(store);
    // A refused delete reads as none from now on and is marked for the next start.
    co_await store.remove(SecureStorageService::kAuthToken);
    co_await store.remove(SecureStorageService::kRefreshToken);
    if (!self || !self->signOutHook_)
        co_return;
    const Hook hook = self->signOutHook_;
    try {
        co_await hook();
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
