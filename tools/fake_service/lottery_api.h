#pragma once

namespace fake {

class Service;

// The vendor's food lotteries (list, create, delete, the foods that may be raffled with the price
// limit) and its HesabPay payout account (read, link, unlink).
void addLotteryRoutes(Service& service);
void addPayoutRoutes(Service& service);

} // namespace fake
