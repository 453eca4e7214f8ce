/*
 * Copies a vendor state at a new status and compares two states over all seven of their fields.
 */
#include "presentation/controllers/cubit/vendor/vendor_state.h"

namespace orvane {

VendorState VendorState::copyWith(VendorStatusRequest newStatus) const {
    // A full copy: files, profile and error carry over, so a step that must clear the error does
    // so itself.
    VendorState copy = *this;
    copy.status = newStatus;
    return copy;
}

bool VendorState::operator==(const VendorState& o) const {
    return vendor == o.vendor && vendor.city == o.vendor.city && vendorLicense == o.vendorLicense &&
           logo == o.logo && coverPhoto == o.coverPhoto && vendorOverview == o.vendorOverview &&
           status == o.status && errorMessage == o.errorMessage;
}

} // namespace orvane
