#pragma once

#include <QWidget>

class QStackedLayout;

namespace orvane {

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

    OrderCubit& cubit_;
    QWidget* body_ = nullptr;
};

} // namespace orvane
