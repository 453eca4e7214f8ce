/*
 * Turns a Vendor and its picked files into multipart forms for registration, profile edit and
 * location change. The three public builders call one coroutine, build, whose two flags choose the
 * profile fields and the position fields. Only the profile forms carry files, loaded from the
 * platform; the two pictures are also shrunk through the given shrinker.
 */
#include "applications/models/request_create_vendor.h"

#include "domain/json_read.h"
#include "infrastructure/services/image_utils.h"

#include <array>

namespace orvane {

RequestCreateVendor RequestCreateVendor::fromDomain(const Vendor& vendor,
                                                    std::optional<kit::PickedFile> image,
                                                    std::optional<kit::PickedFile> logo,
                                                    std::optional<kit::PickedFile> vendorLicense) {
    RequestCreateVendor r;
    r.vendorName = vendor.name;
    r.vendorType = vendor.vendorType;
    r.mfdd = vendor.maxFoodDeliveryDistance;
    r.mfcfd = vendor.maxFoodCarryForwardDistance;
    r.minOrderPrice = vendor.minOrderPrice;
    r.deliveryFeeKm = vendor.deliveryFeeKm;
    r.location = {vendor.latitude, vendor.longitude};
    r.city = vendor.city;
    r.image = std::move(image);
    r.logo = std::move(logo);
    r.vendorLicense = std::move(vendorLicense);
    return r;
}

QCoro::Task<kit::http::MultipartForm>
RequestCreateVendor::toFormDataWithLocation(PictureShrinker shrink) const {
    return build(true, true, std::move(shrink));
}

QCoro::Task<kit::http::MultipartForm>
RequestCreateVendor::toFormDataWithoutLocation(PictureShrinker shrink) const {
    return build(true, false, std::move(shrink));
}

QCoro::Task<kit::http::MultipartForm> RequestCreateVendor::toFormDataLocation() const {
    // The location form adds no files, so an empty shrinker is passed. build returns before the
    // pictures and never calls it.
    return build(false, true, {});
}

QCoro::Task<kit::http::MultipartForm> RequestCreateVendor::build(bool profile, bool withLocation,
                                                                 PictureShrinker shrink) const {
    // A copy: the builder may outlive a temporary request while it loads files.
    const RequestCreateVendor request = *this;
    kit::http::MultipartForm form;
    if (profile) {
        form.addField(QStringLiteral("vendor_name"), request.vendorName);
        // With no type set the form sends "vendor_type" = "1"; otherwise it sends the type's id().
        form.addField(QStringLiteral("vendor_type"),
                      QString::number(request.vendorType ? request.vendorType->id() : 1));
        const std::pair<const char*, std::optional<qint64>> numbers[] = {
            {"mfdd", request.mfdd},
            {"mfcfd", request.mfcfd},
            {"min_order_price", request.minOrderPrice},
            {"delivery_fee_km", request.deliveryFeeKm}};
        // An unset number is left out rather than sent as 0. For example, with only minOrderPrice
        // 5000 the form gets just "min_order_price" = "5000".
        for (const auto& [name, value] : numbers) {
            if (value)
                form.addField(QLatin1String(name), QString::number(*value));
        }
    }
    if (withLocation) {
        // The position fields follow the profile fields, so a full form reads: name, type,
        // numbers, latitude, longitude, city, then files.
        form.addField(QStringLiteral("latitude"), jsonread::realText(request.location.first));
        form.addField(QStringLiteral("longitude"), jsonread::realText(request.location.second));
        form.addField(QStringLiteral("city"), request.city);
    }
    // The location-only form ends here, before any file is loaded.
    if (!profile)
        co_return form;
    // Logo first, then the cover picture, each made small before it goes.
    const std::array<std::pair<QString, std::optional<kit::PickedFile>>, 2> pictures{
        std::pair{QStringLiteral("logo"), request.logo}, std::pair{QStringLiteral("image"), request.image}};
    for (const auto& [name, file] : pictures) {
        if (!file)
            continue;
        // Files are loaded and shrunk one after another. A throw from loading or shrinking ends
        // the coroutine, and no form is handed back.
        QByteArray bytes = co_await loadPlatformFileBytes(*file);
        QByteArray small = co_await shrink(std::move(bytes), kPictureLimitKB);
        // The part keeps the picked file's own name, under the field name "logo" or "image".
        form.addFile(name, file->name, small);
    }
    if (request.vendorLicense) {
        // The licence goes as it is: no compression, no size limit.
        QByteArray bytes = co_await loadPlatformFileBytes(*request.vendorLicense);
        form.addFile(QStringLiteral("vendor_license"), request.vendorLicense->name, bytes);
    }
    co_return form;
}

} // namespace orvane
