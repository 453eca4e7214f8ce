/*
 * Turns upward wheel turns at the top of a list into a refresh. The viewport filter sums positive
 * vertical deltas while the scroll bar sits at its minimum and busy_ is false, and fires onPulled_
 * at kPull, then starts again from zero.
 */
#include "presentation/components/pull_to_refresh.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace orvane {

PullToRefresh::PullToRefresh(QAbstractScrollArea* list, std::function<bool()> busy,
                             std::function<void()> onPulled)
    : QObject(list)
    , list_(list)
    , busy_(std::move(busy))
    , onPulled_(std::move(onPulled)) {
    viewport_ = list_->viewport();
    viewport_->installEventFilter(this);
}

bool PullToRefresh::eventFilter(QObject* watched, QEvent* event) {
    // Compared with the viewport kept at the start: events still come while the list is destroyed.
    if (watched != viewport_ || event->type() != QEvent::Wheel)
        return QObject::eventFilter(watched, event);
    const auto* wheel = static_cast<QWheelEvent*>(event);
    const QScrollBar* bar = list_->verticalScrollBar();
    // Any position below the top or any downward turn resets the sum; two 120-unit notches reach
    // 240.
    if (bar->value() > bar->minimum() || wheel->angleDelta().y() <= 0) {
        pulled_ = 0;
    } else if (!busy_()) {
        pulled_ += wheel->angleDelta().y();
        if (pulled_ >= kPull) {
            pulled_ = 0;
            onPulled_();
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace orvane
