/*
 * Builds the dashboard's four status cards from one table and later refreshes them by position.
 * makeCounterCards makes the cards in pending, preparing, carrying, delivered order.
 * updateCounterCards assumes that same order: it writes the counts by index and puts the badge on
 * the first card only.
 */
#include "presentation/components/dashboard/dashboard_counter_cards.h"

#include "presentation/controllers/cubit/order/order_cubit.h"
#include "presentation/resources/app_string.h"
#include "presentation/themes/app_theme.h"

namespace orvane {

QList<DashboardOrderStatusCard*> makeCounterCards(OrderCubit& cubit, const OrderDashboardStats& stats,
                                                  std::optional<qint64> pendingBadge, QWidget* parent) {
    struct Counter {
        QString title;
        qint64 count;
        QColor color;
        kit::Glyph icon;
        OrderStatus status;
        const char* name;
    };
    const NamedStyles& s = getLightTheme().styles;
    // This order is the one updateCounterCards relies on: index 0 must stay the pending card,
    // which alone carries the badge.
    const Counter counters[] = {
        {AppStrings::statusPending(), stats.pendingOrders, s.pendingStatus, kit::Glyph::Schedule,
         OrderStatus::wait, "pendingCard"},
        {AppStrings::statusPreparing(), stats.preparingOrders, s.preparingStatus, kit::Glyph::Restaurant,
         OrderStatus::preparing, "preparingCard"},
        {AppStrings::orderStatusCarrying(), stats.carryingOrders, s.carryingStatus, kit::Glyph::DeliveryRider,
         OrderStatus::carrying, "carryingCard"},
        {AppStrings::statusDelivered(), stats.deliveredOrders, s.deliveredStatus, kit::Glyph::CheckCircle,
         OrderStatus::delivered, "deliveredCard"},
    };
    QList<DashboardOrderStatusCard*> cards;
    for (const Counter& c : counters) {
        DashboardOrderStatusCard::Params params;
        params.title = c.title;
        params.count = c.count;
        params.color = c.color;
        params.icon = c.icon;
        if (c.status == OrderStatus::wait)
            params.badge = pendingBadge;
        // The cubit is captured by reference, so it must outlive every card; a tap passes this
        // card's status to the cubit's setOrderStatus.
        params.onTap = [&cubit, status = c.status] { cubit.setOrderStatus(status); };
        auto* card = new DashboardOrderStatusCard(std::move(params), parent);
        card->setObjectName(QLatin1String(c.name));
        cards.append(card);
    }
    return cards;
}

void updateCounterCards(const QList<DashboardOrderStatusCard*>& cards, const OrderDashboardStats& stats,
                        std::optional<qint64> pendingBadge) {
    const qint64 counts[] = {stats.pendingOrders, stats.preparingOrders, stats.carryingOrders,
                             stats.deliveredOrders};
    // Only the first four cards get counts, and with fewer cards only those present change; no
    // index past the list is read or written.
    for (qsizetype i = 0; i < cards.size() && i < qsizetype(std::size(counts)); ++i)
        cards[i]->setCount(counts[i]);
    if (!cards.isEmpty())
        cards.front()->setBadge(pendingBadge);
}

} // namespace orvane
