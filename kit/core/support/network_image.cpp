/*
 * Loads pictures over HTTP through one shared manager that has a size-limited disk cache and no
 * cookie storage. Each load prefers a stored copy and streams the body through a capped reader. An
 * idle timer restarts whenever bytes move, and silence for the time-out aborts the reply. The size
 * cap and the stall are judged before the network error. The bytes are then decoded with the
 * orientation tag applied.
 */
#include "kit/core/support/network_image.h"

#include "kit/core/http/capped_reader.h"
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
    // A stored copy is used whenever present, whatever its age; only a miss goes to the network.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    // Redirects are followed, except from HTTPS down to HTTP.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // Released later: the load can end inside one of its signals.
    std::unique_ptr<QNetworkReply, QScopedPointerDeleteLater> reply(manager_->get(request));
    // An answer that goes silent is given up; one past the limit is refused by the reader as
    // soon as its size is known or passed, and never held whole.
    QString stalled;
    // This copy keeps a later setTimeout from changing a load already in progress, and makes the
    // stall message name the wait that applied.
    const std::chrono::milliseconds timeout = timeout_;
    const std::unique_ptr<OneShotTimer> idle = makeIdleTimer_();
    const auto moved = [&] {
        idle->start(timeout, [&] {
            // Only the first firing records a stall and aborts the reply; any later firing does
            // nothing.
            if (!stalled.isEmpty())
                return;
            stalled = QStringLiteral("nothing moved for %1 ms").arg(timeout.count());
            // The abort is queued, so it runs after the timer's callback has returned rather than
            // inside it.
            QMetaObject::invokeMethod(reply.get(), &QNetworkReply::abort, Qt::QueuedConnection);
        });
    };
    http::CappedReader capped(*reply, kMaxImageBytes, moved);
    // The timer is armed once before any data arrives, so a server that never answers still times
    // out.
    moved();
    co_await reply.get();
    // The timer is stopped before returning because its callbacks capture this frame's locals by
    // reference.
    idle->stop();
    QByteArray bytes = capped.finish();
    NetworkImageResult result;
    result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // An abort caused by a stall also sets a network error, so the cap and the stall are checked
    // first to report the real reason.
    if (capped.tooLarge() || !stalled.isEmpty()) {
        result.errorText = capped.tooLarge() ? tooLargeText() : stalled;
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
