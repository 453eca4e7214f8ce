#pragma once

#include "domain/order/order.h"
#include "presentation/screens/order/carrier_assignment_dialog.h"

#include <QCoro/QCoroTask>
#include <QWidget>

namespace orvane {

// The dialogs of the order details.
class OrderDialogs {
public:
    OrderDialogs() = delete;
    // Lets the vendor hand the order to one of its carriers free right now; completes when the
    // dialog closes.
    static QCoro::Task<> packOrderAndAssignEmployee(QWidget* context, Order order);

    // The width of the carrier list for a window width: 40 % from 950 up, else 80 %.
    static int listWidth(int windowWidth);
};

} // namespace orvane
