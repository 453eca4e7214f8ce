#pragma once

#include "domain/app_exception.h"
#include "infrastructure/services/freed_memory.h"

#include <kit/core/http/request.h>

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace orvane {

class LoggerService;

// An answer status that an operation reads as its own failure: the text to show and its kind.
struct FailureRule {
    int status;
    QString (*text)();
    AppErrorKind kind;
    bool logged = true; // an expected refusal (a search that found nothing) is not an error to log
};

// How one operation's failures read: its rules for answer statuses, then the text of any other
// failed request (null: the generic text).
struct FailurePolicy {
    QString operation;
    std::vector<FailureRule> rules{};
    QString (*requestFailed)() = nullptr;
};

// Turns whatever a repository call met into the AppException the state holders read: the
// operation's rules first, then its text for a failed request, then the generic text for anything
// else (a reader that refused the answer, ...). One shape for every repository, so that the
// holders can rely on the kinds.
class FailureTranslator {
public:
    explicit FailureTranslator(const LoggerService& logger)
        : logger_(&logger) {}

    // Call inside a catch block: rethrows the failure being handled, translated, after logging it.
    [[noreturn]] void rethrow(const FailurePolicy& policy) const;

private:
    const LoggerService* logger_; // process-wide
};

// The reader of an answer that carries nothing the caller needs.
inline void ignoreBody(const nlohmann::json&) {}

// Awaits request and reads its answer's body with read; a failure is translated under policy.
// A free coroutine on purpose: it holds all it needs by value, so the repository that started it
// may be gone (torn down while the request ran) when the request ends, and nothing touches it.
template <typename Read>
auto readAnswer(QCoro::Task<kit::http::Response> request, Read read, FailureTranslator failures,
                FailurePolicy policy) -> QCoro::Task<std::invoke_result_t<Read&, const nlohmann::json&>> {
    try {
        std::optional<kit::http::Response> response(co_await std::move(request));
        const qsizetype bytes = response->raw.size();
        if constexpr (std::is_void_v<std::invoke_result_t<Read&, const nlohmann::json&>>) {
            read(response->data);
            response.reset();
            FreedMemory::answerRead(bytes);
        } else {
            auto value = read(response->data);
            // The answer and its parse tree go before the pages they leave free are given back.
            response.reset();
            FreedMemory::answerRead(bytes);
            co_return value;
        }
    } catch (...) {
        failures.rethrow(policy);
    }
}

} // namespace orvane
