#pragma once

#include "applications/repositories/repo_vendor.h"

#include <kit/core/http/http_client.h>

#include <exception>

namespace orvane {

class LoggerService;

// The restaurant endpoints of the REST API. Holds nothing between calls.
class RepoVendorImpl : public RepoVendor {
public:
    RepoVendorImpl(kit::http::HttpClient& client, const LoggerService& logger)
        : client_(client)
        , logger_(logger) {}

    QCoro::Task<> createVendor(RequestCreateVendor request) override;
    QCoro::Task<VendorOverview> fetchVendorOverview() override;
    QCoro::Task<> updateVendor(RequestCreateVendor request) override;
    QCoro::Task<Vendor> fetchVendors() override;
    QCoro::Task<> updateVendorLocation(RequestCreateVendor request) override;

private:
    // Logs the failure and throws: a failed request with the operation's own text, anything else
    // (a file that cannot be read, an answer that does not read) with the generic one.
    [[noreturn]] void fail(const QString& label, const QString& requestFailedText,
                           std::exception_ptr error) const;

    kit::http::HttpClient& client_;
    const LoggerService& logger_;
};

} // namespace orvane
