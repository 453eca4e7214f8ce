#include "presentation/sections/order_header_section.h"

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
    strip_ = new StatusChipStrip(this);
    strip_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Room below the chips for the strip's scroll bar when they overflow.
    strip_->setFixedHeight(56 + strip_->horizontalScrollBar()->sizeHint().height());
    // Transparent by name: a rule for "any widget inside" would also match the scroll bar and have
    // it drawn as a bare style-sheet bar.
    strip_->setObjectName(QStringLiteral("statusChipScroll"));
    strip_->setStyleSheet(QStringLiteral("#statusChipScroll, #statusChipScroll > #qt_scrollarea_viewport,"
                                         " #statusChipStrip { background: transparent; }"));
    // The chips sit 4 below the row's middle, under the room for their badges.
    strip_->setArrowOffset(4);
    outer->addWidget(strip_, 1, Qt::AlignTop);
    auto* strip = new QWidget(strip_);
    strip->setObjectName(QStringLiteral("statusChipStrip"));
    // In place before it is filled: moving a filled widget restyles every child under the sheet.
    strip_->setWidget(strip);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(12, 0, 4, 0);
    row->setSpacing(8);
    const OrderState& current = cubit_.state();
    for (OrderStatus status : OrderStatusEx::kAll) {
        auto* holder = new QWidget(strip);
        auto* cell = new QGridLayout(holder);
        cell->setContentsMargins(0, 0, 0, 0);
        // The chip leaves room above and at its end for the badge to stick out.
        auto* chipBox = new QWidget(holder);
        auto* chipLayout = new QHBoxLayout(chipBox);
        chipLayout->setContentsMargins(0, 8, 8, 0);
        auto* chip = new CustomRowIcon(
            OrderStatusEx::toLongString(status), statusIcon(status), current.orderStatus == status,
            [this, status] { cubit_.setOrderStatus(status); }, chipBox);
        chip->setObjectName(QStringLiteral("statusChip_") + OrderStatusEx::wireName(status));
        chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); // the strip scrolls rather than cut them
        chipLayout->addWidget(chip);
        cell->addWidget(chipBox, 0, 0);
        auto* badge = new QLabel(holder);
        badge->setObjectName(QStringLiteral("badge_") + OrderStatusEx::wireName(status));
        badge->setAlignment(Qt::AlignCenter);
        badge->setMinimumSize(20, 20);
        badge->setStyleSheet(
            QStringLiteral("background: %1; color: white; font-size: 11px; font-weight: bold;"
                           " border-radius: 10px; padding: 0 6px;")
                .arg(QColor(0xEF, 0x44, 0x44).name()));
        badge->hide();
        cell->addWidget(badge, 0, 0, Qt::AlignTop | Qt::AlignTrailing);
        chips_.insert(int(status), chip);
        badges_.insert(int(status), badge);
        row->addWidget(holder);
    }
    row->addStretch(1);
    // The date chip stays in view beside the strip, at its end, whatever the strip scrolls to.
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
    outer->addWidget(dateBox, 0, Qt::AlignTop);
    shownStatus_ = current.orderStatus;
    kit::bindBuilder(cubit_, this, [this](const OrderState& state) { build(state); });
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
