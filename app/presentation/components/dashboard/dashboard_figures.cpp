/*
 * Turns dashboard stats into display strings; both figures divide by the sum of the four status
 * counters and guard a zero total.
 */
#include "presentation/components/dashboard/dashboard_figures.h"

#include "presentation/utils/extensions/formatting.h"

namespace orvane {

namespace {
// Summed as reals: four counters from the service cannot overflow an integer sum here.
double orderTotal(const OrderDashboardStats& s) {
    return double(s.pendingOrders) + double(s.preparingOrders) + double(s.carryingOrders) +
           double(s.deliveredOrders);
}
} // namespace

QString completionRateText(const OrderDashboardStats& stats) {
    const double total = orderTotal(stats);
    if (total == 0)
        return QStringLiteral("0%");
    // Three delivered of eight orders gives "37.5%".
    return QString::number(double(stats.deliveredOrders) / total * 100, 'f', 1) + QLatin1Char('%');
}

QString averageOrderValueText(const OrderDashboardStats& stats) {
    const double total = orderTotal(stats);
    // A missing sale total or no orders gives 0 rather than a division; 1200 sold over 8 orders
    // gives 150.
    if (!stats.totalSale || total < 1)
        return Formatting::toAfghaniString(0.0);
    return Formatting::toAfghaniString(*stats.totalSale / total);
}

} // namespace orvane
