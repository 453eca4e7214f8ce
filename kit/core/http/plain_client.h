#pragma once

#include "kit/core/http/request.h"

#include <QCoro/QCoroTask>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>

#include <chrono>
#include <stdexcept>

namespace kit::http {

// A request that got no whole answer (no connection, a connection cut during the answer, a
// time-out, an answer past the cap, the client closed). The message names the address without its
// query, which may hold a key.
class PlainRequestError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An answer whatever its status.
struct PlainResponse {
    int status = 0;
    QByteArray reasonPhrase;
    Headers headers;
    QByteArray body;
};

// A bare HTTP client for services other than the delivery service: GET with a full address and
// the answer as it came. No interceptors, no tokens, no cookies, no headers of its own beyond Qt's.
class PlainClient : public QObject {
    Q_OBJECT
public:
    explicit PlainClient(QObject* parent = nullptr);
    ~PlainClient() override;

    // How long a request may go without any progress.
    void setTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
    // The most an answer's body may hold, as declared or as read; past it the request is aborted
    // on the wire and fails. The geocoding service's answers, its only ones so far, are a few kB.
    static constexpr qint64 kMaxAnswerBytes = 1024 * 1024;

    // Any status is an answer; throws PlainRequestError when there is none, or it did not come whole.
    QCoro::Task<PlainResponse> get(QUrl url);

private:
    QNetworkAccessManager network_;
    std::chrono::milliseconds timeout_{30'000};
    bool closing_ = false;
};

} // namespace kit::http
