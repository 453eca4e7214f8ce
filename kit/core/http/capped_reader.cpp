#include "kit/core/http/capped_reader.h"

#include <QMetaEnum>

#include <algorithm>

namespace kit::http {

namespace {

qint64 heldAtMost = 0; // the readers run on the event loop of the main thread

} // namespace

CappedReader::CappedReader(QNetworkReply& reply, qint64 cap, std::function<void()> moved)
    : reply_(&reply)
    , cap_(cap)
    , moved_(std::move(moved)) {
    reply.setReadBufferSize(kReadAheadBytes);
    // A request with a body starts only on the next turn of the loop, and Qt hands a size given
    // before that start to no one: its network thread would drain the wire as fast as it can, and
    // the abort of a refused answer would wait behind all it posted. Given again after the start,
    // before the request is out.
    QMetaObject::invokeMethod(
        &listening_,
        [this] {
            if (reply_)
                reply_->setReadBufferSize(kReadAheadBytes);
        },
        Qt::QueuedConnection);
    QObject::connect(&reply, &QNetworkReply::metaDataChanged, &listening_, [this] {
        if (moved_)
            moved_();
        const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > cap_)
            refuse();
    });
    QObject::connect(&reply, &QNetworkReply::readyRead, &listening_, [this] {
        if (moved_)
            moved_();
        take();
    });
}

QByteArray CappedReader::finish() {
    take();
    QObject::disconnect(reply_, nullptr, &listening_, nullptr);
    return std::move(body_);
}

void CappedReader::take() {
    if (!reply_ || !reply_->isOpen())
        return; // given up: what it held is gone
    heldAtMost = std::max(heldAtMost, body_.size() + reply_->bytesAvailable());
    if (tooLarge_)
        return; // left unread, so the network thread stops reading too
    body_ += reply_->read(cap_ + 1 - body_.size());
    if (body_.size() > cap_)
        refuse();
}

void CappedReader::refuse() {
    if (tooLarge_)
        return;
    tooLarge_ = true;
    body_.clear();
    body_.squeeze();
    // Not from inside the reply's own signal: the abort runs from the event loop.
    QMetaObject::invokeMethod(reply_, &QNetworkReply::abort, Qt::QueuedConnection);
}

bool cutShort(const QNetworkReply& reply) {
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply.error();
    if (!status.isValid())
        return true;
    if (error == QNetworkReply::NoError)
        return false;
    if (status.toInt() < 400)
        return true;
    // Below the content errors lie the network's own and the proxy's, of which only 407 is a status.
    return error < QNetworkReply::ContentAccessDenied &&
           error != QNetworkReply::ProxyAuthenticationRequiredError;
}

QString networkErrorName(QNetworkReply::NetworkError error) {
    const char* key = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error);
    return key ? QString::fromLatin1(key) : QString::number(int(error));
}

qint64 CappedReader::mostHeld() {
    return heldAtMost;
}

void CappedReader::resetMostHeld() {
    heldAtMost = 0;
}

} // namespace kit::http
