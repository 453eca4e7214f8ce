#include "kit/core/http/http_client.h"

#include "kit/core/http/body_decoding.h"
#include "kit/core/http/capped_reader.h"
#include "kit/core/http/no_cookie_jar.h"

#include <QCoro/QCoroNetworkReply>
#include <QFile>
#include <QNetworkReply>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>

namespace kit::http {

namespace {

struct EncodedBody {
    QByteArray bytes;
    QByteArray contentType;
};

// A name inside a quoted Content-Disposition parameter. Names come from picked files: a quote or
// backslash is escaped and a line break dropped, so that no name can end the parameter, add a
// header or start a part.
QByteArray dispositionValue(const QString& text) {
    QByteArray out;
    const QByteArray utf8 = text.toUtf8();
    out.reserve(utf8.size());
    for (char c : utf8) {
        if (c == '\r' || c == '\n')
            continue;
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

QByteArray randomBoundary() {
    QByteArray bytes(16, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return "----kit-form-" + bytes.toHex();
}

// Builds the body anew from the description; throws the message of a file that cannot be read.
EncodedBody encodeBody(const Body& body) {
    if (const auto* json = std::get_if<nlohmann::ordered_json>(&body))
        return {QByteArray::fromStdString(json->dump()), "application/json"};
    const auto* form = std::get_if<MultipartForm>(&body);
    if (!form)
        return {};
    QList<QByteArray> contents;
    for (const auto& part : form->parts()) {
        if (part.isFile && !part.path.isEmpty()) {
            QFile file(part.path);
            if (!file.open(QIODevice::ReadOnly))
                throw std::runtime_error("file part \"" + part.fileName.toStdString() + "\" is not readable");
            contents.append(file.readAll());
        } else {
            contents.append(part.value);
        }
    }
    QByteArray boundary = randomBoundary();
    while (std::any_of(contents.cbegin(), contents.cend(),
                       [&](const QByteArray& c) { return c.contains(boundary); }))
        boundary = randomBoundary();
    QByteArray out;
    for (qsizetype i = 0; i < form->parts().size(); ++i) {
        const auto& part = form->parts()[i];
        out += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + dispositionValue(part.name) +
               '"';
        if (part.isFile) {
            out += "; filename=\"" + dispositionValue(part.fileName) + "\"\r\nContent-Type: " +
                   (part.contentType.isEmpty() ? QByteArray("application/octet-stream") : part.contentType);
        }
        out += "\r\n\r\n" + contents[i] + "\r\n";
    }
    out += "--" + boundary + "--\r\n";
    return {out, "multipart/form-data; boundary=" + boundary};
}

HttpErrorKind kindOf(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::OperationCanceledError:
        return HttpErrorKind::cancelled;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return HttpErrorKind::connection;
    default:
        return HttpErrorKind::other;
    }
}

// Base and target with exactly one "/" between them: a base that ends in "/" (or a base path
// such as "/v1/") must not make "//api/...", which services answer 404.
QString joined(const QString& base, const QString& target) {
    if (base.isEmpty() || target.isEmpty())
        return base + target;
    const bool baseSlash = base.endsWith(QLatin1Char('/'));
    const bool targetSlash = target.startsWith(QLatin1Char('/'));
    if (baseSlash && targetSlash)
        return base.chopped(1) + target;
    if (!baseSlash && !targetSlash && !target.startsWith(QLatin1Char('?')))
        return base + QLatin1Char('/') + target;
    return base + target;
}

// A request that ends because it was cancelled or because its client is closing.
[[noreturn]] void throwCancelled(Request request, const QString& message) {
    throw HttpError(std::move(request), std::nullopt, HttpErrorKind::cancelled, message);
}

// Hands value to each interceptor's hook in turn. A hook passes it on (possibly changed), ends the
// request with an answer (given back) or fails it (thrown). Without an answer, value is what came
// through the last hook.
template <typename T, typename Hook>
QCoro::Task<std::optional<Response>> runHooks(const QList<std::shared_ptr<Interceptor>>& interceptors,
                                              T& value, Hook hook) {
    for (const auto& interceptor : interceptors) {
        Step<T> step = co_await hook(*interceptor, std::move(value));
        if (step.action() == Step<T>::Action::resolve)
            co_return std::move(step.answer());
        if (step.action() == Step<T>::Action::reject)
            throw std::move(step.error());
        value = std::move(step.value());
    }
    co_return std::nullopt;
}

int defaultPort(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.port(scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1);
}

} // namespace

QString printableUrl(const QUrl& url) {
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

bool sameOrigin(const QUrl& a, const QUrl& b) {
    return a.isValid() && b.isValid() && !a.host().isEmpty() &&
           a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && defaultPort(a) == defaultPort(b);
}

HttpClient::HttpClient(ClientOptions options, QObject* parent)
    : QObject(parent)
    , options_(std::move(options)) {
    network_.setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    network_.setCookieJar(new NoCookieJar(&network_));
}

HttpClient::~HttpClient() {
    // Requests still running end as cancelled; they no longer touch this client.
    closing_ = true;
    for (auto* reply : network_.findChildren<QNetworkReply*>())
        reply->abort();
}

void HttpClient::cancelRunning() {
    // Each request on the network holds the token of its start; the next ones get a new one.
    std::exchange(running_, std::make_shared<CancelToken>())->cancel();
}

void HttpClient::addInterceptor(std::shared_ptr<Interceptor> interceptor) {
    interceptors_.append(std::move(interceptor));
}

void HttpClient::clearInterceptors() {
    interceptors_.clear();
}

QUrl HttpClient::urlFor(const Request& request) const {
    const QUrl asGiven(request.target);
    QString text = asGiven.scheme().isEmpty() ? joined(options_.baseUrl, request.target) : request.target;
    if (!request.query.isEmpty()) {
        QString query;
        for (const auto& [key, value] : request.query) {
            if (!query.isEmpty())
                query += QLatin1Char('&');
            query += QString::fromLatin1(QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value));
        }
        text += (text.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) + query;
    }
    return QUrl(text, QUrl::TolerantMode);
}

QString HttpClient::onBaseOrigin(const QString& link) const {
    const QUrl base(options_.baseUrl);
    if (!base.isValid() || base.host().isEmpty())
        return link;
    const QUrl resolved = base.resolved(QUrl(link, QUrl::TolerantMode));
    const QUrl origin =
        base.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
    QString text = origin.toString(QUrl::FullyEncoded);
    const QString path = resolved.path(QUrl::FullyEncoded);
    text += path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path;
    if (resolved.hasQuery())
        text += QLatin1Char('?') + resolved.query(QUrl::FullyEncoded);
    return text;
}

QCoro::Task<Response> HttpClient::send(Request request) {
    QPointer<HttpClient> self(this);
    const auto interceptors = interceptors_; // a change during the request applies to the next one
    std::optional<Response> early = co_await runHooks(
        interceptors, request, [](Interceptor& i, Request r) { return i.onRequest(std::move(r)); });
    if (early)
        co_return std::move(*early);
    if (!self || self->closing_)
        throwCancelled(std::move(request), QStringLiteral("client closed"));

    std::optional<HttpError> failure;
    std::optional<Response> answer;
    try {
        answer = co_await transport(request);
    } catch (HttpError& error) {
        failure = std::move(error);
    }
    if (!self || self->closing_)
        throwCancelled(std::move(request), QStringLiteral("client closed"));

    if (answer) {
        Response passed = std::move(*answer);
        std::optional<Response> replaced = co_await runHooks(
            interceptors, passed, [](Interceptor& i, Response r) { return i.onResponse(std::move(r)); });
        co_return replaced ? std::move(*replaced) : std::move(passed);
    }
    HttpError passedError = std::move(*failure);
    std::optional<Response> recovered = co_await runHooks(
        interceptors, passedError, [](Interceptor& i, HttpError e) { return i.onError(std::move(e)); });
    if (recovered)
        co_return std::move(*recovered);
    throw std::move(passedError);
}

QCoro::Task<Response> HttpClient::transport(Request request) {
    const QUrl url = urlFor(request);
    const QString where = QString::fromLatin1(request.method) + QLatin1Char(' ') + printableUrl(url);
    if (request.cancelToken && request.cancelToken->isCancelled())
        throwCancelled(std::move(request), where + QStringLiteral(": cancelled"));

    EncodedBody body;
    try {
        body = encodeBody(request.body);
    } catch (const std::exception& e) {
        throw HttpError(std::move(request), std::nullopt, HttpErrorKind::other,
                        where + QStringLiteral(": ") + QString::fromUtf8(e.what()));
    }
    QNetworkRequest wire(url);
    for (const auto& [name, value] : request.headers.list())
        wire.setRawHeader(name, value);
    if (!body.contentType.isEmpty() && !request.headers.contains("Content-Type"))
        wire.setHeader(QNetworkRequest::ContentTypeHeader, body.contentType);
    if (!request.headers.contains("Accept"))
        wire.setRawHeader("Accept", "application/json");

    // Without a body there is no upload device, so that the request starts as it is sent; Qt
    // sends no length then, which a GET has no need of.
    const bool bodiless = body.bytes.isEmpty() && (request.method == "GET" || request.method == "HEAD");
    QPointer<QNetworkReply> reply =
        bodiless ? network_.sendCustomRequest(wire, request.method, static_cast<QIODevice*>(nullptr))
                 : network_.sendCustomRequest(wire, request.method, body.bytes);
    bool timedOut = false;
    bool cancelled = false;
    // The limit is on silence: every byte that moves, either way, starts it again, so a long
    // upload or a slow large answer goes on, and an answer that stalls after its headers fails.
    QTimer idle;
    idle.setSingleShot(true);
    idle.setInterval(options_.connectTimeout);
    QObject::connect(&idle, &QTimer::timeout, reply, [&] {
        timedOut = true;
        reply->abort();
    });
    // The body is taken as it comes, so that its size is known at every step and a body past the
    // cap is never held whole.
    CappedReader reader(*reply, options_.maxAnswerBytes, [&idle] { idle.start(); });
    QObject::connect(reply, &QNetworkReply::downloadProgress, &idle, [&idle] { idle.start(); });
    QObject::connect(reply, &QNetworkReply::uploadProgress, &idle, [&idle](qint64 sent, qint64) {
        if (sent > 0)
            idle.start();
    });
    QMetaObject::Connection cancelConnection;
    if (request.cancelToken) {
        cancelConnection = QObject::connect(request.cancelToken.get(), &CancelToken::cancelled, reply, [&] {
            cancelled = true;
            reply->abort();
        });
    }
    // A sign-out's abort is a cancellation like a token's, whatever came of the answer until then.
    const std::shared_ptr<CancelToken> running = running_;
    QObject::connect(running.get(), &CancelToken::cancelled, &idle, [&] {
        cancelled = true;
        if (reply)
            QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    });
    idle.start();
    QNetworkReply* awaited = reply.data();
    co_await awaited;
    idle.stop();
    QObject::disconnect(cancelConnection);
    if (!reply)
        throwCancelled(std::move(request), where + QStringLiteral(": cancelled"));
    std::unique_ptr<QNetworkReply, QScopedPointerDeleteLater> owned(reply.data());
    // Only this request's own links: an abort resumes it from inside QNetworkReply::abort(),
    // which then tells the connection to drop the request; cutting that link too would leave
    // the connection taken for good.
    QObject::disconnect(owned.get(), nullptr, &idle, nullptr);
    QObject::disconnect(running.get(), nullptr, &idle, nullptr);

    QByteArray answerBytes = reader.finish();
    if (reader.tooLarge()) {
        throw HttpError(std::move(request), std::nullopt, HttpErrorKind::tooLarge,
                        where + QStringLiteral(": the answer is larger than %1 bytes").arg(reader.cap()));
    }
    if (timedOut) {
        throw HttpError(std::move(request), std::nullopt, HttpErrorKind::timeout,
                        where +
                            QStringLiteral(": nothing moved for %1 ms").arg(options_.connectTimeout.count()));
    }
    if (cancelled)
        throwCancelled(std::move(request), where + QStringLiteral(": cancelled"));

    if (cutShort(*owned)) {
        const auto error = owned->error();
        throw HttpError(std::move(request), std::nullopt, kindOf(error),
                        where + QStringLiteral(": ") + networkErrorName(error));
    }
    Response response;
    response.status = owned->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    for (const auto& [name, value] : owned->rawHeaderPairs())
        response.headers.set(name, value);
    response.raw = std::move(answerBytes);
    const bool success = response.status >= 200 && response.status <= 299;
    if (!success || request.decodeSuccess)
        response.data = decodeBody(response.raw, owned->rawHeader("Content-Type"));
    response.url = printableUrl(owned->url());
    if (success)
        co_return response;
    const int code = response.status;
    throw HttpError(std::move(request), std::move(response), HttpErrorKind::badResponse,
                    where + QStringLiteral(": status %1").arg(code));
}

QCoro::Task<Response> HttpClient::get(QString target) {
    co_return co_await send(Request::make("GET", std::move(target)));
}
QCoro::Task<Response> HttpClient::post(QString target, Body body) {
    co_return co_await send(Request::make("POST", std::move(target), std::move(body)));
}
QCoro::Task<Response> HttpClient::patch(QString target, Body body) {
    co_return co_await send(Request::make("PATCH", std::move(target), std::move(body)));
}
QCoro::Task<Response> HttpClient::put(QString target, Body body) {
    co_return co_await send(Request::make("PUT", std::move(target), std::move(body)));
}
QCoro::Task<Response> HttpClient::deleteResource(QString target, Body body) {
    co_return co_await send(Request::make("DELETE", std::move(target), std::move(body)));
}

} // namespace kit::http
