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
    if (surface.fill.isValid()) {
        QPainterPath fill;
        fill.addRoundedRect(rect, radius, radius);
        painter.fillPath(fill, surface.fill);
    }
    if (line) {
        // The line lies inside the box, as a style sheet's border does.
        const qreal half = surface.borderWidth / 2.0;
        const QRectF inner = rect.adjusted(half, half, -half, -half);
        const qreal innerRadius = std::max<qreal>(0, radius - half);
        painter.setPen(QPen(surface.border, surface.borderWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(inner, innerRadius, innerRadius);
    }
    painter.restore();
}

} // namespace orvane
