/*
 * Paints a row of step circles joined by lines, with a title below each, and turns clicks and keys
 * into stepTapped for reached steps. Every position comes from stepRect, which cuts the width into
 * equal columns in visual order, and circleRect, which centres a circle near the top of a column;
 * painting and hit testing both use them. current_ marks how far the steps are reached, focused_
 * is the keyboard's step and never passes current_, and pressed_ holds the step under a left press
 * until its release.
 */
#include "kit/gui/widgets/step_indicator.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace kit {

namespace {

constexpr int kTop = 4;      // room for the focus ring above the circles
constexpr int kTitleGap = 8; // between a circle and its title

// icon drawn in one colour, whatever colours its picture has
QPixmap tinted(const QIcon& icon, int size, const QColor& color, qreal ratio) {
    QPixmap pixmap = icon.pixmap(QSize(size, size), ratio);
    if (pixmap.isNull())
        return pixmap;
    QPainter p(&pixmap);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(pixmap.rect(), color);
    return pixmap;
}

} // namespace

StepIndicator::StepIndicator(QList<Step> steps, QWidget* parent)
    : QWidget(parent) {
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setSteps(std::move(steps));
}

void StepIndicator::setSteps(QList<Step> steps) {
    steps_ = std::move(steps);
    // A shorter list pulls the current step back to the last one; an empty list leaves it at 0.
    current_ = std::clamp(current_, 0, std::max(0, count() - 1));
    // The focused step may not pass the current one; -1 (no focus yet) stays -1.
    focused_ = std::min(focused_, current_);
    updateGeometry();
    update();
}

void StepIndicator::setCurrent(int index) {
    index = std::clamp(index, 0, std::max(0, count() - 1));
    if (index == current_)
        return;
    current_ = index;
    focused_ = std::min(focused_, current_);
    update();
    emit currentChanged(current_);
}

void StepIndicator::setStyle(const StepIndicatorStyle& style) {
    style_ = style;
    updateGeometry();
    update();
}

int StepIndicator::titleTop() const {
    return kTop + style_.circle + kTitleGap;
}

QRect StepIndicator::stepRect(int index) const {
    if (index < 0 || index >= count())
        return {};
    const qreal column = qreal(width()) / count();
    const int visual = layoutDirection() == Qt::RightToLeft ? count() - 1 - index : index;
    // Edges come from the running total, so columns share their borders and fill the width: 300 px
    // and 3 steps give 0–100, 100–200 and 200–300, and in right-to-left step 0 takes 200–300.
    const int left = int(column * visual);
    const int right = int(column * (visual + 1));
    return {left, 0, right - left, height()};
}

QRect StepIndicator::circleRect(int index) const {
    const QRect column = stepRect(index);
    if (column.isNull())
        return {};
    QRect circle(0, kTop, style_.circle, style_.circle);
    circle.moveCenter(QPoint(column.center().x(), kTop + style_.circle / 2));
    return circle;
}

QSize StepIndicator::sizeHint() const {
    const int height = titleTop() + 2 * fontMetrics().height() + kTop;
    // Example: three steps and the default 40 px circle ask for 360 px.
    return {std::max(1, count()) * (style_.circle + 80), height};
}

QSize StepIndicator::minimumSizeHint() const {
    return {std::max(1, count()) * (style_.circle + 8), sizeHint().height()};
}

void StepIndicator::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal ratio = devicePixelRatioF();
    // lines first, so that the circles cover their ends
    for (int i = 0; i + 1 < count(); ++i) {
        const QRect a = circleRect(i);
        const QRect b = circleRect(i + 1);
        const bool reached = i + 1 <= current_;
        p.setPen(QPen(reached ? style_.active : style_.inactive, style_.lineWidth));
        const int y = a.center().y();
        // Which edges are joined depends on which circle lies to the left, so the line works in
        // either direction, kept 6 px clear of both circles.
        const int fromX = a.center().x() < b.center().x() ? a.right() + 6 : a.left() - 6;
        const int toX = a.center().x() < b.center().x() ? b.left() - 6 : b.right() + 6;
        p.drawLine(fromX, y, toX, y);
    }
    QFont titleFont = font();
    for (int i = 0; i < count(); ++i) {
        const Step& step = steps_.at(i);
        const bool reached = i <= current_;
        const QRectF circle = QRectF(circleRect(i)).adjusted(1, 1, -1, -1);
        if (reached) {
            p.setPen(Qt::NoPen);
            p.setBrush(style_.active);
        } else {
            p.setPen(QPen(style_.inactive, style_.lineWidth));
            p.setBrush(Qt::NoBrush);
        }
        p.drawEllipse(circle);
        // Steps before the current one show their done icon when they have one.
        const QIcon& icon = i < current_ && !step.doneIcon.isNull() ? step.doneIcon : step.icon;
        const QPixmap picture =
            tinted(icon, style_.iconSize, reached ? style_.onActive : style_.inactive, ratio);
        if (!picture.isNull()) {
            QRectF target(0, 0, style_.iconSize, style_.iconSize);
            target.moveCenter(circle.center());
            // The source rectangle is in device pixels and the target in logical ones, so a
            // high-density picture is drawn at icon size.
            p.drawPixmap(target, picture, picture.rect());
        }
        if (hasFocus() && showFocus_ && i == focused_) {
            p.setPen(QPen(style_.active, 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(circle.adjusted(-3, -3, 3, 3));
        }
        titleFont.setBold(i == current_);
        p.setFont(titleFont);
        p.setPen(reached ? style_.text : style_.inactiveText);
        const QRect column = stepRect(i);
        const QRect title(column.left() + 2, titleTop(), column.width() - 4, height() - titleTop());
        p.drawText(title, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, step.title);
    }
}

int StepIndicator::stepAt(const QPoint& pos) const {
    for (int i = 0; i < count(); ++i) {
        if (stepRect(i).contains(pos))
            return i;
    }
    return -1;
}

void StepIndicator::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton ? stepAt(event->position().toPoint()) : -1;
}

void StepIndicator::mouseReleaseEvent(QMouseEvent* event) {
    const int step = stepAt(event->position().toPoint());
    // A tap needs press and release on the same step, and only reached steps report it.
    if (event->button() == Qt::LeftButton && step >= 0 && step == pressed_ && step <= current_)
        emit stepTapped(step);
    pressed_ = -1;
}

void StepIndicator::focusInEvent(QFocusEvent* event) {
    // First focus starts on the current step.
    if (focused_ < 0)
        focused_ = current_;
    showFocus_ = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    update();
    QWidget::focusInEvent(event);
}

void StepIndicator::focusOutEvent(QFocusEvent* event) {
    showFocus_ = false;
    update();
    QWidget::focusOutEvent(event);
}

void StepIndicator::keyPressEvent(QKeyEvent* event) {
    showFocus_ = true;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // arrows move on screen; only the reachable steps take the focus
        const bool forward = (event->key() == Qt::Key_Right) != rtl;
        // Example: with current 2 and focused 2, Right in left-to-right stays at 2 and Left moves
        // to 1.
        focused_ = std::clamp(focused_ + (forward ? 1 : -1), 0, current_);
        update();
        return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (focused_ >= 0 && focused_ <= current_)
            emit stepTapped(focused_);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace kit
