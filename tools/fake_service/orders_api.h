#pragma once

namespace fake {

class Service;

// The order endpoints beyond the list and one order: today's counters, the acceptance estimate
// (which records the vendor's decision) and the hand-over to a carrier. Added before the order
// routes, whose "<id>" would otherwise take "abstract". Control calls:
//   page-size {"size"}                         orders per page of the list from now on
//   order_leaves_silently {"order_id", "status"}  the order takes that status with no channel
//                                              message (decided on another device, delivered)
void addOrderRoutes(Service& service);

} // namespace fake
