/*
 * Declares the repository that sends the device token to the account service. It holds references
 * to the HTTP client and the logger, which must both outlive it.
 */
#pragma once

#include "applications/repositories/repo_notification.h"

#include <kit/core/http/http_client.h>

namespace orvane {

class LoggerService;

// The device-token endpoint of the REST API.
class RepoNotificationImpl : public RepoNotification {
public:
    RepoNotificationImpl(kit::http::HttpClient& client, const LoggerService& logger)
        : client_(client)
        , logger_(logger) {}

    QCoro::Task<> sendToken(QString token) override;

    static inline const QString kPath = QStringLiteral("/api/account/upsert-device-token/");

private:
    kit::http::HttpClient& client_;
    const LoggerService& logger_;
};

} // namespace orvane
