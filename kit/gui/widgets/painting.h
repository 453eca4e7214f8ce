#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>

namespace kit {

// Draws image filling target, cropped to keep its proportions (cover fit).
void drawImageCover(QPainter& painter, const QRectF& target, const QImage& image);

// A dashed outline that follows the rounded corners: stroke wide, dashes dash long with gap between.
void drawDashedRoundedRect(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color,
                           qreal stroke, qreal dash, qreal gap);

} // namespace kit
