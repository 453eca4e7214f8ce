/*
 * Runs a bare GET on its own network manager and turns the reply into a PlainResponse or a
 * PlainRequestError. The constructor sets same-origin redirects and a jar that keeps no cookies.
 * get caps the body through CappedReader while the reply runs. After the wait it checks, in order,
 * that the client and reply still exist, then the cap, then whether the reply was cut short.
 */
#include "kit/core/http/plain_client.h"

#include "kit/core/http/capped_reader.h"
#include "kit/core/http/http_client.h"
#include "kit/core/http/no_cookie_jar.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkReply>
#include <QPointer>

#include <memory>

namespace kit::http {

namespace {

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
    // The flag is set before the aborts, so any get woken by an aborted reply sees it and fails as
    // client closed.
    closing_ = true;
    for (auto* reply : network_.findChildren<QNetworkReply*>())
        reply->abort();
}

QCoro::Task<PlainResponse> PlainClient::get(QUrl url) {
    // Qt's own error texts can quote the whole address, query and key included: never used.
    const QString where = QStringLiteral("GET ") + printableUrl(url);
    // The guard turns null if the client is destroyed while the request waits, so nothing on this
    // is touched after that.
    QPointer<PlainClient> self(this);
    QNetworkRequest request(url);
    request.setTransferTimeout(int(timeout_.count()));
    QPointer<QNetworkReply> reply = network_.get(request);
    CappedReader reader(*reply, kMaxAnswerBytes);
    // The wait is on a plain pointer while reply stays a QPointer, so a reply deleted during the
    // wait shows up as null afterwards.
    QNetworkReply* running = reply.data();
    co_await running;
    if (!self || closing_ || !reply)
        fail(where, QStringLiteral("client closed"));
    // From here the reply is owned with deleteLater, so every later path, including each fail,
    // frees it.
    std::unique_ptr<QNetworkReply, QScopedPointerDeleteLater> owned(reply.data());
    QByteArray body = reader.finish();
    if (reader.tooLarge())
        fail(where, QStringLiteral("the answer is larger than %1 bytes").arg(reader.cap()));
    if (cutShort(*owned))
        fail(where, networkErrorName(owned->error()));
    PlainResponse response;
    response.status = owned->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    response.reasonPhrase = owned->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
    // Headers::set replaces a name that is already there, ignoring case, so a header sent several
    // times keeps only its last value.
    for (const auto& [name, value] : owned->rawHeaderPairs())
        response.headers.set(name, value);
    response.body = std::move(body);
    co_return response;
}

} // namespace kit::http
