#include "presentation/app/app_provider.h"

#include "infrastructure/repositories/repo_employee_impl.h"
#include "infrastructure/repositories/repo_food_impl.h"
#include "infrastructure/repositories/repo_lottary_impl.h"
#include "infrastructure/repositories/repo_map_impl.h"
#include "infrastructure/repositories/repo_order_impl.h"
#include "infrastructure/repositories/repo_payout_impl.h"
#include "infrastructure/services/logger_service.h"
#include "infrastructure/services/socket_service.h"
#include "presentation/controllers/cubit/employee_cubit.h"
#include "presentation/controllers/cubit/food/food_cubit.h"
#include "presentation/controllers/cubit/lottary/lottary_cubit.h"
#include "presentation/controllers/cubit/map/map_cubit.h"
#include "presentation/controllers/cubit/notification/notification_cubit.h"
#include "presentation/controllers/cubit/order/order_cubit.h"
#include "presentation/controllers/cubit/payout/payout_cubit.h"

#include <kit/lookup/lookup.h>

#include <QVBoxLayout>

namespace orvane {

AppProvider::AppProvider(Child child, kit::http::HttpClient& restClient, kit::http::PlainClient& plainClient,
                         kit::GeohashEncoder geohash, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("AppProvider"));
    provideRepositories(restClient, plainClient, geohash);
    provideStateHolders();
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

// A state holder over the repository it finds at its creation.
template <typename Holder, typename Repo> void provideHolder(QWidget* host) {
    kit::provide<Holder>(host, [](QWidget* at) { return std::make_unique<Holder>(kit::lookup<Repo>(at)); });
}

} // namespace

// In the order of the wiring table; a later provider of a type hides an earlier one, so the
// second order repository is the one every lookup finds.
void AppProvider::provideRepositories(kit::http::HttpClient& rest, kit::http::PlainClient& plain,
                                      kit::GeohashEncoder geohash) {
    provideRest<RepoOrder, RepoOrderImpl>(this, rest);
    kit::provide<RepoMap>(
        this, [&plain, geohash](QWidget*) { return std::make_unique<RepoMapImpl>(plain, geohash); });
    provideRest<RepoOrder, RepoOrderImpl>(this, rest);
    provideRest<RepoEmployee, RepoEmployeeImpl>(this, rest);
    provideRest<RepoFood, RepoFoodImpl>(this, rest);
    provideRest<RepoPayout, RepoPayoutImpl>(this, rest);
    provideRest<RepoLottary, RepoLottaryImpl>(this, rest);
}

void AppProvider::provideStateHolders() {
    kit::provide<NotificationCubit>(this, [](QWidget*) { return std::make_unique<NotificationCubit>(); });
    // Asks for the location permission from its creation on.
    provideHolder<MapCubit, RepoMap>(this);
    // Follows the app's realtime channel from its creation on.
    provideHolder<OrderCubit, RepoOrder>(this);
    provideHolder<EmployeeCubit, RepoEmployee>(this);
    provideHolder<FoodCubit, RepoFood>(this);
    provideHolder<PayoutCubit, RepoPayout>(this);
    provideHolder<LottaryCubit, RepoLottary>(this);
}

} // namespace orvane
