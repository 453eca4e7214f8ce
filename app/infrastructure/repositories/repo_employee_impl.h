/*
 * Declares the carrier repository over the authenticated HTTP client. The class keeps a reference
 * to the client, which must therefore outlive it, and a FailureTranslator that the implementation
 * passes along with each request.
 */
#pragma once

#include "applications/repositories/repo_emplyee.h"
#include "infrastructure/repositories/failure_translator.h"

#include <kit/core/http/http_client.h>

namespace orvane {

class LoggerService;

// The carrier endpoints of the REST API. Holds nothing between calls.
class RepoEmployeeImpl : public RepoEmployee {
public:
    // The logger is not stored itself; only the FailureTranslator built from it is.
    RepoEmployeeImpl(kit::http::HttpClient& client, const LoggerService& logger)
        : client_(client)
        , failures_(logger) {}

    QCoro::Task<QList<FreeEmployee>> fetchFreeEmployees() override;
    QCoro::Task<> verifyCarrierOtp(QString phoneNumber, QString code) override;
    QCoro::Task<> sendOtpToCarrier(QString phoneNumber) override;
    QCoro::Task<Employee> searchCarrier(QString phoneNumber) override;
    QCoro::Task<std::pair<QList<Employee>, EmployeeStatus>> fetchAllEmployees() override;
    QCoro::Task<> toggleEmployeeOnline(qint64 id) override;
    QCoro::Task<> toggleEmployeeStatus(qint64 id) override;
    QCoro::Task<> deleteCarrier(qint64 id) override;

private:
    kit::http::HttpClient& client_;
    FailureTranslator failures_;
};

} // namespace orvane
