#pragma once

#include "presentation/controllers/cubit/account_scope.h"
#include "presentation/controllers/cubit/map/map_state.h"

#include <kit/core/state/cubit.h>

#include <QCoro/QCoroTask>

namespace orvane {

class LoggerService;
class RepoMap;

// Finds out where the vendor is: the location service and permission checks, the current
// position turned into a place, and places found by a typed text. Created once per run; it asks
// for the permission as soon as it exists. Operations publish their progress and failures.
class MapCubit : public kit::Cubit<MapState>, public AccountScope {
public:
    explicit MapCubit(RepoMap& repository, QObject* parent = nullptr);

    // The service and permission steps; when granted, the place lookup starts on its own.
    QCoro::Task<> requestLocationPermission();
    // The place for the text (trimmed by the caller). Only the latest search publishes its
    // answer: an older one that comes back later is dropped.
    QCoro::Task<> search(QString query);
    // Forgets the signed-in account: answers still on their way are dropped, the initial state
    // is published; the location permission stays.
    void clearAccount();

private:
    QCoro::Task<> fetchPlaceInfo();
    void publishError(const QString& message);

    RepoMap& repository_;
    const LoggerService& logger_;
    quint64 searchGeneration_ = 0;
};

} // namespace orvane
