#pragma once

#include "kit/core/http/request.h"

#include <exception>
#include <optional>

namespace kit::http {

// tooLarge: the answer passed the client's cap (declared or read) and was cut off on the wire.
enum class HttpErrorKind { timeout, connection, badResponse, cancelled, other, tooLarge };

// A failed request: the request, the answer when there was one, and the kind of failure.
// The message names the method, the address without its query and the failure; it never holds
// a header value or a body, so it is safe to print.
class HttpError : public std::exception {
public:
    HttpError(Request request, std::optional<Response> response, HttpErrorKind kind, QString message);

    const Request& request() const { return request_; }
    const std::optional<Response>& response() const { return response_; }
    HttpErrorKind kind() const { return kind_; }
    int status() const { return response_ ? response_->status : 0; } // 0 without an answer
    const QString& message() const { return message_; }
    const char* what() const noexcept override { return what_.constData(); }

private:
    Request request_;
    std::optional<Response> response_;
    HttpErrorKind kind_;
    QString message_;
    QByteArray what_;
};

QString kindName(HttpErrorKind kind);

} // namespace kit::http
