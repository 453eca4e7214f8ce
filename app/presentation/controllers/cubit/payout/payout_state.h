#pragma once

#include <QString>

namespace orvane {

enum class PayoutStatus { initial, loading, loaded, submitting, error };

// The vendor's linked HesabPay payout account.
struct PayoutState {
    QString hesabpayAccount; // empty when none is linked
    PayoutStatus status = PayoutStatus::initial;
    QString errorMessage;

    // The same state at another status; the caller then changes the fields its step names.
    PayoutState copyWith(PayoutStatus newStatus) const {
        PayoutState copy = *this;
        copy.status = newStatus;
        return copy;
    }

    bool operator==(const PayoutState&) const = default;
};

} // namespace orvane
