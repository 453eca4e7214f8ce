#pragma once

#include "kit/core/http/http_error.h"
#include "kit/core/http/interceptor.h"
#include "kit/core/http/request.h"

#include <QCoro/QCoroTask>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>

#include <chrono>
#include <memory>

namespace kit::http {

struct ClientOptions {
    // Joined to every target that is not a full address, with exactly one "/" between them.
    QString baseUrl;
    // How long a request may go without a byte moving, either way, from its start to the end of
    // its answer; after that it fails as a time-out.
    std::chrono::milliseconds connectTimeout{30'000};
    // The most an answer's body may hold, as declared or as read; past it the request is aborted
    // on the wire and fails as tooLarge, so that no answer is held in memory without end.
    qint64 maxAnswerBytes = kDefaultMaxAnswerBytes;
    // Far above the largest answer the app reads (a menu, a page of orders: well under 1 MB).
    static constexpr qint64 kDefaultMaxAnswerBytes = 16LL * 1024 * 1024;
};

// A REST client on one event loop: base URL, connect time-out, interceptors, JSON and multipart
// bodies. Statuses outside 200 to 299 fail with HttpError. Redirects are followed only within the
// origin of the request. No cookie is kept.
class HttpClient : public QObject {
    Q_OBJECT
public:
    explicit HttpClient(ClientOptions options, QObject* parent = nullptr);
    ~HttpClient() override;

    const ClientOptions& options() const { return options_; }
    void setConnectTimeout(std::chrono::milliseconds timeout) { options_.connectTimeout = timeout; }

    void addInterceptor(std::shared_ptr<Interceptor> interceptor);
    void clearInterceptors();
    qsizetype interceptorCount() const { return interceptors_.size(); }

    // The address a request goes to: its target joined to the base URL, then its query.
    QUrl urlFor(const Request& request) const;
    // A link the service gave (a next page) as a target on the base URL's own origin: its path
    // and query, which already hold any base path, behind the base URL's scheme, host and port.
    // A proxy in front of the service may write its links with another scheme or host; followed
    // as given they would leave the origin that gets the session's headers.
    QString onBaseOrigin(const QString& link) const;

    // Gives up every request now on the network: each fails as cancelled, whatever of its answer
    // has come, and frees its connection. Requests sent after the call go on. The replies end
    // from the event loop, so that no caller's code runs inside this call.
    void cancelRunning();

    // Runs the request through the interceptors and the network.
    QCoro::Task<Response> send(Request request);
    QCoro::Task<Response> get(QString target);
    QCoro::Task<Response> post(QString target, Body body = {});
    QCoro::Task<Response> patch(QString target, Body body = {});
    QCoro::Task<Response> put(QString target, Body body = {});
    QCoro::Task<Response> deleteResource(QString target, Body body = {});

private:
    QCoro::Task<Response> transport(Request request);

    ClientOptions options_;
    bool closing_ = false;
    std::shared_ptr<CancelToken> running_ = std::make_shared<CancelToken>();
    QNetworkAccessManager network_;
    QList<std::shared_ptr<Interceptor>> interceptors_;
};

// The address with its scheme, host, port and path only: no user, query or fragment.
QString printableUrl(const QUrl& url);
// Same scheme, host and port (default ports filled in).
bool sameOrigin(const QUrl& a, const QUrl& b);

} // namespace kit::http
