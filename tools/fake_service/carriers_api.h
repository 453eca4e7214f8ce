#pragma once

namespace fake {

class Service;

// The vendor's carriers: the list with its counts, the free ones, the search of a carrier account,
// adding one with a called-out code, the two switches and removal.
void addCarrierRoutes(Service& service);

} // namespace fake
