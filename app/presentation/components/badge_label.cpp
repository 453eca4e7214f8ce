/*
 * Paints a rounded ground from a ChipStyle behind a plain label, then lets the label draw its text
 * on top.
 */
#include "presentation/components/badge_label.h"

#include "presentation/components/surface_box.h"

#include <QPainter>

namespace orvane {

BadgeLabel::BadgeLabel(const ChipStyle& look, QWidget* parent)
    : PlainLabel(parent)
    , look_(look) {
    const AppTheme& theme = getLightTheme();
    applyTextStyle(this, theme, look_.text);
    setContentsMargins(look_.padding);
}

void BadgeLabel::paintEvent(QPaintEvent* event) {
    // Without a fill the ground takes the text colour. Its alpha is scaled by fillOpacity, so an
    // opaque colour at 0.15 ends at alpha 0.15.
    QColor fill = look_.fill.isValid() ? look_.fill : look_.text.color;
    fill.setAlphaF(fill.alphaF() * look_.fillOpacity);
    {
        // The scope ends this painter before the label starts its own painter on the widget.
        QPainter painter(this);
        paintSurface(painter, QRectF(rect()), SurfaceStyle{fill, QColor(), 0, look_.radius});
    }
    PlainLabel::paintEvent(event);
}

} // namespace orvane
