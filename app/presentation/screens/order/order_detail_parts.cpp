/*
 * Builds the pieces the order-detail cards share, all from the light theme: an outlined SurfaceBox
 * card with a padded column, wrapped labels in a named TextStyle, a section title, a divider, the
 * status text and colours, and the money figures. A card from detailCard is filled through
 * columnOf, which relies on the layout detailCard installs.
 */
#include "presentation/screens/order/order_detail_parts.h"

#include "presentation/components/plain_label.h"
#include "presentation/components/surface_box.h"
#include "presentation/resources/app_string.h"
#include "presentation/themes/app_theme.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace orvane::orderdetails {

SurfaceBox* detailCard(const QString& name, QWidget* parent) {
    const SurfaceStyle& look = getLightTheme().styles.detailCard;
    auto* frame = new SurfaceBox(look, parent);
    frame->setObjectName(name);
    // Inside the line, as a framed box lays out its content.
    frame->setContentsMargins(QMargins(1, 1, 1, 1) * look.borderWidth);
    // The column becomes the frame's layout so columnOf can find it; its 16-pixel padding starts
    // inside the border margins just set, so a 1-pixel line puts content 17 pixels from the outer
    // edge.
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    return frame;
}

QVBoxLayout* columnOf(QWidget* card) {
    // Valid only for a widget built by detailCard: the cast assumes its layout is a QVBoxLayout.
    return static_cast<QVBoxLayout*>(card->layout());
}

PlainLabel* detailLabel(const QString& text, const QString& name, const TextStyle& look, QWidget* parent) {
    // parent is read for its layout direction below, so it must not be null.
    auto* l = new PlainLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    l->setWordWrap(true);
    // A wrapped label lays a Latin name out left to right whatever the screen's direction: its
    // start is taken from the screen.
    l->setAlignment(Qt::AlignAbsolute | Qt::AlignVCenter |
                    (parent->layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
    applyTextStyle(l, getLightTheme(), look);
    return l;
}

QLabel* sectionTitle(const QString& text, const QString& name, QWidget* parent) {
    return detailLabel(text, name, getLightTheme().styles.detailHeading, parent);
}

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    return line;
}

QString statusLabel(OrderStatus status) {
    switch (status) {
    case OrderStatus::wait:
        return AppStrings::statusPending();
    case OrderStatus::preparing:
        return AppStrings::statusPreparing();
    case OrderStatus::delivered:
        return AppStrings::statusDelivered();
    case OrderStatus::carrying:
        return AppStrings::orderStatusCarrying();
    case OrderStatus::cancelled:
        return AppStrings::orderStatusCancelled();
    }
    // A value outside the five statuses falls out of the switch to an empty label.
    return {};
}

namespace {

// A status's colour, of the chip's tint and line, and its label's ink.
PillColors statusColors(OrderStatus status) {
    const NamedStyles& styles = getLightTheme().styles;
    switch (status) {
    case OrderStatus::wait:
        return {styles.statusWaiting, styles.statusWaitingInk};
    case OrderStatus::preparing:
        return {styles.statusPreparing, styles.statusPreparingInk};
    case OrderStatus::delivered:
        return {styles.statusDelivered, styles.statusDeliveredInk};
    case OrderStatus::carrying:
        return {styles.statusCarrying, styles.statusCarryingInk};
    case OrderStatus::cancelled:
        return {styles.statusCancelled, styles.statusCancelledInk};
    }
    // statusColor and statusInk each take one half of this pair, so both stay in step per status.
    return {};
}

} // namespace

QColor statusColor(OrderStatus status) {
    return statusColors(status).fill;
}

QColor statusInk(OrderStatus status) {
    return statusColors(status).ink;
}

double deliveryCost(const Order& order) {
    bool ok = false;
    // Blanks around the number are dropped first, so " 50 " gives 50; empty or non-numeric text
    // fails the parse, and an infinite or NaN result is also turned into 0.
    const double cost = order.deliveryCost.trimmed().toDouble(&ok);
    return ok && std::isfinite(cost) ? cost : 0;
}

QString wholeAfghani(double amount) {
    // QString::number ignores the locale, so 1234.4 becomes "1234" with no group separator.
    return QString::number(amount, 'f', 0) + QLatin1Char(' ') + AppStrings::currencyAfghani();
}

} // namespace orvane::orderdetails
