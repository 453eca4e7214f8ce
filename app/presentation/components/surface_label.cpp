/*
 * A label that paints its theme surface first and its text on top. The chip constructor derives a
 * fill-only surface from the chip's colours and opacity. setPadding widens the given margins by
 * one "x" of the current font, split across the two sides.
 */
#include "presentation/components/surface_label.h"

#include "presentation/components/surface_box.h"

#include <QPainter>
#include <QStyle>

namespace orvane {

SurfaceLabel::SurfaceLabel(const SurfaceStyle& surface, QWidget* parent)
    : SurfaceLabel(surface, QString(), parent) {}

SurfaceLabel::SurfaceLabel(const SurfaceStyle& surface, const QString& text, QWidget* parent)
    : PlainLabel(text, parent)
    , surface_(surface) {}

SurfaceLabel::SurfaceLabel(const AppTheme& theme, const ChipStyle& chip, QWidget* parent)
    : PlainLabel(parent) {
    QColor fill = chip.fill.isValid() ? chip.fill : chip.text.color;
    // A chip without its own fill takes its text colour. fillOpacity scales the alpha already
    // there, so a fill at alpha 0.8 with opacity 0.5 ends at 0.4.
    fill.setAlphaF(float(fill.alphaF() * chip.fillOpacity));
    surface_ = SurfaceStyle{fill, QColor(), 0, chip.radius};
    applyTextStyle(this, theme, chip.text);
    setContentsMargins(chip.padding);
}

void SurfaceLabel::setSurface(const SurfaceStyle& surface) {
    surface_ = surface;
    update();
}

void SurfaceLabel::setPadding(const QMargins& padding) {
    const int x = fontMetrics().horizontalAdvance(QLatin1Char('x'));
    const bool left = QStyle::visualAlignment(layoutDirection(), alignment()) & Qt::AlignLeft;
    // With an "x" 7 wide, the aligned side gets 3 and the other side 4.
    const int aligned = x / 2;
    const int other = x - aligned;
    setContentsMargins(padding + QMargins(left ? aligned : other, 0, left ? other : aligned, 0));
}

void SurfaceLabel::paintEvent(QPaintEvent* event) {
    {
        // The painter lives in this block so that it is gone before PlainLabel opens its own
        // painter on the same widget.
        QPainter painter(this);
        paintSurface(painter, QRectF(rect()), surface_);
    }
    PlainLabel::paintEvent(event);
}

} // namespace orvane
