#pragma once

#include "presentation/controllers/cubit/order/order_state.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QWidget>

class QLabel;

namespace orvane {

class CustomRowIcon;
class OrderCubit;
class StatusChipStrip;

// The order list's top bar: one chip per order status (the waiting one with the count of newly
// arrived orders) in a strip that scrolls when they overflow, and a chip for the date range at its
// end, rebuilt from every published order state.
class OrderHeaderSection : public QWidget {
    Q_OBJECT
public:
    explicit OrderHeaderSection(OrderCubit& cubit, QWidget* parent = nullptr);

    CustomRowIcon* statusChip(OrderStatus status) const { return chips_.value(int(status)); }
    // The badge over a status chip; hidden unless it shows a count.
    QLabel* badge(OrderStatus status) const { return badges_.value(int(status)); }
    CustomRowIcon* dateChip() const { return dateChip_; }
    // The scrolling row of the status chips; the date chip stays outside it, always in view.
    StatusChipStrip* strip() const { return strip_; }

private:
    QWidget* buildStrip();
    QWidget* buildStatusCell(OrderStatus status, QWidget* strip);
    QWidget* buildDateChip();
    void build(const OrderState& state);
    void onDateChip();
    QCoro::Task<> showDateRangePicker();

    OrderCubit& cubit_;
    QHash<int, CustomRowIcon*> chips_;
    QHash<int, QLabel*> badges_;
    CustomRowIcon* dateChip_ = nullptr;
    StatusChipStrip* strip_ = nullptr;
    OrderStatus shownStatus_ = OrderStatus::wait;
};

} // namespace orvane
