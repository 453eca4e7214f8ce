#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace orvane {

// The vendor's HesabPay payout account on the service. Every failure is an AppException with the
// generic text.
class RepoPayout {
public:
    virtual ~RepoPayout() = default;

    virtual QCoro::Task<> removeHesabPayAccount() = 0;
    virtual QCoro::Task<> addHesabPayAccount(QString account) = 0;
    // The linked account, or none when no account is linked.
    virtual QCoro::Task<std::optional<QString>> fetchHesabPayAccount() = 0;
};

} // namespace orvane
