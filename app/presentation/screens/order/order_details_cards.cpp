/*
 * Builds the four order-detail cards from an Order using style-sheet frames and labels with fixed
 * pixel sizes and colours. Every builder makes its card with card(), takes the column through
 * columnOf and appends rows to it, so columnOf is only meant for frames made by card(). The status
 * chip, line pictures and amount rows are private helpers; the status text and colour, the
 * delivery cost and the whole-number money text are also offered to callers. Nothing here keeps
 * state: each call builds new widgets parented to the given widget.
 */
#include "presentation/screens/order/order_details_cards.h"

#include "presentation/components/app_image.h"
#include "presentation/components/order/order_action_button.h"
#include "presentation/components/order/order_pill.h"
#include "presentation/components/text_alignment.h"
#include "presentation/resources/app_string.h"
#include "presentation/screens/order/phone_pill.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/extensions/formatting.h"

#include <kit/gui/widgets/glyph.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

#include <cmath>

namespace orvane::orderdetails {

namespace {

QFrame* card(const QString& name, QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    // The ID selector confines the white fill and grey line to this frame; a bare rule would also
    // apply to the labels and frames inside it. It depends on the name set just above.
    frame->setStyleSheet(
        QStringLiteral("#%1 { background: white; border: 1px solid %2; border-radius: 12px; }")
            .arg(name, colors::grey200.name()));
    // Creating the layout on the frame installs it as the frame's layout, which columnOf reads
    // back.
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    return frame;
}

QVBoxLayout* columnOf(QFrame* frame) {
    // Assumes a frame from card(): the static_cast does not check that the layout is a
    // QVBoxLayout.
    return static_cast<QVBoxLayout*>(frame->layout());
}

QLabel* label(const QString& text, const QString& name, int size, bool bold, const QColor& color,
              QWidget* parent) {
    // parent is dereferenced for its layout direction below, so it must not be null.
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    l->setWordWrap(true);
    // A wrapped label lays a Latin name out left to right whatever the screen's direction: its
    // start is taken from the screen.
    l->setAlignment(Qt::AlignAbsolute | Qt::AlignVCenter |
                    (parent->layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
    // The colour goes in as #AARRGGBB so a translucent colour keeps its alpha; bold maps to weight
    // 700, otherwise 400, and the transparent background lets the card's white show through.
    l->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; font-weight: %3; background: transparent;")
                         .arg(color.name(QColor::HexArgb))
                         .arg(size)
                         .arg(bold ? 700 : 400));
    return l;
}

QLabel* sectionTitle(const QString& text, const QString& name, QWidget* parent) {
    // Every section title is 17 px, bold and black.
    return label(text, name, 17, true, colors::black, parent);
}

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    return line;
}

QColor tinted(QColor color, qreal alpha) {
    // Works on a copy, so the caller's colour keeps its own alpha; 0.1 gives an alpha of about 26
    // out of 255.
    color.setAlphaF(alpha);
    return color;
}

OrderPill* statusChip(OrderStatus status, QWidget* parent) {
    const QColor color = statusColor(status);
    OrderPill::Look look;
    // Fill and line are faint tints of the status colour, the text the colour itself, so all three
    // change together per status.
    look.background = tinted(color, 0.1);
    look.border = tinted(color, 0.3);
    look.foreground = color;
    look.fontSize = 13;
    look.weight = QFont::DemiBold;
    look.paddingH = 12;
    look.paddingV = 5;
    auto* chip = new OrderPill(statusLabel(status), std::nullopt, look, parent);
    chip->setObjectName(QStringLiteral("statusChip"));
    return chip;
}

QWidget* picture(const OrderItem& item, QWidget* parent) {
    // An item with an image URL gets a 50 by 50 picture; one without gets a grey tile of the same
    // size, so the rows line up either way.
    if (!item.image.isEmpty()) {
        AppImage::Params params;
        params.imageUrl = item.image;
        params.width = 50;
        params.height = 50;
        auto* image = new AppImage(params, parent);
        image->setObjectName(QStringLiteral("itemPicture"));
        image->setFixedSize(50, 50);
        return image;
    }
    auto* tile = new QLabel(parent);
    tile->setObjectName(QStringLiteral("itemTile"));
    tile->setFixedSize(50, 50);
    tile->setAlignment(Qt::AlignCenter);
    tile->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px;").arg(colors::grey200.name()));
    // The glyph is drawn at the tile's device pixel ratio so it is not blurred on high-density
    // screens.
    tile->setPixmap(kit::glyphPixmap(kit::Glyph::Restaurant, 24, colors::grey600, tile->devicePixelRatioF()));
    return tile;
}

// A label on the reading start and a value on the end of one line.
QHBoxLayout* summaryRow(QWidget* labelWidget, QWidget* valueWidget) {
    auto* row = new QHBoxLayout;
    // Stretch 1 gives the label all spare width, which pushes the value to the line's trailing
    // end.
    row->addWidget(labelWidget, 1);
    row->addWidget(valueWidget, 0, Qt::AlignTrailing | Qt::AlignVCenter);
    return row;
}

QHBoxLayout* amountRow(const QString& text, const QString& value, const QString& name, bool bold,
                       QWidget* parent) {
    // A bold row uses 17 px and black for both sides; a plain row uses 14 px with a grey label and
    // a black value. The value carries the name, the label none.
    auto* valueLabel = label(value, name, bold ? 17 : 14, bold, colors::black, parent);
    // The figure stays on one line rather than wrapping under its label.
    valueLabel->setWordWrap(false);
    return summaryRow(label(text, {}, bold ? 17 : 14, bold, bold ? colors::black : colors::grey700, parent),
                      valueLabel);
}

} // namespace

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

QColor statusColor(OrderStatus status) {
    switch (status) {
    case OrderStatus::wait:
        return colors::orange500;
    case OrderStatus::preparing:
        return colors::blue500;
    case OrderStatus::delivered:
        return colors::green500;
    case OrderStatus::carrying:
        return colors::purple500;
    case OrderStatus::cancelled:
        return colors::red500;
    }
    // An unlisted status gives a default QColor, which is invalid.
    return {};
}

double deliveryCost(const Order& order) {
    bool ok = false;
    // Blanks around the number are dropped before parsing, so " 50 " gives 50; empty or
    // non-numeric text, or an infinite or NaN value, gives 0.
    const double cost = order.deliveryCost.trimmed().toDouble(&ok);
    return ok && std::isfinite(cost) ? cost : 0;
}

QString wholeAfghani(double amount) {
    // QString::number ignores the locale and adds no grouping, so 1234.4 becomes "1234" before the
    // currency.
    return QString::number(amount, 'f', 0) + QLatin1Char(' ') + AppStrings::currencyAfghani();
}

QWidget* buildOrderHeader(const Order& order, std::function<void()> onViewOnMap,
                          std::function<void()> onPackAndAssign, QWidget* parent) {
    const AppTheme& theme = getLightTheme();
    QFrame* frame = card(QStringLiteral("orderHeader"), parent);
    QVBoxLayout* column = columnOf(frame);
    auto* titleRow = new QHBoxLayout;
    // The title takes stretch 1 so the chip keeps its natural width at the row's end.
    titleRow->addWidget(label(AppStrings::orderTitle(order.customerName), QStringLiteral("headerTitle"), 20,
                              true, colors::black, frame),
                        1);
    titleRow->addWidget(statusChip(order.status, frame), 0, Qt::AlignVCenter);
    column->addLayout(titleRow);
    // An order without a creation time shows the not-available text. Otherwise the time is moved
    // to local time before its date is taken, and the C locale keeps the digits and format fixed
    // whatever the user's locale, as in 2024-03-05, before leftToRightRun wraps it.
    const QString date = order.createdAt
                             ? AppStrings::orderOrderedOn(leftToRightRun(QLocale::c().toString(
                                   order.createdAt->toLocalTime().date(), QStringLiteral("yyyy-MM-dd"))))
                             : AppStrings::orderDateNotAvailable();
    column->addWidget(label(date, QStringLiteral("orderDate"), 14, false, colors::grey600, frame));
    column->addSpacing(4);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    auto* map =
        new OrderActionButton({AppStrings::orderViewOnMap(), kit::Glyph::Map, std::move(onViewOnMap),
                               theme.colorScheme.primaryContainer, theme.colorScheme.onPrimaryContainer},
                              frame);
    map->setProperty("action", QStringLiteral("viewOnMap"));
    buttons->addWidget(map, 1);
    // Only a preparing order gets the second button; otherwise onPackAndAssign is never attached
    // to anything. Both buttons take stretch 1, so two of them share the width equally.
    if (order.status == OrderStatus::preparing) {
        auto* assign = new OrderActionButton(
            {AppStrings::orderPackAndAssign(), kit::Glyph::Assignment, std::move(onPackAndAssign),
             theme.colorScheme.secondaryContainer, theme.colorScheme.onSecondaryContainer},
            frame);
        assign->setProperty("action", QStringLiteral("packAndAssign"));
        buttons->addWidget(assign, 1);
    }
    column->addLayout(buttons);
    return frame;
}

QWidget* buildOrderItems(const Order& order, QWidget* parent) {
    QFrame* frame = card(QStringLiteral("orderItems"), parent);
    QVBoxLayout* column = columnOf(frame);
    column->addWidget(sectionTitle(AppStrings::orderItems(), QStringLiteral("itemsTitle"), frame));
    column->addWidget(divider(frame));
    // An order with no items leaves the card with only its title and divider.
    for (const OrderItem& item : order.items) {
        auto* line = new QWidget(frame);
        line->setObjectName(QStringLiteral("orderLine"));
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 4, 0, 4);
        row->setSpacing(12);
        row->addWidget(picture(item, line), 0, Qt::AlignVCenter);
        auto* names = new QVBoxLayout;
        names->setSpacing(2);
        names->addWidget(label(item.foodName, QStringLiteral("lineName"), 15, true, colors::black, line));
        names->addWidget(label(AppStrings::orderQuantity(QString::number(item.quantity)),
                               QStringLiteral("lineQuantity"), 13, false, colors::grey600, line));
        // The names column takes the spare width so the amounts column sits at the trailing end of
        // the line.
        row->addLayout(names, 1);
        auto* amounts = new QVBoxLayout;
        amounts->setSpacing(2);
        QLabel* price = label(Formatting::toAfghaniString(item.price), QStringLiteral("linePrice"), 15, true,
                              colors::black, line);
        QLabel* subtotal = label(AppStrings::orderSubtotal(Formatting::toAfghaniString(item.subtotal)),
                                 QStringLiteral("lineSubtotal"), 12, false, colors::grey600, line);
        // Both amounts turn off wrapping and align to the trailing edge, so prices of different
        // lengths end at the same place.
        for (QLabel* amount : {price, subtotal}) {
            amount->setWordWrap(false);
            amount->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
            amounts->addWidget(amount);
        }
        row->addLayout(amounts);
        column->addWidget(line);
    }
    return frame;
}

