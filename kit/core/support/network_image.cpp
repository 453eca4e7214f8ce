#include "kit/core/support/network_image.h"

#include "kit/core/http/no_cookie_jar.h"

#include <QBuffer>
#include <QCoro/QCoroNetworkReply>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

namespace kit {

NetworkImageCache& NetworkImageCache::instance() {
    static NetworkImageCache* cache = new NetworkImageCache();
    return *cache;
}

NetworkImageCache::NetworkImageCache()
    : manager_(new QNetworkAccessManager()) {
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
    QString refusal;
    const auto refuse = [&](const QString& why) {
        if (!refusal.isEmpty())
            return;
        refusal = why;
        QMetaObject::invokeMethod(reply.get(), &QNetworkReply::abort, Qt::QueuedConnection);
    };
    // A picture larger than the limit is refused as soon as its size is known or passed, so that
    // it is never held whole; an answer that goes silent is given up.
    const auto tooLarge = [&](qint64 bytes) {
        if (bytes > kMaxImageBytes)
            refuse(QStringLiteral("the picture is larger than %1 bytes").arg(kMaxImageBytes));
    };
    QTimer idle;
    idle.setSingleShot(true);
    idle.setInterval(timeout_);
    QObject::connect(&idle, &QTimer::timeout, reply.get(),
                     [&] { refuse(QStringLiteral("nothing moved for %1 ms").arg(timeout_.count())); });
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &idle, [&] {
        idle.start();
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid())
            tooLarge(length.toLongLong());
    });
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &idle, [&](qint64 received, qint64) {
        idle.start();
        tooLarge(received);
    });
    idle.start();
    co_await reply.get();
    idle.stop();
    reply->disconnect();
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
    const QByteArray bytes = reply->readAll();
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    result.image = reader.read();
    if (result.image.isNull())
        result.errorText = reader.errorString();
    co_return result;
}

} // namespace kit
