/*
 * Two painter helpers, each saving and restoring the painter's state around its drawing, so the
 * caller's pen, brush and hints are left as they were.
 */
#include "kit/gui/widgets/painting.h"

namespace kit {

void drawImageCover(QPainter& painter, const QRectF& target, const QImage& image) {
    if (image.isNull() || target.isEmpty())
        return;
    const QSizeF source = image.size();
    // The larger ratio makes the image cover target. Example: a 400x300 image in 200x200 gives
    // scale 0.667, a 300x300 region, and a crop starting at x = 50, centred.
    const qreal scale = qMax(target.width() / source.width(), target.height() / source.height());
    const QSizeF shown(target.width() / scale, target.height() / scale);
    const QRectF crop(QPointF((source.width() - shown.width()) / 2, (source.height() - shown.height()) / 2),
                      shown);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image, crop);
    painter.restore();
}

void drawDashedRoundedRect(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color,
                           qreal stroke, qreal dash, qreal gap) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, stroke);
    // Example: stroke 2, dash 6 and gap 4 give the pattern {3, 2}.
    pen.setDashPattern({dash / stroke, gap / stroke}); // in units of the pen's width
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Insetting by half the stroke keeps the outline inside rect.
    const qreal inset = stroke / 2;
    painter.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), radius, radius);
    painter.restore();
}

} // namespace kit
