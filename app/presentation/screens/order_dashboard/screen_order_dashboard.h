#pragma once

#include <QList>
#include <QWidget>

class QStackedLayout;

namespace orvane {

class DashboardOrderStatusCard;
class DashboardQuickStatsCard;
class DashboardRevenueCard;
class OrderCubit;
struct OrderDashboardStats;
struct OrderState;

// Today's figures of the restaurant: sales, the four counters, the completion rate and the average
// order value, as the order state holder has them; it requests nothing when it opens.
class ScreenOrderDashboard : public QWidget {
    Q_OBJECT
public:
    explicit ScreenOrderDashboard(QWidget* parent = nullptr);

private:
    void build(const OrderState& state);
    // Today's figures in a scrolling column.
    QWidget* buildFigures(const OrderDashboardStats& stats);
    // New figures on the cards that stand: a new order changes one counter, and building the body
    // again would lay out and paint the whole pane twice.
    void showFigures(const OrderDashboardStats& stats);

    OrderCubit& cubit_;
    QWidget* body_ = nullptr;
    // The parts of the figures' body while it shows; null otherwise.
    DashboardRevenueCard* revenue_ = nullptr;
    QList<DashboardOrderStatusCard*> counters_;
    DashboardQuickStatsCard* quickStats_ = nullptr;
};

} // namespace orvane
