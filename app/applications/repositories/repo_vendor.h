#pragma once

#include "applications/models/request_create_vendor.h"
#include "domain/vendor/vendor.h"
#include "domain/vendor/vendor_overview.h"

#include <QCoro/QCoroTask>

namespace orvane {

// The restaurant's own endpoints on the service. Every operation fails with an AppException
// holding the translated text to show.
class RepoVendor {
public:
    virtual ~RepoVendor() = default;

    // Registers the restaurant: the signed-in account becomes a vendor.
    virtual QCoro::Task<> createVendor(RequestCreateVendor request) = 0;
    // This month's revenue report.
    virtual QCoro::Task<VendorOverview> fetchVendorOverview() = 0;
    // Saves the edited profile; the position is not sent.
    virtual QCoro::Task<> updateVendor(RequestCreateVendor request) = 0;
    // The signed-in vendor's profile.
    virtual QCoro::Task<Vendor> fetchVendors() = 0;
    // Sends only the position and its city.
    virtual QCoro::Task<> updateVendorLocation(RequestCreateVendor request) = 0;
};

} // namespace orvane
