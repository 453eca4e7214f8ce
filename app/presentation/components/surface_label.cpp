#include "presentation/components/surface_label.h"

#include "presentation/components/surface_box.h"

#include <QPainter>

namespace orvane {

SurfaceLabel::SurfaceLabel(const SurfaceStyle& surface, QWidget* parent)
    : QLabel(parent)
    , surface_(surface) {}

SurfaceLabel::SurfaceLabel(const AppTheme& theme, const ChipStyle& chip, QWidget* parent)
    : QLabel(parent) {
    QColor fill = chip.fill.isValid() ? chip.fill : chip.text.color;
    fill.setAlphaF(float(fill.alphaF() * chip.fillOpacity));
    surface_ = SurfaceStyle{fill, QColor(), 0, chip.radius};
    applyTextStyle(this, theme, chip.text);
    setContentsMargins(chip.padding);
}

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
