#pragma once

#include "presentation/controllers/cubit/account_scope.h"
#include "presentation/controllers/cubit/payout/payout_state.h"

#include <kit/core/state/cubit.h>

#include <QCoro/QCoroTask>

namespace orvane {

class RepoPayout;

// The vendor's HesabPay payout account. Failures publish the repository's text.
class PayoutCubit : public kit::Cubit<PayoutState>, public AccountScope {
public:
    explicit PayoutCubit(RepoPayout& repository, QObject* parent = nullptr);

    QCoro::Task<> loadAccount();
    QCoro::Task<> connectAccount(QString account);
    QCoro::Task<> disconnectAccount();
    // Forgets the signed-in account: answers still on their way are dropped, the initial state
    // is published.
    void clearAccount();

private:
    void publishError();

    RepoPayout& repository_;
};

} // namespace orvane
