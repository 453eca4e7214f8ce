#pragma once

namespace fake {

class Service;

// The order endpoints beyond the list and one order: today's counters, the acceptance estimate
// (which records the vendor's decision) and the hand-over to a carrier. Added before the order
// routes, whose "<id>" would otherwise take "abstract".
void addOrderRoutes(Service& service);

} // namespace fake
