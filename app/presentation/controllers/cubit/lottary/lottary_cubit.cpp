/*
 * Drives the lottery screens through the repository. Apart from refusing to delete a running
 * lottery, each operation first publishes a busy flag, awaits the repository, and then publishes
 * its outcome built on the state current at that moment. Every state is derived through copyWith,
 * so any publication that names no error clears the previous one. After each await the SameAccount
 * guard is checked, and once it is false the operation returns without publishing. Creation
 * reloads the whole list through loadLottaries, while deletion removes the lottery from the list
 * held here instead of reloading.
 */
#include "presentation/controllers/cubit/lottary/lottary_cubit.h"

#include "applications/repositories/repo_lottary.h"
#include "presentation/resources/app_string.h"

namespace orvane {

LottaryCubit::LottaryCubit(RepoLottary& repository, QObject* parent)
    : kit::Cubit<LottaryState>(LottaryState{}, parent)
    , repository_(repository) {}

QCoro::Task<> LottaryCubit::loadLottaries() {
    const SameAccount self(this);
    LottaryState loading = state().copyWith();
    loading.isLoading = true;
    // Cleared at every list load, so a screen that reacts to deleteSuccess does not see an earlier
    // deletion reported again.
    loading.deleteSuccess = false;
    publish(std::move(loading));
    LottaryState next;
    try {
        auto lottaries = co_await repository_.fetchLottaries();
        if (!self)
            co_return;
        // Rebuilt from state() after the await rather than from the loading state, so changes that
        // other operations published meanwhile are kept.
        next = state().copyWith();
        next.lottaries = std::move(lottaries);
    } catch (...) {
        if (!self)
            co_return;
        next = state().copyWith();
        next.error = AppStrings::errorLottaryFetchFailed();
    }
    next.isLoading = false;
    publish(std::move(next));
}

QCoro::Task<> LottaryCubit::createLottary(Lottary lottary) {
    const SameAccount self(this);
    LottaryState submitting = state().copyWith();
    submitting.isSubmitting = true;
    submitting.deleteSuccess = false;
    publish(std::move(submitting));
    try {
        co_await repository_.createLottary(lottary);
    } catch (...) {
        if (!self)
            co_return;
        LottaryState failed = state().copyWith();
        failed.isSubmitting = false;
        failed.error = AppStrings::errorLottaryCreateFailed();
        publish(std::move(failed));
        co_return;
    }
    if (!self)
        co_return;
    // The reload publishes its own isLoading steps while isSubmitting stays true, so the form
    // stays busy until the list is fresh.
    co_await loadLottaries();
    if (!self)
        co_return;
    // Also clears an error the reload set.
    LottaryState done = state().copyWith();
    done.isSubmitting = false;
    publish(std::move(done));
}

QCoro::Task<> LottaryCubit::deleteLottary(Lottary lottary) {
    // A running lottery is refused before any request is made; no account guard is needed because
    // nothing is awaited.
    if (lottary.status == LotteryStatus::running) {
        LottaryState refused = state().copyWith();
        refused.error = AppStrings::errorLottaryDeleteRunning();
        refused.deleteSuccess = false;
        publish(std::move(refused));
        co_return;
    }
    const SameAccount self(this);
    LottaryState deleting = state().copyWith();
    deleting.isLoading = true;
    deleting.deleteSuccess = false;
    publish(std::move(deleting));
    const qint64 id = lottary.id;
    LottaryState next;
    try {
        co_await repository_.deleteLottary(id);
        if (!self)
            co_return;
        next = state().copyWith();
        // The lottery is removed by id from the current list, so the removal still lands if the
        // list changed while the request ran.
        next.lottaries.removeIf([id](const Lottary& l) { return l.id == id; });
        next.deleteSuccess = true;
    } catch (...) {
        if (!self)
            co_return;
        next = state().copyWith();
        next.error = AppStrings::errorLottaryDeleteFailed();
        next.deleteSuccess = false;
    }
    next.isLoading = false;
    publish(std::move(next));
}

QCoro::Task<> LottaryCubit::loadFoods() {
    const SameAccount self(this);
    LottaryState loading = state().copyWith();
    loading.isFoodsLoading = true;
    publish(std::move(loading));
    LottaryState next;
    try {
        auto [foods, limit] = co_await repository_.fetchLottaryFoods();
        if (!self)
            co_return;
        next = state().copyWith();
        next.foods = std::move(foods);
        next.priceLimit = limit;
    } catch (...) {
        if (!self)
            co_return;
        next = state().copyWith();
        next.error = AppStrings::errorLottaryFoodsFailed();
    }
    next.isFoodsLoading = false;
    publish(std::move(next));
}

void LottaryCubit::clearAccount() {
    endAccount();
    publish(LottaryState{});
}

} // namespace orvane
