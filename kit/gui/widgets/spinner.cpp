/*
 * Paints a 270° arc in a fixed-size square; a 16 ms timer turns it 6° each tick, about one turn a
 * second, and showing and hiding start and stop the timer.
 */
#include "kit/gui/widgets/spinner.h"

#include <QPainter>

namespace kit {

Spinner::Spinner(QWidget* parent, int diameter, int strokeWidth)
    : QWidget(parent)
    , diameter_(diameter)
    , stroke_(strokeWidth) {
    setFixedSize(diameter, diameter);
    timer_.setInterval(16);
    connect(&timer_, &QTimer::timeout, this, [this] {
        angle_ = (angle_ + 6) % 360;
        update();
    });
}

void Spinner::setColor(const QColor& color) {
    color_ = color;
    update();
}

void Spinner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(color_, stroke_, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    // Half the stroke plus one pixel keeps the round caps inside the widget: the default 36 px and
    // stroke 4 give a 30 px arc.
    const qreal inset = stroke_ / 2.0 + 1;
    const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // Qt angles are in 1/16 degree, counter-clockwise; the arc turns clockwise.
    p.drawArc(r, -angle_ * 16, 270 * 16);
}

void Spinner::showEvent(QShowEvent*) {
    timer_.start();
}
void Spinner::hideEvent(QHideEvent*) {
    timer_.stop();
}

} // namespace kit
