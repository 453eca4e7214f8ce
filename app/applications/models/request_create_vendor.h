#pragma once

#include "applications/models/form_files.h"
#include "domain/enums/vendor_type.h"
#include "domain/vendor/vendor.h"

#include <kit/core/http/request.h>
#include <kit/core/support/picked_file.h>

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <utility>

namespace orvane {

// The restaurant's profile as a multipart request: registration, profile edit, location change.
struct RequestCreateVendor {
    QString vendorName;
    std::optional<VendorType> vendorType;
    std::optional<qint64> mfdd;
    std::optional<qint64> mfcfd;
    std::optional<qint64> minOrderPrice;
    std::optional<qint64> deliveryFeeKm;
    std::pair<double, double> location; // latitude, longitude
    QString city;
    std::optional<kit::PickedFile> logo;
    std::optional<kit::PickedFile> image;
    std::optional<kit::PickedFile> vendorLicense;

    static constexpr int kPictureLimitKB = 200;

    static RequestCreateVendor fromDomain(const Vendor& vendor, std::optional<kit::PickedFile> image,
                                          std::optional<kit::PickedFile> logo,
                                          std::optional<kit::PickedFile> vendorLicense);

    // The forms: files are loaded through files (and the logo and cover made at most 200 KB) one after
    // the other, logo, image, licence; a file that cannot be loaded fails the builder.
    QCoro::Task<kit::http::MultipartForm> toFormDataWithLocation(FormFiles files) const;
    QCoro::Task<kit::http::MultipartForm> toFormDataWithoutLocation(FormFiles files) const;
    QCoro::Task<kit::http::MultipartForm> toFormDataLocation() const;

private:
    QCoro::Task<kit::http::MultipartForm> build(bool profile, bool withLocation, FormFiles files) const;
};

} // namespace orvane
