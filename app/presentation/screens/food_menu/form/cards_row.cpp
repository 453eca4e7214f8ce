/*
 * Holds the row's children in one box layout, kCardGap apart, and flips its direction on each
 * resize: side by side above kSideBySideWidth, stacked otherwise.
 */
#include "presentation/screens/food_menu/form/cards_row.h"

#include <QBoxLayout>
#include <QResizeEvent>

namespace orvane {

CardsRow::CardsRow(QWidget* parent)
    : QWidget(parent)
    , layout_(new QBoxLayout(QBoxLayout::TopToBottom, this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(kCardGap);
}

void CardsRow::resizeEvent(QResizeEvent* event) {
    const auto direction =
        event->size().width() > kSideBySideWidth ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // Set only on a change, so resizes that keep the direction leave the layout alone.
    if (layout_->direction() != direction)
        layout_->setDirection(direction);
    QWidget::resizeEvent(event);
}

} // namespace orvane
