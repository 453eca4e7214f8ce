#include "presentation/sections/order_header_section.h"

#include "presentation/components/badge_label.h"
#include "presentation/components/custom_row_icon.h"
#include "presentation/controllers/cubit/order/order_cubit.h"
#include "presentation/resources/app_string.h"
#include "presentation/sections/status_chip_strip.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/extensions/formatting.h"

#include <kit/core/support/detach.h>
#include <kit/gui/state/bindings.h>
#include <kit/gui/widgets/date_range_picker.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>

namespace orvane {

namespace {

kit::Glyph statusIcon(OrderStatus status) {
    switch (status) {
    case OrderStatus::wait:
        return kit::Glyph::Schedule;
    case OrderStatus::preparing:
        return kit::Glyph::Restaurant;
    case OrderStatus::delivered:
        return kit::Glyph::CheckCircle;
    case OrderStatus::carrying:
        return kit::Glyph::DeliveryRider;
    case OrderStatus::cancelled:
        return kit::Glyph::CancelOutline;
    }
    return kit::Glyph::Info;
}

QString dateLabel(const OrderState& state) {
    if (state.from && state.to)
        return Formatting::toReadableString2(*state.from) + QStringLiteral(" - ") +
               Formatting::toReadableString2(*state.to);
    return AppStrings::selectDateRange();
}

} // namespace

OrderHeaderSection::OrderHeaderSection(OrderCubit& cubit, QWidget* parent)
    : QWidget(parent)
    , cubit_(cubit) {
    setObjectName(QStringLiteral("orderHeaderSection"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(buildStrip(), 1, Qt::AlignTop);
    outer->addWidget(buildDateChip(), 0, Qt::AlignTop);
    shownStatus_ = cubit_.state().orderStatus;
    kit::bindBuilder(cubit_, this, [this](const OrderState& state) { build(state); });
}

QWidget* OrderHeaderSection::buildStrip() {
    strip_ = new StatusChipStrip(this);
    strip_->setObjectName(QStringLiteral("statusChipScroll"));
    strip_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Room below the chips for the strip's scroll bar when they overflow.
    strip_->setFixedHeight(56 + strip_->horizontalScrollBar()->sizeHint().height());
    // The chips sit 4 below the row's middle, under the room for their badges.
    strip_->setArrowOffset(4);
    auto* strip = new QWidget(strip_);
    strip->setObjectName(QStringLiteral("statusChipStrip"));
    strip_->setWidget(strip);
    // The page shows through the strip: neither its view nor its row fills a ground of its own.
    strip_->viewport()->setAutoFillBackground(false);
    strip->setAutoFillBackground(false);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(12, 0, 4, 0);
    row->setSpacing(8);
    for (OrderStatus status : OrderStatusEx::kAll)
        row->addWidget(buildStatusCell(status, strip));
    row->addStretch(1);
    return strip_;
}

// A status chip with its count badge over its upper end corner.
QWidget* OrderHeaderSection::buildStatusCell(OrderStatus status, QWidget* strip) {
    auto* holder = new QWidget(strip);
    auto* cell = new QGridLayout(holder);
    cell->setContentsMargins(0, 0, 0, 0);
    // The chip leaves room above and at its end for the badge to stick out.
    auto* chipBox = new QWidget(holder);
    auto* chipLayout = new QHBoxLayout(chipBox);
    chipLayout->setContentsMargins(0, 8, 8, 0);
    auto* chip = new CustomRowIcon(
        OrderStatusEx::toLongString(status), statusIcon(status), cubit_.state().orderStatus == status,
        [this, status] { cubit_.setOrderStatus(status); }, chipBox);
    chip->setObjectName(QStringLiteral("statusChip_") + OrderStatusEx::wireName(status));
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); // the strip scrolls rather than cut them
    chipLayout->addWidget(chip);
    cell->addWidget(chipBox, 0, 0);
    auto* badge = new BadgeLabel(getLightTheme().styles.alertCount, holder);
    badge->setObjectName(QStringLiteral("badge_") + OrderStatusEx::wireName(status));
    badge->setAlignment(Qt::AlignCenter);
    badge->setMinimumSize(20, 20);
    badge->hide();
    cell->addWidget(badge, 0, 0, Qt::AlignTop | Qt::AlignTrailing);
    chips_.insert(int(status), chip);
    badges_.insert(int(status), badge);
    return holder;
}

// The date chip stays in view beside the strip, at its end, whatever the strip scrolls to.
QWidget* OrderHeaderSection::buildDateChip() {
    const OrderState& current = cubit_.state();
    auto* dateBox = new QWidget(this);
    dateBox->setObjectName(QStringLiteral("dateChipBox"));
    auto* dateLayout = new QHBoxLayout(dateBox);
    // Level with the status chips, which the strip centres in its 56 high row under their badges.
    dateLayout->setContentsMargins(8, 12, 12, 0);
    dateChip_ = new CustomRowIcon(
        dateLabel(current), kit::Glyph::DateRange, current.from || current.to, [this] { onDateChip(); },
        dateBox);
    dateChip_->setObjectName(QStringLiteral("dateChip"));
    dateChip_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    dateLayout->addWidget(dateChip_);
    return dateBox;
}

void OrderHeaderSection::build(const OrderState& state) {
    for (OrderStatus status : OrderStatusEx::kAll) {
        chips_.value(int(status))->setSelected(state.orderStatus == status);
        QLabel* badge = badges_.value(int(status));
        // Only the waiting chip counts the newly arrived orders.
        const bool shown = status == OrderStatus::wait && state.newOrderCount > 0;
        badge->setText(shown ? QString::number(state.newOrderCount) : QString());
        badge->setVisible(shown);
    }
    // A status chosen elsewhere (the dashboard's counters) brings its chip into view, clear of the
    // strip's arrows.
    if (state.orderStatus != shownStatus_ && strip_->isVisible())
        strip_->reveal(chips_.value(int(state.orderStatus)));
    shownStatus_ = state.orderStatus;
    const QString label = dateLabel(state);
    if (dateChip_->text() != label) {
        dateChip_->setText(label);
        dateChip_->updateGeometry();
    }
    dateChip_->setSelected(state.from.has_value() || state.to.has_value());
}

void OrderHeaderSection::onDateChip() {
    if (cubit_.state().from) {
        cubit_.clearDateFilter();
        return;
    }
    kit::detach(showDateRangePicker());
}

QCoro::Task<> OrderHeaderSection::showDateRangePicker() {
    QPointer<OrderHeaderSection> alive(this);
    const OrderState& state = cubit_.state();
    const QDateTime now = QDateTime::currentDateTime();
    kit::DateRangePickerOptions options;
    options.firstDate = QDate(2020, 1, 1);
    options.lastDate = now.addDays(30).date();
    options.initialRange = {state.from.value_or(now).date(), state.to.value_or(now.addDays(30)).date()};
    options.helpText = AppStrings::selectDateRange();
    options.cancelLabel = AppStrings::cancel();
    options.confirmLabel = AppStrings::ok();
    const std::optional<kit::DateRange> range = co_await kit::showDateRangePicker(this, options);
    if (!alive || !range)
        co_return;
    cubit_.setDateFilter(range->start.startOfDay(), range->end.startOfDay());
}

} // namespace orvane
