/*
 * Default hooks of Interceptor: each one passes what it gets on unchanged through Step::next, so a
 * subclass overrides only the hooks it needs.
 */
#include "kit/core/http/interceptor.h"

namespace kit::http {

QCoro::Task<Step<Request>> Interceptor::onRequest(Request request) {
    co_return Step<Request>::next(std::move(request));
}

QCoro::Task<Step<Response>> Interceptor::onResponse(Response response) {
    co_return Step<Response>::next(std::move(response));
}

QCoro::Task<Step<HttpError>> Interceptor::onError(HttpError error) {
    co_return Step<HttpError>::next(std::move(error));
}

} // namespace kit::http
