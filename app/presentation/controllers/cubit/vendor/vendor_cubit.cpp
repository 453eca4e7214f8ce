/*
 * Keeps the restaurant profile and the files picked for it, and talks to the vendor repository.
 * The setters edit the held profile one field at a time; createVendor, updateVendor and
 * updateLocation then send a profile with the picked files through requestFor. Each network
 * operation records generation_ and a QPointer to itself before awaiting, and publishes only if
 * the cubit still exists and clearState has not bumped the generation since. All operations share
 * one status field, so a later operation overwrites an earlier one's progress.
 */
#include "presentation/controllers/cubit/vendor/vendor_cubit.h"

#include "applications/models/request_create_vendor.h"
#include "applications/repositories/repo_vendor.h"
#include "presentation/controllers/cubit/failure_text.h"

#include <kit/core/log/console_line.h>

#include <QDebug>
#include <QPointer>

namespace orvane {

VendorCubit::VendorCubit(RepoVendor& repository, QObject* parent)
    : kit::Cubit<VendorState>(VendorState{}, parent)
    , repository_(repository) {}

// The files come from the current state, not from vendor, so a profile built elsewhere, as in
// updateLocation, still carries the logo, cover and licence picked so far.
RequestCreateVendor VendorCubit::requestFor(const Vendor& vendor) const {
    return RequestCreateVendor::fromDomain(vendor, state().coverPhoto, state().logo, state().vendorLicense);
}

// Also used for starting steps, with an empty message, so one path sets both the status and the
// text.
void VendorCubit::publishFailure(VendorStatusRequest status, const QString& message) {
    VendorState next = state().copyWith(status);
    next.errorMessage = message;
    publish(std::move(next));
}

void VendorCubit::publishStarted(VendorStatusRequest status) {
    publishFailure(status, QString());
}

QCoro::Task<> VendorCubit::fetchVendor() {
    QPointer<VendorCubit> self(this);
    const quint64 generation = generation_;
    // Unlike publishStarted, copyWith here keeps the errorMessage of an earlier failure while
    // loading.
    publish(state().copyWith(VendorStatusRequest::loading));
    try {
        // Example: clearState runs while this awaits; generation_ goes from 0 to 1, the captured 0
        // no longer matches, and the fetched profile is dropped instead of restoring the
        // signed-out account's data.
        Vendor vendor = co_await repository_.fetchVendors();
        if (!self || generation != generation_)
            co_return;
        VendorState next = state().copyWith(VendorStatusRequest::loaded);
        next.vendor = std::move(vendor);
        publish(std::move(next));
    } catch (...) {
        if (self && generation == generation_)
            publishFailure(VendorStatusRequest::error, failureText(std::current_exception()));
    }
}

QCoro::Task<> VendorCubit::createVendor() {
    QPointer<VendorCubit> self(this);
    const quint64 generation = generation_;
    publishStarted(VendorStatusRequest::loading);
    try {
        // The request is built from the state at this moment; edits made while it runs are not in
        // it.
        co_await repository_.createVendor(requestFor(state().vendor));
        // On success only the status changes; the held profile is the one that was sent.
        if (self && generation == generation_)
            publish(state().copyWith(VendorStatusRequest::loaded));
    } catch (...) {
        if (self && generation == generation_)
            publishFailure(VendorStatusRequest::error, failureText(std::current_exception()));
    }
}

QCoro::Task<> VendorCubit::updateVendor() {
    QPointer<VendorCubit> self(this);
    const quint64 generation = generation_;
    publishStarted(VendorStatusRequest::updating);
    try {
        co_await repository_.updateVendor(requestFor(state().vendor));
        if (self && generation == generation_)
            publish(state().copyWith(VendorStatusRequest::updated));
    } catch (...) {
        if (self && generation == generation_)
            publishFailure(VendorStatusRequest::failedUpdate, failureText(std::current_exception()));
    }
}

QCoro::Task<> VendorCubit::updateLocation(PlaceInfo place) {
    QPointer<VendorCubit> self(this);
    const quint64 generation = generation_;
    publishStarted(VendorStatusRequest::updatingLocation);
    try {
        // Built inside the try, so a throw from copyWith or requestFor is also published as
        // failedUpdateLocation.
        Vendor moved =
            state().vendor.copyWith({.latitude = place.lat, .longitude = place.lng, .city = place.city});
        co_await repository_.updateVendorLocation(requestFor(moved));
        if (self && generation == generation_)
            publish(state().copyWith(VendorStatusRequest::updatedLocation));
    } catch (...) {
        if (self && generation == generation_)
            publishFailure(VendorStatusRequest::failedUpdateLocation, failureText(std::current_exception()));
    }
}

QCoro::Task<> VendorCubit::loadOverview() {
    QPointer<VendorCubit> self(this);
    const quint64 generation = generation_;
    publish(state().copyWith(VendorStatusRequest::loading));
    try {
        VendorOverview overview = co_await repository_.fetchVendorOverview();
        if (!self || generation != generation_)
            co_return;
        VendorState next = state().copyWith(VendorStatusRequest::loaded);
        next.vendorOverview = std::move(overview);
        publish(std::move(next));
    } catch (...) {
        if (self && generation == generation_)
            publishFailure(VendorStatusRequest::error, failureText(std::current_exception()));
    }
}

void VendorCubit::clearState() {
    // Bumped before publishing, so every operation that captured the old value fails its check
    // when it resumes.
    ++generation_;
    publish(VendorState{});
}

void VendorCubit::publishVendor(Vendor vendor) {
    // Copies the whole state, so status, error and picked files stay as they are; only the profile
    // changes.
    VendorState next = state();
    next.vendor = std::move(vendor);
    publish(std::move(next));
}

void VendorCubit::setName(const QString& name) {
    publishVendor(state().vendor.copyWith({.name = name}));
}

void VendorCubit::setVendorType(VendorType type) {
    publishVendor(state().vendor.copyWith({.vendorType = type}));
}

// Sets the same three fields that updateLocation sends, but only locally; nothing reaches the
// service until createVendor or updateVendor.
void VendorCubit::setLocation(const PlaceInfo& place) {
    publishVendor(
        state().vendor.copyWith({.latitude = place.lat, .longitude = place.lng, .city = place.city}));
}

void VendorCubit::setRewardPercentage(double percentage) {
    publishVendor(state().vendor.copyWith({.rewardPercentage = percentage}));
}

void VendorCubit::setDeliveryFeeKm(std::optional<qint64> fee) {
    publishVendor(state().vendor.copyWith({.deliveryFeeKm = fee}));
}

void VendorCubit::setMinOrderPrice(std::optional<qint64> price) {
    publishVendor(state().vendor.copyWith({.minOrderPrice = price}));
}

void VendorCubit::setMaxFoodCarryForwardDistance(std::optional<qint64> distance) {
    publishVendor(state().vendor.copyWith({.maxFoodCarryForwardDistance = distance}));
}

void VendorCubit::setMaxFoodDeliveryDistance(std::optional<qint64> distance) {
    publishVendor(state().vendor.copyWith({.maxFoodDeliveryDistance = distance}));
}

void VendorCubit::setLogo(const kit::PickedFile& file) {
    // The file is stored whole, so requestFor sends it with the next create or update.
    kit::printLine(QStringLiteral("Setting logo: ") + file.name);
    VendorState next = state();
    next.logo = file;
    publish(std::move(next));
    kit::printLine(QStringLiteral("Logo set: ") + file.name);
}

void VendorCubit::setCoverPhoto(const kit::PickedFile& file) {
    kit::printLine(QStringLiteral("Setting cover photo: ") + file.name);
    VendorState next = state();
    next.coverPhoto = file;
    publish(std::move(next));
    kit::printLine(QStringLiteral("Cover photo set: ") + file.name);
}

void VendorCubit::setVendorLicense(const std::optional<kit::PickedFile>& file) {
    if (!file) // the picker was cancelled: the file picked before stays
        return;
    VendorState next = state();
    next.vendorLicense = *file;
    publish(std::move(next));
}

} // namespace orvane
