/*
 * Builds the failure exception that carries the request, the optional answer, the kind and the
 * message, and gives each failure kind a short printable name.
 */
#include "kit/core/http/http_error.h"

namespace kit::http {

HttpError::HttpError(Request request, std::optional<Response> response, HttpErrorKind kind, QString message)
    : request_(std::move(request))
    , response_(std::move(response))
    , kind_(kind)
    , message_(std::move(message))
    , what_(message_.toUtf8()) {}

QString kindName(HttpErrorKind kind) {
    switch (kind) {
    case HttpErrorKind::timeout:
        return QStringLiteral("timeout");
    case HttpErrorKind::connection:
        return QStringLiteral("connection");
    case HttpErrorKind::badResponse:
        return QStringLiteral("bad response");
    case HttpErrorKind::cancelled:
        return QStringLiteral("cancelled");
    case HttpErrorKind::tooLarge:
        return QStringLiteral("too large");
    case HttpErrorKind::other:
        // other breaks out so that it, and any value outside the enum, both reach the final
        // return.
        break;
    }
    return QStringLiteral("other");
}

} // namespace kit::http
