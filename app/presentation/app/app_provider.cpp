#include "presentation/app/app_provider.h"

#include "infrastructure/repositories/repo_auth_imp.h"
#include "infrastructure/repositories/repo_employee_impl.h"
#include "infrastructure/repositories/repo_food_impl.h"
#include "infrastructure/repositories/repo_lottary_impl.h"
#include "infrastructure/repositories/repo_map_impl.h"
#include "infrastructure/repositories/repo_notification_impl.h"
#include "infrastructure/repositories/repo_order_impl.h"
#include "infrastructure/repositories/repo_payout_impl.h"
#include "infrastructure/repositories/repo_vendor_impl.h"
#include "infrastructure/services/logger_service.h"
#include "infrastructure/services/prefs_service.h"
#include "infrastructure/services/secure_storage_service.h"
#include "infrastructure/services/socket_service.h"
#include "presentation/app/auth_sign_in.h"
#include "presentation/controllers/cubit/auth/auth_cubit.h"
#include "presentation/controllers/cubit/auth/user_cubit.h"
#include "presentation/controllers/cubit/employee_cubit.h"
#include "presentation/controllers/cubit/food/food_cubit.h"
#include "presentation/controllers/cubit/lottary/lottary_cubit.h"
#include "presentation/controllers/cubit/map/map_cubit.h"
#include "presentation/controllers/cubit/notification/notification_cubit.h"
#include "presentation/controllers/cubit/order/order_cubit.h"
#include "presentation/controllers/cubit/payout/payout_cubit.h"
#include "presentation/controllers/cubit/vendor/vendor_cubit.h"
#include "presentation/router/navigator_key.h"

#include <kit/core/support/detach.h>
#include <kit/gui/lookup/lookup.h>

#include <QPointer>
#include <QVBoxLayout>

namespace orvane {

AppProvider::AppProvider(Child child, kit::http::HttpClient& restClient, kit::http::PlainClient& plainClient,
                         kit::GeohashEncoder geohash, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("AppProvider"));
    provideRepositories(restClient, plainClient, geohash);
    provideStateHolders();
    // The forced sign-out from outside the view tree (the REST client's session hooks).
    setContextSignOut([](QWidget* context) { kit::detach(kit::lookup<AuthCubit>(context).signOut()); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    child_ = child(this);
    layout->addWidget(child_);
}

namespace {

// A repository over the shared REST client and the logger.
template <typename Repo, typename Impl> void provideRest(QWidget* host, kit::http::HttpClient& rest) {
    kit::provide<Repo>(host,
                       [&rest](QWidget*) { return std::make_unique<Impl>(rest, LoggerService::instance()); });
}

} // namespace

template <typename Holder, typename Repo> void AppProvider::provideAccountHolder(void (Holder::*clear)()) {
    QPointer<AppProvider> self(this);
    kit::provide<Holder>(this, [self, clear](QWidget* at) {
        auto holder = std::make_unique<Holder>(kit::lookup<Repo>(at));
        if (self) {
            QPointer<Holder> made(holder.get());
            self->accountResets_.push_back([made, clear] {
                if (made)
                    (made.data()->*clear)();
            });
        }
        return holder;
    });
}

void AppProvider::resetAccount() {
    const auto resets = accountResets_; // a reset may make nothing, but must not see the list move
    for (const auto& reset : resets)
        reset();
}

// In the order of the wiring table; a later provider of a type hides an earlier one, so the
// second order repository is the one every lookup finds.
void AppProvider::provideRepositories(kit::http::HttpClient& rest, kit::http::PlainClient& plain,
                                      kit::GeohashEncoder geohash) {
    kit::provide<RepoAuth>(this, [&rest](QWidget*) {
        return std::make_unique<RepoAuthImp>(rest, LoggerService::instance(),
                                             SecureStorageService::instance());
    });
    provideRest<RepoNotification, RepoNotificationImpl>(this, rest);
    provideRest<RepoOrder, RepoOrderImpl>(this, rest);
    kit::provide<RepoMap>(
        this, [&plain, geohash](QWidget*) { return std::make_unique<RepoMapImpl>(plain, geohash); });
    provideRest<RepoOrder, RepoOrderImpl>(this, rest);
    provideRest<RepoVendor, RepoVendorImpl>(this, rest);
    provideRest<RepoEmployee, RepoEmployeeImpl>(this, rest);
    provideRest<RepoFood, RepoFoodImpl>(this, rest);
    provideRest<RepoPayout, RepoPayoutImpl>(this, rest);
    provideRest<RepoLottary, RepoLottaryImpl>(this, rest);
}

namespace {

// A signed-in start opens at the order list once a language has been chosen.
bool startsAtTheOrderList() {
    try {
        const std::optional<QString> code = PrefsService::instance().getString(PrefsService::kLanguageCode);
        return code && !code->isEmpty();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

void AppProvider::provideStateHolders() {
    QPointer<AppProvider> self(this);
    kit::provide<AuthCubit>(this, [self](QWidget* at) {
        auto auth = std::make_unique<AuthCubit>(kit::lookup<RepoAuth>(at));
        auth->setAccountReset([self] {
            if (self)
                self->resetAccount();
        });
        // A sign-in found stored at the start asks for the order list at once: the signed-in page
        // is built while the request is on its way, and its list joins that load.
        auto first = std::make_shared<QMetaObject::Connection>();
        *first = auth->listen(auth.get(), [self, first](const AuthState& previous, const AuthState& next) {
            QObject::disconnect(*first);
            if (self && next.isAuthenticated && !previous.isAuthenticated && startsAtTheOrderList())
                kit::detach(kit::lookup<OrderCubit>(self.data()).fetchOrdersUnlessLoading());
        });
        kit::detach(auth->checkSignin()); // runs on by itself
        return auth;
    });
    kit::provide<NotificationCubit>(this, [](QWidget* at) {
        kit::lookup<RepoNotification>(at); // made when missing, though the holder keeps nothing of it
        return std::make_unique<NotificationCubit>();
    });
    // Asks for the location permission from its creation on.
    provideAccountHolder<MapCubit, RepoMap>(&MapCubit::clearAccount);
    // Follows the app's realtime channel from its creation on.
    provideAccountHolder<OrderCubit, RepoOrder>(&OrderCubit::clearAccount);
    provideAccountHolder<VendorCubit, RepoVendor>(&VendorCubit::clearState);
    provideAccountHolder<EmployeeCubit, RepoEmployee>(&EmployeeCubit::clearAccount);
    provideAccountHolder<FoodCubit, RepoFood>(&FoodCubit::clearAccount);
    provideAccountHolder<PayoutCubit, RepoPayout>(&PayoutCubit::clearAccount);
    provideAccountHolder<UserCubit, RepoAuth>(&UserCubit::clear);
    provideAccountHolder<LottaryCubit, RepoLottary>(&LottaryCubit::clearAccount);
    // What the root view follows of the sign-in.
    kit::provide<SignInSource>(
        this, [](QWidget* at) { return std::make_unique<AuthSignIn>(kit::lookup<AuthCubit>(at)); });
}

} // namespace orvane
