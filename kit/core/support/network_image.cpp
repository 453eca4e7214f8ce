#include "kit/core/support/network_image.h"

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
    : manager_(new QNetworkAccessManager()) {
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
    std::unique_ptr<QNetworkReply> reply(manager_->get(request));
    co_await reply.get();
    NetworkImageResult result;
    result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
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
