#pragma once

#include "applications/repositories/repo_payout.h"

#include <kit/core/http/http_client.h>

#include <exception>

namespace orvane {

class LoggerService;

// The HesabPay account endpoints of the REST API. Holds nothing between calls.
class RepoPayoutImpl : public RepoPayout {
public:
    RepoPayoutImpl(kit::http::HttpClient& client, const LoggerService& logger)
        : client_(client)
        , logger_(logger) {}

    QCoro::Task<> removeHesabPayAccount() override;
    QCoro::Task<> addHesabPayAccount(QString account) override;
    QCoro::Task<std::optional<QString>> fetchHesabPayAccount() override;

private:
    // Logs the failure (with the answer's body for a failed request) under the label.
    void log(const char* label, std::exception_ptr error) const;

    kit::http::HttpClient& client_;
    const LoggerService& logger_;
};

} // namespace orvane
