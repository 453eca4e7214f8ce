/*
 * Holds the vendor's payout account for the screens: each operation publishes a starting status,
 * awaits the repository, then publishes the result or the caught error's text. Each awaited answer
 * is checked against a SameAccount taken at the start, so after clearAccount a late answer or
 * failure publishes nothing.
 */
#include "presentation/controllers/cubit/payout/payout_cubit.h"

#include "applications/repositories/repo_payout.h"

#include <kit/core/support/error_text.h>

namespace orvane {

namespace {

// Keeps the account already held, so the screen still shows it while the request runs, but drops
// the text of an earlier failure.
PayoutState started(const PayoutState& current, PayoutStatus status) {
    PayoutState next = current.copyWith(status);
    next.errorMessage.clear();
    return next;
}

} // namespace

PayoutCubit::PayoutCubit(RepoPayout& repository, QObject* parent)
    : kit::Cubit<PayoutState>(PayoutState{}, parent)
    , repository_(repository) {}

// Called inside a catch handler; the account held so far stays.
void PayoutCubit::publishError() {
    PayoutState next = state().copyWith(PayoutStatus::error);
    next.errorMessage = kit::errorText(std::current_exception());
    publish(std::move(next));
}

QCoro::Task<> PayoutCubit::loadAccount() {
    const SameAccount self(this);
    publish(started(state(), PayoutStatus::loading));
    try {
        const auto account = co_await repository_.fetchHesabPayAccount();
        if (!self)
            co_return;
        // None means the service has no account linked: a wallet held from before (another
        // vendor's, after a sign-out) must not show as linked.
        PayoutState next = state().copyWith(PayoutStatus::loaded);
        next.hesabpayAccount = account.value_or(QString());
        publish(std::move(next));
    } catch (...) {
        if (self)
            publishError();
    }
}

QCoro::Task<> PayoutCubit::connectAccount(QString account) {
    const SameAccount self(this);
    publish(started(state(), PayoutStatus::submitting));
    try {
        co_await repository_.addHesabPayAccount(account);
        if (!self)
            co_return;
        PayoutState next = state().copyWith(PayoutStatus::loaded);
        // The text sent is stored as is, without a reload, so the screen shows what the user
        // entered once the service accepts it.
        next.hesabpayAccount = account;
        publish(std::move(next));
    } catch (...) {
        if (self)
            publishError();
    }
}

QCoro::Task<> PayoutCubit::disconnectAccount() {
    const SameAccount self(this);
    publish(started(state(), PayoutStatus::submitting));
    try {
        co_await repository_.removeHesabPayAccount();
        if (!self)
            co_return;
        PayoutState next = state().copyWith(PayoutStatus::loaded);
        // Cleared only after the service confirms; on failure the old account stays shown.
        next.hesabpayAccount.clear();
        publish(std::move(next));
    } catch (...) {
        if (self)
            publishError();
    }
}

// endAccount comes first, so an answer arriving after the reset cannot publish over the initial
// state.
void PayoutCubit::clearAccount() {
    endAccount();
    publish(PayoutState{});
}

} // namespace orvane
