#pragma once

#include "kit/core/http/http_error.h"
#include "kit/core/http/request.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace kit::http {

// What an interceptor does with what it was handed: pass it on (possibly changed) to the next
// interceptor, end the request with an answer, or end it with an error.
template <typename T> class Step {
public:
    enum class Action { next, resolve, reject };

    static Step next(T value) {
        Step step(Action::next);
        step.value_.emplace(std::move(value));
        return step;
    }
    static Step resolve(Response answer) {
        Step step(Action::resolve);
        step.answer_.emplace(std::move(answer));
        return step;
    }
    static Step reject(HttpError error) {
        Step step(Action::reject);
        step.error_.emplace(std::move(error));
        return step;
    }

    Action action() const { return action_; }
    T& value() { return *value_; }
    Response& answer() { return *answer_; }
    HttpError& error() { return *error_; }

private:
    explicit Step(Action action)
        : action_(action) {}
    Action action_;
    std::optional<T> value_;
    std::optional<Response> answer_;
    std::optional<HttpError> error_;
};

// Hooks around every request of a client, run in the order they were added. Each step passes on
// by default. An exception thrown by a step (other than through reject) fails the request with it.
class Interceptor {
public:
    virtual ~Interceptor() = default;
    // Before the request is sent.
    virtual QCoro::Task<Step<Request>> onRequest(Request request);
    // After an answer with a status from 200 to 299.
    virtual QCoro::Task<Step<Response>> onResponse(Response response);
    // After any failure: another status, no answer, a time-out, a cancellation.
    virtual QCoro::Task<Step<HttpError>> onError(HttpError error);
};

} // namespace kit::http