QWidget* buildOrderSummary(const Order& order, QWidget* parent) {
    QFrame* frame = card(QStringLiteral("orderSummary"), parent);
    QVBoxLayout* column = columnOf(frame);
    column->addWidget(sectionTitle(AppStrings::orderSummary(), QStringLiteral("summaryTitle"), frame));
    // Parsed once and used both for its own row and for the total, so the two always agree.
    const double delivery = deliveryCost(order);
    column->addLayout(amountRow(AppStrings::orderSummaryTotalItems(), QString::number(order.totalItems),
                                QStringLiteral("summaryItems"), false, frame));
    column->addLayout(amountRow(AppStrings::orderSummaryTotalPrice(), wholeAfghani(order.totalPrice),
                                QStringLiteral("summaryPrice"), false, frame));
    column->addLayout(amountRow(AppStrings::orderDeliveryCost(), wholeAfghani(delivery),
                                QStringLiteral("summaryDelivery"), false, frame));
    column->addWidget(divider(frame));
    // The total is the item price plus the parsed delivery cost: 450 with a delivery cost of "50"
    // shows 500, and with "free" shows 450.
    column->addLayout(amountRow(AppStrings::orderTotalAmount(), wholeAfghani(order.totalPrice + delivery),
                                QStringLiteral("summaryTotal"), true, frame));
    auto* payment = new QHBoxLayout;
    payment->setSpacing(6);
    // One colour serves the icon and the text, green when paid and red when not.
    const QColor color = order.paid ? colors::green500 : colors::red500;
    auto* icon = new QLabel(frame);
    icon->setObjectName(QStringLiteral("paymentIcon"));
    icon->setPixmap(kit::glyphPixmap(order.paid ? kit::Glyph::CheckCircle : kit::Glyph::CancelOutline, 18,
                                     color, icon->devicePixelRatioF()));
    payment->addWidget(icon);
    payment->addWidget(label(order.paid ? AppStrings::orderPaymentPaid() : AppStrings::orderPaymentPending(),
                             QStringLiteral("paymentState"), 14, true, color, frame),
                       1);
    column->addLayout(payment);
    return frame;
}

// The name label is 15 px bold black, under a 13 px grey caption.
QWidget* buildCustomerInfo(const Order& order, QWidget* parent) {
    QFrame* frame = card(QStringLiteral("customerInfo"), parent);
    QVBoxLayout* column = columnOf(frame);
    column->addWidget(sectionTitle(AppStrings::customerTitle(), QStringLiteral("customerTitle"), frame));
    column->addWidget(label(AppStrings::customerNameLabel(), {}, 13, false, colors::grey600, frame));
    column->addWidget(
        label(order.customerName, QStringLiteral("customerName"), 15, true, colors::black, frame));
    if (!order.userPhone.isEmpty()) {
        // The pill reads left to right inside; a row of the card's own direction puts it at the
        // card's reading start (an alignment on the pill would resolve against its direction).
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(new PhonePill(order.userPhone, frame));
        row->addStretch(1);
        column->addLayout(row);
    }
    return frame;
}

} // namespace orvane::orderdetails
