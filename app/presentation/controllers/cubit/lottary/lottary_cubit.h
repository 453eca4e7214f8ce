#pragma once

#include "presentation/controllers/cubit/account_scope.h"
#include "presentation/controllers/cubit/lottary/lottary_state.h"

#include <kit/core/state/cubit.h>

#include <QCoro/QCoroTask>

namespace orvane {

class RepoLottary;

// The vendor's lotteries. A lottery screen makes its own instance and may go away while a request
// runs: every operation stops at its next step once the holder is gone. Failures publish the
// operation's own text, whatever the repository threw.
class LottaryCubit : public kit::Cubit<LottaryState>, public AccountScope {
public:
    explicit LottaryCubit(RepoLottary& repository, QObject* parent = nullptr);

    QCoro::Task<> loadLottaries();
    QCoro::Task<> createLottary(Lottary lottary);
    QCoro::Task<> deleteLottary(Lottary lottary);
    QCoro::Task<> loadFoods();
    // Forgets the signed-in account: answers still on their way are dropped, the initial state
    // is published.
    void clearAccount();

private:
    RepoLottary& repository_;
};

} // namespace orvane
