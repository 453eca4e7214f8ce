#pragma once

#include "domain/enums/order_status.h"
#include "domain/order/order.h"
#include "presentation/components/plain_label.h"

#include <QColor>
#include <QString>

class QFrame;
class QLabel;
class QVBoxLayout;
class QWidget;

namespace orvane {
struct TextStyle;
class SurfaceBox;
} // namespace orvane

// What the cards of the order details share: the card, its labels and the order's figures.
namespace orvane::orderdetails {

// An outlined card named name, with a padded column inside.
SurfaceBox* detailCard(const QString& name, QWidget* parent);
QVBoxLayout* columnOf(QWidget* card);
// A wrapped plain label in look, starting at the screen's reading start; name may be empty.
PlainLabel* detailLabel(const QString& text, const QString& name, const TextStyle& look, QWidget* parent);
QLabel* sectionTitle(const QString& text, const QString& name, QWidget* parent);
QFrame* divider(QWidget* parent);

// The details' own status chip: its label, its colour (of the pill) and its label's ink.
QString statusLabel(OrderStatus status);
QColor statusColor(OrderStatus status);
QColor statusInk(OrderStatus status);
// The delivery cost the order carries as text; 0 when the text is not a finite number.
double deliveryCost(const Order& order);
// Rounded to a whole number, without grouping, then a blank and the currency.
QString wholeAfghani(double amount);

} // namespace orvane::orderdetails
