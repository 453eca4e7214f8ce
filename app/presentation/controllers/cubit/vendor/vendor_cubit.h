#pragma once

#include "domain/user/place_info.h"
#include "presentation/controllers/cubit/vendor/vendor_state.h"

#include <kit/core/state/cubit.h>

#include <QCoro/QCoroTask>

#include <optional>

namespace orvane {

class RepoVendor;
struct RequestCreateVendor;

// The restaurant profile: loaded for the restaurant frame, filled field by field by the
// registration and settings forms and sent from there, its position changed, and the monthly
// revenue report. Operations publish their progress and failures; none gives a result.
class VendorCubit : public kit::Cubit<VendorState> {
public:
    explicit VendorCubit(RepoVendor& repository, QObject* parent = nullptr);

    QCoro::Task<> fetchVendor();
    QCoro::Task<> createVendor();
    QCoro::Task<> updateVendor();
    // Sends the place's position and city; the held profile keeps its own until the next fetch.
    QCoro::Task<> updateLocation(PlaceInfo place);
    QCoro::Task<> loadOverview();
    // Back to the initial state; an operation still running is dropped when it ends, so that
    // the previous account's profile cannot come back.
    void clearState();

    // Each setter changes one field of the held profile; a none value keeps the field.
    void setName(const QString& name);
    void setVendorType(VendorType type);
    void setLogo(const kit::PickedFile& file);
    void setCoverPhoto(const kit::PickedFile& file);
    void setVendorLicense(const std::optional<kit::PickedFile>& file);
    void setLocation(const PlaceInfo& place);
    void setRewardPercentage(double percentage);
    void setDeliveryFeeKm(std::optional<qint64> fee);
    void setMinOrderPrice(std::optional<qint64> price);
    void setMaxFoodCarryForwardDistance(std::optional<qint64> distance);
    void setMaxFoodDeliveryDistance(std::optional<qint64> distance);

private:
    // The request for vendor with the files picked so far.
    RequestCreateVendor requestFor(const Vendor& vendor) const;
    void publishVendor(Vendor vendor);
    void publishFailure(VendorStatusRequest status, const QString& message);
    // Publishes started with an empty error.
    void publishStarted(VendorStatusRequest status);

    RepoVendor& repository_;
    quint64 generation_ = 0; // bumped by clearState; an operation answers only for its own
};

} // namespace orvane
