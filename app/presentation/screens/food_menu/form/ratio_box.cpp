/*
 * Keeps a widget at 16:9 by setting its fixed height to width × 9 / 16 on each resize, starting
 * 180 high, with its one child laid out edge to edge.
 */
#include "presentation/screens/food_menu/form/ratio_box.h"

#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace orvane {

RatioBox::RatioBox(QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(180);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void RatioBox::resizeEvent(QResizeEvent* event) {
    // For example, a width of 640 gives 360.
    const int height = std::max(0, event->size().width() * 9 / 16);
    // Setting the same height again is skipped.
    if (height != this->height())
        setFixedHeight(height);
    QWidget::resizeEvent(event);
}

} // namespace orvane
