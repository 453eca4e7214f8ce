#pragma once

#include "domain/vendor/vendor.h"
#include "domain/vendor/vendor_overview.h"

#include <kit/core/support/picked_file.h>

#include <QString>

#include <optional>

namespace orvane {

// Progress of the vendor holder's last operation; every operation shares it.
enum class VendorStatusRequest {
    initial,
    loading,
    loaded,
    error,
    updating,
    updated,
    failedUpdate,
    updatingLocation,
    updatedLocation,
    failedUpdateLocation,
};

// The restaurant profile being shown or edited, the files picked for it and the revenue report.
struct VendorState {
    Vendor vendor = Vendor::empty();
    std::optional<kit::PickedFile> vendorLicense;
    std::optional<kit::PickedFile> logo;
    std::optional<kit::PickedFile> coverPhoto;
    std::optional<VendorOverview> vendorOverview;
    VendorStatusRequest status = VendorStatusRequest::initial;
    QString errorMessage;

    // The same state at another status; the caller then changes the fields its step names.
    VendorState copyWith(VendorStatusRequest newStatus) const;

    // Every field, and the vendor's city too, which the vendor's own equality leaves out: a new
    // city at the same position must still be published, or the form would send the old one.
    bool operator==(const VendorState& other) const;
};

} // namespace orvane
