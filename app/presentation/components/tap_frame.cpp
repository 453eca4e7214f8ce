#include "presentation/components/tap_frame.h"

#include <QMouseEvent>

namespace orvane {

TapFrame::TapFrame(std::function<void()> onTap, QWidget* parent)
    : QFrame(parent)
    , onTap_(std::move(onTap)) {
    setCursor(Qt::PointingHandCursor);
}

void TapFrame::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_)
        onTap_();
}

} // namespace orvane
