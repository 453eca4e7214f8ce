#include "kit/core/http/plain_client.h"

#include "kit/core/http/http_client.h"
#include "kit/core/http/no_cookie_jar.h"

#include <QCoro/QCoroNetworkReply>
#include <QMetaEnum>
#include <QNetworkReply>
#include <QPointer>

#include <memory>

namespace kit::http {

namespace {

QString errorName(QNetworkReply::NetworkError error) {
    const char* key = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error);
    return key ? QString::fromLatin1(key) : QString::number(int(error));
}

[[noreturn]] void fail(const QString& where, const QString& why) {
    throw PlainRequestError((where + QStringLiteral(": ") + why).toStdString());
}

} // namespace

PlainClient::PlainClient(QObject* parent)
    : QObject(parent) {
    network_.setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    network_.setCookieJar(new NoCookieJar(&network_));
}

PlainClient::~PlainClient() {
    closing_ = true;
    for (auto* reply : network_.findChildren<QNetworkReply*>())
        reply->abort();
}

QCoro::Task<PlainResponse> PlainClient::get(QUrl url) {
    // Qt's own error texts can quote the whole address, query and key included: never used.
    const QString where = QStringLiteral("GET ") + printableUrl(url);
    QPointer<PlainClient> self(this);
    QNetworkRequest request(url);
    request.setTransferTimeout(int(timeout_.count()));
    QPointer<QNetworkReply> reply = network_.get(request);
    QNetworkReply* running = reply.data();
    co_await running;
    if (!self || closing_ || !reply)
        fail(where, QStringLiteral("client closed"));
    std::unique_ptr<QNetworkReply, QScopedPointerDeleteLater> owned(reply.data());
    const QVariant status = owned->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        fail(where, errorName(owned->error()));
    PlainResponse response;
    response.status = status.toInt();
    response.reasonPhrase = owned->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
    for (const auto& [name, value] : owned->rawHeaderPairs())
        response.headers.set(name, value);
    response.body = owned->readAll();
    co_return response;
}

} // namespace kit::http
