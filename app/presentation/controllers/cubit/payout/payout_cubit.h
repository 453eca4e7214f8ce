#pragma once

#include "presentation/controllers/cubit/payout/payout_state.h"

#include <kit/core/state/cubit.h>

#include <QCoro/QCoroTask>

namespace orvane {

class RepoPayout;

// The vendor's HesabPay payout account. Failures publish the repository's text.
class PayoutCubit : public kit::Cubit<PayoutState> {
public:
    explicit PayoutCubit(RepoPayout& repository, QObject* parent = nullptr);

    QCoro::Task<> loadAccount();
    QCoro::Task<> connectAccount(QString account);
    QCoro::Task<> disconnectAccount();

private:
    void publishError();

    RepoPayout& repository_;
};

} // namespace orvane
