/*
 * Shows the vendor profile from the VendorCubit as three read-only cards and rebuilds them for
 * each state the cubit reports. cardsFor turns a Vendor into plain Card and Row values, leaving
 * out optional numbers that are absent. build compares those values with the cards shown last and
 * replaces the widgets only when they differ. buildInfoCard and buildInfoRow turn the values into
 * themed widgets.
 */
#include "presentation/screens/restaurant/screen_restaurant_info.h"

#include "presentation/components/plain_label.h"
#include "presentation/components/surface_box.h"
#include "presentation/components/text_alignment.h"
#include "presentation/controllers/cubit/vendor/vendor_cubit.h"
#include "presentation/resources/app_string.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/extensions/formatting.h"
#include "presentation/utils/outside_text.h"

#include <kit/gui/lookup/lookup.h>
#include <kit/gui/widgets/containers.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace orvane {

namespace {

// A flagged row keeps its style's font and takes the error colour.
TextStyle flaggedIf(bool flagged, TextStyle style, const AppTheme& theme) {
    if (flagged)
        style.color = theme.styles.errorInk;
    return style;
}

QWidget* buildInfoRow(const ScreenRestaurantInfo::Row& row, QWidget* parent) {
    const AppTheme& theme = getLightTheme();
    auto* line = new QWidget(parent);
    line->setObjectName(QStringLiteral("infoRow"));
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(16);
    auto* label = new QLabel(row.label, line);
    label->setObjectName(QStringLiteral("infoLabel"));
    // Label and value both pass through flaggedIf, so a flagged row turns both red while keeping
    // each font.
    applyTextStyle(label, theme, flaggedIf(row.flagged, theme.styles.detailCaption, theme));
    layout->addWidget(label, 0, Qt::AlignTop);
    // The value wraps and takes the stretch, while the label keeps its own width at the top.
    auto* value = new PlainLabel(row.value, line);
    value->setObjectName(QStringLiteral("infoValue"));
    value->setWordWrap(true);
    // A Latin name in a right-to-left card still ends at the card's end.
    value->setAlignment(trailingAlignment(line));
    applyTextStyle(value, theme, flaggedIf(row.flagged, theme.styles.detailValue, theme));
    layout->addWidget(value, 1);
    return line;
}

QWidget* buildInfoCard(const ScreenRestaurantInfo::Card& card, QWidget* parent) {
    const AppTheme& theme = getLightTheme();
    auto* frame = new SurfaceBox(theme.styles.detailPanel, parent);
    frame->setObjectName(QStringLiteral("infoCard"));
    // The content stands inside the line, as under a style sheet's border.
    frame->setContentsMargins(QMargins(1, 1, 1, 1) * theme.styles.detailPanel.borderWidth);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(16, 16, 16, 12);
    column->setSpacing(6);
    auto* title = new QLabel(card.title, frame);
    title->setObjectName(QStringLiteral("infoCardTitle"));
    applyTextStyle(title, theme, theme.textTheme.titleLarge);
    column->addWidget(title);
    for (const auto& row : card.rows)
        column->addWidget(buildInfoRow(row, frame));
    return frame;
}

} // namespace

QString ScreenRestaurantInfo::rewardText(double percentage) {
    // The sign is appended after the formatted number, with no space.
    return Formatting::shortestDecimal(percentage) + QLatin1Char('%');
}

QList<ScreenRestaurantInfo::Card> ScreenRestaurantInfo::cardsFor(const Vendor& vendor) {
    Card basic{AppStrings::restaurantInfoBasicInformation(), {}};
    // Name and city pass through outsideText before they are shown.
    basic.rows.append({AppStrings::restaurantInfoName(), outsideText(vendor.name)});
    basic.rows.append({AppStrings::restaurantInfoCity(), outsideText(vendor.city)});
    // An unset vendor type shows the "not specified" string rather than an empty value.
    basic.rows.append(
        {AppStrings::restaurantInfoVendorType(),
         vendor.vendorType ? vendor.vendorType->displayName() : AppStrings::restaurantInfoNotSpecified()});
    // The third field flags the row, so an unapproved vendor's approval row shows in red.
    basic.rows.append({AppStrings::restaurantInfoApproved(),
                       vendor.isApproved ? AppStrings::restaurantInfoYes() : AppStrings::restaurantInfoNo(),
                       !vendor.isApproved});

    Card financial{AppStrings::restaurantInfoFinancialDetails(), {}};
    // The reward row is always present. Minimum order and fee per km appear only when they are
    // set.
    financial.rows.append(
        {AppStrings::restaurantInfoRewardPercentage(), rewardText(vendor.rewardPercentage)});
    if (vendor.minOrderPrice)
        financial.rows.append({AppStrings::restaurantInfoMinimumOrderPrice(),
                               Formatting::toAfghaniString(double(*vendor.minOrderPrice))});
    if (vendor.deliveryFeeKm)
        financial.rows.append({AppStrings::restaurantInfoDeliveryFeePerKm(),
                               Formatting::toAfghaniString(double(*vendor.deliveryFeeKm))});

    // When neither distance is set, this card has no rows but is still returned, showing only its
    // title.
    Card delivery{AppStrings::restaurantInfoDeliverySettings(), {}};
    if (vendor.maxFoodDeliveryDistance)
        delivery.rows.append({AppStrings::restaurantInfoMaxDeliveryDistance(),
                              Formatting::toKm(double(*vendor.maxFoodDeliveryDistance))});
    if (vendor.maxFoodCarryForwardDistance)
        delivery.rows.append({AppStrings::restaurantInfoMaxCarryForwardDistance(),
                              Formatting::toKm(double(*vendor.maxFoodCarryForwardDistance))});
    return {basic, financial, delivery};
}

ScreenRestaurantInfo::ScreenRestaurantInfo(QWidget* parent)
    : QWidget(parent)
    , cubit_(kit::lookup<VendorCubit>(this)) {
    setObjectName(QStringLiteral("screenRestaurantInfo"));
    // The cards grow the restaurant frame's page, which scrolls them: a scroll area of its own
    // here would be a second scroll bar inside the page's.
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("restaurantInfoList"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(content);
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(12, 12, 12, 0);
    column_->setSpacing(12);
    // Only the new state is used; the previous one is ignored.
    cubit_.listen(this, [this](const VendorState&, const VendorState& next) { build(next); });
    // The first build uses the current state, so the cards show before any change is reported.
    build(cubit_.state());
}

void ScreenRestaurantInfo::build(const VendorState& state) {
    QList<Card> cards = cardsFor(state.vendor);
    // The comparison uses the defaulted operator== on titles and row fields. A state change that
    // alters no shown text leaves the widgets untouched.
    if (shown_ && *shown_ == cards)
        return;
    QWidget* content = column_->parentWidget();
    // The old card widgets are removed before the new ones are added to column_.
    kit::clearChildren(content);
    for (const Card& card : cards) {
        QWidget* shown = buildInfoCard(card, content);
        column_->addWidget(shown);
        shown->show(); // at once, not on the next turn
    }
    // Room to scroll the last card clear of what floats over the page's bottom.
    column_->addSpacing(90);
    column_->addStretch(1);
    // The cards are stored only after a full rebuild, for the next comparison.
    shown_ = std::move(cards);
}

} // namespace orvane
