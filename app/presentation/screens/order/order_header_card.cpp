/*
 * Builds the order header card: the customer's title with a status chip, the order date, and the
 * action buttons. The card and labels come from the shared detail parts and take their look from
 * the theme's named styles, and the chip's tint, line and text follow the shared status colours.
 * actionButtons returns a layout without a parent, and buildOrderHeader adds it to the card's
 * column.
 */
#include "presentation/screens/order/order_header_card.h"

#include "presentation/components/order/order_action_button.h"
#include "presentation/components/order/order_pill.h"
#include "presentation/components/surface_box.h"
#include "presentation/components/text_alignment.h"
#include "presentation/resources/app_string.h"
#include "presentation/screens/order/order_detail_parts.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/outside_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace orvane::orderdetails {

namespace {

QColor tinted(QColor color, qreal alpha) {
    // Works on a copy, so the status colour itself keeps its own alpha.
    color.setAlphaF(alpha);
    return color;
}

OrderPill* statusChip(OrderStatus status, QWidget* parent) {
    const TextStyle& text = getLightTheme().styles.statusChipText;
    const QColor color = statusColor(status);
    OrderPill::Look look;
    // The fill and line are 10 % and 30 % tints of the status colour; the text uses the status's
    // own ink, and its size and weight come from the theme's chip text style.
    look.background = tinted(color, 0.1);
    look.border = tinted(color, 0.3);
    look.foreground = statusInk(status);
    look.fontSize = text.size;
    look.weight = text.weight;
    look.paddingH = 12;
    look.paddingV = 5;
    auto* chip = new OrderPill(statusLabel(status), std::nullopt, look, parent);
    chip->setObjectName(QStringLiteral("statusChip"));
    return chip;
}

QHBoxLayout* actionButtons(const Order& order, std::function<void()> onViewOnMap,
                           std::function<void()> onPackAndAssign, QWidget* frame) {
    const AppTheme& theme = getLightTheme();
    // The layout is not parented here; the caller must add it to a layout, which then owns it.
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    auto* map =
        new OrderActionButton({AppStrings::orderViewOnMap(), kit::Glyph::Map, std::move(onViewOnMap),
                               theme.colorScheme.primaryContainer, theme.colorScheme.onPrimaryContainer},
                              frame);
    map->setProperty("action", QStringLiteral("viewOnMap"));
    buttons->addWidget(map, 1);
    // Only a preparing order gets the pack-and-assign button; for any other status onPackAndAssign
    // is dropped unused. Both buttons take stretch 1, so two of them share the row equally.
    if (order.status == OrderStatus::preparing) {
        auto* assign = new OrderActionButton(
            {AppStrings::orderPackAndAssign(), kit::Glyph::Assignment, std::move(onPackAndAssign),
             theme.colorScheme.secondaryContainer, theme.colorScheme.onSecondaryContainer},
            frame);
        assign->setProperty("action", QStringLiteral("packAndAssign"));
        buttons->addWidget(assign, 1);
    }
    return buttons;
}

} // namespace

QWidget* buildOrderHeader(const Order& order, std::function<void()> onViewOnMap,
                          std::function<void()> onPackAndAssign, QWidget* parent) {
    const NamedStyles& styles = getLightTheme().styles;
    SurfaceBox* frame = detailCard(QStringLiteral("orderHeader"), parent);
    QVBoxLayout* column = columnOf(frame);
    auto* titleRow = new QHBoxLayout;
    // The customer name passes through outsideText before going into the title sentence.
    PlainLabel* title = detailLabel(AppStrings::orderTitle(outsideText(order.customerName)),
                                    QStringLiteral("headerTitle"), styles.detailTitle, frame);
    title->setAppSentence(true);
    // The title takes the spare width so the chip keeps its natural size at the row's end.
    titleRow->addWidget(title, 1);
    titleRow->addWidget(statusChip(order.status, frame), 0, Qt::AlignVCenter);
    column->addLayout(titleRow);
    // An order without a creation time shows the not-available text; otherwise the time is moved
    // to local time before its date is taken, and the C locale keeps the digits and format fixed
    // whatever the user's locale.
    const QString date = order.createdAt
                             ? AppStrings::orderOrderedOn(leftToRightRun(QLocale::c().toString(
                                   order.createdAt->toLocalTime().date(), QStringLiteral("yyyy-MM-dd"))))
                             : AppStrings::orderDateNotAvailable();
    column->addWidget(detailLabel(date, QStringLiteral("orderDate"), styles.detailDate, frame));
    column->addSpacing(4);
    column->addLayout(actionButtons(order, std::move(onViewOnMap), std::move(onPackAndAssign), frame));
    return frame;
}

} // namespace orvane::orderdetails
