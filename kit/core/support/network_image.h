#pragma once

#include "kit/core/support/one_shot_timer.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>

class QNetworkAccessManager;

namespace kit {

// The outcome of loading one picture.
struct NetworkImageResult {
    QImage image;       // null unless the load succeeded
    int httpStatus = 0; // the answer's status, 0 when there was no answer
    QString errorText;  // why it failed, empty on success
    bool ok() const { return !image.isNull(); }
    // The server answered that there is no such picture.
    bool missing() const { return httpStatus == 404; }
};

// Loads network pictures through one disk cache keyed by the address.
class NetworkImageCache {
public:
    static NetworkImageCache& instance();

    // The folder and the size limit of the disk cache (older entries are evicted first).
    void setCacheDirectory(const QString& path);
    QString cacheDirectory() const;
    static constexpr qint64 kMaxCacheBytes = 100LL * 1024 * 1024;

    // A picture of more bytes than this is refused, and so is an answer silent for the time-out.
    static constexpr qint64 kMaxImageBytes = 10LL * 1024 * 1024;
    void setTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
    // Where each load takes the timer of that limit from; tests put in one they fire themselves.
    void setIdleTimer(std::function<std::unique_ptr<OneShotTimer>()> make) {
        makeIdleTimer_ = std::move(make);
    }

    QCoro::Task<NetworkImageResult> load(QUrl url);
    // Drops every stored picture, so that the next account sees none of the last one's. Pictures
    // are kept only on disk; nothing else holds them.
    void clear();

private:
    NetworkImageCache();
    static QString tooLargeText();
    QNetworkAccessManager* manager_;
    std::chrono::milliseconds timeout_{30'000};
    std::function<std::unique_ptr<OneShotTimer>()> makeIdleTimer_;
};

} // namespace kit
