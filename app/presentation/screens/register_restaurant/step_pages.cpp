/*
 * Lays the step pages side by side, each the widget's full size, and slides between them by
 * animating a fractional position. Each animation tick stores the value, places every page again
 * and emits positionChanged. Resizes and layout-direction changes also place the pages again, so
 * they stay aligned.
 */
#include "presentation/screens/register_restaurant/step_pages.h"

#include <QEvent>
#include <QVariantAnimation>

namespace orvane {

StepPages::StepPages(QWidget* parent)
    : QWidget(parent)
    , move_(new QVariantAnimation(this)) {
    move_->setDuration(kMoveMs);
    move_->setEasingCurve(QEasingCurve::InOutCubic);
    connect(move_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        position_ = value.toReal();
        place();
        emit positionChanged(position_);
    });
}

// The page is reparented to this widget and placed at once from the current position.
void StepPages::addPage(QWidget* page) {
    page->setParent(this);
    pages_.append(page);
    place();
}

bool StepPages::isMoving() const {
    return move_->state() == QAbstractAnimation::Running;
}

// The move starts from the current position, so a move stopped halfway goes on from where it
// stands rather than jumping back.
void StepPages::animateTo(int index) {
    move_->stop();
    move_->setStartValue(position_);
    move_->setEndValue(qreal(index));
    move_->start();
}

void StepPages::resizeEvent(QResizeEvent*) {
    place();
}

void StepPages::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange)
        place();
    QWidget::changeEvent(event);
}

void StepPages::place() {
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (int i = 0; i < pages_.size(); ++i) {
        // With a width of 400 and position 0.5, page 0 sits at -200 and page 1 at 200, and both
        // show. At position 1, page 0 sits at -400 and is hidden, because |0-1| is not below 1.
        // Right-to-left mirrors the x.
        const qreal offset = (i - position_) * width();
        pages_[i]->setGeometry(qRound(rtl ? -offset : offset), 0, width(), height());
        // Only the pages in view take part: a page out of sight takes no focus.
        pages_[i]->setVisible(qAbs(i - position_) < 1.0);
    }
}

} // namespace orvane
