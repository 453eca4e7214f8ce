#include "presentation/components/surface_label.h"

#include "presentation/components/surface_box.h"

#include <QPainter>

namespace orvane {

SurfaceLabel::SurfaceLabel(const SurfaceStyle& surface, QWidget* parent)
    : SurfaceLabel(surface, QString(), parent) {}

SurfaceLabel::SurfaceLabel(const SurfaceStyle& surface, const QString& text, QWidget* parent)
    : QLabel(text, parent)
    , surface_(surface) {}

void SurfaceLabel::setSurface(const SurfaceStyle& surface) {
    surface_ = surface;
    update();
}

void SurfaceLabel::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        paintSurface(painter, QRectF(rect()), surface_);
    }
    QLabel::paintEvent(event);
}

} // namespace orvane
