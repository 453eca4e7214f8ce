#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace orvane {

// The push-service call: this installation's device token, registered with the service.
class RepoNotification {
public:
    virtual ~RepoNotification() = default;
    // Fails with an AppException holding the translated text.
    virtual QCoro::Task<> sendToken(QString token) = 0;
};

} // namespace orvane
