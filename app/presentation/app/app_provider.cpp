#include "presentation/app/app_provider.h"

#include "infrastructure/repositories/repo_employee_impl.h"
#include "infrastructure/repositories/repo_map_impl.h"
#include "infrastructure/repositories/repo_order_impl.h"
#include "infrastructure/services/logger_service.h"
#include "infrastructure/services/socket_service.h"
#include "presentation/controllers/cubit/employee_cubit.h"
#include "presentation/controllers/cubit/map/map_cubit.h"
#include "presentation/controllers/cubit/notification/notification_cubit.h"
#include "presentation/controllers/cubit/order/order_cubit.h"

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

// In the order of the wiring table; a later provider of a type hides an earlier one, so the
// second order repository is the one every lookup finds.
void AppProvider::provideRepositories(kit::http::HttpClient& rest, kit::http::PlainClient& plain,
                                      kit::GeohashEncoder geohash) {
    LoggerService& logger = LoggerService::instance();
    kit::provide<RepoOrder>(
        this, [&rest, &logger](QWidget*) { return std::make_unique<RepoOrderImpl>(rest, logger); });
    kit::provide<RepoMap>(
        this, [&plain, geohash](QWidget*) { return std::make_unique<RepoMapImpl>(plain, geohash); });
    kit::provide<RepoOrder>(
        this, [&rest, &logger](QWidget*) { return std::make_unique<RepoOrderImpl>(rest, logger); });
    kit::provide<RepoEmployee>(
        this, [&rest, &logger](QWidget*) { return std::make_unique<RepoEmployeeImpl>(rest, logger); });
}

void AppProvider::provideStateHolders() {
    kit::provide<NotificationCubit>(this, [](QWidget*) { return std::make_unique<NotificationCubit>(); });
    kit::provide<MapCubit>(
        this, [](QWidget* host) { return std::make_unique<MapCubit>(kit::lookup<RepoMap>(host)); });
    // Follows the app's realtime channel from its creation on.
    kit::provide<OrderCubit>(
        this, [](QWidget* host) { return std::make_unique<OrderCubit>(kit::lookup<RepoOrder>(host)); });
    kit::provide<EmployeeCubit>(
        this, [](QWidget* host) { return std::make_unique<EmployeeCubit>(kit::lookup<RepoEmployee>(host)); });
}

} // namespace orvane
