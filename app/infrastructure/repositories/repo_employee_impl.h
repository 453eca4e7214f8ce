#pragma once

#include "applications/repositories/repo_emplyee.h"

#include <kit/http/http_client.h>

namespace orvane {

class LoggerService;

// The carrier endpoints of the REST API. Holds nothing between calls.
class RepoEmployeeImpl : public RepoEmployee {
public:
    RepoEmployeeImpl(kit::http::HttpClient& client, const LoggerService& logger)
        : client_(client)
        , logger_(logger) {}

    QCoro::Task<QList<FreeEmployee>> fetchFreeEmployees() override;
    QCoro::Task<> verifyCarrierOtp(QString phoneNumber, QString code) override;
    QCoro::Task<> sendOtpToCarrier(QString phoneNumber) override;
    QCoro::Task<Employee> searchCarrier(QString phoneNumber) override;
    QCoro::Task<std::pair<QList<Employee>, EmployeeStatus>> fetchAllEmployees() override;
    QCoro::Task<> toggleEmployeeOnline(qint64 id) override;
    QCoro::Task<> toggleEmployeeStatus(qint64 id) override;
    QCoro::Task<> deleteCarrier(qint64 id) override;

private:
    // Logs the failure under the operation's name and throws the generic text.
    [[noreturn]] void failGeneric(const char* operation, std::exception_ptr error) const;

    kit::http::HttpClient& client_;
    const LoggerService& logger_;
};

} // namespace orvane
