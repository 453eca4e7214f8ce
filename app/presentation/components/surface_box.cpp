#include "presentation/components/surface_box.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace orvane {

SurfaceBox::SurfaceBox(const SurfaceStyle& surface, QWidget* parent)
    : QWidget(parent)
    , surface_(surface) {
    // Children paint over the box; the corners outside the curve stay the parent's.
    setAttribute(Qt::WA_StyledBackground, false);
}

void SurfaceBox::setSurface(const SurfaceStyle& surface) {
    surface_ = surface;
    update();
}

void SurfaceBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintSurface(painter, QRectF(rect()), surface_);
}

void paintSurface(QPainter& painter, const QRectF& rect, const SurfaceStyle& surface) {
    const bool line = surface.border.isValid() && surface.borderWidth > 0;
    if (!surface.fill.isValid() && !line)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, surface.radius > 0);
    const qreal radius = std::min<qreal>(surface.radius, std::min(rect.width(), rect.height()) / 2);
    // The line lies inside the box, as a style sheet's border does; the fill, as a sheet's ground,
    // reaches the line's middle, so that a see-through line shows it under its inner half.
    const qreal half = line ? surface.borderWidth / 2.0 : 0;
    const QRectF inner = rect.adjusted(half, half, -half, -half);
    const qreal innerRadius = std::max<qreal>(0, radius - half);
    if (surface.fill.isValid()) {
        QPainterPath fill;
        fill.addRoundedRect(inner, innerRadius, innerRadius);
        painter.fillPath(fill, surface.fill);
    }
    if (line) {
        painter.setPen(QPen(surface.border, surface.borderWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(inner, innerRadius, innerRadius);
    }
    painter.restore();
}

} // namespace orvane
