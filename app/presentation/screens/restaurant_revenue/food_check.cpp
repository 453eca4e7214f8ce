/*
 * Draws a 20×20 checkable button by hand. When checked it shows a rounded square filled with the
 * food's colour and a tick in the theme's tick colour. When unchecked it shows a rounded outline
 * in the theme's outline colour.
 */
#include "presentation/screens/restaurant_revenue/food_check.h"

#include "presentation/themes/app_theme.h"

#include <QPainter>
#include <QPainterPath>

namespace orvane {

FoodCheck::FoodCheck(const QColor& color, QWidget* parent)
    : QAbstractButton(parent)
    , color_(color) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(20, 20);
}

void FoodCheck::paintEvent(QPaintEvent*) {
    const NamedStyles& s = getLightTheme().styles;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 2 px inset leaves a 16×16 box at (2,2).
    const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
    if (isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color_);
        painter.drawRoundedRect(box, 3, 3);
        QPen tick(s.checkTick, 2);
        tick.setCapStyle(Qt::RoundCap);
        tick.setJoinStyle(Qt::RoundJoin);
        painter.setPen(tick);
        QPainterPath path;
        // The tick points are fractions of the box: with the 16 px box they land at (5.52,10.32),
        // (8.72,13.52) and (14.48,6.8).
        path.moveTo(box.left() + box.width() * 0.22, box.top() + box.height() * 0.52);
        path.lineTo(box.left() + box.width() * 0.42, box.top() + box.height() * 0.72);
        path.lineTo(box.left() + box.width() * 0.78, box.top() + box.height() * 0.30);
        painter.drawPath(path);
    } else {
        painter.setPen(QPen(s.checkOutline, 2));
        painter.setBrush(Qt::NoBrush);
        // A further 1 px inset keeps the 2 px outline stroke within the 16 px box.
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 3, 3);
    }
}

} // namespace orvane
