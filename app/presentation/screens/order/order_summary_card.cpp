/*
 * Builds the card of an order's amounts. buildOrderSummary takes a frame from the shared detail
 * parts and adds three plain rows (item count, price, delivery), a divider, a bold total row and a
 * payment row. amountRow picks the styles and hands a label and a value to summaryRow, which
 * places them at the two ends of one line. The delivery cost is read once and used both in its own
 * row and in the total, so the two cannot disagree.
 */
#include "presentation/screens/order/order_summary_card.h"

#include "presentation/components/surface_box.h"
#include "presentation/resources/app_string.h"
#include "presentation/screens/order/order_detail_parts.h"
#include "presentation/themes/app_theme.h"

#include <kit/gui/widgets/glyph.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace orvane::orderdetails {

namespace {

// A label on the reading start and a value on the end of one line.
QHBoxLayout* summaryRow(QWidget* labelWidget, QWidget* valueWidget) {
    auto* row = new QHBoxLayout;
    // The label takes stretch 1 and the value takes 0. Values therefore line up on the trailing
    // edge, whatever the length of each label.
    row->addWidget(labelWidget, 1);
    row->addWidget(valueWidget, 0, Qt::AlignTrailing | Qt::AlignVCenter);
    return row;
}

// total: the bold line under the divider.
QHBoxLayout* amountRow(const QString& text, const QString& value, const QString& name, bool total,
                       QWidget* parent) {
    const NamedStyles& styles = getLightTheme().styles;
    auto* valueLabel = detailLabel(value, name, total ? styles.detailHeading : styles.amountText, parent);
    // The value never wraps, so an amount is always shown on a single line.
    valueLabel->setWordWrap(false);
    return summaryRow(detailLabel(text, {}, total ? styles.detailHeading : styles.detailLabel, parent),
                      valueLabel);
}

QHBoxLayout* paymentRow(const Order& order, QWidget* frame) {
    const NamedStyles& styles = getLightTheme().styles;
    auto* payment = new QHBoxLayout;
    payment->setSpacing(6);
    TextStyle look = styles.paymentState;
    // Only the colour depends on the paid flag here. The glyph and the wording below read the same
    // flag, so the icon, the colour and the text always agree.
    look.color = order.paid ? styles.paidInk : styles.unpaidInk;
    auto* icon = new QLabel(frame);
    icon->setObjectName(QStringLiteral("paymentIcon"));
    icon->setPixmap(kit::glyphPixmap(order.paid ? kit::Glyph::CheckCircle : kit::Glyph::CancelOutline, 18,
                                     look.color, icon->devicePixelRatioF()));
    payment->addWidget(icon);
    payment->addWidget(
        detailLabel(order.paid ? AppStrings::orderPaymentPaid() : AppStrings::orderPaymentPending(),
                    QStringLiteral("paymentState"), look, frame),
        1);
    return payment;
}

} // namespace

QWidget* buildOrderSummary(const Order& order, QWidget* parent) {
    SurfaceBox* frame = detailCard(QStringLiteral("orderSummary"), parent);
    QVBoxLayout* column = columnOf(frame);
    column->addWidget(sectionTitle(AppStrings::orderSummary(), QStringLiteral("summaryTitle"), frame));
    const double delivery = deliveryCost(order);
    column->addLayout(amountRow(AppStrings::orderSummaryTotalItems(), QString::number(order.totalItems),
                                QStringLiteral("summaryItems"), false, frame));
    column->addLayout(amountRow(AppStrings::orderSummaryTotalPrice(), wholeAfghani(order.totalPrice),
                                QStringLiteral("summaryPrice"), false, frame));
    column->addLayout(amountRow(AppStrings::orderDeliveryCost(), wholeAfghani(delivery),
                                QStringLiteral("summaryDelivery"), false, frame));
    column->addWidget(divider(frame));
    // The total is the order's price plus the delivery cost computed above. For example, a price
    // of 450 and a delivery cost of 50 show 500, formatted by the same wholeAfghani as the rows
    // above it.
    column->addLayout(amountRow(AppStrings::orderTotalAmount(), wholeAfghani(order.totalPrice + delivery),
                                QStringLiteral("summaryTotal"), true, frame));
    column->addLayout(paymentRow(order, frame));
    return frame;
}

} // namespace orvane::orderdetails
