#pragma once

#include "domain/enums/order_status.h"
#include "domain/order/order.h"

#include <QColor>
#include <QString>

#include <functional>

class QWidget;

// The four cards of the order details, top to bottom: header, lines, summary, customer.
namespace orvane::orderdetails {

// The title with the status chip, the date line and the buttons. The pack-and-assign button shows
// only for a preparing order.
QWidget* buildOrderHeader(const Order& order, std::function<void()> onViewOnMap,
                          std::function<void()> onPackAndAssign, QWidget* parent);
QWidget* buildOrderItems(const Order& order, QWidget* parent);
QWidget* buildOrderSummary(const Order& order, QWidget* parent);
// The phone pill shows only when the order has a phone number.
QWidget* buildCustomerInfo(const Order& order, QWidget* parent);

// The details' own status chip: its label and colour.
QString statusLabel(OrderStatus status);
QColor statusColor(OrderStatus status);
// The delivery cost the order carries as text; 0 when the text is not a finite number.
double deliveryCost(const Order& order);
// Rounded to a whole number, without grouping, then a blank and the currency.
QString wholeAfghani(double amount);

} // namespace orvane::orderdetails
