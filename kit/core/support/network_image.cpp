#include "kit/core/support/network_image.h"

#include "kit/core/http/no_cookie_jar.h"

#include <QBuffer>
#include <QCoro/QCoroNetworkReply>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QStandardPaths>

#include <memory>

namespace kit {

NetworkImageCache& NetworkImageCache::instance() {
    static NetworkImageCache* cache = new NetworkImageCache();
    return *cache;
}

NetworkImageCache::NetworkImageCache()
    : manager_(new QNetworkAccessManager())
    , makeIdleTimer_([] { return std::make_unique<QtOneShotTimer>(); }) {
    manager_->setCookieJar(new http::NoCookieJar(manager_));
    setCacheDirectory(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                      QStringLiteral("/images"));
}

void NetworkImageCache::setCacheDirectory(const QString& path) {
    auto* cache = new QNetworkDiskCache(manager_);
    cache->setCacheDirectory(path);
    cache->setMaximumCacheSize(kMaxCacheBytes);
    manager_->setCache(cache); // takes ownership, drops the old one
}

QString NetworkImageCache::cacheDirectory() const {
    auto* cache = qobject_cast<QNetworkDiskCache*>(manager_->cache());
    return cache ? cache->cacheDirectory() : QString();
}

void NetworkImageCache::clear() {
    if (auto* cache = manager_->cache())
        cache->clear();
}

QCoro::Task<NetworkImageResult> NetworkImageCache::load(QUrl url) {
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // Released later and aborted on the next turn: both can happen inside one of its signals.
    std::unique_ptr<QNetworkReply, QScopedPointerDeleteLater> reply(manager_->get(request));
    // Qt's network thread reads only this far ahead of what is taken here; without it, it drains
    // the wire as fast as it can and holds the whole answer before the size is even looked at.
    reply->setReadBufferSize(kReadAheadBytes);
    QString refusal;
    const auto refuse = [&](const QString& why) {
        if (!refusal.isEmpty())
            return;
        refusal = why;
        QMetaObject::invokeMethod(reply.get(), &QNetworkReply::abort, Qt::QueuedConnection);
    };
    // A picture larger than the limit is refused as soon as its size is known or passed, so that
    // it is never held whole; an answer that goes silent is given up.
    QByteArray bytes;
    const auto take = [&] {
        if (!refusal.isEmpty())
            return; // left unread, so the network thread stops reading too
        bytes += reply->read(kMaxImageBytes + 1 - bytes.size());
        if (bytes.size() > kMaxImageBytes)
            refuse(tooLargeText());
    };
    const std::chrono::milliseconds timeout = timeout_;
    const std::unique_ptr<OneShotTimer> idle = makeIdleTimer_();
    const auto moved = [&] {
        idle->start(timeout, [&] { refuse(QStringLiteral("nothing moved for %1 ms").arg(timeout.count())); });
    };
    // Only these connections are undone at the end: the reply's own, to its network thread, carry
    // the abort there; without them the connection stays open and the thread goes on reading.
    QObject listening;
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &listening, [&] {
        moved();
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > kMaxImageBytes)
            refuse(tooLargeText());
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &listening, [&] {
        moved();
        take();
    });
    moved();
    co_await reply.get();
    idle->stop();
    reply->disconnect(&listening);
    take();
    NetworkImageResult result;
    result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (!refusal.isEmpty()) {
        result.errorText = refusal;
        co_return result;
    }
    if (reply->error() != QNetworkReply::NoError) {
        result.errorText = reply->errorString();
        co_return result;
    }
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    result.image = reader.read();
    if (result.image.isNull())
        result.errorText = reader.errorString();
    co_return result;
}

QString NetworkImageCache::tooLargeText() {
    return QStringLiteral("the picture is larger than %1 bytes").arg(kMaxImageBytes);
}

} // namespace kit
