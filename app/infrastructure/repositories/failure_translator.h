#pragma once

#include "domain/app_exception.h"

#include <QString>

#include <initializer_list>

namespace orvane {

class LoggerService;

// An answer status that an operation reads as its own failure: the text to show and its kind.
struct FailureRule {
    int status;
    QString (*text)();
    AppErrorKind kind;
    bool logged = true; // an expected refusal (a search that found nothing) is not an error to log
};

// Turns whatever a repository call met into the AppException the state holders read: the
// operation's own rules for answer statuses first, then its text for any other failed request,
// then the generic text for everything else (a reader that refused the answer, ...). One shape
// for every repository, so that the holders can rely on the kinds.
class FailureTranslator {
public:
    explicit FailureTranslator(const LoggerService& logger)
        : logger_(logger) {}

    // Call inside a catch block: rethrows the failure being handled, translated, after logging it.
    // requestFailed: the text of a failed request no rule names; null for the generic text.
    [[noreturn]] void rethrow(const QString& operation, std::initializer_list<FailureRule> rules = {},
                              QString (*requestFailed)() = nullptr) const;

private:
    const LoggerService& logger_;
};

} // namespace orvane
