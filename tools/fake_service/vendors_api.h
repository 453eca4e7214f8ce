#pragma once

namespace fake {

class Service;

// The restaurant's own endpoints: registration of the signed-in account as a vendor, the profile
// read and changed (location included), and the monthly sales report.
void addVendorRoutes(Service& service);

} // namespace fake
