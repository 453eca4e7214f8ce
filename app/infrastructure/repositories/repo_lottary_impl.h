/*
 * Declares the lottery repository. It keeps references to the HTTP client and the logger, which
 * must outlive it, and no other state. Each of its four methods sends one request, and fail turns
 * any failure into a logged AppException.
 */
#pragma once

#include "applications/repositories/repo_lottary.h"

#include <kit/core/http/http_client.h>

#include <exception>

namespace orvane {

class LoggerService;

// The lottery endpoints of the REST API. Holds nothing between calls.
class RepoLottaryImpl : public RepoLottary {
public:
    RepoLottaryImpl(kit::http::HttpClient& client, const LoggerService& logger)
        : client_(client)
        , logger_(logger) {}

    QCoro::Task<QList<Lottary>> fetchLottaries() override;
    QCoro::Task<> createLottary(Lottary lottary) override;
    QCoro::Task<> deleteLottary(qint64 id) override;
    QCoro::Task<std::pair<QList<LottaryFood>, qint64>> fetchLottaryFoods() override;

private:
    // Never returns; it always ends by throwing.
    [[noreturn]] void fail(const char* operation, const QString& text, std::exception_ptr error) const;

    kit::http::HttpClient& client_;
    const LoggerService& logger_;
};

} // namespace orvane
